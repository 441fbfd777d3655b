// A status read (every way the window has of asking it) leaves the link's keep-data switch set
// otherwise: the goods page's read and the goods panel's "Get PLU" that run next still bring
// every record into the table and their files.
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>
#include <algorithm>

#include "form_fixture.h"
#include "goods_page.h"
#include "goods_panel.h"
#include "range_dialog.h"
#include "reg_goods.h"
#include "status_readers.h"

using testing_app::Fixture;
using testing_app::iniFor;
using testing_host::readFile;

namespace {

// Connected, the register holding three goods, the status read by the reader of that row, and
// the range dialog confirming from then on.
app::TForm1& afterStatus(Fixture& fx, int reader) {
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    f.bt_ConncktClick();
    if (!fx.idle()) qFatal("no connection");
    f.goodsPage()->bt_dataonClick();
    fx.desktop.messages.clear();
    sim::fillGoods(fx.simulator->reg(), 3);
    testing_app::readStatus(fx, testing_app::statusReaders()[static_cast<size_t>(reader)]);
    fx.desktop.onModal = [](QDialog& box) {
        if (auto* range = qobject_cast<app::TForm3*>(&box))
            range->findChild<QPushButton*>("bt_Ok")->click();
    };
    return f;
}

}  // namespace

class TransfersAfterStatusTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void readers_data();
    void goodsRead_data() { readers_data(); }
    void goodsRead();
    void getPlu_data() { readers_data(); }
    void getPlu();
};

void TransfersAfterStatusTest::readers_data() {
    QTest::addColumn<int>("reader");
    const auto readers = testing_app::statusReaders();
    for (size_t i = 0; i < readers.size(); ++i)
        QTest::newRow(readers[i].name) << static_cast<int>(i);
}

void TransfersAfterStatusTest::goodsRead() {
    QFETCH(int, reader);
    Fixture fx;
    auto& f = afterStatus(fx, reader);
    if (QTest::currentTestFailed()) return;
    fx.desktop.answers = {true};
    f.goodsPage()->Button2->click();
    QVERIFY(fx.idle());
    QCOMPARE(fx.desktop.messages.size(), 1);  // the clear-or-append question
    goods::GoodsTable& t = f.goodsPage()->table();
    QCOMPARE(static_cast<int>(t.RecordCount()), 3);
    QCOMPARE(t.Record(2).Code().value_or(0), int64_t{3});
    QCOMPARE(readFile(fx.path("plu.bin")).size(), size_t{210});
    QVERIFY(!f.logLines().contains(QString::fromUtf8("Нет данных")));
}

void TransfersAfterStatusTest::getPlu() {
    QFETCH(int, reader);
    Fixture fx;
    auto& f = afterStatus(fx, reader);
    if (QTest::currentTestFailed()) return;
    // As the window shows it, with the range the dialog's last use left.
    fx.child<QTabWidget>("DataExchange")->setCurrentWidget(fx.child<QWidget>("Repssheet"));
    fx.child<QCheckBox>("cb_Reprt")->setChecked(true);
    fx.child<QRadioButton>("rb_goods_rep")->click();
    f.RangeFrom = "1";
    f.RangeTo = "999999";
    reports::GoodsPanel* panel = f.goodsPanel();
    panel->bt_getGds->click();
    QVERIFY(fx.idle());
    QTRY_VERIFY(!panel->viewerRunning());
    QCOMPARE(readFile(fx.path("GoodsECR.bin")).size(), size_t{210});
    const std::string csv = readFile(fx.path("GoodsECR.csv"));
    QCOMPARE(std::count(csv.begin(), csv.end(), '\n'), 3L);
    QVERIFY(panel->bt_sndGds->isEnabled());
    QVERIFY(fx.desktop.messages.isEmpty());
}

QTEST_MAIN(TransfersAfterStatusTest)
#include "test_transfers_after_status.moc"
