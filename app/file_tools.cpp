#include "file_tools.h"

#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <fstream>
#include <iterator>

#include "file_compare.h"
#include "logo_convert.h"
#include "main_form.h"
#include "platform/desktop.h"
#include "qt_text.h"
#include "window_feedback.h"

namespace app {

using texts::WMsg;

namespace {

constexpr std::string_view kLogoFilter = "Monochrome BMP File (*.bmp)|*.bmp";
constexpr std::string_view kHeaderFilter = "Bitmap(mono) files *.bmp |*.bmp|All files *.* |*.*";

}  // namespace

FileTools::FileTools(TForm1& form) : QObject(&form), form_(form) {
    setObjectName("FileTools");
    hide_ = new QTimer(this);
    hide_->setSingleShot(true);
    hide_->setInterval(500);
    connect(hide_, &QTimer::timeout, this, &FileTools::endComparison);
}

std::optional<QString> FileTools::chooseFile(const char* name, const QString& title,
                                             std::string_view filter) {
    platform::FileRequest r;
    r.objectName = QString::fromLatin1(name);
    r.title = title;
    r.filter = U(filter);
    r.folder = QDir::currentPath();
    return form_.desktop().chooseFile(&form_, r);
}

void FileTools::showGauge() {
    hide_->stop();  // a new comparison keeps its gauge
    // The gauge is made for the first comparison and then reused, so gauge() returns null until
    // then.
    if (!gauge_) {
        QStatusBar* bar = form_.statusBar();
        gauge_ = new QProgressBar(bar);
        gauge_->setObjectName("CompareGauge");
        gauge_->setRange(0, 100);
        gauge_->setTextVisible(false);
    }
    // Over the first panel, 2 pixels from the bar's top edge.
    QWidget* panel = form_.findChild<QWidget*>("StatusPanel0");
    // Without the panel a third of the bar is used: a bar 900 pixels wide gives a gauge of 300.
    const int width = panel ? panel->width() : form_.statusBar()->width() / 3;
    // The height is at least 1 even when the bar is 2 pixels high or less.
    gauge_->setGeometry(0, 2, width, std::max(1, form_.statusBar()->height() - 2));
    gauge_->setValue(1);
    gauge_->show();
    gauge_->raise();
}

// Needs the gauge to exist: Compare2Files calls showGauge before any path that leads here,
// directly or through the timer.
void FileTools::endComparison() {
    gauge_->setValue(0);
    gauge_->hide();
    emit comparisonEnded();
}

void FileTools::Comparewith1Click() {
    // If the tabs or the page are not found, the comparison still runs without a change of page.
    if (auto* tabs = form_.findChild<QTabWidget*>("DataExchange"))
        if (auto* view = tabs->findChild<QWidget*>("ViewSheet")) tabs->setCurrentWidget(view);
    form_.ClrStsAll();
    Compare2Files();
}

void FileTools::Compare2Files() {
    showGauge();
    auto cancelled = [this](int n, int position) {
        gauge_->setValue(position);
        platform::MessageRequest box;
        box.kind = platform::DlgKind::Plain;
        box.caption = W(WMsg::CmpBoxCaption);
        box.text = U(profiles::CompareCancelledText(n));
        form_.desktop().message(&form_, box);
        endComparison();
    };
    const std::optional<QString> first =
        chooseFile("OpenDialog1", U(profiles::CompareDialogTitle(1)), profiles::kCompareFilter);
    if (!first) return cancelled(1, 50);
    gauge_->setValue(25);
    const std::optional<QString> second =
        chooseFile("OpenDialog2", U(profiles::CompareDialogTitle(2)), profiles::kCompareFilter);
    if (!second) return cancelled(2, 75);
    gauge_->setValue(50);
    WindowFeedback fb(form_);
    const std::optional<bool> equal =
        profiles::CompareFilesReport(ToPath(*first), ToPath(*second), fb);
    if (!equal) return endComparison();
    if (*equal) {
        gauge_->setValue(100);
        form_.desktop().beep(4000, 25);
    } else {
        gauge_->setValue(1);
        form_.desktop().beep(200, 300);
    }
    // The result stays in sight for a moment.
    hide_->start();
}

void FileTools::SelectMonoBMP1Click() {
    const std::optional<QString> chosen = chooseFile(
        "LogoOpenDialog", "Select Monochrome BMP file for conversion to Logo", kLogoFilter);
    if (!chosen) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WindowFeedback fb(form_);
    profiles::ConvertLogo(ToPath(*chosen), ToPath(QDir::currentPath()), fb);
    QApplication::restoreOverrideCursor();
}

void FileTools::S011Click() {
    const std::optional<QString> chosen =
        chooseFile("BmpOpenDialog", "Select BMP File(Monochrome) ", kHeaderFilter);
    if (!chosen) return;
    std::ifstream in(ToPath(*chosen), std::ios::binary);
    std::string head(profiles::kBmpHeaderSize, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    if (const auto h = profiles::ReadBmpHeader(head)) form_.msg_put(U(profiles::BmpHeaderLine(*h)));
    form_.CurFileName = "logo.log";
    form_.DlgVM(4, W(WMsg::LogoMustBeMono));
}

}  // namespace app
