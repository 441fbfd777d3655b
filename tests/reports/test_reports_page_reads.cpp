// The "Отримати" column of the reports page against the simulated register: get_report, the
// files it writes, the readers on the worker, the messages and the status read after them.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "cp1251.h"
#include "page_fixture.h"
#include "reg_receipt.h"
#include "reg_reports.h"
#include "result_codes.h"

using testing_app::readFile;
using testing_app::writeFile;
using testing_reports::PageFixture;
using Lines = std::vector<std::string>;

// The tests trigger the popup items, let the worker finish with waitJobs() and then compare three
// things: the lines sent, the log, and the grid with the files. Reading asks the register and
// writes a file first, while opening starts from a file that is already there.
class ReadsTest : public QObject {
    Q_OBJECT

  private slots:
    // The log lines and messages are compared in Russian.
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void popups();
    void getReports_data();
    void getReports();
    void getX3Ranges_data();
    void getX3Ranges();
    void getX3Cancelled();
    void noDataNeverShowsTheOlderFile();
    void refusedReadKeepsTheGrid();
    void openNeverTalksToTheRegister();
    void openWithoutAFile();
    void busyWorkerRefusesWith308();
};

namespace {

// A sale of two goods by cashier 2: every report has data.
void sell(PageFixture& fx) {
    // Two of the goods at 12.50 and one at 1.00 make 26.00, the total the report tests look for.
    // The commands keep the order of a real sale: goods, cashier, receipt, lines, payment.
    const Lines out =
        fx.exec({"add_plu;101;0;1;12.50;0;Bread;100;", "add_plu;202;0;3;1.00;0;Salt;10;",
                 "Cashier_registration;2;0;", "open_receipt;0;", "Sale_PLU;0;2;101;",
                 "Sale_PLU;0;1;202;", "pay;0;30.00;"});
    // Only the leading result code is compared, since an answer may carry further fields after it.
    for (const std::string& r : out) QVERIFY2(r.starts_with("0;"), r.c_str());
}

}  // namespace

void ReadsTest::popups() {
    PageFixture fx;
    auto& p = fx.openPage();
    for (const char* b : {"GtX1", "GtX2", "GtX3", "GtX5", "GtX6"}) {
        // The old text makes it visible that each button clears the status panel.
        fx.form->putSts(1, "old");
        fx.child<QPushButton>(b)->click();
        QCOMPARE(fx.form->statusText(1), QString());
    }
    QCOMPARE(fx.popups,
             (QStringList{"mn_gtopnX1", "mn_gtopnX2", "mn_gtopnX3", "mn_gtopnX5", "mn_gtopnX6"}));
    // The range is preset by the buttons, before any dialog opens, so the X3 item finds 1 and
    // 999999 waiting.
    QCOMPARE(fx.form->RangeFrom, QString("1"));
    QCOMPARE(fx.form->RangeTo, QString("999999"));
    QVERIFY(fx.sent().empty());
    // The items of the popups.
    const char* items[][2] = {{"GetX11", "Отримати X1"}, {"OpenX11", "Відкрити X1"},
                              {"GetX31", "Отримати X3"}, {"c", "Відкрити X3"},
                              {"GetX61", "Отримати X6"}, {"OpenX61", "Відкрити X6"}};
    // The captions are in Ukrainian although init has chosen Russian.
    for (const auto& it : items) QCOMPARE(fx.child<QAction>(it[0])->text(), QString(it[1]));
    (void)p;
}

// The number in get_report is not the report's own number: X1 is 0, X2 is 2, X5 is 4 and X6 is 5.
void ReadsTest::getReports_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("cols");
    QTest::newRow("X1") << "GetX11"
                        << "get_report;0;"
                        << "x1.bin" << 3;
    QTest::newRow("X2") << "GetX21"
                        << "get_report;2;"
                        << "x2.bin" << 5;
    QTest::newRow("X5") << "GetX51"
                        << "get_report;4;"
                        << "x5.bin" << 36;
    QTest::newRow("X6") << "GetX61"
                        << "get_report;5;"
                        << "x6.bin" << 5;
}

void ReadsTest::getReports() {
    QFETCH(QString, item);
    QFETCH(QString, line);
    QFETCH(QString, file);
    QFETCH(int, cols);
    PageFixture fx;
    auto& p = fx.openPage();
    sell(fx);
    // Drops the lines of the sale from the list, so that only the read and its status request are
    // left to compare.
    fx.sent();
    // The sale already exists in the register, but the page has not asked for the status yet, so
    // its boxes are still clear. They are expected to be ticked after the read.
    for (const char* b : {"cb_X2", "cb_X3", "cb_X5", "cb_X6"}) QVERIFY(!fx.checked(b));
    fx.child<QAction>(item.toLatin1().constData())->trigger();
    fx.waitJobs();
    QCOMPARE(fx.sent(), (Lines{line.toStdString(), "get_status;"}));
    const QStringList log = fx.form->logLines();
    QVERIFY2(log.contains("Сохранен в " + file), qPrintable(log.join('|')));
    QVERIFY(QFile::exists(fx.path(file)));
    QCOMPARE(p.grid().colCount(), cols);
    QVERIFY(p.grid().rowCount() >= 3);  // titles, one row of data, the empty last row
    // The status read refreshed the report boxes and ended with the no-error status.
    for (const char* b : {"cb_X2", "cb_X3", "cb_X5", "cb_X6"}) QVERIFY2(fx.checked(b), b);
    QCOMPARE(fx.form->statusText(1), QString("0-Выполнено"));
    QCOMPARE(fx.desktop.messages.size(), 0);
    if (item == "GetX21") {
        QCOMPARE(p.grid().cell(0, 0), "Отдел");
        QCOMPARE(p.grid().cell(0, 1), "1");
        // Reading X2 leaves a CSV file beside the binary one.
        QVERIFY(QFile::exists(fx.path("x2.csv")));
    } else if (item == "GetX51") {
        QVERIFY(log.contains("Кассиры:  2,  есть данные"));
        // Only cashier 2 made the sale, so exactly one of the eight boxes is ticked.
        for (int i = 1; i <= 8; ++i)
            QCOMPARE(fx.checked(qPrintable(QString("cb_cshr%1").arg(i))), i == 2);
        QVERIFY(fx.child<QCheckBox>("CBoxSG1")->isChecked());
    } else if (item == "GetX11") {
        // The total of 26.00 stands in column 2 for both reports, at row 17 for X1 and at row 1
        // for X6.
        QCOMPARE(p.grid().cell(2, 17), "26.00");
    } else {
        QCOMPARE(p.grid().cell(2, 1), "26.00");
    }
}

// The mask goes out as the third field of the command and decides which columns come back. An
// empty first code is allowed and sent as an empty field, but a value that is no number or is
// above 999999 is refused before anything is sent.
void ReadsTest::getX3Ranges_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("line");  // empty: refused before sending
    QTest::addColumn<QString>("logged");
    QTest::newRow("names only") << "1"
                                << "999999"
                                << "1"
                                << "get_report;3;1;1;999999;"
                                << "Сохранен в x3.bin Start: 1 End: 999999";
    QTest::newRow("empty first code") << ""
                                      << "999999"
                                      << "7"
                                      << "get_report;3;7;;999999;"
                                      << "Сохранен в x3.bin Start:  End: 999999";
    QTest::newRow("bad first") << "abc"
                               << "5"
                               << "7"
                               << ""
                               << "Неправильный параметр: abc";
    QTest::newRow("seven digits") << "1"
                                  << "1000000"
                                  << "7"
                                  << ""
                                  << "Неправильный параметр: 1000000";
}

void ReadsTest::getX3Ranges() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, mask);
    QFETCH(QString, line);
    QFETCH(QString, logged);
    PageFixture fx;
    auto& p = fx.openPage();
    sell(fx);
    fx.sent();
    // The button has to be pressed before the item is triggered, because the button presets the
    // range that the dialog is then checked to show.
    fx.child<QPushButton>("GtX3")->click();
    fx.answerRange(from, to, mask);
    fx.child<QAction>("GetX31")->trigger();
    fx.waitJobs();
    QCOMPARE(fx.ranges.size(), size_t(1));
    QCOMPARE(fx.ranges[0].mode, QString("x3"));
    QCOMPARE(fx.ranges[0].from, QString("1"));
    QCOMPARE(fx.ranges[0].to, QString("999999"));
    // The lines are taken once into a local because a second call to sent() would return an empty
    // list.
    const Lines sent = fx.sent();
    QVERIFY2(fx.form->logLines().contains(logged), qPrintable(fx.form->logLines().join('|')));
    if (line.isEmpty()) {
        QVERIFY(sent.empty());
        return;
    }
    QCOMPARE(sent, (Lines{line.toStdString(), "get_status;"}));
    QCOMPARE(p.grid().cell(1, 1), "101");
    // Mask 1 gives 12 columns and mask 7 gives 14; with mask 1 the name stands in column 3.
    QCOMPARE(p.grid().colCount(), mask == "1" ? 12 : 14);
    if (mask == "1") QCOMPARE(p.grid().cell(3, 1), "Bread");
    const std::string csv = readFile(fx.path("X3.CSV"));
    // The CSV file is written by the reader as well, and it starts with its column names.
    QVERIFY(csv.starts_with("CODE;PRICE;"));
}

void ReadsTest::getX3Cancelled() {
    PageFixture fx;
    fx.openPage();
    fx.child<QPushButton>("GtX3")->click();
    const int lines = fx.form->logLines().size();
    fx.child<QAction>("GetX31")->trigger();  // nothing queued: the dialog is cancelled
    fx.waitJobs();
    QVERIFY(fx.sent().empty());
    // A cancelled dialog is silent: it sends nothing and adds no line to the log.
    QCOMPARE(fx.form->logLines().size(), lines);
    QCOMPARE(fx.form->RangeFrom, QString());
}

// The register answers with no data: get_report writes nothing, so the older x2.bin must not
// be shown as this read's answer.
void ReadsTest::noDataNeverShowsTheOlderFile() {
    PageFixture fx;
    auto& p = fx.openPage();
    // This is the older file that could be mistaken for an answer. Its bytes are not zero, so
    // showing it would change the grid.
    writeFile(fx.path("x2.bin"), std::string(1536, '\x01'));
    p.grid().setCell(0, 1, "previous");
    p.gridModel()->changed();
    // The read is answered as successful but without data, which is a different case from a
    // refusal: the status is still read afterwards.
    fx.simulator->script(std::string("70\x02", 3), sim::Answer::ok());
    fx.child<QAction>("GetX21")->trigger();
    fx.waitJobs();
    QCOMPARE(fx.sent(), (Lines{"get_report;2;", "get_status;"}));
    const QStringList log = fx.form->logLines();
    QVERIFY2(log.contains("Отчет x2.bin - Нет данных"), qPrintable(log.join('|')));
    // The absence of a saved line matters as much as the no-data line, since the older file is
    // still in the folder.
    for (const QString& l : log) QVERIFY2(!l.startsWith("Сохранен в"), qPrintable(l));
    QCOMPARE(p.grid().cell(0, 1), "previous");
    QVERIFY(!QFile::exists(fx.path("x2.csv")));
}

void ReadsTest::refusedReadKeepsTheGrid() {
    PageFixture fx;
    auto& p = fx.openPage();
    p.grid().setCell(0, 1, "previous");
    // The refusal hits the report request itself, so the page stops there with one error message,
    // writes no file and leaves the grid alone.
    fx.simulator->setFault(sim::Fault::nak(sim::code::kBadParam));
    fx.child<QAction>("GetX61")->trigger();
    fx.waitJobs();
    QCOMPARE(fx.sent(), (Lines{"get_report;5;"}));  // no status read after a refusal
    QCOMPARE(fx.desktop.messages.size(), 1);
    QCOMPARE(fx.desktop.messages[0].kind, platform::DlgKind::Error);
    QCOMPARE(fx.desktop.messages[0].text,
             QString::fromStdString(ecr::Cp1251ToUtf8(ecr::ErrCodeToStr(sim::code::kBadParam))));
    QCOMPARE(p.grid().cell(0, 1), "previous");
    QVERIFY(!QFile::exists(fx.path("x6.bin")));
}

void ReadsTest::openNeverTalksToTheRegister() {
    PageFixture fx;
    auto& p = fx.openPage();
    // The file is 8 blocks of 264 bytes, one per cashier, so cashier n starts at 264 * (n - 1) and
    // the total length is 2112.
    std::string x5(2112, '\0');
    x5[264 * 1] = 100;      // cashier 2: 1.00
    // Offset 256 inside block 7 is byte 2104, still within the file. Cashier 8 has receipts but no
    // amount, and that alone must count as data.
    x5[264 * 7 + 256] = 3;  // cashier 8: three receipts
    writeFile(fx.path("x5.bin"), x5);
    const size_t frames = fx.simulator->frames().size();
    fx.child<QAction>("OpenX51")->trigger();
    fx.waitJobs();
    // The number of frames is unchanged, so opening a file does without even a status read.
    QCOMPARE(fx.simulator->frames().size(), frames);
    QVERIFY(fx.sent().empty());
    QCOMPARE(fx.lastLog(), QString("Кассиры:  2, 8,  есть данные"));
    for (int i = 1; i <= 8; ++i)
        QCOMPARE(fx.checked(qPrintable(QString("cb_cshr%1").arg(i))), i == 2 || i == 8);
    QCOMPARE(p.grid().colCount(), 36);
    QCOMPARE(p.grid().cell(0, 0), "  #");
    QCOMPARE(p.grid().cell(1, 1), "2");
    QCOMPARE(p.grid().cell(2, 1), "1.00");
    // Cashiers without data get no row: 2 and 8 follow each other in grid rows 1 and 2.
    QCOMPARE(p.grid().cell(1, 2), "8");
    // Columns were sized to their texts.
    QVERIFY(p.grid().colWidth(2) != reports::ReportGrid::kDefaultColWidth);
}

void ReadsTest::openWithoutAFile() {
    PageFixture fx(false);
    auto& p = fx.openPage(false);
    p.grid().setCell(0, 1, "previous");
    fx.child<QAction>("OpenX11")->trigger();
    fx.waitJobs();
    QCOMPARE(fx.lastLog(), QString("Файл не найден: x1.bin"));
    fx.child<QAction>("c")->trigger();
    fx.waitJobs();
    // The X3 reader words a missing file differently from the X1 reader before it.
    QCOMPARE(fx.lastLog(), QString("Отчет x3.bin - Файл не найден"));
    QCOMPARE(p.grid().cell(0, 1), "previous");
    // The reader for another caller's file.
    writeFile(fx.path("other.bin"), std::string(288, '\0'));
    // ReadX6Bin takes a path from its caller. Its result is checked at once, but the grid may only
    // be read after waitJobs().
    QVERIFY(p.ReadX6Bin(fx.path("other.bin")));
    fx.waitJobs();
    QCOMPARE(p.grid().cell(1, 0), "Период(время)");
    // The file holds zero bytes only, yet it is a valid report: its titles replace the old grid
    // and the earlier text is gone.
    QCOMPARE(p.grid().cell(0, 1), "");
}

void ReadsTest::busyWorkerRefusesWith308() {
    PageFixture fx;
    auto& p = fx.openPage();
    // The print time is changed under the register's lock, since the simulator serves the
    // connection at the same time. 600 ms keeps the job busy long enough for the timer below.
    fx.simulator->reg().locked([](sim::Register& r) {
        r.state<sim::ReportsState>().printX = std::chrono::milliseconds(600);
    });
    fx.child<QPushButton>("PrntX1")->click();
    // The click returns while the report is still printing.
    QVERIFY(fx.form->jobRunning());
    // While the report prints the window serves events: the buttons wait, and a read asked
    // for meanwhile is refused with 308 without a second exchange.
    bool fired = false, running = false, enabled = true;
    QString progress;
    // The timer fires at 150 ms, well inside the 600 ms print, and only because waitJobs() serves
    // events. The lambda just records what it sees: a failing check inside it would leave the
    // lambda and not the test. The starting values are the opposite of those expected, so a timer
    // that did not fire could not pass.
    QTimer::singleShot(150, [&] {
        fired = true;
        progress = fx.form->statusText(0);
        running = fx.form->jobRunning();
        enabled = fx.child<QWidget>("pan_reports")->isEnabled();
        // The handler is called directly because the panel is disabled and a click on a button
        // would be ignored.
        p.GetX21Click();
    });
    fx.waitJobs();
    QTRY_VERIFY(fired);
    QVERIFY(running);
    QVERIFY(!enabled);
    // The step in panel 0 names the report, never the password that follows it.
    QCOMPARE(progress, QString("execute_report;x1 ..."));
    QVERIFY(!fx.desktop.messages.isEmpty());
    QCOMPARE(fx.desktop.messages.last().text,
             QString::fromStdString(ecr::Cp1251ToUtf8(ecr::ErrCodeToStr(308))));
    // The panel must be usable again once the job has ended.
    QVERIFY(fx.child<QWidget>("pan_reports")->isEnabled());
    const Lines sent = fx.sent();
    // The two lines are the password read and the report; the refused X2 read adds no third.
    QCOMPARE(sent.size(), size_t(2));
    QCOMPARE(sent[1].rfind("execute_report;x1;", 0), size_t(0));
    // A line with an empty password would be exactly as long as this pattern, so a longer one
    // proves that a password was sent without naming it.
    QVERIFY(sent[1].size() > std::string("execute_report;x1;;").size());
}

QTEST_MAIN(ReadsTest)
#include "test_reports_page_reads.moc"
