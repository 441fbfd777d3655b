// The goods panel's register work on the reports page: "Get PLU" into "GoodsECR.bin" and
// "GoodsECR.csv" (and an empty answer that shows no earlier file, and a read after every command
// that reads the register's status), the "Goods*.bin" viewer with
// files of whole and broken records, and the write of what the grid shows with its packet
// counts, the buttons at rest, 308 and a stop while it runs.
#include <QAction>
#include <QCheckBox>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "codecs.h"
#include "good_rec.h"
#include "goods_panel.h"
#include "goods_panel_fixture.h"
#include "range_dialog.h"
#include "reg_goods.h"
#include "reports_page.h"
#include "wrt_gds.h"

using testing_reports::GoodsPanelHost;

namespace {

QString ansi(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A 70-byte record whose fields follow from the code, so a check can work them out: code 8 has
// price 258, shown as 2.58, and quantity 1500, shown as 1.500.
std::string record(int code, uint8_t addinf = 0) {
    ecr::GoodRec r;
    r.Code = code;
    r.Addinf = addinf;
    r.Deptmnt = 1;
    r.Price = 250 + code;
    r.Barcode = 4820000000000 + code;
    ecr::SetGoodName(r, "Bread " + std::to_string(code));
    r.Qty = 1500;
    return ecr::GoodRecToBin(r);
}

// A line slow enough that a stop asked after a few packets always comes before the last one,
// however busy the machine.
constexpr int kSlowLine = 9600;

// A connected host whose modal dialogs answer themselves. Like the hook it sets, which captures
// `this`, a Window has to stay where it was built.
class Window {
  public:
    explicit Window(int baud = 0) : fx(true, baud) {
        // Without a connection no test here means anything, so the whole run is aborted.
        if (!fx.connect()) qFatal("no connection");
        auto& f = fx;
        form = &f;
        panel = f.goodsPanel();
        page = f.reportsPage();
        // Called for each modal box: the range dialog is accepted as it stands, and the write
        // options are accepted or left according to confirmWrite, read at that moment. A test may
        // therefore change the flag between two writes.
        fx.desktop.onModal = [this](QDialog& box) {
            if (auto* range = qobject_cast<app::TForm3*>(&box)) {
                range->findChild<QPushButton*>("bt_Ok")->click();
            } else if (auto* wrt = qobject_cast<goods::TWrtGds*>(&box)) {
                wrt->findChild<QPushButton*>(confirmWrite ? "Button1" : "Button2")->click();
            }
        };
        // The range the dialog's last use left.
        f.RangeFrom = "1";
        // These two ends are what "Get PLU" must send, as the payload check in the first test
        // shows.
        f.RangeTo = "999999";
        // Drops what connecting may have reported, so that a test sees messages from its own
        // steps.
        fx.desktop.messages.clear();
    }

    const reports::ReportGrid& grid() const { return page->gridModel()->grid(); }
    QString cell(int c, int r) const {
        const std::string_view t = grid().cell(c, r);
        return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    }
    // Waits for a viewer that goes on after its start; false after 20 seconds.
    bool viewed() {
        return QTest::qWaitFor([this] { return !panel->viewerRunning(); }, 20000);
    }
    // Doesn't wait: the tests read the grid right after this call, so the viewer has to be done
    // when trigger() returns.
    void viewBin(const QString& name) {
        fx.desktop.files << fx.path(name);
        fx.child<QAction>("MenuItem10")->trigger();
    }

    GoodsPanelHost fx;
    GoodsPanelHost* form = nullptr;
    reports::GoodsPanel* panel = nullptr;
    reports::ReportsPage* page = nullptr;
    bool confirmWrite = true;
};

}  // namespace

class GoodsPanelTransfersTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void getPluWritesBinAndCsvAndAnEmptyAnswerShowsNothing();
    void goodsBinViewer_data();
    void goodsBinViewer();
    void writeFromTheCsvGridCountsTakenPackets();
    void writeFromABinViewRestsTheButtonsAndStops();
};

void GoodsPanelTransfersTest::getPluWritesBinAndCsvAndAnEmptyAnswerShowsNothing() {
    Window w;
    sim::fillGoods(w.fx.simulator->reg(), 3);
    // A mark in the frame log; payloadsFrom(before) then leaves out the frames sent earlier.
    const size_t before = w.fx.simulator->frames().size();
    w.panel->bt_getGds->click();
    // Order matters: the register job ends first, and the viewer that shows its result is waited
    // for after that.
    QVERIFY(w.fx.idle());
    QVERIFY(w.viewed());
    // One request carries the whole range: "57" and the two ends as 4-byte numbers.
    QCOMPARE(w.fx.payloadsFrom(before),
             std::vector<std::string>{"57" + ecr::IntToBin(1) + ecr::IntToBin(999999)});
    // Three records of 70 bytes.
    QCOMPARE(testing_host::readFile(w.fx.path("GoodsECR.bin")).size(), size_t{210});
    // The CSV takes the system's decimal sign, so the expected text must follow the machine the
    // test runs on.
    const std::string sep =
        QLocale::system().decimalPoint() == QLatin1String(",") ? std::string(",") : ".";
    std::string expected;
    // For i = 2 with a decimal point the line is "2;2;3;1.02;4820000000002;Goods 2;2.000;". The
    // last separator is part of the format.
    for (int i = 1; i <= 3; ++i)
        expected += std::to_string(i) + ";" + std::to_string(i % 5) + ";" +
                    std::to_string(i % 64 + 1) + ";1" + sep + "0" + std::to_string(i) + ";" +
                    std::to_string(4820000000000 + i) + ";Goods " + std::to_string(i) + ";" +
                    std::to_string(i) + sep + "000;\r\n";
    QCOMPARE(testing_host::readFile(w.fx.path("GoodsECR.csv")), expected);
    QVERIFY(w.form->logLines().contains("3 " + ansi("записей")));
    // The CSV viewer shows the answer and the write may follow.
    QCOMPARE(w.cell(1, 3), QString("3"));
    QCOMPARE(w.cell(6, 2), QString("Goods 2"));
    QVERIFY(w.panel->bt_sndGds->isEnabled());
    QVERIFY(w.fx.desktop.messages.isEmpty());

    // Nothing in the register now: no file, and the earlier answer is not shown.
    sim::fillGoods(w.fx.simulator->reg(), 0);
    w.panel->bt_getGds->click();
    QVERIFY(w.fx.idle());
    QVERIFY(w.viewed());
    // The earlier .bin file must go as well: left in place, it would pass for the answer to this
    // read.
    QVERIFY(!QFile::exists(w.fx.path("GoodsECR.bin")));
    QCOMPARE(w.cell(1, 1), QString());
    QVERIFY(!w.panel->bt_sndGds->isEnabled());
    // Counted over the whole test, so the successful read before gave no beep.
    QCOMPARE(w.fx.desktop.beeps.size(), 1);
    QCOMPARE(w.fx.desktop.beeps[0], (std::pair<int, int>{200, 50}));
}



void GoodsPanelTransfersTest::goodsBinViewer_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("records");  // -1: refused
    // Records are 70 bytes, so 140 divides evenly and 141 leaves one byte over. An empty file
    // counts as zero whole records and is not an error.
    QTest::newRow("two records") << 140 << 2;
    QTest::newRow("a broken record") << 141 << -1;
    QTest::newRow("empty") << 0 << 0;
}

void GoodsPanelTransfersTest::goodsBinViewer() {
    QFETCH(int, size);
    QFETCH(int, records);
    Window w;
    std::string bytes = record(7) + record(8);
    // Cuts or pads the two records to the wanted size: 141 adds one zero byte, 0 removes
    // everything.
    bytes.resize(static_cast<size_t>(size), '\0');
    testing_host::writeFile(w.fx.path("Goods.bin"), bytes);
    w.viewBin("Goods.bin");
    // The log names the file before its size is judged, so this line is there for a refused file
    // too.
    QVERIFY(w.form->logLines().contains(ansi("Открыть Файл: Goods.bin")));
    if (records < 0) {
        // The size in the text is written out because 141 is the one refused row of the data
        // table.
        QCOMPARE(w.fx.dialogTexts(),
                 QStringList{ansi("Неправильный файл ") + w.fx.path("Goods.bin") + "; fs=141"});
        QVERIFY(!w.panel->bt_sndGds->isEnabled());
        QCOMPARE(w.cell(1, 1), QString());
        return;
    }
    QVERIFY(w.fx.dialogTexts().isEmpty());
    QVERIFY(w.form->logLines().contains(QString("%1 records").arg(records)));
    QCOMPARE(w.grid().colCount(), 9);
    // The titles, the records and one empty row: two records make 4 rows, none makes 2.
    QCOMPARE(w.grid().rowCount(), records + 2);
    QCOMPARE(w.cell(1, 0), QString(" Code"));
    if (records) {
        // The department is shown one higher than it is stored: record() stores 1 and the cell
        // reads 2.
        const QStringList row2 = {"2", "8", "0", "2", "2.58", "4820000000008", "Bread 8", "1.500"};
        for (int c = 0; c < row2.size(); ++c) QCOMPARE(w.cell(c, 2), row2[c]);
    }
    QCOMPARE(w.cell(0, records + 1), QString());
    // Holds for the empty file as well: a view that succeeds enables the write even with no
    // records.
    QVERIFY(w.panel->bt_sndGds->isEnabled());
}

// Four rows, three outcomes: 11 and 14 are taken, 12 is sent but refused, and 13 fails in the
// program and is never sent.
void GoodsPanelTransfersTest::writeFromTheCsvGridCountsTakenPackets() {
    Window w;
    // The register refuses tax bits 7 (second row); the third row has no price.
    testing_host::writeFile(w.fx.path("Goods1.csv"),
                            "11;0;1;1.50;;Bread;2.000;\r\n"
                            "12;7;1;1.50;;Milk;1.000;\r\n"
                            "13;0;1;;;Salt;1.000;\r\n"
                            "14;0;2;3.00;4820000000014;Tea;0.500;\r\n");
    w.fx.desktop.files << w.fx.path("Goods1.csv");
    w.fx.child<QAction>("MenuItem1")->trigger();
    QVERIFY(w.viewed());
    QVERIFY(w.panel->bt_sndGds->isEnabled());
    const size_t before = w.fx.simulator->frames().size();
    w.panel->bt_sndGds->click();
    QVERIFY(w.fx.idle());
    const std::vector<std::string> sent = w.fx.payloadsFrom(before);
    // Rows 11, 12 and 14; a bad row is skipped and doesn't end the write.
    QCOMPARE(sent.size(), size_t{3});
    for (const std::string& p : sent) {
        // Two bytes of "30" and the 70-byte record.
        QCOMPARE(p.size(), size_t{72});
        QCOMPARE(p.substr(0, 2), std::string("30"));
    }
    ecr::GoodRec first;
    QVERIFY(ecr::BinToGoodRec(std::string_view(sent[0]).substr(2), first));
    QCOMPARE(int64_t{first.Barcode}, int64_t{11});  // an empty barcode takes the code
    // The CSV says department 1 and the record holds 0, the reverse of the shift made for display.
    QCOMPARE(first.Deptmnt, uint8_t{0});
    const QStringList log = w.form->logLines();
    QVERIFY(log.contains("13 " + ansi("Обнаружена ошибка")));
    // Counts the packets the register took, not those sent: three went out and one was refused.
    QVERIFY(log.contains(ansi("пакетов отправлено: 2")));
    QVERIFY(!log.contains(ansi("пакетов отправлено: 3")));
    // The file keeps all three packets, the refused one included.
    QCOMPARE(testing_host::readFile(w.fx.path("Goodscsv.dat")).size(), size_t{3 * 72});
    QCOMPARE(w.fx.simulator->reg().locked(
                 [](sim::Register& r) { return r.state<sim::GoodsState>().base.size(); }),
             size_t{2});

    // The options dialog left: nothing is sent.
    w.confirmWrite = false;
    const size_t again = w.fx.simulator->frames().size();
    w.panel->bt_sndGds->click();
    QVERIFY(w.fx.idle());
    QCOMPARE(w.fx.simulator->frames().size(), again);
    QVERIFY(w.fx.dialogTexts().contains("Not ok"));
}

void GoodsPanelTransfersTest::writeFromABinViewRestsTheButtonsAndStops() {
    Window w(kSlowLine);
    std::string bytes;
    for (int c = 1; c <= 60; ++c) bytes += record(c);
    testing_host::writeFile(w.fx.path("Goods.bin"), bytes);
    w.viewBin("Goods.bin");
    QVERIFY(w.panel->bt_sndGds->isEnabled());
    const size_t before = w.fx.simulator->frames().size();
    w.panel->bt_sndGds->click();
    // click() has returned while the job is still running, so the button states below are those
    // during the write.
    QVERIFY(w.form->jobRunning());
    QVERIFY(!w.panel->bt_sndGds->isEnabled());
    QVERIFY(!w.panel->bt_getGds->isEnabled());
    QVERIFY(w.panel->bt_stopGds->isEnabled());
    w.fx.desktop.messages.clear();
    // The handlers are called directly because click() does nothing on a disabled button. Each
    // must refuse by itself with 308.
    w.panel->bt_getGdsClick();
    w.panel->bt_sndGdsClick();
    QCOMPARE(w.fx.desktop.messages.size(), 2);
    for (const auto& m : w.fx.desktop.messages) QVERIFY(m.text.startsWith("308-"));
    // Waits for five frames before the stop, so there is certainly something sent to count.
    QVERIFY(w.fx.simulator->waitFrames(before + 5, std::chrono::seconds(5)));
    w.panel->bt_stopGds->click();
    QVERIFY(w.fx.idle(2000));
    const std::vector<std::string> sent = w.fx.payloadsFrom(before);
    // Fewer than 60 shows that the stop cut the write short; the slow line leaves time for it.
    QVERIFY(sent.size() >= 5 && sent.size() < 60);
    QCOMPARE(sent[0], "30" + record(1));
    // The logged count equals what the simulator received, so the packet under way at the stop is
    // counted too.
    QVERIFY(w.form->logLines().contains(ansi("пакетов отправлено: %1").arg(sent.size())));
    QVERIFY(w.panel->bt_sndGds->isEnabled());
    QVERIFY(w.panel->bt_getGds->isEnabled());
    QVERIFY(!w.panel->bt_stopGds->isEnabled());
}

// As the test class lives in this .cpp file, its .moc must be included here for the slots to be
// found.
QTEST_MAIN(GoodsPanelTransfersTest)
#include "test_goods_panel_transfers.moc"
