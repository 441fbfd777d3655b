// The reports page: printing X and Z reports on the register and clearing report counters.
// Every report line carries the register's own password (service, table 5; admin, table 33),
// read first; the program keeps none.
#include <QCheckBox>
#include <QLineEdit>

#include "codecs.h"
#include "link_worker.h"
#include "page_host.h"
#include "reports_page.h"
#include "result_codes.h"

namespace reports {

using app::W;
using texts::WMsg;

namespace {

QString execute(const char* report) {
    return W(WMsg::RpExecute) + " " + QString::fromLatin1(report) + "?";
}

}  // namespace

// Z reports and zeroings ask in the plain box: the question alone, no "are you sure".
bool ReportsPage::confirmed(const QString& question) {
    return form_.AskYesNo(question);
}

// Shows the message itself, so callers just return on false; value is to be used only after true.
// Callers join the two ends of a range with ||, so a bad first end skips the second and just one
// message appears.
bool ReportsPage::parsed(const QString& text, Parse how, int32_t& value) {
    const std::string t = app::ToAnsi(text);
    const bool ok = how == Parse::Int ? ecr::ParseInt(t, value) : ecr::ParseCode(t, value);
    if (!ok) form_.msg_put(W(WMsg::RpBadParam) + ": " + text);
    return ok;
}

// Runs on the GUI thread once the answer is in. Field 0 of the answer decides between success and
// error; code only selects the error text. f must therefore hold at least one field. The box is
// unticked on success alone, and a null untick means the report has none to clear.
void ReportsPage::reportDone(int32_t code, const ecr::TStringDynArray& f, const char* untick) {
    if (f[0] != "0") {
        form_.ShowerrWind(ecr::ErrCodeToStr(code));
        return;
    }
    form_.NoError();
    if (untick) uncheck(untick);
}

void ReportsPage::printPlain(const char* report, int table, const char* untick, bool inPanel) {
    // The job outlives this call, so the name is copied into a string. untick is captured as a
    // bare pointer and has to stay valid until the answer is handled, which string literals do.
    const std::string name = report;
    run([this, name, table, untick, inPanel](app::JobContext& ctx) {
        std::string pwd;
        // A failed read has already shown its error, so the job ends without sending a report
        // line.
        if (!readPassword(ctx, table, inPanel, pwd)) return;
        ecr::TStringDynArray f;
        const int32_t code = send(ctx, "execute_report;" + name + ";" + pwd + ";", f);
        ctx.gui([this, code, f, untick] { reportDone(code, f, untick); });
    });
}

// The password first; then, on the GUI thread, the range dialog; then the report line with
// the parsed numbers.
void ReportsPage::printRange(const char* report, Parse how, const char* mode, bool preset,
                             const char* untick) {
    const std::string name = report;
    // Shared between the first job, which fills them on the worker, and its finish handler, which
    // reads them after this function has returned.
    auto pwd = std::make_shared<std::string>();
    auto got = std::make_shared<bool>(false);
    run([this, pwd, got](app::JobContext& ctx) { *got = readPassword(ctx, 5, false, *pwd); },
        [this, name, how, mode, preset, untick, pwd, got](const app::JobResult& r) {
            // got covers the case where the job itself ran through but the password was not read.
            if (r.failed || r.stopped || !*got) return;
            // Without preset the dialog opens on the range already in the form, which Z3 relies
            // on: PrnZ3Click fills it before its menu opens.
            if (preset) {
                form_.RangeFrom = "1";
                form_.RangeTo = "999999";
            }
            form_.RangeMode = QString::fromLatin1(mode);
            if (!ViewBarRange()) return;
            int32_t first = 0, last = 0;
            if (!parsed(form_.RangeFrom, how, first) || !parsed(form_.RangeTo, how, last)) return;
            // With x3 and the preset range left unchanged this gives "execute_report;x3;", the
            // password, then ";1;999999;".
            const std::string line = "execute_report;" + name + ";" + *pwd + ";" +
                                     std::to_string(first) + ";" + std::to_string(last) + ";";
            // The second job of the chain. If the worker is taken by then, run shows the busy
            // error itself and no report is sent.
            run([this, line, untick](app::JobContext& ctx) {
                ecr::TStringDynArray f;
                const int32_t code = send(ctx, line, f);
                ctx.gui([this, code, f, untick] { reportDone(code, f, untick); });
            });
        });
}

void ReportsPage::PrntX1Click() {
    form_.ClrStsAll();
    printPlain("x1", 5, nullptr);
}

void ReportsPage::PrnX2Click() {
    form_.ClrStsAll();
    printPlain("x2", 5, nullptr);
}

void ReportsPage::PrnX3Click() {
    form_.ClrStsAll();
    printRange("x3", Parse::Int, "x3p", true, nullptr);
}

void ReportsPage::PrnX4Click() {
    form_.ClrStsAll();
    // Same dialog mode and preset as X3, but the ends are parsed as codes rather than integers.
    printRange("x4", Parse::Code, "x3p", true, nullptr);
}

void ReportsPage::PrnX5Click() {
    form_.ClrStsAll();
    printPlain("x5", 5, nullptr);
}

void ReportsPage::PrnX6Click() {
    form_.ClrStsAll();
    printPlain("x6", 5, nullptr, true);
}

// The range comes first, with whatever the last use of the dialog left; the admin password;
// the texts go as typed.
void ReportsPage::PrnX9Click() {
    form_.ClrStsAll();
    if (!ViewBarRange()) return;
    // The numbers serve only as a check: an end that does not parse stops here, before any job
    // starts.
    int32_t first = 0, last = 0;
    if (!parsed(form_.RangeFrom, Parse::Int, first) || !parsed(form_.RangeTo, Parse::Int, last))
        return;
    const std::string range = app::ToAnsi(form_.RangeFrom) + ";" + app::ToAnsi(form_.RangeTo) + ";";
    run([this, range](app::JobContext& ctx) {
        std::string pwd;
        if (!readPassword(ctx, 33, false, pwd)) return;
        ecr::TStringDynArray f;
        const int32_t code = send(ctx, "execute_report;x9;" + pwd + ";" + range, f);
        ctx.gui([this, code, f] { reportDone(code, f, nullptr); });
    });
}

void ReportsPage::PrnX10Click() {
    form_.ClrStsAll();
    printPlain("x10", 33, nullptr);
}

void ReportsPage::PrnZ1Click() {
    form_.ClrStsAll();
    if (!confirmed(execute("Z1"))) return;
    printPlain("z1", 5, nullptr);
}

void ReportsPage::PrnZ2Click() {
    form_.ClrStsAll();
    popup("mn_zx2Z2");
}

void ReportsPage::PrnZ3Click() {
    form_.ClrStsAll();
    // Set before the menu opens because neither PrintZ3 nor zX3Click presets a range; both start
    // their dialog from what the form holds.
    form_.RangeFrom = "1";
    form_.RangeTo = "999999";
    popup("mn_zx3Z3");
}

void ReportsPage::PrnZ4Click() {
    form_.ClrStsAll();
    if (!confirmed(execute("Z4"))) return;
    printRange("z4", Parse::Code, "x3p", true, "cb_X3");
}

void ReportsPage::PrnZ5Click() {
    form_.ClrStsAll();
    popup("mn_zx5Z5");
}

void ReportsPage::PrnZ6Click() {
    form_.ClrStsAll();
    popup("mn_zx6Z6");
}

void ReportsPage::PrnZ10Click() {
    form_.ClrStsAll();
    printPlain("z10", 5, nullptr);
}

void ReportsPage::z2execClick() {
    form_.ClrStsAll();
    if (!confirmed(execute("Z2"))) return;
    printPlain("z2", 5, "cb_X2");
}

void ReportsPage::ExecX31Click() {
    form_.ClrStsAll();
    if (!confirmed(execute("Z3"))) return;
    PrintZ3();
}

void ReportsPage::MenuItem18Click() {
    form_.ClrStsAll();
    if (!confirmed(execute("Z5"))) return;
    PrintZ5();
}

void ReportsPage::MenuItem20Click() {
    form_.ClrStsAll();
    if (!confirmed(execute("Z6"))) return;
    PrintZ6();
}

// Asks no question of its own; ExecX31Click does that first.
void ReportsPage::PrintZ3() {
    printRange("z3", Parse::Code, "z3", false, "cb_X3");
}

// The status read between the password and the report gives the registered cashier, whose
// X5 data the register clears.
void ReportsPage::PrintZ5() {
    run([this](app::JobContext& ctx) {
        std::string pwd;
        if (!readPassword(ctx, 5, false, pwd)) return;
        statusRead(ctx);
        // The status read may have taken a while; a stop requested meanwhile must keep the report
        // from being sent.
        if (ctx.stopped()) return;
        ecr::TStringDynArray f;
        const int32_t code = send(ctx, "execute_report;z5;" + pwd + ";", f);
        ctx.gui([this, code, f] {
            if (f[0] != "0") {
                form_.ShowerrWind(ecr::ErrCodeToStr(code));
                return;
            }
            // 0 stands for no cashier: an empty or non-numeric box ends up there, and no cashier
            // box is touched.
            int cashier = 0;
            if (auto* e = page_->findChild<QLineEdit*>("CashrN")) {
                const QString t = e->text().trimmed();
                bool ok = true;
                cashier = t.isEmpty() ? 0 : t.toInt(&ok);
                if (!ok) cashier = 0;  // the register confirmed: the box just stays
            }
            // Cashiers count from 1 and the array from 0, so "3" unticks cb_cshr[2]. The bounds
            // keep the index inside the eight boxes.
            if (cashier >= 1 && cashier <= 8)
                cb_cshr[static_cast<size_t>(cashier - 1)]->setChecked(false);
            form_.NoError();
            uncheck("cb_X5");
        });
    });
}

void ReportsPage::PrintZ6() {
    printPlain("z6", 5, "cb_X6");
}

// --- zeroing ---

void ReportsPage::zero(const std::string& line, After after) {
    run([this, line, after](app::JobContext& ctx) {
        ecr::TStringDynArray f;
        const int32_t code = send(ctx, line, f);
        if (f[0] != "0") {
            ctx.gui([this, code] { form_.ShowerrWind(ecr::ErrCodeToStr(code)); });
            return;
        }
        if (after == After::NoError) {
            ctx.gui([this] { form_.NoError(); });
            return;
        }
        // The register has already confirmed the clearing here. A stop skips only the follow-up:
        // the status read and, for X5, the cashier boxes.
        if (ctx.stopped()) return;
        statusRead(ctx);
        if (after == After::StatusAndCashiers)
            ctx.gui([this] {
                // Clearing X5 unticks all eight boxes, whereas PrintZ5 unticks just the registered
                // cashier's.
                for (QCheckBox* c : cb_cshr) c->setChecked(false);
            });
    });
}

// Only adds the question; zX2Click clears without asking. Answering no also leaves the shown
// status as it was, since zX2Click is what resets it.
void ReportsPage::ZeroX21Click() {
    if (confirmed(W(WMsg::RpZeroQuestion))) zX2Click();
}

void ReportsPage::ZeroX3Click() {
    if (confirmed(W(WMsg::RpZeroQuestion))) zX3Click();
}

void ReportsPage::MenuItem14Click() {
    if (confirmed(W(WMsg::RpZeroQuestion))) zX5Click();
}

void ReportsPage::MenuItem19Click() {
    if (confirmed(W(WMsg::RpZeroQuestion))) zX6Click();
}

void ReportsPage::zX2Click() {
    form_.ClrStsAll();
    zero("clear_report;x2;", After::Status);
}

void ReportsPage::zX3Click() {
    form_.ClrStsAll();
    // Only the mode is set, so the dialog starts from the range last left in the form.
    form_.RangeMode = "z3";
    if (!ViewBarRange()) return;
    int32_t first = 0, last = 0;
    if (!parsed(form_.RangeFrom, Parse::Int, first) || !parsed(form_.RangeTo, Parse::Int, last))
        return;
    // The ends are checked as integers but sent as typed: 1 and 999999 give
    // "clear_report;x3;1;999999;".
    zero("clear_report;x3;" + app::ToAnsi(form_.RangeFrom) + ";" + app::ToAnsi(form_.RangeTo) + ";",
         After::Status);
}

void ReportsPage::zX5Click() {
    form_.ClrStsAll();
    zero("clear_report;x5;", After::StatusAndCashiers);
}

void ReportsPage::zX6Click() {
    form_.ClrStsAll();
    zero("clear_report;x6;", After::Status);
}

// Clearing every report counter cannot be undone, so it asks as the single zeroings do.
void ReportsPage::Button3Click() {
    form_.ClrStsAll();
    if (!confirmed(W(WMsg::RpZeroQuestion))) return;
    // Unlike the single zeroings, this ends with the no-error status and no fresh status read.
    zero("clear_report;All;", After::NoError);
}

// OkFlag is read straight after the call, so the form's dialog must have closed by the time it
// returns. The chosen ends stay in RangeFrom and RangeTo as text, for the caller to parse.
bool ReportsPage::ViewBarRange() {
    form_.ViewBarRange();
    return form_.OkFlag != 0;
}

}  // namespace reports
