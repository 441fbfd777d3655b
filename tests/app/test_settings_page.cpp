// Page D against the simulated register: the exact command lines each block sends, the
// controls each answer fills, the stop rules, the batches with their status texts and final
// report, the VAT write view, and ";" kept inside its field.
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>
#include <QtTest>
#include <functional>

#include "reg_fm.h"
#include "reg_tables.h"
#include "settings_fixture.h"

using testing_app::codeText;
using testing_app::inOrder;
using testing_app::SettingsWindow;
using testing_app::tableKey;

namespace {

// Puts the separator into the format twice, so '.' gives "dd.MM.yyyy" and 1 September 2026 becomes
// "01.09.2026". Callers pass the link's DateSep, which keeps the expected texts in step with the
// separator the page itself uses.
QString dateText(const QDate& d, char sep) {
    return d.toString(QString("dd%1MM%1yyyy").arg(QChar::fromLatin1(sep)));
}

// Cashier passwords that the register takes, so a cashier write goes through.
void validPasswords(SettingsWindow& s) {
    // One field left empty would end the cashier block before its first line, as the "empty
    // cashier password" row of stopRules shows. Call this before setting special passwords,
    // because it overwrites all eight fields.
    for (int n = 1; n <= 8; ++n) s.w<QLineEdit>("pwd" + QString::number(n))->setText("0");
}

// One row of sendLines. The name is more than a label: sendLines compares it with "departments"
// and "VAT alone" to choose extra checks, so renaming either row changes what is tested.
struct SendCase {
    const char* name;
    std::function<void(SettingsWindow&)> setup;
    QStringList lines;  // exactly these, in order (departments: the first lines)
};

// Built once on the first call and then shared, so the references and indexes taken by
// sendLines_data and sendLines refer to the same list. The test table carries only the index,
// which spares SendCase from being a Qt metatype.
const std::vector<SendCase>& sendCases() {
    static const std::vector<SendCase> cases = {
        {"date and time from the pickers",
         [](SettingsWindow& s) {
             s.tick({"cb_dattim", "cb_dateset", "cb_timeset"});
             // Single-digit parts show that numbers go out without leading zeros: 5 January 2013
             // becomes "5;1;2013", and 07:08:09 becomes "7;8;9".
             s.w<QDateEdit>("DateTimePicker1")->setDate(QDate(2013, 1, 5));
             s.w<QTimeEdit>("DateTimePicker3")->setTime(QTime(7, 8, 9));
         },
         {"set_date;5;1;2013;", "set_time;7;8;9;"}},
        {"date only",
         [](SettingsWindow& s) {
             // cb_timeset stays unticked, so the block sends the date alone. Each half has its own
             // tick box, and the next row shows that the block with neither half sends nothing.
             s.tick({"cb_dattim", "cb_dateset"});
             s.w<QDateEdit>("DateTimePicker1")->setDate(QDate(2024, 12, 31));
         },
         {"set_date;31;12;2024;"}},
        {"neither date nor time", [](SettingsWindow& s) { s.tick({"cb_dattim"}); }, {}},
        // The date follows the PC clock as the time does, both from one moment.
        {"PC clock",
         [](SettingsWindow& s) {
             s.tick({"cb_dattim", "cb_dateset", "cb_timeset", "cb_timer"});
             // The picker gets a date unlike the clock's, so a line built from the picker would
             // read 5;1;2013 and fail the row.
             s.w<QDateEdit>("DateTimePicker1")->setDate(QDate(2013, 1, 5));
             // A fixed clock makes the expected lines constant. Both must come from this one
             // value: 3 February 2031, 04:05:06.
             s.d->pcClock = [] { return QDateTime(QDate(2031, 2, 3), QTime(4, 5, 6)); };
         },
         {"set_date;3;2;2031;", "set_time;4;5;6;"}},
        {"surcharge allowed, discount not",
         [](SettingsWindow& s) {
             // Values and permissions travel separately: table 6 takes both numbers, table 7 the
             // two flags. The discount of 9999 is therefore still sent although its flag is 0.
             s.tick({"cb_SurDisc", "cb_Surch"});
             s.tick({"cb_dicnt"}, false);
             s.w<QSpinBox>("FixSurch")->setValue(5);
             s.w<QSpinBox>("FixDiscnt")->setValue(9999);
         },
         {"write_table;6;3;5;9999;", "write_table;7;3;1;0;"}},
        {"payment types 4 to 8 and the switch",
         [](SettingsWindow& s) {
             // The control suffix plus 4 is the record number. Us0 sets the first and fourth flags
             // of record 4, giving "1;0;0;1", while cb_refundUs4 sets the second flag of record 8.
             // The two numbers after the flags are factor and divider, so Us2 puts 3 and -4 into
             // record 6.
             s.tick({"cb_payments", "cb_payUs0", "cb_outUs0", "cb_refundUs4"});
             // An empty name goes out as a single space, so the field in the line is not left
             // empty.
             s.w<QLineEdit>("Paymnt4")->setText("");
             // The separator inside the name is escaped with a backslash; otherwise the name would
             // split in two and push the flags one field along.
             s.w<QLineEdit>("Paymnt5_us1")->setText(QString::fromUtf8("Б;Н"));
             s.w<QLineEdit>("Us2factor")->setText("3");
             s.w<QLineEdit>("Us2divider")->setText("-4");
         },
         {"write_table;9;4; ;1;0;0;1;1;1;", QString::fromUtf8("write_table;9;5;Б\\;Н;0;0;0;0;1;1;"),
          QString::fromUtf8("write_table;9;6;Тип користувача 2;0;0;0;0;3;-4;"),
          QString::fromUtf8("write_table;9;7;Тип користувача 3;0;0;0;0;1;1;"),
          QString::fromUtf8("write_table;9;8;Тип користувача 4;0;1;0;0;1;1;"),
          "write_table;38;1;0;"}},
        {"combined payment on",
         [](SettingsWindow& s) {
             // Compared with the row above, only the last field of the table 38 line turns from 0
             // to 1. The untouched controls give the default names, zero flags, and 1 for both
             // factor and divider.
             s.tick({"cb_payments", "cb_combipay"});
         },
         {QString::fromUtf8("write_table;9;4;Тип користувача 0;0;0;0;0;1;1;"),
          QString::fromUtf8("write_table;9;5;Тип користувача 1;0;0;0;0;1;1;"),
          QString::fromUtf8("write_table;9;6;Тип користувача 2;0;0;0;0;1;1;"),
          QString::fromUtf8("write_table;9;7;Тип користувача 3;0;0;0;0;1;1;"),
          QString::fromUtf8("write_table;9;8;Тип користувача 4;0;0;0;0;1;1;"),
          "write_table;38;1;1;"}},
        {"cashiers",
         [](SettingsWindow& s) {
             s.tick({"cb_cashrs"});
             validPasswords(s);
             // The count does not limit the block: with 3 set here, all eight name and password
             // pairs still follow, each name ahead of its password.
             s.w<QSpinBox>("SpinEdit8")->setValue(3);
             s.w<QLineEdit>("Cash1")->setText(QString::fromUtf8("Іван;1"));
             s.w<QLineEdit>("pwd1")->setText("12");
             // A name ending in a backslash gets a space before the separator. Without it the line
             // would hold "Z\;", where the closing separator reads as an escaped character of the
             // name.
             s.w<QLineEdit>("Cash8")->setText("Z\\");
             // A negative number passes the password check and goes out with its sign.
             s.w<QLineEdit>("pwd8")->setText("-7");
         },
         {"write_table;4;1;3;", QString::fromUtf8("write_table;3;1;Іван\\;1;"),
          "write_table;2;1;12;", "write_table;3;2; ;", "write_table;2;2;0;", "write_table;3;3; ;",
          "write_table;2;3;0;", "write_table;3;4; ;", "write_table;2;4;0;", "write_table;3;5; ;",
          "write_table;2;5;0;", "write_table;3;6; ;", "write_table;2;6;0;", "write_table;3;7; ;",
          "write_table;2;7;0;", "write_table;3;8;Z\\ ;", "write_table;2;8;-7;"}},
        {"passwords trimmed, no closing separator",
         [](SettingsWindow& s) {
             // The spaces around 1234 are dropped before sending. Unlike the other table writes
             // here, these two lines end with the value and have no final separator.
             s.tick({"cb_pwd"});
             s.w<QLineEdit>("srvpwd")->setText(" 1234 ");
             s.w<QLineEdit>("admpwd")->setText("99");
         },
         {"write_table;5;1;1234", "write_table;33;1;99"}},
        {"departments",
         [](SettingsWindow& s) {
             s.tick({"cb_departments"});
             auto* grid = s.w<QTableWidget>("StringGrid2");
             // Filling all rows first gives row 4 a known "D", which shows that the special texts
             // of rows 1 to 3 do not spill into the next line.
             for (int r = 0; r < 64; ++r) grid->item(r, 1)->setText("D");
             grid->item(0, 1)->setText("A;B");
             grid->item(1, 1)->setText("");
             grid->item(2, 1)->setText(QString(30, QChar('x')));  // the cell keeps 24
         },
         {"write_table;1;1;A\\;B;", "write_table;1;2; ;",
          "write_table;1;3;" + QString(24, QChar('x')) + ";", "write_table;1;4;D;"}},
        // The VAT block is read only in the batch.
        {"VAT alone", [](SettingsWindow& s) { s.tick({"cb_tax"}); }, {}},
    };
    return cases;
}

}  // namespace

class SettingsPageTest : public QObject {
    Q_OBJECT

  private slots:
    // The active language is global state and readBatch switches it to Ukrainian. Qt Test calls
    // init before each test function and each data row, so the switch cannot leak into tests that
    // expect Russian texts.
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void sendLines_data();
    void sendLines();
    void readBatch_data();
    void readBatch();
    void sendBatchOrder();
    void answersFillControls();
    void shortOrBadAnswers_data();
    void shortOrBadAnswers();
    void stopRules_data();
    void stopRules();
    void finalReport_data();
    void finalReport();
    void portLostMidBatch_data();
    void portLostMidBatch();
    void separatorStaysInField();
    void vatWriteView();
    void passwordsMaskedAndNotLogged();
};

// --- the lines each block sends ---

void SettingsPageTest::sendLines_data() {
    // Rows are named after the cases, so a failure shows the case by name although only its index
    // is passed on.
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < sendCases().size(); ++i) QTest::newRow(sendCases()[i].name) << int(i);
}

// Runs one case from a fresh window: apply its setup, press send, then compare the recorded lines,
// the dialogs and the final status. A new window for each row means ticks and texts from one case
// do not reach the next.
void SettingsPageTest::sendLines() {
    QFETCH(int, index);
    const SendCase& c = sendCases()[static_cast<size_t>(index)];
    SettingsWindow s;
    c.setup(s);
    QVERIFY(s.press("bt_putp2"));
    QStringList got = s.lines->all();
    // The block sends 64 lines; the total is checked first, then the list is cut to the few that
    // differ. The empty cell of row 2 must also show the space that was sent, so the grid itself
    // is changed by sending.
    if (QString(c.name) == "departments") {
        QCOMPARE(got.size(), 64);
        got = got.mid(0, c.lines.size());
        QCOMPARE(s.w<QTableWidget>("StringGrid2")->item(1, 1)->text(), QString(" "));
    }
    QCOMPARE(got, c.lines);
    // An empty line list is not enough to predict the status below. "Neither date nor time" sends
    // nothing yet ends with the success text, since its block did run; VAT alone counts as no
    // block selected.
    QCOMPARE(s.dialogs(), QStringList());
    // Nothing failed: the batch ends with the success text, or says that nothing was to do.
    QCOMPARE(s.panel(1), c.lines.isEmpty() && QString(c.name) == "VAT alone"
                             ? QString::fromUtf8("Не выбран ни один блок")
                             : codeText(0));
}

// --- the read batch: order, fills, status texts ---

void SettingsPageTest::readBatch_data() {
    // Each status list holds the panel texts in the order they must appear. Its last entry is the
    // final report, which readBatch also compares with what the panel shows at the end.
    QTest::addColumn<bool>("ua");
    QTest::addColumn<QStringList>("status");
    QTest::newRow("Russian")
        << false << QStringList{"Дата и время",       "Наценка/Скидка", "Типы оплаты", "Кассиры",
                                "Разрешено кассиров", "Отделы",         "НДС",         "Пароли",
                                "0-Выполнено"};
    // The space at the end of the allowed-cashiers text is part of the expected string, so do not
    // trim it.
    QTest::newRow("Ukrainian")
        << true << QStringList{"Дата і час",         "Націнка/Знижка", "Типи оплати", "Касири",
                               "Дозволено касирів ", "Відділи",        "ПДВ",         "Паролі",
                               "0-Виконано"};
}

void SettingsPageTest::readBatch() {
    QFETCH(bool, ua);
    QFETCH(QStringList, status);
    // The language is chosen before the window is created, so the window is built and run under
    // the same one.
    texts::SetActiveLang(ua ? texts::Lang::Ua : texts::Lang::Ru);
    SettingsWindow s;
    QVERIFY(s.press("bt_seldeselallp2"));
    QVERIFY(s.press("bt_getp2"));
    // Checked ahead of the lines, and joined into one string, so that an unexpected dialog is
    // reported with its text and not just as a shorter list of commands.
    QCOMPARE(s.dialogs().join("|"), QString());
    // The list is literal, down to the closing separator that some commands carry and others do
    // not. The VAT read, read_fm_table, falls between departments and passwords.
    QCOMPARE(s.lines->all(),
             (QStringList{"get_date_time", "read_table;16;1", "read_table;6;-1", "read_table;7;-1",
                          "read_table;9;9", "read_table;38;1;", "read_table;4;1;", "read_table;3;9",
                          "read_table;2;9", "read_table;1;65", "read_fm_table;2;-1;",
                          "read_table;5;1", "read_table;33;1"}));
    QVERIFY2(inOrder(s.panel1.texts, status), qPrintable(s.panel1.texts.join(" | ")));
    QCOMPARE(s.panel(1), status.last());
    QCOMPARE(s.dialogs(), QStringList());
}

void SettingsPageTest::sendBatchOrder() {
    SettingsWindow s;
    QVERIFY(s.press("bt_seldeselallp2"));
    s.tick({"cb_dateset", "cb_timeset"});
    validPasswords(s);
    s.w<QLineEdit>("srvpwd")->setText("5");
    s.w<QLineEdit>("admpwd")->setText("6");
    QVERIFY(s.press("bt_putp2"));
    const QStringList got = s.lines->all();
    // date, time, 2 surcharge lines, 5 + 1 payment lines, count, 16 cashier lines, 64
    // departments, 2 passwords; no VAT write.
    QCOMPARE(got.size(), 2 + 2 + 6 + 1 + 16 + 64 + 2);
    auto at = [&](const QString& prefix) {
        for (qsizetype i = 0; i < got.size(); ++i)
            if (got[i].startsWith(prefix)) return i;
        return qsizetype(-1);
    };
    const QStringList order = {"set_date;",        "set_time;",        "write_table;6;3;",
                               "write_table;7;3;", "write_table;9;4;", "write_table;38;1;",
                               "write_table;4;1;", "write_table;3;1;", "write_table;1;1;",
                               "write_table;5;1;", "write_table;33;1;"};
    for (qsizetype i = 1; i < order.size(); ++i)
        QVERIFY2(at(order[i - 1]) < at(order[i]), qPrintable(order[i]));
    QVERIFY(!got.join("|").contains("set_taxes"));
    QVERIFY2(
        inOrder(s.panel1.texts, {"Дата и время", "Наценка/Скидка", "Типы оплаты", "Кассиры",
                                 "Разрешено кассиров", "Dep1", "Dep64", "Пароли", "0-Выполнено"}),
        qPrintable(s.panel1.texts.join(" | ")));
    // The register holds what was sent.
    const sim::Bytes pw = s.table(5);
    QCOMPARE(int(pw[0]), 5);
}

// Every register text is code page 1251, payment record 1 too; the VAT editors start from the
// rates read.
void SettingsPageTest::answersFillControls() {
    SettingsWindow s;
    s.reg().locked([](sim::Register& r) {
        auto& t = r.state<sim::TablesState>().data;
        t.at(9)[16 + 1] = 2;       // record 1, refund: "2" is not "1"
        t.at(9)[28 * 3 + 16] = 1;  // record 4, payment allowed
        t.at(38)[0] = 2;           // combined payment: anything but "0"
        t.at(7) = {1, 0};
    });
    s.tick({"cb_pwd", "cb_tax", "cb_payments", "cb_SurDisc", "cb_dattim", "cb_cashrs",
            "cb_departments"});
    s.tick({"cb_refundcash", "cb_dicnt"});  // the read unticks them
    QVERIFY(s.press("bt_getp2"));
    QCOMPARE(s.w<QLineEdit>("Paymnt1")->text(), QString::fromUtf8("ГОТІВКА"));
    QCOMPARE(s.w<QLineEdit>("Paymnt2")->text(), QString::fromUtf8("КАРТКА"));
    QCOMPARE(s.w<QLineEdit>("Paymnt4")->text(), QString("PAY 4"));
    QVERIFY(s.w<QCheckBox>("cb_payCash")->isChecked());
    QVERIFY(!s.w<QCheckBox>("cb_refundcash")->isChecked());
    QVERIFY(s.w<QCheckBox>("cb_payUs0")->isChecked());
    QVERIFY(!s.w<QCheckBox>("cb_refundUs0")->isChecked());
    QVERIFY(s.w<QCheckBox>("cb_combipay")->isChecked());
    QCOMPARE(s.w<QLineEdit>("Cardfactor")->text(), QString("1"));
    QCOMPARE(s.w<QSpinBox>("FixSurch")->value(), 500);
    QCOMPARE(s.w<QSpinBox>("FixDiscnt")->value(), 1000);
    QVERIFY(s.w<QCheckBox>("cb_Surch")->isChecked());
    QVERIFY(!s.w<QCheckBox>("cb_dicnt")->isChecked());
    QCOMPARE(s.w<QSpinBox>("SpinEdit8")->value(), 2);
    QCOMPARE(s.w<QLineEdit>("Cash3")->text(), QString::fromUtf8("Касир 3"));
    QCOMPARE(s.w<QLineEdit>("pwd3")->text(), QString("3333"));
    QCOMPARE(s.w<QTableWidget>("StringGrid2")->item(63, 1)->text(), QString::fromUtf8("Відділ 64"));
    QCOMPARE(s.w<QLineEdit>("srvpwd")->text(), QString("1"));
    QCOMPARE(s.w<QLineEdit>("admpwd")->text(), QString("1"));
    const char sep = s.f->link().DateSep;
    QCOMPARE(s.w<QLineEdit>("SrvDate")->text(), dateText(QDate(2026, 9, 1), sep));
    QCOMPARE(s.w<QDateEdit>("DateTimePicker1")->date(), QDate::currentDate());
    QCOMPARE(s.w<QLineEdit>("vatrecnum")->text(), QString("1"));
    QCOMPARE(s.w<QLineEdit>("daterecvat")->text(), dateText(QDate(2023, 3, 20), sep));
    QVERIFY(s.w<QCheckBox>("cbvatincl")->isChecked());
    QVERIFY(!s.w<QCheckBox>("cbaddtax")->isChecked());
    QCOMPARE(s.w<QLineEdit>("vat1")->text(), QString("20,00"));
    QCOMPARE(s.w<QLineEdit>("vat2")->text(), QString("7,00"));
    QCOMPARE(s.w<QLineEdit>("tax4")->text(), QString("5,00"));
    QCOMPARE(s.w<QLineEdit>("addtaxname4")->text(), QString::fromUtf8("АКЦИЗ"));
    QCOMPARE(s.w<QSpinBox>("vatv1")->value(), 2000);
    QCOMPARE(s.w<QSpinBox>("vatv2")->value(), 700);
    QCOMPARE(s.w<QSpinBox>("taxv4")->value(), 500);
    QCOMPARE(s.panel(1), codeText(0));
}

// --- answers that end a block ---

void SettingsPageTest::shortOrBadAnswers_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("payments with three records") << "payments";
    QTest::newRow("one surcharge value") << "surcharge";
    QTest::newRow("a date that does not convert") << "date";
    QTest::newRow("no service date") << "service";
}

void SettingsPageTest::shortOrBadAnswers() {
    QFETCH(QString, what);
    SettingsWindow s;
    const char sep = s.f->link().DateSep;
    QStringList lines;
    QString error;
    s.tick({"cb_pwd"});  // a later block that must not run after a failed conversion
    if (what == "payments") {
        s.tick({"cb_payments"});
        const sim::Bytes nine = s.table(9);
        sim::Bytes three(nine.begin(), nine.begin() + 3 * 28);
        s.fx.simulator->script(tableKey("01", 9, 8), sim::Answer::ok(three));
        lines = {"read_table;9;9"};
        error = QString::fromUtf8("Ошибка проверки диапазона");
    } else if (what == "surcharge") {
        s.tick({"cb_SurDisc"});
        sim::Bytes one;
        sim::appendI32(one, 321);
        s.fx.simulator->script(tableKey("01", 6, -2), sim::Answer::ok(one));
        lines = {"read_table;6;-1"};
        error = QString::fromUtf8("Ошибка проверки диапазона");
    } else {
        s.tick({"cb_dattim"});
        if (what == "date") {
            s.fx.simulator->script("91", sim::Answer::ok({1, 2, 3, 5, 13, 0xE7, 0x07}));
            lines = {"get_date_time"};
            const QString sp(QChar::fromLatin1(sep));
            error =
                "'05" + sp + "13" + sp + QString::fromUtf8("2023' не является правильной датой");
        } else {
            s.fx.simulator->script(tableKey("01", 16, 0), sim::Answer::ok());
            lines = {"get_date_time", "read_table;16;1", "read_table;5;1", "read_table;33;1"};
        }
    }
    s.w<QLineEdit>("SrvDate")->setText("kept");
    QVERIFY(s.press("bt_getp2"));
    QCOMPARE(s.lines->all(), lines);
    if (what == "payments") {
        QCOMPARE(s.w<QLineEdit>("Paymnt3")->text(), QString("PAY 3"));
        QCOMPARE(s.w<QLineEdit>("Paymnt4")->text(), QString::fromUtf8("Тип користувача 0"));
    } else if (what == "surcharge") {
        QCOMPARE(s.w<QSpinBox>("FixSurch")->value(), 321);
        QCOMPARE(s.w<QSpinBox>("FixDiscnt")->value(), 0);
    } else if (what == "date") {
        QCOMPARE(s.w<QDateEdit>("DateTimePicker1")->date(), QDate::currentDate());
        QCOMPARE(s.w<QLineEdit>("SrvDate")->text(), QString("kept"));
    } else {
        // The register has no service date: an empty field, not an error.
        QCOMPARE(s.w<QLineEdit>("SrvDate")->text(), QString());
        QCOMPARE(s.panel(1), codeText(0));
    }
    QCOMPARE(s.dialogs(), error.isEmpty() ? QStringList() : QStringList{error});
}

// --- stop rules ---

void SettingsPageTest::stopRules_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("record 5 refused") << "payments";
    QTest::newRow("date refused") << "date";
    QTest::newRow("department 3 refused") << "departments";
    QTest::newRow("empty cashier password") << "cashiers";
    QTest::newRow("senior password not a number") << "passwords";
    QTest::newRow("cashier passwords refused on read") << "cashier read";
}

// Shows how far each kind of failure reaches. The defaults describe a refusal with code 2 during
// sending, and a branch changes them where it differs. The batch itself survives a refused or
// invalid block, as the cashier row shows with the password lines that follow.
void SettingsPageTest::stopRules() {
    QFETCH(QString, what);
    SettingsWindow s;
    const QString refused = codeText(2);
    QStringList lines, dialogs{refused};
    const char* button = "bt_putp2";
    if (what == "payments") {
        s.tick({"cb_payments"});
        // Index 4 is record 5. The refusal ends the run of payment records, so 6 to 8 are not
        // sent, yet the table 38 line of the same block still follows.
        s.fx.simulator->script(tableKey("00", 9, 4), sim::Answer::nak(2));
        lines = {QString::fromUtf8("write_table;9;4;Тип користувача 0;0;0;0;0;1;1;"),
                 QString::fromUtf8("write_table;9;5;Тип користувача 1;0;0;0;0;1;1;"),
                 "write_table;38;1;0;"};
    } else if (what == "date") {
        s.tick({"cb_dattim", "cb_dateset", "cb_timeset"});
        s.w<QDateEdit>("DateTimePicker1")->setDate(QDate(2020, 2, 29));
        // The refused date also stops the time, which is ticked but missing from the expected
        // lines.
        s.fx.simulator->script("92", sim::Answer::nak(2));
        lines = {"set_date;29;2;2020;"};
    } else if (what == "departments") {
        s.tick({"cb_departments"});
        // Index 2 is department 3. Its line is sent and refused, and the 61 departments after it
        // are left out.
        s.fx.simulator->script(tableKey("00", 1, 2), sim::Answer::nak(2));
        lines = {"write_table;1;1; ;", "write_table;1;2; ;", "write_table;1;3; ;"};
    } else if (what == "cashiers") {
        // Nothing of the block goes out, not even the number of cashiers.
        s.tick({"cb_cashrs", "cb_pwd"});
        validPasswords(s);
        // Cashier 1 is valid, so an empty second password shows that all passwords are checked
        // before the first line is sent. The dialog names the cashier by number.
        s.w<QLineEdit>("pwd2")->setText("");
        s.w<QLineEdit>("srvpwd")->setText("1");
        s.w<QLineEdit>("admpwd")->setText("2");
        lines = {"write_table;5;1;1", "write_table;33;1;2"};
        dialogs = {codeText(302) + QString::fromUtf8(": Пароль кассира 2")};
    } else if (what == "passwords") {
        s.tick({"cb_pwd"});
        // The valid second password is not sent either: both are checked before the block writes
        // anything, so the expected line list stays empty.
        s.w<QLineEdit>("srvpwd")->setText("12a");
        s.w<QLineEdit>("admpwd")->setText("2");
        dialogs = {codeText(302) + QString::fromUtf8(": Старший кассир")};
    } else {
        s.tick({"cb_cashrs"});
        // The count and the names have been read by the time the passwords are refused. The checks
        // at the end expect the names to stay on the page and the password field to hold a single
        // space.
        s.fx.simulator->script(tableKey("01", 2, 8), sim::Answer::nak(2));
        lines = {"read_table;4;1;", "read_table;3;9", "read_table;2;9"};
        button = "bt_getp2";
    }
    QVERIFY(s.press(button));
    QCOMPARE(s.lines->all(), lines);
    QCOMPARE(s.dialogs(), dialogs);
    // The final report names the failure.
    QCOMPARE(s.panel(1), what == "cashiers" || what == "passwords" ? codeText(302) : refused);
    if (what == "cashier read") {
        QCOMPARE(s.w<QLineEdit>("Cash1")->text(), QString::fromUtf8("Касир 1"));
        QCOMPARE(s.w<QLineEdit>("pwd1")->text(), QString(" "));
    }
}

// --- the final report ---

void SettingsPageTest::finalReport_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("no block ticked, read") << "none read";
    QTest::newRow("no block ticked, send") << "none send";
    QTest::newRow("earlier block failed") << "earlier";
    QTest::newRow("port not open") << "closed";
}

void SettingsPageTest::finalReport() {
    QFETCH(QString, what);
    // Only the "closed" row starts without an open port; the others need a connected register.
    SettingsWindow s(what != "closed");
    // Some earlier work left a failure code in the link.
    s.f->link().LastErr = 2;
    QStringList dialogs;
    QString last;
    const char* button = what == "none send" ? "bt_putp2" : "bt_getp2";
    if (what.startsWith("none")) {
        last = QString::fromUtf8("Не выбран ни один блок");
    } else if (what == "earlier") {
        s.tick({"cb_SurDisc", "cb_payments", "cb_pwd"});
        // Refuses the first of three blocks. The payment and password reads then succeed, and the
        // report must still give code 2, so a later success may not replace an earlier failure.
        // The refusal also keeps "read_table;7;-1" from being sent.
        s.fx.simulator->script(tableKey("01", 6, -2), sim::Answer::nak(2));
        dialogs = {codeText(2)};
        last = codeText(2);
    } else {
        s.tick({"cb_pwd"});
        dialogs = {codeText(305)};
        last = codeText(305);
    }
    QVERIFY(s.press(button));
    QCOMPARE(s.dialogs(), dialogs);
    QCOMPARE(s.panel(1), last);
    // The closing text goes to the panel and to the log, as the last line of each batch.
    QCOMPARE(s.f->logLines().last(), last);
    if (what == "earlier")
        QCOMPARE(s.lines->all(),
                 (QStringList{"read_table;6;-1", "read_table;9;9", "read_table;38;1;",
                              "read_table;5;1", "read_table;33;1"}));
    else
        QCOMPARE(s.lines->all(), QStringList());
}

// A port error closes the port: the window disconnects and the rest of the batch is skipped
// without a dialog per block.
void SettingsPageTest::portLostMidBatch_data() {
    QTest::addColumn<bool>("send");
    QTest::newRow("read") << false;
    QTest::newRow("send") << true;
}

// Cuts the connection in the middle of a batch with every block selected, so there is plenty left
// that must not be sent. Valid passwords are filled in first; otherwise the send could raise
// dialogs of its own.
void SettingsPageTest::portLostMidBatch() {
    QFETCH(bool, send);
    SettingsWindow s;
    QVERIFY(s.press("bt_seldeselallp2"));
    validPasswords(s);
    s.w<QLineEdit>("srvpwd")->setText("1");
    s.w<QLineEdit>("admpwd")->setText("1");
    // Neither trigger is the first command of its batch, so the loss comes after some blocks have
    // already succeeded.
    const QString trigger = send ? "write_table;9;4;" : "read_table;6;-1";
    auto* sim = s.fx.simulator.get();
    auto record = s.lines;
    // The observer adds lines to the fixture's own list, because the checks below read s.lines. It
    // sets the fault while the trigger line is passing through, and FaultMode::Always keeps the
    // register silent from then on, so repeated attempts get no answer either.
    s.d->setLineObserver([record, sim, trigger](const std::string& l) {
        const QString line = app::FromAnsi(l);
        record->add(line);
        if (line.startsWith(trigger)) sim->setFault(sim::Fault::silence(), sim::FaultMode::Always);
    });
    QVERIFY(s.press(send ? "bt_putp2" : "bt_getp2"));
    // The trigger being the last line proves that no later block tried to use the closed port.
    QVERIFY(s.lines->all().last().startsWith(trigger));
    QCOMPARE(s.dialogs(), QStringList{codeText(301)});
    QVERIFY(!s.f->link().PortOpened);
    QCOMPARE(s.f->windowTitle(), QString("Talvexio "));
    QVERIFY(s.w<QPushButton>("bt_Connckt")->isEnabled());
    QVERIFY(s.f->logLines().contains("COM1 закрыт"));
    // The send names the failure; the read leaves it to the disconnect.
    QCOMPARE(s.f->logLines().contains(codeText(301)), true);
    // Counts log entries that are exactly the text of code 301: two for the send and one for the
    // read.
    const int reports = int(s.f->logLines().count(codeText(301)));
    QCOMPARE(reports, send ? 2 : 1);
}

// --- ";" in user text ---

void SettingsPageTest::separatorStaysInField() {
    SettingsWindow s;
    s.tick({"cb_departments", "cb_cashrs"});
    validPasswords(s);
    auto* grid = s.w<QTableWidget>("StringGrid2");
    grid->item(0, 1)->setText("A;B");
    grid->item(1, 1)->setText("C\\");
    grid->item(2, 1)->setText("x\\;y");
    s.w<QLineEdit>("Cash2")->setText(QString::fromUtf8("Ко;ля"));
    QVERIFY(s.press("bt_putp2"));
    const sim::Bytes t1 = s.table(1);
    QCOMPARE(std::string(t1.begin(), t1.begin() + 4), std::string("A;B\0", 4));
    QCOMPARE(std::string(t1.begin() + 24, t1.begin() + 27), std::string("C\\ "));
    QCOMPARE(std::string(t1.begin() + 48, t1.begin() + 53), std::string("x\\;y\0", 5));
    for (int r = 0; r < 3; ++r) grid->item(r, 1)->setText("");
    s.w<QLineEdit>("Cash2")->clear();
    s.lines->clear();
    QVERIFY(s.press("bt_getp2"));
    QCOMPARE(grid->item(0, 1)->text(), QString("A;B"));
    QCOMPARE(grid->item(1, 1)->text(), QString("C\\"));
    QCOMPARE(grid->item(2, 1)->text(), QString("x\\;y"));
    QCOMPARE(s.w<QLineEdit>("Cash2")->text(), QString::fromUtf8("Ко;ля"));
    QCOMPARE(s.panel(1), codeText(0));
}

// --- VAT: read view, test-mode write view, confirmation ---

void SettingsPageTest::vatWriteView() {
    SettingsWindow s;
    auto* pre = s.w<QPushButton>("preVAT");
    QVERIFY(pre->isHidden());
    s.f->btDbgClick();
    QVERIFY(!pre->isHidden());
    s.tick({"cb_tax"});
    QVERIFY(s.press("bt_getp2"));
    s.lines->clear();
    pre->click();
    QVERIFY(s.w<QWidget>("vat1")->isHidden());
    QVERIFY(!s.w<QWidget>("vatv1")->isHidden());
    QVERIFY(!s.w<QWidget>("bt_putvat")->isHidden());
    QVERIFY(!s.w<QLineEdit>("addtaxname1")->isReadOnly());
    QVERIFY(s.w<QLineEdit>("addtaxname5")->isReadOnly());
    QVERIFY(s.w<QWidget>("cbaddtax")->isEnabled());
    QVERIFY(!s.w<QWidget>("vatv5")->isEnabled());
    // The editors hold the rates read; the user changes some.
    QCOMPARE(s.w<QSpinBox>("vatv4")->value(), 2000);
    s.w<QSpinBox>("vatv1")->setValue(5);
    s.w<QSpinBox>("vatv2")->setValue(1000);
    s.w<QSpinBox>("taxv3")->setValue(9999);
    s.w<QLineEdit>("addtaxname3")->setText(" Z;1 ");
    s.tick({"cbaddtax", "cbalgaddtax"});
    const QString line =
        QString::fromUtf8("set_taxes;7;0.05;0.00;;10.00;0.00;;0.00;99.99;Z\\;1;20.00;5.00;АКЦИЗ;");

    // Not permitted: nothing, not even a question.
    QVERIFY(s.press("bt_putvat"));
    QVERIFY(!s.w<QWidget>("vat1")->isHidden());
    QCOMPARE(s.lines->all(), QStringList());
    QCOMPARE(s.fx.desktop.messages.size(), 0);

    // Permitted, but the confirmation is declined.
    pre->click();
    s.tick({"cb_VATput"});
    s.fx.desktop.answers = {false};
    QVERIFY(s.press("bt_putvat"));
    QCOMPARE(s.fx.desktop.messages.size(), 1);
    QCOMPARE(s.fx.desktop.messages[0].kind, platform::DlgKind::Confirmation);
    QVERIFY(s.fx.desktop.messages[0].text.contains("0.05"));
    QVERIFY(s.fx.desktop.messages[0].text.contains("99.99"));
    QCOMPARE(s.lines->all(), QStringList());

    // Confirmed: one tax record more in fiscal memory.
    const size_t records = s.taxRecords();
    QVERIFY(s.press("bt_putvat"));
    QCOMPARE(s.lines->all(), QStringList{line});
    QVERIFY(s.f->logLines().contains("cmdstr> " + line));
    QCOMPARE(s.taxRecords(), records + 1);

    // A refusal is logged with its code.
    s.fx.simulator->script("10", sim::Answer::nak(2));
    QVERIFY(s.press("bt_putvat"));
    QCOMPARE(s.f->logLines().last(), QString::fromUtf8("Ошибка 2"));

    // A refused read goes to panel 0 and into the log even with logging off.
    s.w<QCheckBox>("cb_msgenbl")->setChecked(false);
    s.fx.simulator->script(tableKey("04", 2, -1), sim::Answer::nak(2));
    s.d->bt_getvatClick();
    QTRY_VERIFY(!s.f->jobRunning());
    QCOMPARE(s.panel(0), QString::fromUtf8("Ошибка 2"));
    QCOMPARE(s.w<QPlainTextEdit>("Memo1")->toPlainText().split('\n').last(),
             QString::fromUtf8("Ошибка 2"));

    // Unticking the block returns it to its read view.
    pre->click();
    QVERIFY(s.w<QWidget>("vat1")->isHidden());
    s.tick({"cb_tax"}, false);
    QVERIFY(!s.w<QWidget>("vat1")->isHidden());
    QVERIFY(s.w<QWidget>("bt_putvat")->isHidden());
    QVERIFY(s.w<QLineEdit>("addtaxname1")->isReadOnly());
    QVERIFY(!s.w<QWidget>("cbaddtax")->isEnabled());
}

// Covers both places where a password could show: the fields, masked unless a box is ticked, and
// the log with the dialogs, where both failure paths and a read are tried.
void SettingsPageTest::passwordsMaskedAndNotLogged() {
    SettingsWindow s;
    QStringList names{"srvpwd", "admpwd"};
    for (int n = 1; n <= 8; ++n) names << "pwd" + QString::number(n);
    for (const QString& n : names) QCOMPARE(s.w<QLineEdit>(n)->echoMode(), QLineEdit::Password);
    s.tick({"cb_showcshpwd", "cb_showpwd"});
    for (const QString& n : names) QCOMPARE(s.w<QLineEdit>(n)->echoMode(), QLineEdit::Normal);
    s.tick({"cb_showcshpwd", "cb_showpwd"}, false);
    QCOMPARE(s.w<QLineEdit>("pwd1")->echoMode(), QLineEdit::Password);

    s.tick({"cb_cashrs", "cb_pwd"});
    validPasswords(s);
    s.w<QLineEdit>("pwd1")->setText("4321");
    s.w<QLineEdit>("srvpwd")->setText("87654");
    // Not a number, so the password block fails its check. The resulting message must name the
    // field without quoting what was typed.
    s.w<QLineEdit>("admpwd")->setText("x98765");
    // Refuses the write of cashier 1's password, so the error report for a line containing 4321 is
    // covered too.
    s.fx.simulator->script(tableKey("00", 2, 0), sim::Answer::nak(2));
    QVERIFY(s.press("bt_putp2"));
    // The read brings in passwords held by the register, so the list below also has 1111, which is
    // not typed anywhere in this test.
    QVERIFY(s.press("bt_getp2"));
    const QString log = s.f->logLines().join('\n') + s.dialogs().join('\n');
    for (const char* secret : {"4321", "87654", "98765", "1111"})
        QVERIFY2(!log.contains(secret), secret);
}

// Supplies main with the application object that widgets need. The test class is declared in a
// .cpp file, so its generated moc code has to be included at the end, after the class.
QTEST_MAIN(SettingsPageTest)
#include "test_settings_page.moc"
