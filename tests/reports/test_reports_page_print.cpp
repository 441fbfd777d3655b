// Printing X and Z reports and clearing report counters from the reports page, against the
// simulated register: the password read first, the command lines, the confirmations (a
// declined one sends nothing), the range rules and what each success unticks.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "cp1251.h"
#include "page_fixture.h"
#include "reg_receipt.h"
#include "result_codes.h"

using testing_reports::PageFixture;
using Lines = std::vector<std::string>;

// Lines has to be known to Qt's meta type system before it can serve as a test data column, since
// addColumn and QFETCH work by type.
Q_DECLARE_METATYPE(Lines)

class PrintTest : public QObject {
    Q_OBJECT

  private slots:
    // One test below switches to Ukrainian and restores Russian on its last line. A check that
    // fails earlier returns before that line, so the language is set again here for the next row.
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void commandLines_data();
    void commandLines();
    void confirmationTexts_data();
    void confirmationTexts();
    void rangePresets();
    void x9AfterACancelledDialog();
    void z5UntickTheRegisteredCashier_data();
    void z5UntickTheRegisteredCashier();
    void zeroX5UntickAllCashiers();
    void failedPasswordRead();
    void refusedReportKeepsTheBoxes();
    void shortPasswordAnswer();
};

namespace {

// The two passwords differ so that a report sent with the wrong one shows up in the compared
// command line.
const std::string kService = "2468";
const std::string kAdmin = "1357";

// Puts known passwords into the two table cells that the page reads before a report: table 5 for
// the service password and table 33 for the admin one. The page must already be open, because the
// writes go through its connection.
void passwords(PageFixture& fx) {
    const Lines out =
        fx.exec({"write_table;5;1;" + kService + ";", "write_table;33;1;" + kAdmin + ";"});
    for (const std::string& r : out) QVERIFY2(r == "0;", r.c_str());
    // sent() hands over the lines collected so far and starts a new list. Called here, it keeps
    // these two writes out of what the test compares later.
    fx.sent();
}

// A button or a popup item, by name.
void press(PageFixture& fx, const QString& name) {
    // The byte array is held in a local because constData() points into it and is used until the
    // end of the function.
    const QByteArray n = name.toLatin1();
    if (auto* b = fx.child<QPushButton>(n.constData())) {
        // click() on a disabled button does nothing, so without this check a disabled button would
        // look like a page that sent no command.
        QVERIFY2(b->isEnabled(), n.constData());
        b->click();
    } else {
        auto* a = fx.child<QAction>(n.constData());
        QVERIFY2(a, n.constData());
        a->trigger();
    }
}

}  // namespace

// Each row gives a control, the answers waiting for its dialogs and the exact lines that must go
// out. The position of the password read shows the order of steps: a declined question leaves the
// list empty, while an X3 cancelled in the range dialog has already read the password.
void PrintTest::commandLines_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("confirm");        // -1: no question; 0: answered No; 1: Yes
    QTest::addColumn<QStringList>("range");  // from, to typed in the range dialog
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QString>("unticked");  // the box a success unticks
    // The read line names the password: rs fetches the service password from table 5, ra the admin
    // password from table 33.
    const std::string rs = "read_table;5;1;", ra = "read_table;33;1;";
    const std::string s = kService, a = kAdmin;
    // The lambda streams the values in the order of the columns declared above, so the two have to
    // change together. Without a last argument the row expects no box to be unticked by the report
    // itself.
    auto row = [](const char* name, const QString& control, int confirm, QStringList range,
                  Lines lines, QString unticked = {}) {
        QTest::newRow(name) << control << confirm << range << lines << unticked;
    };
    row("X1", "PrntX1", -1, {}, {rs, "execute_report;x1;" + s + ";"});
    row("X2", "PrnX2", -1, {}, {rs, "execute_report;x2;" + s + ";"});
    row("X5", "PrnX5", -1, {}, {rs, "execute_report;x5;" + s + ";"});
    row("X6", "PrnX6", -1, {}, {rs, "execute_report;x6;" + s + ";"});
    row("X10 admin", "PrnX10", -1, {}, {ra, "execute_report;x10;" + a + ";"});
    row("X3", "PrnX3", -1, {"1", "999999"}, {rs, "execute_report;x3;" + s + ";1;999999;"});
    // The X3 values are parsed and written anew, so +05 goes out as 5 and 0012 as 12.
    row("X3 parsed", "PrnX3", -1, {"+05", "0012"}, {rs, "execute_report;x3;" + s + ";5;12;"});
    // An empty range list queues no answer, and the range dialog then counts as cancelled.
    row("X3 cancelled", "PrnX3", -1, {}, {rs});
    row("X3 refused value", "PrnX3", -1, {"1", "x"}, {rs});
    row("X4", "PrnX4", -1, {"10", "20"}, {rs, "execute_report;x4;" + s + ";10;20;"});
    // 999999 is the highest code accepted; one more has seven digits and stops the report after
    // the password read.
    row("X4 seven digits", "PrnX4", -1, {"1", "1000000"}, {rs});
    // Unlike X3, X9 sends the values as they were typed, leading zeros included.
    row("X9 admin, as typed", "PrnX9", -1, {"007", "8"},
        {ra, "execute_report;x9;" + a + ";007;8;"});
    // X9 asks for its range before it reads the password, so cancelling it leaves the line silent.
    row("X9 cancelled", "PrnX9", -1, {}, {});
    row("Z1", "PrnZ1", 1, {}, {rs, "execute_report;z1;" + s + ";"});
    row("Z1 declined", "PrnZ1", 0, {}, {});
    row("Z2", "z2exec", 1, {}, {rs, "execute_report;z2;" + s + ";"}, "cb_X2");
    row("Z2 declined", "z2exec", 0, {}, {});
    row("Z3", "ExecX31", 1, {"1", "999999"}, {rs, "execute_report;z3;" + s + ";1;999999;"},
        "cb_X3");
    row("Z3 declined", "ExecX31", 0, {"1", "999999"}, {});
    // Z3 and Z4 share the box cb_X3.
    row("Z4", "PrnZ4", 1, {"3", "4"}, {rs, "execute_report;z4;" + s + ";3;4;"}, "cb_X3");
    row("Z4 declined", "PrnZ4", 0, {"3", "4"}, {});
    // Z5 reads the status between the password and the report; the registered cashier comes from
    // there and decides which cashier box is unticked.
    row("Z5", "MenuItem18", 1, {}, {rs, "get_status;", "execute_report;z5;" + s + ";"}, "cb_X5");
    row("Z5 declined", "MenuItem18", 0, {}, {});
    row("Z6", "MenuItem20", 1, {}, {rs, "execute_report;z6;" + s + ";"}, "cb_X6");
    row("Z6 declined", "MenuItem20", 0, {}, {});
    // Z10 is the one Z report here that asks no question.
    row("Z10", "PrnZ10", -1, {}, {rs, "execute_report;z10;" + s + ";"});
    // Zeroing needs no password: the command goes out at once and a status read follows it.
    // Zeroing everything, further down, is the exception and reads no status.
    row("zero X2", "ZeroX21", 1, {}, {"clear_report;x2;", "get_status;"});
    row("zero X2 declined", "ZeroX21", 0, {}, {});
    row("zero X3 as typed", "ZeroX3", 1, {"01", "50"}, {"clear_report;x3;01;50;", "get_status;"});
    // The question is answered Yes, yet the empty first value is refused before a command is
    // built.
    row("zero X3 refused value", "ZeroX3", 1, {"", "50"}, {});
    row("zero X3 declined", "ZeroX3", 0, {"1", "50"}, {});
    row("zero X5", "MenuItem14", 1, {}, {"clear_report;x5;", "get_status;"});
    row("zero X6", "MenuItem19", 1, {}, {"clear_report;x6;", "get_status;"});
    row("zero X6 declined", "MenuItem19", 0, {}, {});
    row("zero all", "Button3", 1, {}, {"clear_report;All;"});
    row("zero all declined", "Button3", 0, {}, {});
}

void PrintTest::commandLines() {
    QFETCH(QString, control);
    QFETCH(int, confirm);
    QFETCH(QStringList, range);
    QFETCH(Lines, lines);
    QFETCH(QString, unticked);
    PageFixture fx;
    fx.openPage();
    passwords(fx);
    // The four boxes start ticked so that both outcomes can be seen, the one that must be cleared
    // and those that must stay.
    for (const char* b : {"cb_X2", "cb_X3", "cb_X5", "cb_X6"})
        fx.child<QCheckBox>(b)->setChecked(true);
    // An answer is queued only where a question is expected.
    if (confirm >= 0) fx.desktop.answers << (confirm == 1);
    if (!range.isEmpty()) fx.answerRange(range[0], range[1]);
    // Frames count the raw traffic at the simulator, a stricter measure than the command lines: a
    // declined action must not add even one.
    const size_t frames = fx.simulator->frames().size();
    const int dialogs = fx.desktop.messages.size();

    press(fx, control);
    // The exchange runs as a job, so nothing can be compared until it has finished.
    fx.waitJobs();
    QCOMPARE(fx.sent(), lines);
    if (confirm >= 0) {
        QCOMPARE(fx.desktop.messages.size(), dialogs + 1);
        QCOMPARE(fx.desktop.messages[dialogs].kind, platform::DlgKind::YesNo);
    } else {
        QCOMPARE(fx.desktop.messages.size(), dialogs);
    }
    if (lines.empty()) {
        // Nothing reached the line, and the boxes are as they were.
        QCOMPARE(fx.simulator->frames().size(), frames);
        for (const char* b : {"cb_X2", "cb_X3", "cb_X5", "cb_X6"}) QVERIFY(fx.checked(b));
        return;
    }
    QCOMPARE(fx.desktop.messages.size(), dialogs + (confirm >= 0 ? 1 : 0));  // no error
    // These rows end with the password read because the range was cancelled or refused. No report
    // ran, so there is no final status to compare.
    if (lines.back().rfind("read_table", 0) == 0) return;  // stopped after the password
    QCOMPARE(fx.form->statusText(1), QString("0-Выполнено"));
    QCOMPARE(fx.form->statusText(0), QString());  // the progress step is gone
    if (!unticked.isEmpty()) QVERIFY(!fx.checked(qPrintable(unticked)));
    // A status read shows the register's boxes (no sales: none ticked); otherwise only the
    // report's own box changes.
    const bool status = std::find(lines.begin(), lines.end(), "get_status;") != lines.end();
    // After Z2 only cb_X2 is cleared and the other three stay ticked. After Z5 the status read has
    // set them all from the register, so the other three are cleared too.
    for (const char* b : {"cb_X2", "cb_X3", "cb_X5", "cb_X6"})
        if (QString(b) != unticked) QCOMPARE(fx.checked(b), !status);
}

void PrintTest::confirmationTexts_data() {
    QTest::addColumn<bool>("ua");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("question");
    QTest::newRow("Z1") << false << "PrnZ1"
                        << "Выполнить Z1?";
    QTest::newRow("Z2") << false << "z2exec"
                        << "Выполнить Z2?";
    QTest::newRow("Z3") << false << "ExecX31"
                        << "Выполнить Z3?";
    QTest::newRow("Z4") << false << "PrnZ4"
                        << "Выполнить Z4?";
    QTest::newRow("Z5") << false << "MenuItem18"
                        << "Выполнить Z5?";
    QTest::newRow("Z6") << false << "MenuItem20"
                        << "Выполнить Z6?";
    // The zeroing actions share one question, whereas each Z report names itself in its own.
    const QString zero = "Вы действительно хотите обнулить данный отчет?";
    QTest::newRow("zero X2") << false << "ZeroX21" << zero;
    QTest::newRow("zero X3") << false << "ZeroX3" << zero;
    QTest::newRow("zero X5") << false << "MenuItem14" << zero;
    QTest::newRow("zero X6") << false << "MenuItem19" << zero;
    QTest::newRow("zero all") << false << "Button3" << zero;
    QTest::newRow("Z1 ua") << true << "PrnZ1"
                           << "Виконати Z1?";
    QTest::newRow("Z4 ua") << true << "PrnZ4"
                           << "Виконати Z4?";
    QTest::newRow("zero X5 ua") << true << "MenuItem14"
                                << "Ви дійсно бажаєте обнулити даний звіт?";
    QTest::newRow("zero all ua") << true << "Button3"
                                 << "Ви дійсно бажаєте обнулити даний звіт?";
}

// The plain Yes/No box with the question alone: no "are you sure" line after it.
void PrintTest::confirmationTexts() {
    QFETCH(bool, ua);
    QFETCH(QString, control);
    QFETCH(QString, question);
    // The language is chosen before the page is built, so that the page and its question are both
    // in that language.
    if (ua) texts::SetActiveLang(texts::Lang::Ua);
    // The question comes before any exchange and is answered No, so this test runs with the port
    // closed.
    PageFixture fx(false);
    fx.openPage(false);
    fx.desktop.answers << false;
    const int dialogs = fx.desktop.messages.size();
    press(fx, control);
    QCOMPARE(fx.desktop.messages.size(), dialogs + 1);
    const platform::MessageRequest& m = fx.desktop.messages.last();
    QCOMPARE(m.kind, platform::DlgKind::YesNo);
    QCOMPARE(m.text, question);
    QCOMPARE(m.caption, QString(ua ? "Підтвердження" : "Подтверждение"));
    QCOMPARE(m.yes, QString(ua ? "Так" : "Да"));
    QCOMPARE(m.no, QString(ua ? "Ні" : "Нет"));
    texts::SetActiveLang(texts::Lang::Ru);
}

// Follows RangeFrom and RangeTo through a series of dialogs. The steps share one page on purpose,
// because the last dialog must open with what an earlier one handed back.
void PrintTest::rangePresets() {
    PageFixture fx;
    fx.openPage();
    passwords(fx);
    // X3 and X4: after the password, mode "x3p" with 1 and 999999.
    fx.form->RangeFrom = "7";
    fx.answerRange("1", "999999");
    press(fx, "PrnX3");
    fx.waitJobs();
    QCOMPARE(fx.ranges.size(), size_t(1));
    // RangeFrom was set to 7 beforehand, so finding 1 here proves that the preset overwrites what
    // was left in it.
    QCOMPARE(fx.ranges[0].mode, QString("x3p"));
    QCOMPARE(fx.ranges[0].from, QString("1"));
    QCOMPARE(fx.ranges[0].to, QString("999999"));
    // Z3: "Z3" preset 1 and 999999 before its popup; the dialog in mode "z3".
    press(fx, "PrnZ3");
    QCOMPARE(fx.popups.last(), QString("mn_zx3Z3"));
    // Z3 takes two answers, first Yes to the question and then the range.
    fx.desktop.answers << true;
    fx.answerRange("2", "3");
    press(fx, "ExecX31");
    fx.waitJobs();
    QCOMPARE(fx.ranges.size(), size_t(2));
    QCOMPARE(fx.ranges[1].mode, QString("z3"));
    QCOMPARE(fx.ranges[1].from, QString("1"));
    QCOMPARE(fx.ranges[1].to, QString("999999"));
    // Zeroing X3: mode "z3", the values the dialog last handed back.
    fx.desktop.answers << true;
    // This item is triggered without opening its popup first, so no preset runs and the dialog
    // shows the 2 from the Z3 answer. No range is queued, so it ends as cancelled.
    press(fx, "ZeroX3");
    QCOMPARE(fx.ranges.size(), size_t(3));
    QCOMPARE(fx.ranges[2].mode, QString("z3"));
    QCOMPARE(fx.ranges[2].from, QString("2"));
    // The popups of the Z buttons.
    for (const char* b : {"PrnZ2", "PrnZ5", "PrnZ6"}) press(fx, b);
    // The first recorded popup belongs to Z3 and was checked above, so mid(1) skips it.
    QCOMPARE(fx.popups.mid(1), (QStringList{"mn_zx2Z2", "mn_zx5Z5", "mn_zx6Z6"}));
}

void PrintTest::x9AfterACancelledDialog() {
    PageFixture fx;
    fx.openPage();
    passwords(fx);
    press(fx, "PrnX3");  // the dialog is cancelled: both values emptied
    fx.waitJobs();
    QCOMPARE(fx.form->RangeFrom, QString());
    fx.sent();
    // The dialog is accepted this time, but with both fields blank, which is a different case from
    // cancelling it.
    fx.answerRange("", "");
    press(fx, "PrnX9");
    fx.waitJobs();
    // X9 presets nothing and opens with the values the cancelled X3 dialog emptied.
    QCOMPARE(fx.ranges.back().from, QString());
    QCOMPARE(fx.ranges.back().to, QString());
    QVERIFY(fx.sent().empty());
    // The refused value is printed after the colon, and being empty it leaves the text ending
    // there.
    QCOMPARE(fx.lastLog(), QString("Неправильный параметр: "));
    QCOMPARE(fx.form->statusText(1), QString("Неправильный параметр: "));
}

void PrintTest::z5UntickTheRegisteredCashier_data() {
    QTest::addColumn<QString>("registration");  // empty: no cashier
    QTest::addColumn<int>("cashier");
    QTest::newRow("cashier 3") << "Cashier_registration;3;0;" << 3;
    // With no cashier registered the number shown is 0, which matches none of the boxes 1 to 8, so
    // all eight must stay ticked.
    QTest::newRow("none") << "" << 0;
}

void PrintTest::z5UntickTheRegisteredCashier() {
    QFETCH(QString, registration);
    QFETCH(int, cashier);
    PageFixture fx;
    fx.openPage();
    passwords(fx);
    if (!registration.isEmpty())
        QCOMPARE(fx.exec({registration.toStdString()})[0], std::string("0;"));
    for (int i = 1; i <= 8; ++i)
        fx.child<QCheckBox>(qPrintable(QString("cb_cshr%1").arg(i)))->setChecked(true);
    fx.child<QCheckBox>("cb_X5")->setChecked(true);
    fx.child<QCheckBox>("cb_X2")->setChecked(true);
    fx.desktop.answers << true;
    press(fx, "MenuItem18");
    fx.waitJobs();
    // The page shows the cashier number it got from the status read, and that same number selects
    // the box to untick.
    QCOMPARE(fx.child<QLineEdit>("CashrN")->text(), QString::number(cashier));
    for (int i = 1; i <= 8; ++i)
        QCOMPARE(fx.checked(qPrintable(QString("cb_cshr%1").arg(i))), i != cashier);
    QVERIFY(!fx.checked("cb_X5"));
    QCOMPARE(fx.form->statusText(1), QString("0-Выполнено"));
}

// Zeroing X5 drops the data of every cashier, so all eight boxes go, whoever is registered. The
// password tables are not filled, because zeroing reads none.
void PrintTest::zeroX5UntickAllCashiers() {
    PageFixture fx;
    fx.openPage();
    for (int i = 1; i <= 8; ++i)
        fx.child<QCheckBox>(qPrintable(QString("cb_cshr%1").arg(i)))->setChecked(true);
    fx.desktop.answers << true;
    press(fx, "MenuItem14");
    fx.waitJobs();
    for (int i = 1; i <= 8; ++i) QVERIFY(!fx.checked(qPrintable(QString("cb_cshr%1").arg(i))));
}

// A password that cannot be read stops the report; X6 says so in the status bar only.
void PrintTest::failedPasswordRead() {
    for (const char* control : {"PrnX6", "PrntX1"}) {
        // Each control gets a fixture of its own, so the fault and the message count of the first
        // pass do not reach the second.
        PageFixture fx;
        fx.openPage();
        // The fault makes the register refuse the password read with code 21, the number that both
        // branches below expect.
        fx.simulator->setFault(sim::Fault::nak(sim::code::kBadParam));
        const int dialogs = fx.desktop.messages.size();
        press(fx, control);
        fx.waitJobs();
        QCOMPARE(fx.sent(), Lines{"read_table;5;1;"});
        if (QString(control) == "PrnX6") {
            QCOMPARE(fx.desktop.messages.size(), dialogs);
            QCOMPARE(fx.form->statusText(1), QString("Ошибка 21"));
        } else {
            QCOMPARE(fx.desktop.messages.size(), dialogs + 1);
            // Error texts are held in code page 1251 and have to be converted before they can be
            // compared with the text in the message.
            QCOMPARE(fx.desktop.messages.last().text,
                     QString::fromStdString(ecr::Cp1251ToUtf8(ecr::ErrCodeToStr(21))));
        }
    }
    // With the port closed the password read gives 305.
    PageFixture fx(false);
    fx.openPage(false);
    press(fx, "PrntX1");
    fx.waitJobs();
    QCOMPARE(fx.desktop.messages.last().text, QString("305-Порт не открыт"));
}

void PrintTest::refusedReportKeepsTheBoxes() {
    PageFixture fx;
    fx.openPage();
    passwords(fx);
    fx.child<QCheckBox>("cb_X6")->setChecked(true);
    // Only the report command is scripted to be refused; the password read before it still
    // succeeds, which is why two lines are expected.
    fx.simulator->script("OC", sim::Answer::nak(sim::code::kCommandForbidden));
    fx.desktop.answers << true;
    press(fx, "MenuItem20");
    fx.waitJobs();
    QCOMPARE(fx.sent(), (Lines{"read_table;5;1;", "execute_report;z6;" + kService + ";"}));
    const QString text =
        QString::fromStdString(ecr::Cp1251ToUtf8(ecr::ErrCodeToStr(sim::code::kCommandForbidden)));
    QCOMPARE(fx.desktop.messages.last().text, text);
    QCOMPARE(fx.lastLog(), text);
    // The box is unticked on success alone, so after a refusal it still tells the user that the
    // report holds data.
    QVERIFY(fx.checked("cb_X6"));
}

// A register answer without the password field ends the action with a message, never with a
// report sent.
void PrintTest::shortPasswordAnswer() {
    PageFixture fx;
    fx.openPage();
    fx.simulator->script(std::string("01\x05", 3), sim::Answer::ok());
    press(fx, "PrntX1");
    fx.waitJobs();
    // The read itself is answered as successful but brings no field, so the page must stop on the
    // missing value and not on an error code.
    QCOMPARE(fx.sent(), Lines{"read_table;5;1;"});
    QCOMPARE(fx.desktop.messages.size(), 1);
    QCOMPARE(fx.desktop.messages[0].kind, platform::DlgKind::Error);
}

QTEST_MAIN(PrintTest)
#include "test_reports_page_print.moc"
