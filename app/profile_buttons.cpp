#include "profile_buttons.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "control_tables.h"
#include "control_values.h"
#include "goods_page.h"
#include "goods_profile.h"
#include "main_form.h"
#include "platform/desktop.h"
#include "profile_archive.h"
#include "qt_text.h"
#include "window_feedback.h"

namespace app {

namespace fs = std::filesystem;
using profiles::LayoutOf;
using profiles::Page;
using profiles::PageLayout;
using texts::WMsg;

// The form becomes the QObject parent and so deletes this object. The form's buttons must exist
// already, since they are looked up here once.
ProfileButtons::ProfileButtons(TForm1& form, fs::path key_file)
    : QObject(&form),
      form_(form),
      vault_(key_file.empty() ? profiles::PasswordVault::DefaultKeyFile() : std::move(key_file)) {
    setObjectName("ProfileButtons");
    // popup returns at once, unlike exec; the chosen action arrives later through its triggered
    // signal.
    popup = [](QMenu& menu) { menu.popup(QCursor::pos()); };
    bind("bt_svPrfA", &ProfileButtons::bt_svPrfAClick);
    bind("bt_ldPrfA", &ProfileButtons::bt_ldPrfAClick);
    bind("bt_svPrfC", &ProfileButtons::bt_svPrfCClick);
    bind("bt_ldPrfc", &ProfileButtons::bt_ldPrfcClick);
    bind("bt_svPrfD", &ProfileButtons::bt_svPrfDClick);
    bind("bt_ldPrfD", &ProfileButtons::bt_ldPrfDClick);
    bind("bt_svPrfE", &ProfileButtons::bt_svPrfEClick);
    bind("bt_ldPrfE", &ProfileButtons::bt_ldPrfEClick);
    bind("bt_svPrf7", &ProfileButtons::bt_svPrf7Click);
    bind("bt_ldPrf7", &ProfileButtons::bt_ldPrf7Click);
    bind("Button5", &ProfileButtons::Button5Click);
    bind("Button6", &ProfileButtons::Button6Click);
    // Without a goods page the menu pointer stays null, which btSvLoadPrfClick checks. The menu
    // belongs to the goods page.
    if (goods::GoodsPage* gp = form_.goodsPage()) {
        mnDBProfile = new QMenu(gp);
        mnDBProfile->setObjectName("mnDBProfile");
        QAction* save = mnDBProfile->addAction(QString::fromUtf8("Зберегти профіль бази даних"));
        save->setObjectName("Saveprofile1");
        connect(save, &QAction::triggered, this, &ProfileButtons::Saveprofile1Click);
        QAction* load = mnDBProfile->addAction(QString::fromUtf8("Завантажити профіль бази даних"));
        load->setObjectName("LoadProfile1");
        connect(load, &QAction::triggered, this, &ProfileButtons::LoadProfile1Click);
    }
}

// A button the form lacks is passed over silently, so a misspelt name shows only as a button that
// was never enabled here.
void ProfileButtons::bind(const char* button, void (ProfileButtons::*handler)()) {
    auto* b = form_.findChild<QPushButton*>(QString::fromLatin1(button));
    if (!b) return;
    b->setEnabled(true);
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
}

std::optional<QString> ProfileButtons::chooseArchive() {
    platform::FileRequest r;
    r.objectName = "PrfOpenDialog";
    r.title = QString::fromStdString(profiles::LoadDialogTitle());
    // The length is passed along, so the filter text needs no terminating zero.
    r.filter = QString::fromUtf8(profiles::kLoadFilter.data(),
                                 static_cast<qsizetype>(profiles::kLoadFilter.size()));
    r.folder = QDir::currentPath();
    return form_.desktop().chooseFile(&form_, r);
}

QWidget* ProfileButtons::pageWidget(Page page) const {
    return form_.findChild<QWidget*>(QString::fromLatin1(controls::TableOf(page).sheet));
}

// The time format follows the link's separator: with ':' it is "HH:mm:ss". Saving, checking and
// loading all take their formats from here, so they agree on how a value is written.
ValueFormats ProfileButtons::formats() const {
    const QChar sep = QLatin1Char(form_.link().TimeSep);
    return {form_.ShortDateFormat, QString("HH%1mm%1ss").arg(sep)};
}

// The title of the tab open at the moment of the call, or an empty string without the tab widget.
QString ProfileButtons::caption() const {
    auto* tabs = form_.findChild<QTabWidget*>("DataExchange");
    return tabs ? tabs->tabText(tabs->currentIndex()) : QString();
}

std::string ProfileButtons::boardSerial() const {
    auto* e = form_.findChild<QLineEdit*>("Mbsernum");
    return e ? e->text().toStdString() : std::string();
}

// Reads each layout line on trial and collects those that give no value. An empty list means that
// reading the same lines again will succeed, which savePage relies on.
QStringList ProfileButtons::unfitControls(Page page) const {
    QWidget* w = pageWidget(page);
    const ValueFormats f = formats();
    QStringList out;
    for (const profiles::LayoutLine& line : LayoutOf(page).lines) {
        QWidget* c = FindControl(w, &form_, QString::fromStdString(line.control));
        if (!ReadValue(c, line, f)) {
            QString name = QString::fromStdString(line.control);
            // Rows count from 1 and 0 means no row: control "Grid" with row 3 is reported as
            // "Grid[3]", with row 0 as "Grid".
            if (line.row > 0) name += "[" + QString::number(line.row) + "]";
            out << name;
        }
    }
    return out;
}

bool ProfileButtons::savePage(Page page) {
    form_.ClrStsAll();
    WindowFeedback fb(form_);
    const PageLayout& layout = LayoutOf(page);
    std::vector<std::string> values;
    if (page == Page::C) {
        // Page C keeps the status record of the last status read, not what the block shows.
        std::vector<std::string> record;
        for (const QString& v : form_.infstatus) record.push_back(v.toStdString());
        values = profiles::StatusRecordValues(record);
    } else {
        const QStringList unfit = unfitControls(page);
        if (!unfit.isEmpty()) {
            profiles::ReportFailure(
                profiles::Fill(WMsg::PrfNoControl, {layout.member, unfit.join(", ").toStdString()}),
                fb);
            return false;
        }
        QWidget* w = pageWidget(page);
        const ValueFormats f = formats();
        for (const profiles::LayoutLine& line : layout.lines)
            values.push_back(
                *ReadValue(FindControl(w, &form_, QString::fromStdString(line.control)), line, f));
    }
    fs::path archive;
    const bool saved = profiles::SavePage(page, values, WorkDir(), boardSerial(),
                                          caption().toStdString(), vault_, fb, &archive);
    if (!archive.empty()) form_.CurFileName = FromPath(archive);
    return saved;
}

bool ProfileButtons::loadPage(Page page) {
    form_.ClrStsAll();
    WindowFeedback fb(form_);
    const PageLayout& layout = LayoutOf(page);
    const QStringList unfit = unfitControls(page);
    if (!unfit.isEmpty()) {
        profiles::ReportFailure(
            profiles::Fill(WMsg::PrfNoControl, {layout.member, unfit.join(", ").toStdString()}),
            fb);
        return false;
    }
    const std::optional<QString> chosen = chooseArchive();
    if (!chosen) return false;
    form_.CurFileName = *chosen;
    QWidget* w = pageWidget(page);
    const ValueFormats f = formats();
    // Every line is converted before any control changes, so a bad line changes nothing.
    const profiles::PageApply apply = [&](const profiles::ParsedPage& parsed,
                                          std::string* message) {
        std::vector<std::function<void()>> writes;
        for (size_t i = 0; i < layout.lines.size(); ++i) {
            const profiles::LayoutLine& line = layout.lines[i];
            const std::optional<std::string>& value = parsed.values[i];
            if (!value) continue;  // a password that could not be opened: the edit keeps its own
            auto write = PrepareWrite(FindControl(w, &form_, QString::fromStdString(line.control)),
                                      line, *value, f);
            if (!write) {
                *message = profiles::Fill(WMsg::PrfBadValue,
                                          {layout.member, std::to_string(i + 1), *value});
                return false;
            }
            writes.push_back(std::move(*write));
        }
        for (const auto& write : writes) write();
        return true;
    };
    profiles::ParsedPage parsed;
    return profiles::LoadPage(page, ToPath(*chosen), caption().toStdString(), vault_, fb, &parsed,
                              {}, apply) == profiles::LoadStatus::Loaded;
}

// --- goods page ---

void ProfileButtons::Saveprofile1Click() {
    form_.ClrStsAll();
    goods::GoodsPage* gp = form_.goodsPage();
    if (!gp) return;
    WindowFeedback fb(form_);
    const profiles::GoodsTable table{[gp] { return gp->bt_DataOffClick(); },
                                     [gp] { gp->bt_dataonClick(); }};
    fs::path archive;
    profiles::SaveGoodsProfile(WorkDir(), boardSerial(), caption().toStdString(), table, fb,
                               &archive);
    if (!archive.empty()) form_.CurFileName = FromPath(archive);
}

void ProfileButtons::LoadProfile1Click() {
    form_.ClrStsAll();
    goods::GoodsPage* gp = form_.goodsPage();
    if (!gp) return;
    const std::optional<QString> chosen = chooseArchive();
    if (!chosen) return;  // the goods table stays as it was
    form_.CurFileName = *chosen;
    WindowFeedback fb(form_);
    const profiles::GoodsTable table{[gp] { return gp->bt_DataOffClick(); },
                                     [gp] { gp->bt_dataonClick(); }};
    profiles::LoadGoodsProfile(WorkDir(), ToPath(*chosen), caption().toStdString(), table, fb);
}

void ProfileButtons::btSvLoadPrfClick() {
    form_.ClrStsAll();
    // popup can be replaced from outside, and calling an empty std::function would throw, hence
    // the second test.
    if (mnDBProfile && popup) popup(*mnDBProfile);
}

}  // namespace app
