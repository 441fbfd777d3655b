#include "journal_view.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <filesystem>
#include <string>
#include <utility>

#include "ej_flags_dialog.h"
#include "journal_grid_fill.h"
#include "open_file_dialog.h"
#include "page_host.h"
#include "page_jobs.h"
#include "qt_text.h"
#include "result_codes.h"

namespace reports {
namespace {

using app::W;
using texts::WMsg;

// What the journal request job hands back.
struct Fetch {
    int32_t code = 0;
    size_t received = 0;               // the answer's bytes, as the transfer counted them
    std::shared_ptr<ecr::Bytes> data;  // the register's answer, when it brought any
};

// The request into "ej.bin", with the bytes received so far in the status bar. Runs on the
// worker with the link's exchange held.
void transfer(app::JobContext& ctx, ecr::EcrLink& l, const std::string& body, Fetch& out,
              app::PageHost* form) {
    ecr::BulkResult r =
        FetchJournal(l, body, [&ctx, form](size_t bytes, const std::string& packets) {
            ctx.gui([form, bytes, packets] {
                form->putSts(0, W(WMsg::EjBytesReceived).arg(bytes));
                if (!packets.empty()) form->putSts(1, app::FromAnsi(packets));
            });
        });
    out.code = r.code;
    out.received = r.code == 0 ? r.received : 0;
    // The answer is the journal to show: it is what went into the file, and it never
    // has to be read back.
    if (out.received > 0 && r.data.size() == out.received)
        out.data = std::make_shared<ecr::Bytes>(std::move(r.data));
}

QString JournalFileName() {
    return QString::fromLatin1(kEjFileName.data(), static_cast<qsizetype>(kEjFileName.size()));
}

}  // namespace

JournalView::JournalView(app::PageHost& form, GridHost grid, QWidget* buttonParent)
    : QObject(buttonParent), form_(form), grid_(std::move(grid)), fill_(new JournalGridFill(this)) {
    setObjectName(QStringLiteral("JournalView"));
    connect(fill_, &JournalGridFill::ended, this, &JournalView::updateStop);
    gtEJ_ = new QPushButton(QStringLiteral("X10"), buttonParent);
    gtEJ_->setObjectName(QStringLiteral("gtEJ"));
    gtEJ_->setToolTip(QStringLiteral("Отримати звіт EJ"));
    connect(gtEJ_, &QPushButton::clicked, this, &JournalView::gtEJClick);

    // It stops the request or the grid's fill, whichever runs (updateStop).
    bt_ejstop_ = app::MakeStopButton(form_, "bt_ejstop", QStringLiteral("Зупинити"),
                                     QStringLiteral("Зупинити отримання електронного журналу"),
                                     buttonParent, [this] { bt_ejstopClick(); });

    mn_gtopnEJ_ = new QMenu(buttonParent);
    mn_gtopnEJ_->setObjectName(QStringLiteral("mn_gtopnEJ"));
    GetEJ1_ = mn_gtopnEJ_->addAction(QStringLiteral("Отримати EJ"));
    GetEJ1_->setObjectName(QStringLiteral("GetEJ1"));
    GetEJ1_->setToolTip(QStringLiteral("Отримати електронний журнал із ЕККА"));
    GetEJ1_->setStatusTip(GetEJ1_->toolTip());
    OpenEJ1_ = mn_gtopnEJ_->addAction(QStringLiteral("Відкрити  EJ"));
    OpenEJ1_->setObjectName(QStringLiteral("OpenEJ1"));
    OpenEJ1_->setToolTip(QStringLiteral("Відкрити файл з електронним журналом"));
    OpenEJ1_->setStatusTip(OpenEJ1_->toolTip());
    connect(GetEJ1_, &QAction::triggered, this, &JournalView::GetEJ1Click);
    connect(OpenEJ1_, &QAction::triggered, this, &JournalView::OpenEJ1Click);

    MenuItem2_ = new QAction(QStringLiteral("Ел.Журнал"), this);
    MenuItem2_->setObjectName(QStringLiteral("MenuItem2"));
    connect(MenuItem2_, &QAction::triggered, this, &JournalView::EjView1Click);

    // The request is register work: it rests while another job runs.
    (new app::JobControls(form_.jobs(), this))->add(GetEJ1_);
}

JournalView::~JournalView() = default;

bool JournalView::rendering() const {
    return fill_->running();
}

void JournalView::stopRendering() {
    fill_->stop();
    updateStop();
}

void JournalView::updateStop() {
    bt_ejstop_->setEnabled(fetching_ || fill_->running());
}

void JournalView::gtEJClick() {
    form_.ClrStsAll();
    if (popup_)
        popup_(*mn_gtopnEJ_);
    else
        mn_gtopnEJ_->popup(QCursor::pos());
}

void JournalView::GetEJ1Click() {
    if (form_.jobRunning()) {
        app::ReportBusy(form_);
        return;
    }
    {
        TEJ_flags dialog(
            request_, [this](const QString& text) { form_.DlgVM(0, text); }, form_.dialogParent());
        form_.desktop().runModal(dialog);
    }
    if (!request_.ok) return;

    std::string body;
    std::string bad;
    if (EjRequestFromTexts(request_.rangeMode, request_.whole, request_.rangeFrom, request_.rangeTo,
                           body, &bad) != 0) {
        form_.msg_put(W(WMsg::FmWrongParam) + ": " + QString::fromStdString(bad));
        return;
    }
    auto out = std::make_shared<Fetch>();
    app::PageHost* form = &form_;
    const bool started = app::RunJob(
        form_,
        [this, out, body, form](app::JobContext& ctx) {
            ecr::EcrLink& l = ctx.link;
            {
                auto lock = l.TryLockExchange();
                if (lock.owns_lock())
                    transfer(ctx, l, body, *out, form);
                else
                    out->code = 308;
            }
            // A stop that came after the register's whole answer leaves the answer whole.
            const bool stopped = out->code == 314;
            ctx.gui([this, out, stopped] { fetched(out->code, out->received > 0, stopped); });
            // Then the register's status, unless the line is gone or the user stopped.
            if (stopped || ctx.stopped() || !l.PortOpened) return;
            ecr::TStringDynArray f;
            const int32_t code = ctx.exec("get_status;", f);
            ctx.gui([form, code, f] { form->ShowSts1(code, f); });
        },
        [this, out](const app::JobResult& r) {
            fetching_ = false;
            updateStop();
            if (r.failed || out->received == 0) return;
            const QString file = QDir::current().absoluteFilePath(JournalFileName());
            if (!out->data) {
                // The answer went only into the file.
                renderFile(file, true);
                return;
            }
            lastFile_ = file;
            render(std::move(*out->data), true);
            out->data.reset();
        });
    if (!started) return;
    fetching_ = true;
    updateStop();
}

void JournalView::fetched(int32_t code, bool data, bool stopped) {
    if (stopped || code != 0) {
        // stopped: the code is 314, a line in the log.
        app::StepFailed(form_, code, stopped);
    } else if (!data) {
        // The register has nothing for the request: an older file must not pass for its
        // answer, in the grid or later.
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(kEjFileName), ec);
        grid_.take();
        stopRendering();
        grid_.grid->clear();
        grid_.notify(Fit::None);
        form_.msg_put(W(WMsg::EjJournal) + " " + JournalFileName() + " - " + W(WMsg::RpNoData));
    }
}

void JournalView::OpenEJ1Click() {
    if (!QFileInfo::exists(QDir::current().filePath(JournalFileName()))) {
        form_.msg_put(W(WMsg::EjJournal) + " " + JournalFileName() + " - " + W(WMsg::FileNotFound));
        return;
    }
    const std::optional<QString> file = askFile();
    if (!file) {
        // The grid keeps what it shows.
        form_.ShowerrWind(ecr::ErrCodeToStr(314));
        return;
    }
    renderFile(*file, true);
}

void JournalView::EjView1Click() {
    const std::optional<QString> file = askFile();
    if (file && renderFile(*file, false)) return;  // the fill sizes the columns
    grid_.notify(Fit::Autosize);
}

void JournalView::bt_ejstopClick() {
    if (fetching_) {
        form_.stopJob();
        return;
    }
    if (fill_->running()) {
        stopRendering();
        form_.msg_put(ecr::ErrCodeToStr(314));
    }
}

std::optional<QString> JournalView::askFile() {
    OpenFileAsk ask;
    ask.objectName = "OpenDialog1";
    ask.filter = QStringLiteral("ej*.bin files (ej*.bin);;All files *.* (*)");
    ask.folder = QDir::currentPath();
    ask.proposal = QFileInfo(lastFile_).fileName().contains(QLatin1String("ej"))
                       ? QFileInfo(lastFile_).fileName()
                       : JournalFileName();
    return AskOpenFile(form_, ask);
}

bool JournalView::renderFile(const QString& path, bool titles) {
    std::vector<uint8_t> bytes;
    std::string reason;
    const std::filesystem::path file = app::ToPath(path);
    if (!LoadFileBytes(file, bytes, &reason)) {
        form_.ShowerrWind(app::ToAnsi(path + ": " + QString::fromLocal8Bit(reason.c_str())));
        return false;
    }
    lastFile_ = QFileInfo(path).absoluteFilePath();
    render(std::move(bytes), titles);
    return true;
}

void JournalView::render(std::vector<uint8_t> data, bool titles) {
    const ecr::EcrLink& l = form_.link();
    JournalOptions options;
    options.testMode = l.TestMode;
    options.dateSep = l.DateSep;
    options.timeSep = l.TimeSep;
    app::PageHost* form = &form_;
    grid_.take();
    fill_->start(
        grid_, std::move(data), options, titles,
        [form](int freq, int ms) { form->desktop().beep(freq, ms); },
        [this](const JournalStatus& status) { rendered(status); });
    updateStop();
}

void JournalView::rendered(const JournalStatus& status) {
    updateStop();
    // A cut, damaged or empty file: what was whole is in the grid, and the user is told why
    // the rest is not.
    if (status.end != JournalEnd::Complete && !status.message.empty())
        form_.ShowerrWind(app::ToAnsi(QString::fromStdString(status.message)));
}

}  // namespace reports
