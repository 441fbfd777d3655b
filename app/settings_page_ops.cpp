// Page D's block operations. Each prepare step reads its controls here, on the GUI thread; the
// work it returns runs the block's command lines on the worker and hands every fill back in
// order, so a field that is missing or does not convert leaves the controls filled before it.
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>
#include <array>

#include "cmd_text.h"
#include "codecs.h"
#include "page_host.h"
#include "settings_page.h"

namespace app {

using texts::WMsg;

namespace {

// Plain decimal with no padding, so a minute of 5 goes out as "5" and not "05"; the commands below
// rely on this one form for record numbers, dates and values.
std::string num(long long v) {
    return std::to_string(v);
}

// The reads below compare raw fields with these same digits, so a change here must be matched
// there.
std::string flag(bool on) {
    return on ? "1" : "0";
}

// A rate in hundredths of a percent as the register's command takes it: 705 -> "7.05".
std::string rate(int v) {
    // The remainder loses its leading zero, which the next line puts back: 705 gives 7 and "5",
    // padded to "05"; 1800 gives 18 and "00" from "0". The value must not be negative, because the
    // remainder would carry a minus sign of its own into the decimals.
    const std::string cents = std::to_string(v % 100);
    return std::to_string(v / 100) + "." + (cents.size() < 2 ? "0" + cents : cents);
}

// Tests whether the text converts, using the same ANSI form that the command lines carry. The
// parsed number is dropped; callers send the field's text, not this value.
bool isInt(const QString& text) {
    int32_t v = 0;
    return ecr::ParseInt(ToAnsi(text), v);
}

// Queues one fill from the worker to the GUI thread. The text is copied into the closure, so the
// caller's string may go away, but the line edit is held as a bare pointer and must still exist
// when the fill runs. The two helpers below work the same way.
void setText(BlockRun& r, QLineEdit* e, const QString& text) {
    r.gui([e, text] { e->setText(text); });
}

void setTicked(BlockRun& r, QCheckBox* c, bool on) {
    r.gui([c, on] { c->setChecked(on); });
}

void setValue(BlockRun& r, QSpinBox* s, int v) {
    r.gui([s, v] { s->setValue(v); });
}

// Object names of the controls for one payment record. They are looked up as strings through
// child<>, so renaming a control in the page builder without changing it here is not caught by the
// compiler.
struct PayNames {
    const char *name, *pay, *refund, *in, *out, *factor, *divider;
};

// The order is the register's record order: record n is kPay[n - 1]. The read pairs entries with
// answer fields by position and the write starts at record 4, so entries must not be moved or left
// out.
const PayNames kPay[] = {
    {"Paymnt1", "cb_payCash", "cb_refundcash", "cb_incash", "cb_outCash", "cashfactor",
     "cashdivider"},
    {"Paymnt2", "cb_paycheck", "cb_refundcheck", "cb_incheck", "cb_outCheck", "checkfactor",
     "checkdivider"},
    {"Paymnt3", "cb_payCredit", "cb_refundcredit", "cb_incredit", "cb_outCredit", "creditfactor",
     "creditdivider"},
    {"Paymnt4", "cb_payUs0", "cb_refundUs0", "cb_inUs0", "cb_outUs0", "Cardfactor", "Carddivider"},
    {"Paymnt5_us1", "cb_payUs1", "cb_refundUs1", "cb_inUs1", "cb_outUs1", "Us1factor",
     "Us1divider"},
    {"Paymnt6_us2", "cb_payUs2", "cb_refundUs2", "cb_inUs2", "cb_outUs2", "Us2factor",
     "Us2divider"},
    {"Paymnt7_us3", "cb_payUs3", "cb_refundUs3", "cb_inUs3", "cb_outUs3", "Us3factor",
     "Us3divider"},
    {"Paymnt8_us4", "cb_payUs4", "cb_refundUs4", "cb_inUs4", "cb_outUs4", "Us4factor",
     "Us4divider"},
};

}  // namespace

// Ties each operation's name to its prepare step. The names must match the strings given to runOp
// below letter for letter. The lambdas call the prepare step when the operation starts, so
// controls are read at that moment and not at registration. Sending VAT is not registered here: it
// needs a confirmation first and goes through runWork in putVAT.
void SettingsPage::registerOps() {
    setOp("bt_gtdattimsvdateClick", [this] { return prepDateTimeRead(); });
    setOp("bt_putdattimsvdateClick", [this] { return prepDateTimeWrite(); });
    setOp("bt_gtDSClick", [this] { return prepSurDiscRead(); });
    setOp("bt_putDSClick", [this] { return prepSurDiscWrite(); });
    setOp("bt_gtPaymntsClick", [this] { return prepPaymentsRead(); });
    setOp("bt_putPaymntsClick", [this] { return prepPaymentsWrite(); });
    setOp("bt_getcashrsNumClick", [this] { return prepCashierCountRead(); });
    setOp("bt_puttcashrsNumClick", [this] { return prepCashierCountWrite(); });
    setOp("bt_GtCshrsNmPwdClick", [this] { return prepCashiersRead(); });
    setOp("bt_putCshrsNmPwdClick", [this] { return prepCashiersWrite(); });
    setOp("bt_getDptNameClick", [this] { return prepDepartmentsRead(); });
    setOp("bt_putDptNameClick", [this] { return prepDepartmentsWrite(); });
    setOp("getVAT", [this] { return prepTaxRead(); });
    setOp("bt_pwdreadClick", [this] { return prepPasswordsRead(); });
    setOp("bt_pwdwriteClick", [this] { return prepPasswordsWrite(); });
    // A batch sends a block whole or not at all.
    setCheck("cb_payments", [this] { return paymentCheck(); });
    // The same checks also run inside the prepare steps of the writes, so a single block write is
    // held to the rule a batch is held to.
    setCheck("cb_cashrs", [this] { return cashierCheck(); });
    setCheck("cb_pwd", [this] { return passwordCheck(); });
}

// This and the handlers after it just start the operation registered under the same name; the work
// itself is in the matching prepare step.
void SettingsPage::bt_gtdattimsvdateClick() {
    runOp("bt_gtdattimsvdateClick");
}
void SettingsPage::bt_putdattimsvdateClick() {
    runOp("bt_putdattimsvdateClick");
}
void SettingsPage::bt_gtDSClick() {
    runOp("bt_gtDSClick");
}
void SettingsPage::bt_putDSClick() {
    runOp("bt_putDSClick");
}
void SettingsPage::bt_gtPaymntsClick() {
    runOp("bt_gtPaymntsClick");
}
void SettingsPage::bt_putPaymntsClick() {
    runOp("bt_putPaymntsClick");
}
void SettingsPage::bt_getcashrsNumClick() {
    runOp("bt_getcashrsNumClick");
}
void SettingsPage::bt_puttcashrsNumClick() {
    runOp("bt_puttcashrsNumClick");
}
void SettingsPage::bt_GtCshrsNmPwdClick() {
    runOp("bt_GtCshrsNmPwdClick");
}
void SettingsPage::bt_putCshrsNmPwdClick() {
    runOp("bt_putCshrsNmPwdClick");
}
void SettingsPage::bt_getDptNameClick() {
    runOp("bt_getDptNameClick");
}
void SettingsPage::bt_putDptNameClick() {
    runOp("bt_putDptNameClick");
}
void SettingsPage::bt_pwdreadClick() {
    runOp("bt_pwdreadClick");
}
void SettingsPage::bt_pwdwriteClick() {
    runOp("bt_pwdwriteClick");
}
void SettingsPage::getVAT() {
    runOp("getVAT");
}
// The button and getVAT share one operation, registered as "getVAT", so there is no operation
// under the button's own name.
void SettingsPage::bt_getvatClick() {
    getVAT();
}

// --- date and time ---

BlockWork SettingsPage::prepDateTimeRead() {
    // The member pointers are copied to locals so that the returned work captures the controls and
    // not the page itself.
    QDateEdit* date = DateTimePicker1;
    QTimeEdit* time = DateTimePicker3;
    QLineEdit* srv = SrvDate;
    return [date, time, srv](BlockRun& r) {
        r.clrStsAll();
        const Answer a = r.exec("get_date_time");
        if (!a.ok()) return r.errorDialog(a.code());
        // The link writes both fields with the PC's separators.
        const QString ds(QChar::fromLatin1(r.link().DateSep));
        const QString ts(QChar::fromLatin1(r.link().TimeSep));
        // The format is built from the link's separator: with '.' it becomes "dd.MM.yyyy". Day and
        // month need two digits and the year four, or the date counts as invalid and the block
        // stops with an error before any control changes.
        const QDate d = QDate::fromString(a.text(1).trimmed(), "dd" + ds + "MM" + ds + "yyyy");
        if (!d.isValid()) throw BlockError{W(WMsg::SetNotADate).arg(a.text(1))};
        r.gui([date, d] { date->setDate(d); });
        // The date has already been handed to its control by now, so a time that does not parse
        // leaves the new date beside the old time.
        const QTime t = QTime::fromString(a.text(2).trimmed(), "HH" + ts + "mm" + ts + "ss");
        if (!t.isValid()) throw BlockError{W(WMsg::SetNotATime).arg(a.text(2))};
        r.gui([time, t] { time->setTime(t); });
        const Answer b = r.exec("read_table;16;1");
        if (!b.ok()) return r.errorDialog(b.code());
        // A register without a service date answers with no field at all.
        setText(r, srv, b.size() > 1 ? b.text(1) : QString());
    };
}

BlockWork SettingsPage::prepDateTimeWrite() {
    const QDate date = DateTimePicker1->date();
    const QTime time = DateTimePicker3->time();
    const bool send_date = child<QCheckBox>("cb_dateset")->isChecked();
    const bool send_time = child<QCheckBox>("cb_timeset")->isChecked();
    const bool pc = child<QCheckBox>("cb_timer")->isChecked();
    // A copy of the clock function, so that the work does not reach into the page from the worker
    // thread. It is called when the work runs, not here, so time spent waiting before the job
    // starts does not make the PC time stale.
    const auto clock = pcClock;
    return [=](BlockRun& r) {
        // Taken once: with "PC clock" ticked date and time both come from this moment.
        const QDateTime now = clock();
        // Date and time are sent independently. With neither box ticked no command goes out and
        // the work just reports no error; a refused date ends the work, so the time is not sent
        // after it.
        if (send_date) {
            const QDate d = pc ? now.date() : date;
            const Answer a = r.exec("set_date;" + num(d.day()) + ";" + num(d.month()) + ";" +
                                    num(d.year()) + ";");
            if (!a.ok()) return r.errorDialog(a.code());
        } else {
            r.noError();
        }
        if (!send_time) return;
        // Hour, minute and second go out as unpadded fields: 09:05:07 becomes "set_time;9;5;7;".
        const QTime t = pc ? now.time() : time;
        const Answer a = r.exec("set_time;" + num(t.hour()) + ";" + num(t.minute()) + ";" +
                                num(t.second()) + ";");
        if (a.ok())
            r.noError();
        else
            r.errorDialog(a.code());
    };
}

// --- surcharge and discount ---

BlockWork SettingsPage::prepSurDiscRead() {
    QSpinBox* s = FixSurch;
    QSpinBox* d = FixDiscnt;
    auto* cs = child<QCheckBox>("cb_Surch");
    auto* cd = child<QCheckBox>("cb_dicnt");
    return [s, d, cs, cd](BlockRun& r) {
        r.clrStsAll();
        const Answer a = r.exec("read_table;6;-1");
        if (!a.ok()) return r.errorDialog(a.code());
        // Both values are filled before the second table is read, so if that read fails the page
        // shows new values beside the old switches.
        setValue(r, s, a.toInt(1));
        setValue(r, d, a.toInt(2));
        const Answer b = r.exec("read_table;7;-1");
        if (!b.ok()) return r.errorDialog(b.code());
        setTicked(r, cs, b.raw(1) == "1");
        setTicked(r, cd, b.raw(2) == "1");
    };
}

// Both lines are composed here from the controls. A surcharge of 5 and a discount of 10 give
// "write_table;6;3;5;10;", and with just the surcharge ticked the second line is
// "write_table;7;3;1;0;". The switches are not sent if the values are refused.
BlockWork SettingsPage::prepSurDiscWrite() {
    const std::string values = num(FixSurch->value()) + ";" + num(FixDiscnt->value()) + ";";
    const std::string switches = flag(child<QCheckBox>("cb_Surch")->isChecked()) + ";" +
                                 flag(child<QCheckBox>("cb_dicnt")->isChecked()) + ";";
    return [values, switches](BlockRun& r) {
        const Answer a = r.exec("write_table;6;3;" + values);
        if (!a.ok()) return r.errorDialog(a.code());
        const Answer b = r.exec("write_table;7;3;" + switches);
        if (!b.ok()) r.errorDialog(b.code());
    };
}

// --- payment types ---

BlockWork SettingsPage::prepPaymentsRead() {
    // Holds the controls of one record, looked up beforehand so that the worker makes no child<>
    // calls.
    struct Row {
        QLineEdit* name;
        std::array<QCheckBox*, 4> flags;
        QLineEdit* factor;
        QLineEdit* divider;
    };
    std::vector<Row> rows;
    for (const PayNames& p : kPay)
        rows.push_back({child<QLineEdit>(p.name),
                        {child<QCheckBox>(p.pay), child<QCheckBox>(p.refund),
                         child<QCheckBox>(p.in), child<QCheckBox>(p.out)},
                        child<QLineEdit>(p.factor),
                        child<QLineEdit>(p.divider)});
    auto* combi = child<QCheckBox>("cb_combipay");
    return [rows, combi](BlockRun& r) {
        r.clrStsAll();
        const Answer a = r.exec("read_table;9;9");
        if (!a.ok()) return r.errorLine(a.code());
        for (size_t rec = 0; rec < rows.size(); ++rec) {
            // Each record takes seven fields: name, four flags, factor, divider. The first starts
            // at field 1; the last has b = 49 and fills from fields 50 to 56.
            const size_t b = 7 * rec;
            // Every record's name is register text in code page 1251.
            setText(r, rows[rec].name, a.text(b + 1));
            for (size_t i = 0; i < 4; ++i)
                setTicked(r, rows[rec].flags[i], a.raw(b + 2 + i) == "1");
            setText(r, rows[rec].factor, a.text(b + 6));
            setText(r, rows[rec].divider, a.text(b + 7));
        }
        const Answer c = r.exec("read_table;38;1;");
        if (!c.ok()) return r.errorLine(c.code());
        // Anything but "0" ticks this box, whereas the record flags above need exactly "1".
        setTicked(r, combi, c.raw(1) != "0");
    };
}

// Returns the message for the first field that is not an integer, or an empty string when the
// block may be sent. It covers the five records that the write sends, factor before divider, and
// leaves the first three alone.
QString SettingsPage::paymentCheck() const {
    for (int rec = 4; rec <= 8; ++rec) {
        const PayNames& p = kPay[rec - 1];
        if (!isInt(child<QLineEdit>(p.factor)->text()))
            return W(WMsg::SetFactor) + " " + QString::number(rec);
        if (!isInt(child<QLineEdit>(p.divider)->text()))
            return W(WMsg::SetDivider) + " " + QString::number(rec);
    }
    return {};
}

BlockWork SettingsPage::prepPaymentsWrite() {
    const QString refused = paymentCheck();
    // The refusal is returned as work, so it is reported when the job runs, and no command is sent
    // for this block.
    if (!refused.isEmpty()) return [refused](BlockRun& r) { r.refuse(refused); };
    // Records 1 to 3 belong to the register; user types 0 to 4 are records 4 to 8.
    std::vector<std::string> lines;
    for (int rec = 4; rec <= 8; ++rec) {
        const PayNames& p = kPay[rec - 1];
        std::string line = "write_table;9;" + num(rec) + ";" +
                           CmdTextOrBlank(child<QLineEdit>(p.name)->text()) + ";";
        // The flags must stay in the order pay, refund, in, out, which is how the read takes them
        // from fields 2 to 5 of a record. With pay and in ticked they add "1;0;1;0;".
        for (const char* f : {p.pay, p.refund, p.in, p.out})
            line += flag(child<QCheckBox>(f)->isChecked()) + ";";
        line += CmdText(child<QLineEdit>(p.factor)->text()) + ";" +
                CmdText(child<QLineEdit>(p.divider)->text()) + ";";
        lines.push_back(line);
    }
    const std::string combi =
        "write_table;38;1;" + flag(child<QCheckBox>("cb_combipay")->isChecked()) + ";";
    return [lines, combi](BlockRun& r) {
        // A refused user type stops the ones after it; the switch is written all the same.
        for (const std::string& line : lines) {
            const Answer a = r.exec(line);
            if (!a.ok()) {
                r.errorDialog(a.code());
                // Leaves the loop and not the work, so the combined payment line below is still
                // sent. A failure there is reported separately, which can mean two dialogs for one
                // write.
                break;
            }
        }
        const Answer b = r.exec(combi);
        if (!b.ok()) r.errorDialog(b.code());
    };
}

// --- cashiers ---

BlockWork SettingsPage::prepCashierCountRead() {
    QSpinBox* count = SpinEdit8;
    return [count](BlockRun& r) {
        const Answer a = r.exec("read_table;4;1;");
        if (!a.ok()) return r.errorDialog(a.code());
        setValue(r, count, a.toInt(1));
    };
}

BlockWork SettingsPage::prepCashierCountWrite() {
    const std::string line = "write_table;4;1;" + num(SpinEdit8->value()) + ";";
    return [line](BlockRun& r) {
        const Answer a = r.exec(line);
        if (!a.ok()) r.errorDialog(a.code());
    };
}

// Names and passwords come from two tables, each holding one field per cashier. The names are
// filled before the second read, so a failure there leaves new names beside the old passwords.
BlockWork SettingsPage::prepCashiersRead() {
    std::vector<QLineEdit*> names, pwds;
    for (int n = 1; n <= 8; ++n) {
        names.push_back(child<QLineEdit>("Cash" + QString::number(n)));
        pwds.push_back(child<QLineEdit>("pwd" + QString::number(n)));
    }
    return [names, pwds](BlockRun& r) {
        r.clrStsAll();
        const Answer a = r.exec("read_table;3;9");
        if (!a.ok()) return r.errorDialog(a.code());
        for (size_t n = 1; n <= 8; ++n) setText(r, names[n - 1], a.text(n));
        const Answer b = r.exec("read_table;2;9");
        if (!b.ok()) return r.errorDialog(b.code());
        for (size_t n = 1; n <= 8; ++n) setText(r, pwds[n - 1], b.text(n));
    };
}

// The register keeps each cashier password as a number; a name alone must never be written.
QString SettingsPage::cashierCheck() const {
    for (int n = 1; n <= 8; ++n) {
        const QString p = child<QLineEdit>("pwd" + QString::number(n))->text();
        if (!isInt(p.isEmpty() ? QString(" ") : p))
            return W(WMsg::SetCashierPwd) + " " + QString::number(n);
    }
    return {};
}

BlockWork SettingsPage::prepCashiersWrite() {
    const QString refused = cashierCheck();
    if (!refused.isEmpty()) return [refused](BlockRun& r) { r.refuse(refused); };
    std::vector<std::pair<std::string, std::string>> lines;
    for (int n = 1; n <= 8; ++n) {
        const QString i = QString::number(n);
        // Each pair is one cashier's name line and password line. Cashier 3 gets
        // "write_table;3;3;" plus the name and "write_table;2;3;" plus the password; the table
        // comes first, the record second.
        lines.emplace_back("write_table;3;" + num(n) + ";" +
                               CmdTextOrBlank(child<QLineEdit>("Cash" + i)->text(), 24) + ";",
                           "write_table;2;" + num(n) + ";" +
                               CmdTextOrBlank(child<QLineEdit>("pwd" + i)->text()) + ";");
    }
    return [lines](BlockRun& r) {
        // Name and password are sent cashier by cashier. The first refusal ends the work: cashiers
        // already sent stay written, and if a password is refused its name has already been
        // changed.
        for (const auto& [name, pwd] : lines) {
            const Answer a = r.exec(name);
            if (!a.ok()) return r.errorDialog(a.code());
            const Answer b = r.exec(pwd);
            if (!b.ok()) return r.errorDialog(b.code());
        }
    };
}

// --- departments ---

BlockWork SettingsPage::prepDepartmentsRead() {
    QTableWidget* grid = StringGrid2;
    return [grid](BlockRun& r) {
        r.clrStsAll();
        const Answer a = r.exec("read_table;1;65");
        if (!a.ok()) return r.errorDialog(a.code());
        // One answer carries the names of the 64 departments: field n belongs to department n and
        // goes to grid row n - 1. The cells must already hold items, since item() returns null for
        // an unset cell.
        for (int row = 1; row <= 64; ++row) {
            const QString name = a.text(static_cast<size_t>(row));
            r.gui([grid, row, name] {
                grid->item(row - 1, 0)->setText(QString::number(row));
                grid->item(row - 1, 1)->setText(name);
            });
            r.noError();
        }
    };
}

BlockWork SettingsPage::prepDepartmentsWrite() {
    QTableWidget* grid = StringGrid2;
    std::vector<QString> names;
    // The names are copied on the GUI thread, so edits made in the grid while the job runs do not
    // affect what is sent.
    for (int row = 0; row < 64; ++row) names.push_back(grid->item(row, 1)->text());
    return [grid, names](BlockRun& r) {
        r.clrStsAll();
        for (int row = 1; row <= 64; ++row) {
            QString name = names[static_cast<size_t>(row - 1)];
            // An empty name is sent as a single space, and the grid cell is changed to match so
            // that the page shows what was sent.
            if (name.isEmpty()) {
                name = " ";
                r.gui([grid, row] { grid->item(row - 1, 1)->setText(" "); });
            }
            const Answer a = r.exec("write_table;1;" + num(row) + ";" + CmdText(name, 24) + ";");
            if (!a.ok()) return r.errorDialog(a.code());
            // Progress is shown after the register accepts a name, so "Dep5" means department 5 is
            // written. The text is cleared after the last row; a refusal returns before that, with
            // the departments up to that point already written.
            r.putSts(1, "Dep" + QString::number(row));
        }
        r.putSts(1, QString());
    };
}

// Changes just the grid; the register keeps its names until the departments are written. Cells get
// a space, the same value the write uses for an empty name.
void SettingsPage::bt_departmclrClick() {
    form().ClrStsAll();
    for (int row = 0; row < 64; ++row) StringGrid2->item(row, 1)->setText(" ");
}

void SettingsPage::Button32Click() {
    form().ClrStsAll();
    // Taken before the loop, which overwrites this very cell in its first pass. "Dep" in the first
    // row gives "Dep1" to "Dep64"; running it again starts from "Dep1" and gives "Dep11" to
    // "Dep164".
    const QString first = StringGrid2->item(0, 1)->text();
    for (int row = 0; row < 64; ++row)
        StringGrid2->item(row, 1)->setText(first + QString::number(row + 1));
}

// --- passwords ---

BlockWork SettingsPage::prepPasswordsRead() {
    auto* srv = child<QLineEdit>("srvpwd");
    auto* adm = child<QLineEdit>("admpwd");
    return [srv, adm](BlockRun& r) {
        r.clrStsAll();
        const Answer a = r.exec("read_table;5;1");
        if (!a.ok()) return r.errorDialog(a.code());
        // Shown before the second password is read, so a failure there leaves this field new and
        // the other one as it was.
        setText(r, srv, a.text(1));
        const Answer b = r.exec("read_table;33;1");
        if (!b.ok()) return r.errorDialog(b.code());
        setText(r, adm, b.text(1));
    };
}

// Tests the trimmed text, and the write trims in the same way, so what is checked is what is sent.
// The first failing field decides the message.
QString SettingsPage::passwordCheck() const {
    if (!isInt(child<QLineEdit>("srvpwd")->text().trimmed())) return W(WMsg::SetSeniorPwd);
    if (!isInt(child<QLineEdit>("admpwd")->text().trimmed())) return W(WMsg::SetAdminPwd);
    return {};
}

BlockWork SettingsPage::prepPasswordsWrite() {
    const QString refused = passwordCheck();
    if (!refused.isEmpty()) return [refused](BlockRun& r) { r.refuse(refused); };
    const std::string srv =
        "write_table;5;1;" + ToAnsi(child<QLineEdit>("srvpwd")->text().trimmed());
    const std::string adm =
        "write_table;33;1;" + ToAnsi(child<QLineEdit>("admpwd")->text().trimmed());
    // Two separate commands: if the first is refused the second is not sent, and if the second is
    // refused the first password has already been changed.
    return [srv, adm](BlockRun& r) {
        const Answer a = r.exec(srv);
        if (!a.ok()) return r.errorDialog(a.code());
        const Answer b = r.exec(adm);
        if (!b.ok()) r.errorDialog(b.code());
    };
}

// --- VAT ---

BlockWork SettingsPage::prepTaxRead() {
    // Without the tax box ticked there is no work to hand back, so the result is an empty
    // BlockWork.
    if (!ticked("cb_tax")) return {};
    struct Group {
        QLineEdit *vat, *tax, *name;
    };
    std::vector<Group> groups;
    for (int g = 1; g <= 5; ++g) {
        const QString n = QString::number(g);
        groups.push_back({child<QLineEdit>("vat" + n), child<QLineEdit>("tax" + n),
                          child<QLineEdit>("addtaxname" + n)});
    }
    auto* recnum = child<QLineEdit>("vatrecnum");
    auto* recdate = child<QLineEdit>("daterecvat");
    const std::array<QCheckBox*, 3> flags = {child<QCheckBox>("cbvatincl"),
                                             child<QCheckBox>("cbaddtax"),
                                             child<QCheckBox>("cbalgaddtax")};
    return [groups, recnum, recdate, flags](BlockRun& r) {
        r.clrStsAll();
        const Answer a = r.exec("read_fm_table;2;-1;");
        if (!a.ok()) return r.errorLine(a.code());
        setText(r, recnum, a.text(1));
        setText(r, recdate, a.text(2));
        // Fields 3 to 5 are the three switches, in the order of the flags array; as with combined
        // payment, anything but "0" ticks the box.
        for (size_t i = 0; i < 3; ++i) setTicked(r, flags[i], a.raw(3 + i) != "0");
        for (size_t g = 1; g <= 5; ++g) {
            // The groups follow the switches, three fields each: group 1 uses fields 6 to 8 and
            // group 5 uses 18 to 20. Rates are shown with a decimal comma, so "18.00" appears as
            // "18,00".
            setText(r, groups[g - 1].vat, a.text(3 * g + 3).replace('.', ','));
            setText(r, groups[g - 1].tax, a.text(3 * g + 4).replace('.', ','));
            setText(r, groups[g - 1].name, a.text(3 * g + 5));
        }
    };
}

// Brings the line edits that the read fills back into view and hides the spin boxes used for
// entry. Hiding a spin box does not change its value, so putVAT can still read it. The switch
// happens first and stays even if putVAT sends nothing.
void SettingsPage::bt_putvatClick() {
    for (int i = 1; i <= 5; ++i) {
        const QString n = QString::number(i);
        child<QWidget>("vat" + n)->setVisible(true);
        child<QWidget>("tax" + n)->setVisible(true);
        child<QWidget>("vatv" + n)->setVisible(false);
        child<QWidget>("taxv" + n)->setVisible(false);
    }
    putVAT();
}

void SettingsPage::putVAT() {
    // Nothing is composed or asked unless this box is ticked.
    if (!child<QCheckBox>("cb_VATput")->isChecked()) return;
    // The three switches are packed into one number: the first and third ticked give 1 + 4 = 5,
    // and the line starts "set_taxes;5;".
    const int flags = (child<QCheckBox>("cbvatincl")->isChecked() ? 1 : 0) |
                      (child<QCheckBox>("cbaddtax")->isChecked() ? 2 : 0) |
                      (child<QCheckBox>("cbalgaddtax")->isChecked() ? 4 : 0);
    std::string line = "set_taxes;" + num(flags) + ";";
    QString rates;
    for (int g = 1; g <= 4; ++g) {
        const QString n = QString::number(g);
        // The spin boxes hold hundredths of a percent: 1800 and 500 are sent as "18.00;5.00;". The
        // confirmation text takes its figures from the same values, so the user sees the rates
        // that will be sent.
        const int vat = child<QSpinBox>("vatv" + n)->value();
        const int levy = child<QSpinBox>("taxv" + n)->value();
        const QString name = child<QLineEdit>("addtaxname" + n)->text().trimmed();
        line += rate(vat) + ";" + rate(levy) + ";" + CmdText(name) + ";";
        rates += "\n" + n + ": " + W(WMsg::SetVat) + " " + QString::fromStdString(rate(vat)) +
                 "%, " + W(WMsg::SetLevy) + " " + QString::fromStdString(rate(levy)) + "% " + name;
    }
    // A tax-rate record stays in fiscal memory for good.
    if (!form().DlgVM(3, W(WMsg::SetVatConfirm) + rates)) return;
    // Reached after the user has agreed. The line was finished before the question was asked, so
    // it does not pick up later changes to the controls.
    form().msg_put("cmdstr> " + line);
    runWork([line](BlockRun& r) {
        const Answer a = r.exec(line);
        if (!a.ok()) r.msgPut(W(WMsg::Error) + " " + QString::number(a.code()));
    });
}

}  // namespace app
