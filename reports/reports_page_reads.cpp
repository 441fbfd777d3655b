// The reports page: its jobs on the window's worker, and the "Отримати" column that reads the
// register's report data into the report grid.
#include <QCheckBox>
#include <filesystem>

#include "codecs.h"
#include "link_worker.h"
#include "page_host.h"
#include "page_jobs.h"
#include "reports_page.h"
#include "result_codes.h"

namespace reports {

using app::W;
using texts::WMsg;

bool ReportsPage::run(std::function<void(app::JobContext&)> work,
                      std::function<void(const app::JobResult&)> done) {
    auto end = [this, done = std::move(done)](const app::JobResult& r) {
        // The progress text goes once the job is over, unless something else took its place.
        if (!progress_.isEmpty() && form_.statusText(0) == progress_) form_.ClrSts(0);
        progress_.clear();
        if (done) done(r);
    };
    return app::RunJob(form_, std::move(work), std::move(end));
}

// Panel 0 names the command that runs (its name and first item, never the password after it),
// which for a long report read is what the user sees while the data come in.
int32_t ReportsPage::send(app::JobContext& ctx, const std::string& line, ecr::TStringDynArray& f) {
    // Cuts the line at its second semicolon: "read_table;5;1;" shows as "read_table;5 ...". A line
    // with fewer than two semicolons is shown whole, since substr then runs to the end.
    const std::size_t first = line.find(';');
    const std::size_t second = first == std::string::npos ? first : line.find(';', first + 1);
    const QString step = QString::fromStdString(line.substr(0, second)) + " ...";
    ctx.gui([this, step] {
        progress_ = step;
        form_.putSts(0, step);
    });
    // Called straight from the job and not through ctx.gui, so the hook must not assume it is on
    // the GUI thread.
    if (hooks_.commandSent) hooks_.commandSent(line);
    const int32_t code = ctx.exec(line, f);
    // Keeps the promise that f[0] exists: with an empty reply and code 7, f becomes {"7"}. The
    // callers test f[0] without looking at the size.
    if (f.empty()) f.push_back(std::to_string(code));
    return code;
}

void ReportsPage::statusRead(app::JobContext& ctx) {
    ecr::TStringDynArray f;
    const int32_t code = send(ctx, "get_status;", f);
    app::PageHost* form = &form_;
    ctx.gui([form, code, f] { form->ShowSts1(code, f); });
}

bool ReportsPage::readPassword(app::JobContext& ctx, int table, bool inPanel, std::string& pwd) {
    ecr::TStringDynArray f;
    const int32_t code = send(ctx, "read_table;" + std::to_string(table) + ";1;", f);
    app::PageHost* form = &form_;
    if (f[0] != "0") {
        ctx.gui([form, code, inPanel] {
            if (inPanel)
                form->putSts(1, W(WMsg::Error) + " " + QString::number(code));
            else
                form->ShowerrWind(ecr::ErrCodeToStr(code));
        });
        return false;
    }
    pwd = f.at(1);  // a short answer ends the job with the standard message
    return !ctx.stopped();
}

// Called before a job starts, so the reader gets a copy of the separator and does not touch the
// form from the job.
ReadOptions ReportsPage::readOptions() const {
    ReadOptions o;
    o.dateSep = form_.link().DateSep;
    return o;
}

// Puts the outcome of a reader on the page; must run on the GUI thread. If the reader left the
// grid unchanged, g is dropped and the table on show stays.
void ReportsPage::showRead(const ReportRead& read, ReportGrid&& g) {
    for (const std::string& m : read.messages) form_.msg_put(QString::fromStdString(m));
    if (read.cashiers)
        for (size_t i = 0; i < cb_cshr.size(); ++i) cb_cshr[i]->setChecked((*read.cashiers)[i]);
    if (read.gridChanged) showGrid(std::move(g), read.fit);
}

// Reads a report file already on disk, with no command to the register. The result tells whether
// the job started, not whether the file could be read.
bool ReportsPage::readFile(Reader reader, const QString& file) {
    // The reader fills this private grid in the job, and only showRead on the GUI thread moves it
    // into view, so the visible grid is not altered while the file is being read.
    auto scratch = std::make_shared<ReportGrid>(emptyGrid());
    const ReadOptions options = readOptions();
    const std::filesystem::path path = file.toStdString();
    return run([this, reader, scratch, options, path](app::JobContext& ctx) {
        auto read = std::make_shared<ReportRead>(reader(path, *scratch, options));
        ctx.gui([this, read, scratch] { showRead(*read, std::move(*scratch)); });
    });
}

// get_report writes the file only when the register sent data (and removes an older one when
// it sent none), so only a file that is there now is this read's answer.
void ReportsPage::getReport(Reader reader, const std::string& line, const QString& file,
                            const QString& saved) {
    form_.ClrStsAll();
    auto scratch = std::make_shared<ReportGrid>(emptyGrid());
    const ReadOptions options = readOptions();
    run([this, reader, line, file, saved, scratch, options](app::JobContext& ctx) {
        ecr::TStringDynArray f;
        const int32_t code = send(ctx, line, f);
        app::PageHost* form = &form_;
        if (f[0] != "0") {
            ctx.gui([form, code] { form->ShowerrWind(ecr::ErrCodeToStr(code)); });
            return;
        }
        const std::filesystem::path path = file.toStdString();
        if (!std::filesystem::exists(path)) {
            ctx.gui([form, file] {
                form->msg_put(W(WMsg::Report) + " " + file + " - " + W(WMsg::RpNoData));
            });
        } else {
            ctx.gui([form, saved] { form->msg_put(saved); });
            auto read = std::make_shared<ReportRead>(reader(path, *scratch, options));
            ctx.gui([this, read, scratch] { showRead(*read, std::move(*scratch)); });
        }
        if (!ctx.stopped()) statusRead(ctx);
    });
}

void ReportsPage::GtX1Click() {
    form_.ClrStsAll();
    popup("mn_gtopnX1");
}

void ReportsPage::GtX2Click() {
    form_.ClrStsAll();
    popup("mn_gtopnX2");
}

void ReportsPage::GtX3Click() {
    form_.ClrStsAll();
    form_.RangeFrom = "1";
    form_.RangeTo = "999999";
    popup("mn_gtopnX3");
}

void ReportsPage::GtX5Click() {
    form_.ClrStsAll();
    popup("mn_gtopnX5");
}

void ReportsPage::GtX6Click() {
    form_.ClrStsAll();
    popup("mn_gtopnX6");
}

// Report number, reader and file name belong together and must change together: 0 goes with
// x1.bin, 2 with x2.bin, 3 with x3.bin, 4 with x5.bin and 5 with x6.bin.
void ReportsPage::GetX11Click() {
    getReport(&reports::ReadX1Bin, "get_report;0;", "x1.bin", W(WMsg::RpSavedIn) + " x1.bin");
}

void ReportsPage::GetX21Click() {
    getReport(&reports::ReadX2Bin, "get_report;2;", "x2.bin", W(WMsg::RpSavedIn) + " x2.bin");
}

void ReportsPage::GetX51Click() {
    getReport(&reports::ReadX5Bin, "get_report;4;", "x5.bin", W(WMsg::RpSavedIn) + " x5.bin");
}

void ReportsPage::GetX61Click() {
    getReport(&reports::ReadX6Bin, "get_report;5;", "x6.bin", W(WMsg::RpSavedIn) + " x6.bin");
}

void ReportsPage::GetX31Click() {
    form_.ClrStsAll();
    // The mode goes in as "x3" but is expected back as a byte in text form, which becomes the mask
    // item of the command.
    form_.RangeMode = "x3";
    if (!ViewBarRange()) return;
    int32_t first = 0, last = 0;
    uint8_t mask = 0;
    if (!parsed(form_.RangeFrom, Parse::Code, first) || !parsed(form_.RangeTo, Parse::Code, last))
        return;
    // Checks that the returned mode fits a byte; the value itself is not used further, as the line
    // below takes the text. Mode "3" with range 1 to 50 gives "get_report;3;3;1;50;".
    if (!ecr::ParseByte(app::ToAnsi(form_.RangeMode), mask)) {
        form_.msg_put(W(WMsg::RpBadParam) + ": " + form_.RangeMode);
        return;
    }
    // The texts go as the dialog handed them back.
    const std::string line = "get_report;3;" + app::ToAnsi(form_.RangeMode) + ";" +
                             app::ToAnsi(form_.RangeFrom) + ";" + app::ToAnsi(form_.RangeTo) + ";";
    getReport(&reports::ReadX3Bin, line, "x3.bin",
              W(WMsg::RpSavedIn) + " x3.bin Start: " + form_.RangeFrom + " End: " + form_.RangeTo);
}

void ReportsPage::OpenX11Click() {
    readFile(&reports::ReadX1Bin, "x1.bin");
}

void ReportsPage::OpenX21Click() {
    readFile(&reports::ReadX2Bin, "x2.bin");
}

// Shows the x3.bin left on disk, as the neighbouring handlers do for their reports.
void ReportsPage::cClick() {
    readFile(&reports::ReadX3Bin, "x3.bin");
}

void ReportsPage::OpenX51Click() {
    readFile(&reports::ReadX5Bin, "x5.bin");
}

void ReportsPage::OpenX61Click() {
    readFile(&reports::ReadX6Bin, "x6.bin");
}

// The reports:: qualifier is needed here: inside the class the bare name would find this member
// and not the free reader function.
bool ReportsPage::ReadX1Bin(const QString& file) {
    return readFile(&reports::ReadX1Bin, file);
}

bool ReportsPage::ReadX2Bin(const QString& file) {
    return readFile(&reports::ReadX2Bin, file);
}

bool ReportsPage::ReadX3Bin(const QString& file) {
    return readFile(&reports::ReadX3Bin, file);
}

bool ReportsPage::ReadX5Bin(const QString& file) {
    return readFile(&reports::ReadX5Bin, file);
}

bool ReportsPage::ReadX6Bin(const QString& file) {
    return readFile(&reports::ReadX6Bin, file);
}

}  // namespace reports
