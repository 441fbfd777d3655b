// The goods page's transfers on the light host: the read with its clear-or-append question, the
// goods write from the table and from a file, a second press while a write runs, a stop in the
// middle, the file dialog's filter, the quantity send and the whole-base deletion's question.
#include <QCheckBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

#include "codecs.h"
#include "good_rec.h"
#include "goods_packets.h"
#include "goods_page.h"
#include "goods_page_fixture.h"
#include "goods_transfers.h"
#include "pult.h"
#include "range_dialog.h"
#include "reg_goods.h"
#include "result_codes.h"
#include "wrt_gds.h"

using testing_goods::PageHostFixture;
using testing_host::readFile;
using testing_host::writeFile;

namespace {

// How the scripted modal boxes answer: the range dialog confirms, the write-options dialog picks
// its mode, the file dialog takes `file`, the input dialog types `typed`.
struct Answers {
    // When true, the write-options dialog gets RadioButton2 and `from` as its start number. When
    // false, the dialog is confirmed as it opens and `from` is ignored.
    bool wholeBase = false;
    int from = 0;
    // False presses Button2 instead of Button1, and `wholeBase` and `from` then play no part.
    bool confirmWrite = true;
    // A full path, but only the file name is typed into the box, so the file has to lie in the
    // folder the dialog opens on. Empty leaves the dialog without accepting it.
    QString file;
    QStringList shownFiles;  // what the file dialog listed
    QString typed;
    bool typeCancel = false;
};

// The handler keeps a reference to `a`, not a copy, so the Answers object must outlive the last
// box that can open. In return, a test may change a field between two presses and the next box
// uses the new value.
void answerModals(PageHostFixture& fx, Answers& a) {
    fx.desktop.onModal = [&a](QDialog& box) {
        if (auto* range = qobject_cast<app::TForm3*>(&box)) {
            range->findChild<QPushButton*>("bt_Ok")->click();
        } else if (auto* wrt = qobject_cast<goods::TWrtGds*>(&box)) {
            if (!a.confirmWrite) {
                wrt->findChild<QPushButton*>("Button2")->click();
                return;
            }
            // The radio button goes first because the spin box is disabled until RadioButton2 is
            // chosen, as writeOptionsDialog checks.
            if (a.wholeBase) {
                wrt->findChild<QRadioButton*>("RadioButton2")->click();
                wrt->findChild<QSpinBox*>("SpinEdit1")->setValue(a.from);
            }
            wrt->findChild<QPushButton*>("Button1")->click();
        } else if (auto* files = qobject_cast<QFileDialog*>(&box)) {
            // QFileSystemModel reads a folder in the background, so the rows may not be there when
            // the box opens. The wait ends at the first row or after 3 seconds; its result is
            // dropped, so a folder that stays empty simply gives an empty list.
            auto* model = files->findChild<QFileSystemModel*>();
            const QModelIndex root = model->index(files->directory().absolutePath());
            (void)QTest::qWaitFor([&] { return model->rowCount(root) > 0; }, 3000);
            // Only the listing of the latest file dialog is kept.
            a.shownFiles.clear();
            for (int r = 0; r < model->rowCount(root); ++r) {
                const QModelIndex i = model->index(r, 0, root);
                // The model can keep files that fail the name filter as disabled rows, so only
                // enabled rows count as offered to the user.
                if (model->flags(i) & Qt::ItemIsEnabled) a.shownFiles << model->fileName(i);
            }
            if (a.file.isEmpty()) return;
            // What the user types into the name box.
            files->findChild<QLineEdit*>("fileNameEdit")->setText(QFileInfo(a.file).fileName());
            // QFileDialog makes its own done and accept protected, so the slot is called by name.
            // Going straight to done also skips the checks accept makes on the typed name, and the
            // direct connection finishes the dialog before the handler returns.
            QMetaObject::invokeMethod(files, "done", Qt::DirectConnection,
                                      Q_ARG(int, QDialog::Accepted));
        } else if (auto* input = qobject_cast<QInputDialog*>(&box)) {
            if (a.typeCancel) return;
            input->setTextValue(a.typed);
            input->accept();
        }
    };
}

// Only the code and CHQTY vary. The fixed quantity of 2 matters to the set-all test, which reads
// it back to prove that a refused value changed nothing.
goods::GoodsRecord Good(int code, const char* chqty = "0") {
    goods::GoodsRecord r;
    r.SetCode(code);
    r.SetText(goods::Field::Name, "Goods " + std::to_string(code));
    r.SetText(goods::Field::Price, "1.5");
    r.SetText(goods::Field::Dep, "1");
    r.SetText(goods::Field::Tax, "1");
    r.SetText(goods::Field::Qty, "2");
    r.SetText(goods::Field::ChQty, chqty);
    return r;
}

// Only decodes UTF-8 source literals into a QString; no ANSI code page is involved.
QString ansi(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

class GoodsTransfersTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test function and each data row, so a language set by one test can't leak
    // into the next. The log and message texts compared below are the Russian ones.
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void readAsksToClearOrAppend_data();
    void readAsksToClearOrAppend();
    void secondPressWhileAWriteRuns();
    void stopMidTransfer();
    void fileDialogFilterMatchesAnyCase();
    void wrongGoodsFileSizes();
    void quantityViewSendsChangedQuantities();
    void setAllRefusesAQuantityThePacketCannotCarry();
    void wholeBaseDeletionAsksFirst();
    void writeOptionsDialog();

  private:
    // The page connected to the register, its goods table open with `local` records.
    PageHostFixture& connected(PageHostFixture& fx,
                               const std::vector<goods::GoodsRecord>& local = {}) {
        // Returns the fixture it was given, so `f` and `fx` in the tests are the same object.
        fx.open(local);
        return fx;
    }
};

void GoodsTransfersTest::readAsksToClearOrAppend_data() {
    QTest::addColumn<bool>("clear");
    QTest::addColumn<int>("records");
    // The table starts with 2 local records and the register holds 3: clearing leaves 3, appending
    // gives 2 + 3 = 5.
    QTest::newRow("yes clears the table") << true << 3;
    QTest::newRow("no appends") << false << 5;
}

void GoodsTransfersTest::readAsksToClearOrAppend() {
    QFETCH(bool, clear);
    QFETCH(int, records);
    PageHostFixture fx;
    sim::fillGoods(fx.simulator->reg(), 3);
    auto& f = connected(fx, {Good(900), Good(901)});
    Answers a;
    answerModals(fx, a);
    fx.desktop.answers = {clear};
    // Counted after the page is connected, so the frames exchanged while opening don't mix with
    // those of the transfer.
    const size_t before = fx.simulator->frames().size();
    f.goodsPage()->Button2->click();
    QVERIFY(fx.idle());
    // One request covers the whole read: "57", then the first and last code. The range dialog is
    // confirmed untouched, so 1 to 999999 are the limits it opens with.
    QCOMPARE(fx.payloadsFrom(before),
             std::vector<std::string>{"57" + ecr::IntToBin(1) + ecr::IntToBin(999999)});
    QCOMPARE(fx.desktop.messages.size(), 1);
    QVERIFY(fx.desktop.messages[0].text.startsWith(ansi("Очистить базу данных")));
    goods::GoodsTable& t = f.goodsPage()->table();
    QCOMPARE(static_cast<int>(t.RecordCount()), records);
    // Code 3 is last in both rows, which shows that appended goods follow the local ones, 900 and
    // 901. A missing code would read as 0 and fail.
    QCOMPARE(t.Record(t.RecordCount() - 1).Code().value_or(0), int64_t{3});
    QVERIFY(!t.Record(t.RecordCount() - 1).X());
    // Three goods at 70 bytes each make 210.
    QCOMPARE(readFile(fx.path("plu.bin")).size(), size_t{210});
    const std::string txt = readFile(fx.path("plu.txt"));
    QCOMPARE(std::count(txt.begin(), txt.end(), '\n'), 3L);
    QVERIFY(f.logLines().contains("3 " + ansi("записей")));
    QVERIFY(f.logLines().contains(
        ansi(clear ? "База данных обнулена" : "Данные будут прибавлены к существующим")));
    QCOMPARE(f.logLines().last().isEmpty(), false);
    QVERIFY(f.logLines().contains(ansi("Операция закончена")));
}



void GoodsTransfersTest::secondPressWhileAWriteRuns() {
    PageHostFixture fx;
    std::vector<goods::GoodsRecord> local;
    for (int c = 1; c <= 20; ++c) local.push_back(Good(c));
    auto& f = connected(fx, local);
    Answers a;
    answerModals(fx, a);
    goods::GoodsPage* page = f.goodsPage();
    // The spy must exist before the press, or the first start would go uncounted. It still has to
    // read 1 after the three refused presses.
    QSignalSpy started(&f.jobs(), &app::JobRunner::jobStarted);
    const size_t before = fx.simulator->frames().size();
    page->Button4->click();
    QVERIFY(f.jobRunning());
    QCOMPARE(started.count(), 1);
    // The register buttons rest while the write runs; the stop button is there.
    QVERIFY(!page->Button4->isEnabled());
    QVERIFY(!page->Button2->isEnabled());
    QVERIFY(!page->bt_dltgds->isEnabled());
    QVERIFY(f.goodsTransfers()->bt_stopTransfer->isEnabled());
    // Drops the messages of the write's own start, so that the count of 3 below covers the
    // refusals alone.
    fx.desktop.messages.clear();
    // The handlers are called directly because click() does nothing on a disabled button. This
    // tests the refusal inside each handler, apart from the disabling of the buttons.
    f.goodsTransfers()->Button4Click();
    f.goodsTransfers()->Button2Click();
    f.goodsTransfers()->bt_dltgdsClick();
    QCOMPARE(fx.desktop.messages.size(), 3);
    for (const auto& m : fx.desktop.messages) QVERIFY(m.text.startsWith("308-"));
    QCOMPARE(started.count(), 1);
    QVERIFY(fx.idle());
    const std::vector<std::string> sent = fx.payloadsFrom(before);
    // One "30" packet per record and nothing more, so the refused presses put nothing on the line.
    QCOMPARE(sent.size(), size_t{20});
    for (const std::string& p : sent) QCOMPARE(p.substr(0, 2), std::string("30"));
    QVERIFY(page->Button4->isEnabled());
    QVERIFY(!f.goodsTransfers()->bt_stopTransfer->isEnabled());
    QCOMPARE(f.logLines().last(), ansi("пакетов отправлено: 20"));
}

void GoodsTransfersTest::stopMidTransfer() {
    // A line slow enough that a stop asked after a few packets always comes before the last
    // one, however busy the machine.
    PageHostFixture fx(true, 9600);
    std::vector<goods::GoodsRecord> local;
    for (int c = 1; c <= 60; ++c) local.push_back(Good(c));
    auto& f = connected(fx, local);
    Answers a;
    answerModals(fx, a);
    const size_t before = fx.simulator->frames().size();
    f.goodsPage()->Button4->click();
    // The stop is asked only after five more frames have reached the simulator, so the transfer is
    // certainly under way.
    QVERIFY(fx.simulator->waitFrames(before + 5, std::chrono::seconds(5)));
    f.goodsTransfers()->bt_stopTransfer->click();
    QVERIFY(fx.idle(2000));
    const size_t sent = fx.payloadsFrom(before).size();
    // The exact count depends on timing, so only its limits are fixed: at least the five awaited,
    // fewer than all 60.
    QVERIFY(sent >= 5 && sent < 60);
    // Stopped, not failed: the counts in the log, no error dialog beyond the write's summary.
    for (const auto& m : fx.desktop.messages) QVERIFY(!m.text.startsWith("314"));
    const QStringList log = f.logLines();
    QVERIFY(log.contains("314-" + ansi("Операция отменена")));
    // The two counts must add up to 60: with 7 packets sent, the log has to report 53 as not sent.
    QVERIFY(log.contains(ansi("пакетов отправлено: %1").arg(sent)));
    QVERIFY(log.contains(ansi("пакетов не отправлено: %1").arg(60 - sent)));
    // The register's base was never filled here, so its size counts just the goods this write
    // stored. It must equal the packets sent, with none lost or half done at the stop.
    QCOMPARE(static_cast<size_t>(fx.simulator->reg().locked(
                 [](sim::Register& r) { return r.state<sim::GoodsState>().base.size(); })),
             sent);
}

void GoodsTransfersTest::fileDialogFilterMatchesAnyCase() {
    PageHostFixture fx;
    auto& f = connected(fx, {Good(11), Good(12)});
    Answers a;
    answerModals(fx, a);
    goods::GoodsPage* page = f.goodsPage();
    page->cb_wrbase->click();
    QVERIFY(page->bt_mkdatabin->isEnabled() && page->bt_putbasebin->isEnabled());
    page->bt_mkdatabin->click();  // writes "Goods.bin"
    QVERIFY(QFile::exists(fx.path("Goods.bin")));
    // It has the right extension and the length of exactly one record, so only its name can keep
    // it out of the dialog's list.
    writeFile(fx.path("other.bin"), std::string(70, 'x'));
    a.file = fx.path("Goods.bin");
    a.wholeBase = true;
    a.from = 1;
    const size_t before = fx.simulator->frames().size();
    page->bt_putbasebin->click();
    QCOMPARE(a.shownFiles, QStringList{"Goods.bin"});
    QVERIFY(fx.idle());
    const std::vector<std::string> sent = fx.payloadsFrom(before);
    // The header packet comes first, then one packet for each of the two goods.
    QCOMPARE(sent.size(), size_t{3});
    QCOMPARE(sent[0], goods::WholeBaseHeader(1));
    // The explicit length 3 keeps the zero byte in the string, which a plain literal would end at.
    // The prefix of 7 is these 3 bytes plus the 4 of the code.
    QCOMPARE(sent[1].substr(0, 7), std::string("32\0", 3) + ecr::IntToBin(11));
    QVERIFY(fx.dialogTexts().contains(ansi("Количество товаров для кассы:  2")));
}

void GoodsTransfersTest::wrongGoodsFileSizes() {
    PageHostFixture fx;
    auto& f = connected(fx);
    Answers a;
    answerModals(fx, a);
    const size_t before = fx.simulator->frames().size();
    // 141 is 2 × 70 + 1, so it is not a whole number of records, and the message reports the size.
    writeFile(fx.path("goods141.bin"), std::string(141, 'x'));
    a.file = fx.path("goods141.bin");
    f.goodsTransfers()->bt_putbasebinClick();
    QCOMPARE(fx.dialogTexts(), QStringList{ansi("Неправильный файл ") + a.file + "; fs=141"});
    fx.desktop.messages.clear();
    // An empty file is not a wrong size: it counts as 0 goods and ends with "No Data".
    writeFile(fx.path("goods0.bin"), "");
    a.file = fx.path("goods0.bin");
    f.goodsTransfers()->puttoECR1Click();
    QCOMPARE(fx.dialogTexts(), (QStringList{ansi("Количество товаров для кассы: : 0"), "No Data"}));
    // Neither file led to a frame or left a job running.
    QCOMPARE(fx.simulator->frames().size(), before);
    QVERIFY(!f.jobRunning());
}

void GoodsTransfersTest::quantityViewSendsChangedQuantities() {
    PageHostFixture fx;
    sim::fillGoods(fx.simulator->reg(), 3);
    auto& f = connected(fx, {Good(1, "1.5"), Good(2, "0"), Good(3, "2")});
    Answers a;
    answerModals(fx, a);
    goods::GoodsPage* page = f.goodsPage();
    // Changes what Button4 does: in this view it sends quantities in "33" packets instead of whole
    // goods in "30" packets.
    page->bt_chQty->click();
    QCOMPARE(page->visibleColumnCount(), 5);
    // The field strip records the hidden fields (a ticked box is a hidden field).
    QStringList hidden;
    for (QCheckBox* b : page->Pult->boxes)
        if (b->isChecked()) hidden << b->objectName();
    QCOMPARE(hidden, (QStringList{"cbDEP", "cbPRICE", "cbBARCODE", "cbQTY", "cbTAX", "cbDIV",
                                  "cbSLDSBL", "cbRECNTDSBL", "cbSNGLSL"}));
    const size_t before = fx.simulator->frames().size();
    page->Button4->click();
    QVERIFY(fx.idle());
    // Quantities travel in thousandths, followed by the code: 1.5 becomes 1500 and 2 becomes 2000.
    // A quantity of 0 is sent as well, not skipped.
    const std::vector<std::string> want = {"33" + ecr::IntToBin(1500) + ecr::IntToBin(1),
                                           "33" + ecr::IntToBin(0) + ecr::IntToBin(2),
                                           "33" + ecr::IntToBin(2000) + ecr::IntToBin(3)};
    QCOMPARE(fx.payloadsFrom(before), want);
    QVERIFY(f.logLines().contains(ansi("Изменение количества товаров в ЭККА")));
    QCOMPARE(f.logLines().last(), ansi("пакетов отправлено: 3"));
    QCOMPARE(f.CurFileName, QString("qty_out.dat"));
    // The text copy has one line per good, quantity before code, with CRLF line ends.
    QCOMPARE(readFile(fx.path("qty_out.txt")), std::string("1.5;1;\r\n0;2;\r\n2;3;\r\n"));
}

void GoodsTransfersTest::setAllRefusesAQuantityThePacketCannotCarry() {
    PageHostFixture fx(false);
    auto& f = fx;
    goods::GoodsPage* page = f.goodsPage();
    page->bt_dataonClick();
    page->table().AppendRecords({Good(1), Good(2)});
    Answers a;
    answerModals(fx, a);
    a.typed = "5";
    f.goodsTransfers()->chqty1Click();
    // Record 1 is the second one, so the typed value reached more than the first row.
    QCOMPARE(page->table().Record(1).ChQty().value_or(-1), 5.0);
    QCOMPARE(page->GdsFieldName, QString("CHQTY"));
    // It fits a 32-bit integer as typed, but in thousandths it becomes 2147483647000, far beyond
    // the packet's 4-byte number.
    a.typed = "2147483647";
    f.goodsTransfers()->MenuItem15Click();
    QCOMPARE(fx.dialogTexts().last(), ansi("Количество не помещается в пакет: 2147483647"));
    // Still the 2 set by Good, so the refusal comes before this record is touched.
    QCOMPARE(page->table().Record(0).Qty().value_or(-1), 2.0);
    // Cancelling the input box is answered with a beep of (200, 500).
    a.typeCancel = true;
    f.goodsTransfers()->chqty1Click();
    QCOMPARE(fx.desktop.beeps.last(), std::make_pair(200, 500));
}

void GoodsTransfersTest::wholeBaseDeletionAsksFirst() {
    PageHostFixture fx;
    sim::fillGoods(fx.simulator->reg(), 4);
    auto& f = connected(fx);
    goods::GoodsPage* page = f.goodsPage();
    // Ticking this box enables the group; until then rb_total could not be clicked.
    page->cb_dltgds->click();
    QVERIFY(page->gr_dltgds->isEnabled() && page->rb_total->isEnabled());
    page->rb_total->click();
    const size_t before = fx.simulator->frames().size();
    fx.desktop.answers = {false};
    page->bt_dltgds->click();
    QVERIFY(fx.idle());
    // Answering no must leave the line silent. This also keeps `before` valid for the second
    // press.
    QCOMPARE(fx.simulator->frames().size(), before);
    QCOMPARE(fx.desktop.messages.size(), 1);
    QVERIFY(fx.desktop.messages[0].kind == platform::DlgKind::Confirmation);
    fx.desktop.answers = {true};
    page->bt_dltgds->click();
    QVERIFY(fx.idle());
    // The whole base goes with a single three-byte packet, whatever the number of goods. The
    // explicit length states its size.
    QCOMPARE(fx.payloadsFrom(before), std::vector<std::string>{std::string("31\x02", 3)});
    const QStringList log = f.logLines();
    const QString ok = app::FromAnsi(ecr::ErrCodeToStr(0));
    // Five lines from the end: the heading, then one result line for each of the four codes the
    // register held.
    QCOMPARE(log.mid(log.size() - 5),
             (QStringList{ansi("Удаление товаров"), ansi("Код товара 1 - ") + ok,
                          ansi("Код товара 2 - ") + ok, ansi("Код товара 3 - ") + ok,
                          ansi("Код товара 4 - ") + ok}));
}

void GoodsTransfersTest::writeOptionsDialog() {
    goods::WrtGdsState s;
    // Set to the opposite of what the dialog's constructor assigns, so the check after
    // construction proves that the assignment took place.
    s.WrAddMode = false;
    {
        // The state belongs to the caller and the dialog writes into it, so the results can still
        // be read once the inner block has destroyed the dialog.
        goods::TWrtGds d(s, "12");
        QVERIFY(s.WrAddMode);  // FormCreate
        d.show();
        QCOMPARE(d.windowTitle(), ansi("Запис товарів в ЕККА 12"));
        QCOMPARE(d.size(), QSize(400, 120));
        auto* spin = d.findChild<QSpinBox*>("SpinEdit1");
        QVERIFY(!spin->isEnabled());
        d.findChild<QRadioButton*>("RadioButton2")->click();
        QVERIFY(spin->isEnabled());
        spin->setValue(15);
        d.findChild<QPushButton*>("Button1")->click();
    }
    QCOMPARE(s.OkFlag, 1);
    QVERIFY(!s.WrAddMode);
    QCOMPARE(s.WrBaseFrom, 15);
    {
        // Reuses the state left by the confirmed run, where OkFlag was 1 and WrAddMode false.
        // After Button2 OkFlag is 0 and WrAddMode is true, even though RadioButton2 had been
        // chosen.
        goods::TWrtGds d(s, "0");
        d.show();
        d.findChild<QRadioButton*>("RadioButton2")->click();
        d.findChild<QPushButton*>("Button2")->click();
    }
    QCOMPARE(s.OkFlag, 0);
    QVERIFY(s.WrAddMode);
}

// The class with Q_OBJECT is defined in a .cpp, so the generated .moc has to be included after it
// for its meta-object code to be built.
QTEST_MAIN(GoodsTransfersTest)
#include "qtest_goods_transfers.moc"
