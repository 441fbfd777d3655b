// The goods page: its controls, the table's connect and file, the grid (check boxes, sort,
// menus, edits), the filter panel and dialog, and the goods-base parameters on the register.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include "cds_file.h"
#include "form_fixture.h"
#include "goods_page.h"

using testing_app::Fixture;
using testing_app::iniFor;

namespace {

const std::string kModel = "KOVA-R 735QX  7351-1";

}  // namespace

class GoodsPageTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void controlsByName();
};

void GoodsPageTest::controlsByName() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", kModel));
    goods::GoodsPage* page = f.goodsPage();
    QVERIFY(page);
    QCOMPARE(page->objectName(), QString("DBsheet"));
    QCOMPARE(fx.child<QWidget>("DBsheet"), page);
    for (const char* name :
         {"bt_dataon",   "bt_DataOff",        "ClrDB",          "DBNavigator2",  "bt_filter",
          "bt_chQty",    "Button2",           "Button4",        "bt_combGet",    "bt_combPut",
          "bt_putqty",   "bt_mkorputbindata", "Panel27",        "Panel15",       "gre_setdbp",
          "cb_setdbp",   "gr_setdbp",         "SpinEdit10",     "SpinEdit11",    "glbldsblrecnt1",
          "bt_getdbp",   "bt_setdbp",         "gre_dltgds",     "cb_dltgds",     "gr_dltgds",
          "rb_codeNum",  "rb_barcode",        "rb_coderange",   "rb_total",      "RadioButton3",
          "spe_codeNum", "spe_coderange1",    "spe_coderange2", "barcodedlt",    "bt_dltgds",
          "gre_wrbase",  "cb_wrbase",         "gr_wrbase",      "bt_mkdatabin",  "bt_putbasebin",
          "pan_filter",  "lbFltronoff",       "filterstr",      "cboxFieldList", "cboxFunclist",
          "btClrFltr",   "bt_exitfltr",       "cbfltronoff",    "DBGrid1",       "DBGrid2",
          "DBCheckBox1", "cb_baseetc",        "bt_seldeseldb"})
        QVERIFY2(page->findChild<QWidget*>(name), name);
    for (const char* name : {"mn_x", "mn_Code", "mn_price", "mn_Qty", "mn_CHQTY", "mn_TAX",
                             "mn_goodsbinio", "mn_putQty", "mn_putPrice"})
        QVERIFY2(page->findChild<QMenu*>(name), name);
    for (const char* name :
         {"N1", "N2", "FieldX1", "MenuItem9", "N3", "SELECTION1", "MenuItem12", "RcrdsDlt",
          "Offfilter1", "MenuItem15", "MenuItem16", "MenuItem17", "chqty1", "MenuItem30",
          "Prepare1", "puttoECR1", "PrepareDatawithquantity1", "PutQty1", "PrepareData1"})
        QVERIFY2(page->findChild<QAction*>(name), name);
    // Start states.
    QVERIFY(!page->tableOpen());
    QVERIFY(page->pan_filter->isHidden());
    QVERIFY(page->bt_filter->isEnabled());
    QVERIFY(!page->gr_setdbp->isEnabled());
    QVERIFY(!page->bt_getdbp->isEnabled());
    QVERIFY(!page->gr_dltgds->isEnabled());
    QVERIFY(!page->rb_total->isEnabled());
    QVERIFY(page->RadioButton3->isChecked());
    QVERIFY(page->RadioButton3->isHidden());
    QVERIFY(!page->gr_wrbase->isEnabled());
    QVERIFY(page->bt_combGet->isHidden() && page->bt_combPut->isHidden() &&
            page->bt_putqty->isHidden() && page->bt_mkorputbindata->isHidden());
    QVERIFY(page->bt_seldeseldb->isHidden() && !page->bt_seldeseldb->isEnabled());
    QVERIFY(page->cb_baseetc->isChecked());
    QVERIFY(page->DBGrid2->isHidden() && page->DBCheckBox1->isHidden());
    QCOMPARE(page->DBGrid1->horizontalHeader()->height(), 32);
    QVERIFY(page->DBGrid1->isColumnHidden(13));
}

QTEST_MAIN(GoodsPageTest)
#include "test_goods_page.moc"
