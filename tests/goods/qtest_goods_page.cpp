// The goods page on the light host: its controls, the table's connect and file, the grid (check
// boxes, sort, menus, edits), the filter panel and dialog, the goods-base parameters on the
// simulated register, and the field-visibility strip.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include "cds_file.h"
#include "goods_fixture.h"
#include "goods_page.h"
#include "goods_page_fixture.h"
#include "goods_table_files.h"
#include "goods_transfers.h"
#include "grid_probe.h"
#include "page_look.h"
#include "pult.h"
#include "reg_tables.h"
#include "result_codes.h"
#include "sim_bytes.h"

using goods::Field;
using goods::GoodsModel;
using goods::GoodsPage;
using goods_test::lineEditor;
using goods_test::openEditor;
using goods_test::titleInk;
using goods_test::TitleInk;
using testing_goods::PageHostFixture;

// QTest::addColumn and QFETCH carry their values in QVariant, so the language type must be known
// to the meta-type system. The macro has to stand at global scope and before the first use of the
// type in a data table.
Q_DECLARE_METATYPE(texts::Lang)

using goods_test::readGoods;
using goods_test::writeGoods;

namespace {

// Tests ask the model for a field's position, so a reordered grid does not break them. Only the
// row number's column, which belongs to no field, is written as a plain 0.
int col(Field f) {
    return GoodsModel::columnOf(f);
}

// The empty templates beside the "program" (the fixture's folder).
void installTemplates(PageHostFixture& fx) {
    // QFile::copy neither creates folders nor replaces an existing file, so the folder has to
    // exist before the loop. A test that skips this helper runs with no templates at all.
    QDir().mkpath(fx.path("EmptyDB"));
    for (const char* f : {"goods.cds", "goodstmp.cds"})
        QFile::copy(QString(TALVEXIO_SOURCE_DIR "/goods/EmptyDB/") + f, fx.path("EmptyDB/") + f);
}

// The goods page with the table connected.
GoodsPage& openGoods(PageHostFixture& fx,
                     std::vector<goods::GoodsRecord> records = goods_test::FiveGoods()) {
    // The file has to be on disk before the connect, because the connect reads it. The returned
    // reference points into the fixture, so fx must outlive every use of the page.
    writeGoods(fx, std::move(records));
    GoodsPage& page = *fx.goodsPage();
    page.bt_dataonClick();
    return page;
}

// visualRect gives viewport coordinates, which is why the click goes to the viewport and not to
// the grid itself. A hidden column has an empty rectangle, so the cell must be one that the grid
// really lays out.
void clickCell(QTableView* grid, int row, int column, Qt::MouseButton b = Qt::LeftButton) {
    const QRect r = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), b, {}, r.center());
}

// sectionViewportPosition already takes horizontal scrolling into account. The click lands in the
// middle of the section because a press near its edge would start a column resize and not a title
// click.
void clickTitle(QTableView* grid, int column) {
    QHeaderView* h = grid->horizontalHeader();
    const QPoint p(h->sectionViewportPosition(column) + h->sectionSize(column) / 2,
                   h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
}

// An empty log gives an empty string, so a comparison fails with a readable message where last()
// on an empty list would assert.
QString lastLog(PageHostFixture& f) {
    const QStringList lines = f.logLines();
    return lines.isEmpty() ? QString() : lines.last();
}

// The codes come in view order, that is after filter and sort, so one comparison checks both which
// records are shown and how they are arranged. A record without a code appears as -1.
std::vector<int64_t> shownCodes(GoodsPage& page) {
    std::vector<int64_t> codes;
    for (size_t i = 0; i < page.table().ViewCount(); ++i)
        codes.push_back(page.table().ViewRecord(i).Code().value_or(-1));
    return codes;
}

// Answers the next input dialog with text (nullopt: cancels it).
void answerInput(PageHostFixture& fx, std::optional<QString> text) {
    // The text is captured by value because the handler runs later, when this function has
    // returned. For nullopt it leaves without accept(), which the page sees as a cancelled dialog.
    fx.desktop.onModal = [text](QDialog& d) {
        if (!text) return;
        d.findChild<QLineEdit*>("Value")->setText(*text);
        d.accept();
    };
}

// The sort arrow at the right end of the title: +1 when it points up, -1 down, 0 none.
int titleArrow(QHeaderView* head, int section) {
    // Only the last 20 pixels of the section are measured, which keeps the caption out of the
    // result. The first and last ink rows are then compared: rows of 1, 3, 5 give 1, rows of 5, 3,
    // 1 give -1, and fewer than two rows or equal ends give 0.
    const TitleInk ink = titleInk(head, section, head->sectionSize(section) - 20);
    if (ink.rows.size() < 2 || ink.rows.front() == ink.rows.back()) return 0;
    return ink.rows.front() < ink.rows.back() ? 1 : -1;
}

}  // namespace

// Each test builds its own PageHostFixture, so files, log, messages and page state do not pass
// from one to the next; the active language is the one global they share. The tests that talk to
// the simulated register use the fixture's default argument, the others pass false. A slot named
// with _data fills the rows for the slot of the same name without it.
class GoodsPageTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before every test function and every data row. Tests that do not choose a
    // language rely on it, since they compare Russian texts.
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    // A failed check returns from the test at once, so the language is put back here and not at
    // the end of the tests that change it.
    void cleanup() { texts::SetActiveLang(texts::Lang::Ru); }
    void controlsByName();
    void groupsLookOfThePages();
    void connectCopiesTemplates();
    void connectWithoutTemplates();
    void connectTwiceKeepsDataAndDropsSort();
    void damagedFileIsNeverOverwritten();
    void clearAsksFirst();
    void checkBoxes_data();
    void checkBoxes();
    void titleSort_data();
    void titleSort();
    void columnMenus_data();
    void columnMenus();
    void selectionCommands();
    void multiRowSelection();
    void quantityFilterAndFilterDialog();
    void editsUnderFilterThroughGrid();
    void refusedEditKeepsOldValue();
    void filterPanel();
    void filterPanelRefusesBadFilter();
    void navigator();
    void deletionModes();
    void baseParamsRead();
    void baseParamsWrite();
    void baseParamsFailures();
    void fieldStrip();
};

// The three group switches of the page paint as every page's blocks do: the window colour and
// window text when ticked, the page colour and grey text when not.
void GoodsPageTest::groupsLookOfThePages() {
    PageHostFixture fx(false);
    goods::GoodsPage* page = fx.goodsPage();
    // The expected colours come from the style's own palette, not from the page's, which may have
    // been changed by the look under test.
    const QPalette standard = page->style()->standardPalette();
    for (const char* name : {"setdbp", "dltgds", "wrbase"}) {
        auto* box = page->findChild<QCheckBox*>(QString("cb_") + name);
        auto* group = page->findChild<QGroupBox*>(QString("gr_") + name);
        QVERIFY2(box && group, name);
        for (bool on : {true, false}) {
            // click() toggles, so it is used only when the box is not yet in the wanted state. It
            // also runs the handlers a user's click would run, which the group's look depends on.
            if (box->isChecked() != on) box->click();
            QVERIFY2(group->isEnabled() == on, name);
            // The ticked group takes the standard palette's Base colour for its Window role, so
            // the two sides of the comparison name different roles on purpose.
            QCOMPARE(group->palette().color(QPalette::Window),
                     on ? standard.color(QPalette::Base) : app::PageLook::kColor);
            QCOMPARE(
                group->palette().color(QPalette::WindowText),
                on ? standard.color(QPalette::Active, QPalette::WindowText) : QColor(Qt::gray));
        }
    }
}

// The other tests reach controls through findChild, so a renamed object would give them a null
// pointer. This test checks the names first, by kind: widgets, menus, then actions, and then the
// state of a page nobody has touched yet.
void GoodsPageTest::controlsByName() {
    PageHostFixture fx(false);
    auto& f = fx;
    goods::GoodsPage* page = f.goodsPage();
    QVERIFY(page);
    QCOMPARE(page->objectName(), QString("DBsheet"));
    // The lookup from the host has to end at the very same object that the fixture hands out.
    QCOMPARE(fx.child<QWidget>("DBsheet"), page);
    for (const char* name :
         {"bt_dataon",      "bt_DataOff",      "ClrDB",        "DBNavigator2",
          "bt_filter",      "bt_chQty",        "Button2",      "Button4",
          "bt_combGet",     "bt_combPut",      "bt_putqty",    "bt_mkorputbindata",
          "Panel27",        "Panel15",         "gre_setdbp",   "cb_setdbp",
          "gr_setdbp",      "SpinEdit10",      "SpinEdit11",   "glbldsblrecnt1",
          "bt_getdbp",      "bt_setdbp",       "gre_dltgds",   "cb_dltgds",
          "gr_dltgds",      "rb_codeNum",      "rb_barcode",   "rb_coderange",
          "rb_total",       "RadioButton3",    "spe_codeNum",  "spe_coderange1",
          "spe_coderange2", "barcodedlt",      "bt_dltgds",    "gre_wrbase",
          "cb_wrbase",      "gr_wrbase",       "bt_mkdatabin", "bt_putbasebin",
          "pan_filter",     "lbFltronoff",     "filterstr",    "cboxFieldList",
          "cboxFunclist",   "btClrFltr",       "bt_exitfltr",  "cbfltronoff",
          "DBGrid1",        "DBGrid2",         "DBCheckBox1",  "cb_baseetc",
          "bt_seldeseldb",  "bt_loadtodbfrom", "bt_DBsvas",    "Button5",
          "Button6"})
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
    // isHidden() reads the widget's own flag. isVisible() would also depend on the parents being
    // on screen and could be false for a panel that was never hidden.
    QVERIFY(page->pan_filter->isHidden());
    QVERIFY(page->bt_filter->isEnabled());
    QVERIFY(!page->gr_setdbp->isEnabled());
    QVERIFY(!page->bt_getdbp->isEnabled());
    QVERIFY(!page->gr_dltgds->isEnabled());
    QVERIFY(!page->rb_total->isEnabled());
    // The hidden button stands for "no deletion mode chosen": while it is checked none of the
    // visible ones is, and deletionModes shows that it yields mode 0.
    QVERIFY(page->RadioButton3->isChecked());
    QVERIFY(page->RadioButton3->isHidden());
    QVERIFY(!page->gr_wrbase->isEnabled());
    QVERIFY(page->bt_combGet->isHidden() && page->bt_combPut->isHidden() &&
            page->bt_putqty->isHidden() && page->bt_mkorputbindata->isHidden());
    QVERIFY(page->bt_seldeseldb->isHidden() && !page->bt_seldeseldb->isEnabled());
    QVERIFY(page->cb_baseetc->isChecked());
    QVERIFY(page->DBGrid2->isHidden() && page->DBCheckBox1->isHidden());
    QCOMPARE(page->DBGrid1->horizontalHeader()->height(), 32);
    // The column exists in the model but starts hidden, so tests that click cells must not aim at
    // it.
    QVERIFY(page->DBGrid1->isColumnHidden(col(Field::ChQty)));
    QCOMPARE(page->DBGrid1->columnWidth(col(Field::Name)), 169);
    // The filter button of a closed table only says so.
    page->bt_filterClick();
    QVERIFY(page->pan_filter->isHidden());
    QCOMPARE(lastLog(f), QString("База данных не подключена"));
    // The additional groups follow their check box; the hidden toggle keeps its own state.
    page->cb_baseetc->click();
    // The check box starts ticked, so the first click unticks it and hides the panel.
    QVERIFY(page->Panel15->isHidden());
    page->cb_baseetc->click();
    QVERIFY(!page->Panel15->isHidden());
    // The handler is called directly because the button is disabled, and click() on a disabled
    // button does nothing. isclicked is true while the panel is hidden by this toggle.
    page->bt_seldeseldbClick();
    QVERIFY(page->Panel15->isHidden() && page->isclicked);
    page->bt_seldeseldbClick();
    QVERIFY(!page->Panel15->isHidden() && !page->isclicked);
}

void GoodsPageTest::connectCopiesTemplates() {
    PageHostFixture fx(false);
    installTemplates(fx);
    auto& f = fx;
    GoodsPage& page = *f.goodsPage();
    page.bt_dataonClick();
    QVERIFY(page.tableOpen());
    QCOMPARE(page.table().RecordCount(), size_t(0));
    const QString dir = QDir::currentPath();
    const QStringList log = f.logLines();
    // Only the last four lines are compared, as the host may have logged something before the
    // connect. Both work files are copied from the same template, so goodstmp.cds also names
    // goods.cds as its source.
    QCOMPARE(log.mid(log.size() - 4),
             QStringList({"Файл не найден Goods.cds", "Copy goods.cds to " + dir + "/goods.cds",
                          "Copy goods.cds to " + dir + "/goodstmp.cds", "0 записей"}));
    QVERIFY(QFile::exists(fx.path("goodstmp.cds")));
    QVERIFY(page.bt_filter->isEnabled());
    QVERIFY(page.pan_filter->isHidden());
}

void GoodsPageTest::connectWithoutTemplates() {
    PageHostFixture fx(false);
    auto& f = fx;
    GoodsPage& page = *f.goodsPage();
    page.bt_dataonClick();
    const QString dir = QDir::currentPath();
    // contains() is used because the failed copy is not the last line: the connect goes on and
    // logs its record count afterwards.
    QVERIFY(f.logLines().contains("Ошибка Copy goods.cds to " + dir + "/goods.cds"));
    // The table opens empty and is written when it closes.
    QVERIFY(page.tableOpen());
    QCOMPARE(lastLog(f), QString("0 записей"));
    // The added record proves that closing really writes: no goods.cds existed before, so the one
    // record read back can only come from bt_DataOffClick().
    page.table().AppendRecord(goods_test::FiveGoods()[0]);
    QVERIFY(page.bt_DataOffClick());
    QCOMPARE(readGoods(fx).size(), size_t(1));
}

void GoodsPageTest::connectTwiceKeepsDataAndDropsSort() {
    PageHostFixture fx(false);
    GoodsPage& page = openGoods(fx);
    auto& f = fx;
    QCOMPARE(lastLog(f), QString("5 записей"));
    const auto stored = shownCodes(page);
    page.DBGrid1TitleClick(col(Field::Price));
    // The sort has to change the order here, otherwise the comparison after the reconnect would
    // pass without proving that the sort was dropped.
    QVERIFY(shownCodes(page) != stored);
    // ViewRow turns a row on screen into the row that SetText takes. Under the price sort the
    // first shown row is not the first stored one, so passing 0 directly would change another
    // record.
    page.table().SetText(page.table().ViewRow(0), Field::Name, "Changed");
    // Connecting while connected closes the table first, and the close saves the edit just made;
    // the reload then brings it back.
    page.bt_dataonClick();
    // The data survived the close; the sort index did not.
    QCOMPARE(shownCodes(page), stored);
    // A section of -1 means that no title carries the arrow.
    QCOMPARE(page.DBGrid1->horizontalHeader()->sortIndicatorSection(), -1);
    bool found = false;
    // The edited record is looked for among all records, since its place in the stored order is
    // not what this test is about.
    for (const auto& r : page.table().Records()) found |= r.Name() == u"Changed";
    QVERIFY(found);
    // The direction alternation goes on across the reconnect.
    QVERIFY(!page.sort.SortAsc);
    page.DBGrid1TitleClick(col(Field::Code));
    QCOMPARE(lastLog(f), QString("Code. Z-A Index; 5 записей"));
}

void GoodsPageTest::damagedFileIsNeverOverwritten() {
    PageHostFixture fx(false);
    // The length is given because the literal contains zero bytes, at which a plain C string would
    // end. Eight leading bytes, seven letters and the literal's closing zero make 16.
    const std::string binary("\x96\x19\xE0\xBD\x01\x00\x00\x00garbage", 16);
    testing_host::writeFile(fx.path("goods.cds"), binary);
    auto& f = fx;
    GoodsPage& page = *f.goodsPage();
    page.bt_dataonClick();
    QVERIFY(!page.tableOpen());
    QCOMPARE(fx.desktop.messages.size(), 1);
    QVERIFY2(fx.desktop.messages[0].text.contains("goods.cds"),
             qPrintable(fx.desktop.messages[0].text));
    // Closing and the save at exit both report success though no table is open. Neither may write
    // then, or an empty table would replace a file that could still be recovered; the byte
    // comparison below checks that.
    QVERIFY(page.bt_DataOffClick());
    QVERIFY(page.saveForExit());
    QCOMPARE(testing_host::readFile(fx.path("goods.cds")), binary);
}

void GoodsPageTest::clearAsksFirst() {
    PageHostFixture fx(false);
    auto& f = fx;
    GoodsPage& page = *f.goodsPage();
    // Without a table the command gives the same text twice, as a message and in the log, and asks
    // nothing.
    page.ClrDBClick();
    QCOMPARE(fx.desktop.messages.last().text, QString("База данных не подключена"));
    QCOMPARE(lastLog(f), QString("База данных не подключена"));
    writeGoods(fx, goods_test::FiveGoods());
    page.bt_dataonClick();
    page.FieldX1Click();
    QCOMPARE(page.table().ViewCount(), size_t(2));
    // The list holds the replies to the coming questions in order, true for yes. It has to be
    // filled before the command, which waits for its answer.
    fx.desktop.answers = {false};
    page.ClrDBClick();
    QCOMPARE(fx.desktop.messages.last().text,
             QString("Все данные будут удалены !\n\rВы уверены ?"));
    QCOMPARE(page.table().RecordCount(), size_t(5));
    // Yes under a filter: every record goes, not only the shown ones.
    fx.desktop.answers = {true};
    page.ClrDBClick();
    QCOMPARE(page.table().RecordCount(), size_t(0));
    // Clearing also drops the filter, so records added afterwards are not hidden by an old
    // condition.
    QVERIFY(!page.table().FilterOn());
}

void GoodsPageTest::checkBoxes_data() {
    // The column name must match the one in QFETCH. Other data slots call this function to get the
    // same two rows, so a language added here reaches them too.
    QTest::addColumn<texts::Lang>("lang");
    QTest::newRow("ru") << texts::Lang::Ru;
    QTest::newRow("ua") << texts::Lang::Ua;
}

void GoodsPageTest::checkBoxes() {
    QFETCH(texts::Lang, lang);
    // The language is set before the fixture is built, so captions that are read while the page is
    // constructed already use it.
    texts::SetActiveLang(lang);
    PageHostFixture fx(false);
    GoodsPage& page = openGoods(fx);
    QTableView* grid = page.DBGrid1;
    QCOMPARE(grid->model()->headerData(col(Field::Div), Qt::Horizontal).toString(),
             QString(lang == texts::Lang::Ru ? "Весовой" : "Ваговий"));
    // The reference follows the live table, so each check below sees the result of the click
    // before it without asking the page again.
    const goods::GoodsTable& t = page.table();
    QVERIFY(!t.ViewRecord(0).GetBool(Field::Div));
    clickCell(grid, 0, col(Field::Div));
    QVERIFY(t.ViewRecord(0).GetBool(Field::Div));
    // The model's check state is compared as well as the record, because the grid paints the box
    // from the former.
    QCOMPARE(grid->model()->index(0, col(Field::Div)).data(Qt::CheckStateRole).toInt(),
             int(Qt::Checked));
    clickCell(grid, 0, col(Field::Div));
    QVERIFY(!t.ViewRecord(0).GetBool(Field::Div));
    for (Field b : {Field::X, Field::Recntdsbl, Field::Sldsbl, Field::Snglsl}) {
        // The fields start with different values, so the test compares with the state before the
        // click and not with a fixed true or false.
        const bool before = t.ViewRecord(1).GetBool(b);
        clickCell(grid, 1, col(b));
        QCOMPARE(t.ViewRecord(1).GetBool(b), !before);
        // Not by typing.
        QVERIFY(!(grid->model()->flags(grid->model()->index(1, col(b))) & Qt::ItemIsEditable));
    }
    // Other cells: a click changes nothing and the cell can be edited in place.
    const goods::GoodsRecord name_before = t.ViewRecord(2);
    clickCell(grid, 2, col(Field::Name));
    QVERIFY(t.ViewRecord(2) == name_before);
    QVERIFY(grid->model()->flags(grid->model()->index(2, col(Field::Name))) & Qt::ItemIsEditable);
    // Column 0 holds the row number, which is computed from the view and has nothing to edit.
    QVERIFY(!(grid->model()->flags(grid->model()->index(2, 0)) & Qt::ItemIsEditable));
}

void GoodsPageTest::titleSort_data() {
    checkBoxes_data();
}

void GoodsPageTest::titleSort() {
    QFETCH(texts::Lang, lang);
    texts::SetActiveLang(lang);
    const QString records = lang == texts::Lang::Ru ? "записей" : "записів";
    PageHostFixture fx(false);
    GoodsPage& page = openGoods(fx);
    auto& f = fx;
    QTableView* grid = page.DBGrid1;
    QHeaderView* head = grid->horizontalHeader();
    // The title is clicked through the header, not by calling the handler, so the test also covers
    // the connection from header to page.
    clickTitle(grid, col(Field::Price));
    QCOMPARE(lastLog(f), "Price. A-Z Index; 5 " + records);
    QCOMPARE(page.sort.SortDir, std::string("up"));
    QCOMPARE(head->sortIndicatorSection(), col(Field::Price));
    QCOMPARE(head->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(titleArrow(head, col(Field::Price)), 1);  // ▲
    // Empty price first, then 0.5, 8, 12.5, 13.45; the row number follows the view.
    QCOMPARE(shownCodes(page), (std::vector<int64_t>{999999, 500, 2000, 1, 1001}));
    // The number belongs to the position and not to the record: code 999999 is fourth in the file
    // but shows 1 when it is sorted to the top.
    QCOMPARE(grid->model()->index(0, 0).data().toInt(), 1);
    clickTitle(grid, col(Field::Price));
    QCOMPARE(lastLog(f), "Price. Z-A Index; 5 " + records);
    QCOMPARE(shownCodes(page), (std::vector<int64_t>{1001, 1, 2000, 500, 999999}));
    QCOMPARE(head->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(titleArrow(head, col(Field::Price)), -1);  // ▼
    // The row number's title does nothing, the arrow stays where it was.
    const int lines = f.logLines().size();
    clickTitle(grid, 0);
    QCOMPARE(f.logLines().size(), lines);
    QCOMPARE(head->sortIndicatorSection(), col(Field::Price));
    // Names: both directions use one case-insensitive collation, so "Apple" and "apple" tie
    // and keep their stored order either way.
    clickTitle(grid, col(Field::Name));
    QCOMPARE(lastLog(f), "Name. A-Z Index; 5 " + records);
    // The tie is between 999999 and 500, stored in that order. They keep it at the top here and at
    // the bottom in the descending list below, so the descending view is not simply the ascending
    // one reversed.
    QCOMPARE(shownCodes(page), (std::vector<int64_t>{999999, 500, 1, 1001, 2000}));
    clickTitle(grid, col(Field::Name));
    QCOMPARE(lastLog(f), "Name. Z-A Index; 5 " + records);
    QCOMPARE(shownCodes(page), (std::vector<int64_t>{2000, 1001, 1, 999999, 500}));
    // An empty table: nothing.
    fx.desktop.answers = {true};
    page.ClrDBClick();
    const int before = f.logLines().size();
    // With no records the click neither sorts nor logs, so the count of lines stays where the
    // clear left it.
    clickTitle(grid, col(Field::Code));
    QCOMPARE(f.logLines().size(), before);
}

void GoodsPageTest::columnMenus_data() {
    checkBoxes_data();
}

void GoodsPageTest::columnMenus() {
    QFETCH(texts::Lang, lang);
    texts::SetActiveLang(lang);
    PageHostFixture fx(false);
    GoodsPage& page = openGoods(fx);
    auto& f = fx;
    QTableView* grid = page.DBGrid1;
    // Captions are the same in both builds.
    const std::map<Field, QStringList> menus = {
        {Field::X,
         {"Вибрати всі активні записи", "Скасувати вибір для всіх активних записів",
          "Field_X True"}},
        {Field::Code,
         {"Встановити фільтр", "Виділення рядків включити/виключити",
          "Фільтр динамічного виділення ", "Виключити фільтр", "Видалити записи"}},
        {Field::Price, {"Ціна", "Set filter", "Вимкнути фільтр"}},
        {Field::Qty, {"Кількість", "Set filter", "Вимкнути фільтр"}},
        {Field::ChQty, {"Кількість"}},
    };
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const Field fld = GoodsModel::columnField(c);
        QMenu* m = page.columnMenu(c);
        const auto it = menus.find(fld);
        // The check works both ways: a listed column must have a menu, and a column missing from
        // the map must return null. A menu added to another column therefore fails here until its
        // captions are listed.
        QCOMPARE(m != nullptr, it != menus.end());
        if (!m) continue;
        QStringList captions;
        for (QAction* a : m->actions()) captions << a->text();
        QCOMPARE(captions, it->second);
    }
    // A right click in a column pops its menu up.
    const QRect cell = grid->visualRect(grid->model()->index(1, col(Field::Code)));
    // The signal is emitted by hand with a viewport position, which is what the page turns back
    // into a column.
    emit grid->customContextMenuRequested(cell.center());
    QTRY_VERIFY(page.mn_Code->isVisible());
    // The menu has to be closed again, since the loop below expects every menu of the page to be
    // invisible after a request on the name column, which has none.
    page.mn_Code->hide();
    const QRect name_cell = grid->visualRect(grid->model()->index(1, col(Field::Name)));
    emit grid->customContextMenuRequested(name_cell.center());
    for (QMenu* m : page.findChildren<QMenu*>()) QVERIFY(!m->isVisible());

    // Filter off items speak the build's language.
    page.FieldX1Click();
    QCOMPARE(page.table().ViewCount(), size_t(2));
    // Two different menu items switch the filter off. The first is checked by its status text and
    // the second by the record count in the log, so both places are covered in each language.
    page.findChild<QAction*>("Offfilter1")->trigger();
    QCOMPARE(page.table().ViewCount(), size_t(5));
    QCOMPARE(f.statusText(1),
             QString(lang == texts::Lang::Ru ? "Фильтр выключен" : "Фільтр вимкнений"));
    page.FieldX1Click();
    page.findChild<QAction*>("MenuItem12")->trigger();
    QCOMPARE(page.table().ViewCount(), size_t(5));
    QCOMPARE(lastLog(f), QString(lang == texts::Lang::Ru ? "5 записей" : "5 записів"));
}

void GoodsPageTest::selectionCommands() {
    PageHostFixture fx(false);
    GoodsPage& page = openGoods(fx);
    auto& f = fx;
    const goods::GoodsTable& t = page.table();
    // N2 under "x=true": every record shown when it starts is cleared, though each one
    // leaves the filter as it goes.
    page.findChild<QAction*>("FieldX1")->trigger();
    // Clearing X takes a record out of this filter at once, so the rows below move up. A plain
    // walk by view index would skip every second one and leave one of these two marked.
    QCOMPARE(t.ViewCount(), size_t(2));
    page.findChild<QAction*>("N2")->trigger();
    QCOMPARE(t.ViewCount(), size_t(0));
    for (const auto& r : t.Records()) QVERIFY(!r.X());
    // isVisibleTo asks whether the control would show if the page did, so the check holds for a
    // page that is not on screen. It makes sure that the command leaves the grid and navigator
    // shown.
    QVERIFY(page.DBGrid1->isVisibleTo(&page) && page.DBNavigator2->isVisibleTo(&page));
    // N1 on what a filter shows sets X on those only.
    page.MenuItem17Click();
    // This leaves 1001, 2000 and 999999 in view; 1 and 500 must stay unmarked, hence the 3 in the
    // status text and in the count below.
    QVERIFY(page.table().SetFilter("Code >= 1000"));
    page.findChild<QAction*>("N1")->trigger();
    QCOMPARE(page.GdsFieldName, QString("X"));
    QCOMPARE(f.statusText(1), QString("3"));
    int marked = 0;
    for (const auto& r : t.Records()) marked += r.X();
    QCOMPARE(marked, 3);
    page.MenuItem17Click();
    page.FieldX1Click();
    QCOMPARE(shownCodes(page), (std::vector<int64_t>{1001, 2000, 999999}));
}

void GoodsPageTest::multiRowSelection() {
    PageHostFixture fx(false);
    std::vector<goods::GoodsRecord> rs = goods_test::FiveGoods();
    // The fixture's own marks are removed, so that each X found at the end comes from this test.
    for (auto& r : rs) r.SetBool(Field::X, false);
    rs[4].SetBool(Field::X, true);  // an earlier mark stays
    GoodsPage& page = openGoods(fx, rs);
    QTableView* grid = page.DBGrid1;
    // The record with code 500 is rs[4], the one already marked. With it filtered out the view is
    // 1, 1001, 2000, 999999, so its mark can neither be set nor cleared by the selection.
    QVERIFY(page.table().SetFilter("Code <> 500"));
    page.findChild<QAction*>("N3")->trigger();
    QCOMPARE(grid->selectionMode(), QAbstractItemView::ExtendedSelection);
    clickCell(grid, 0, col(Field::Code));
    // Control adds a row to the selection, where a plain click would replace it. The cells lie in
    // different columns because any cell of a row is enough to select the record.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      grid->visualRect(grid->model()->index(2, col(Field::Name))).center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      grid->visualRect(grid->model()->index(3, col(Field::Code))).center());
    page.findChild<QAction*>("SELECTION1")->trigger();
    QCOMPARE(page.table().FilterText(), std::string("x=true"));
    // Rows 0, 2 and 3 of the filtered view are 1, 2000 and 999999. The new filter replaces the old
    // one, so 500 appears as well, last because that is its stored place.
    QCOMPARE(shownCodes(page), (std::vector<int64_t>{1, 2000, 999999, 500}));
    QCOMPARE(lastLog(fx), QString("4 записей"));
    // Off again: one row at a time.
    page.N3Click();
    QCOMPARE(grid->selectionMode(), QAbstractItemView::SingleSelection);
}

void GoodsPageTest::quantityFilterAndFilterDialog() {
    PageHostFixture fx(false);
    GoodsPage& page = openGoods(fx);
    auto& f = fx;
    answerInput(fx, "5");
    page.findChild<QAction*>("MenuItem16")->trigger();
    QCOMPARE(page.GdsFieldName, QString("QTY"));
    QCOMPARE(shownCodes(page), (std::vector<int64_t>{1}));
    QCOMPARE(f.statusText(1), QString("Фильтр: QTY=5"));
    // The comma is accepted as the decimal separator, so this looks for a quantity of 1.5.
    answerInput(fx, "1,5");
    page.MenuItem16Click();
    QCOMPARE(shownCodes(page), (std::vector<int64_t>{999999}));
    // Cancelled: the proposed 0.
    answerInput(fx, std::nullopt);
    page.MenuItem16Click();
    QCOMPARE(page.table().FilterText(), std::string("QTY=0"));
    // An empty text that was confirmed differs from a cancelled dialog: it removes the filter,
    // while cancelling filters by the proposed 0.
    answerInput(fx, "");
    page.MenuItem16Click();
    QVERIFY(!page.table().FilterOn());

    // The dialog proposes the default until one was confirmed, then the last confirmed one.
    QString proposed;
    // A failed QCOMPARE in here returns from the lambda only, before accept(), so the dialog then
    // counts as cancelled and the test goes on to the checks after it.
    fx.desktop.onModal = [&](QDialog& d) {
        auto* e = d.findChild<QLineEdit*>("Value");
        proposed = e->text();
        QCOMPARE(d.windowTitle(), QString("Любое поле или поля"));
        QCOMPARE(d.findChild<QLabel*>("Prompt")->text(),
                 QString("Введите выражение для фильтра\n\rпример фильтра во входной строке"));
        e->setText("Price > 10 and not Div");
        d.accept();
    };
    page.findChild<QAction*>("MenuItem9")->trigger();
    QCOMPARE(proposed, QString("Code > 1000 and Qty< 10"));
    QCOMPARE(f.OkFlag, 1);
    QCOMPARE(f.DefFilter, QString("Price > 10 and not Div"));
    QCOMPARE(page.GdsFilterText, QString("Price > 10 and not Div"));
    // Prices above 10 belong to 1 (12.5) and 1001 (13.45); the second is dropped by "not Div".
    QCOMPARE(shownCodes(page), (std::vector<int64_t>{1}));
    QCOMPARE(lastLog(f), QString("1 записей"));
    // A text field cannot be compared with a number, so the expression is refused. It was
    // confirmed in the dialog all the same, which is why the next dialog proposes it.
    answerInput(fx, "name > 5");
    page.MenuItem9Click();
    QVERIFY(fx.desktop.messages.last().text.startsWith("Неправильные параметры"));
    QCOMPARE(shownCodes(page), (std::vector<int64_t>{1}));  // the view stays
    // This handler only reads the proposal and does not accept, so the call is a cancel: OkFlag
    // becomes 0 and the page's filter text is emptied.
    fx.desktop.onModal = [&](QDialog& d) { proposed = d.findChild<QLineEdit*>("Value")->text(); };
    page.MenuItem9Click();
    QCOMPARE(proposed, QString("name > 5"));
    QCOMPARE(f.OkFlag, 0);
    QVERIFY(page.GdsFilterText.isEmpty());
}

void GoodsPageTest::editsUnderFilterThroughGrid() {
    PageHostFixture fx(false);
    std::vector<goods::GoodsRecord> rs;
    // Codes run from 100 to 104 and only 102 has a quantity of 1, so the filter Qty=0 shows four
    // records with a gap in their stored rows.
    for (int i = 0; i < 5; ++i)
        rs.push_back(goods_test::Make({false, std::to_string(100 + i), "N", "1", "1", "1",
                                       i == 2 ? "1" : "0", false, "1", false, false, false, "0"}));
    GoodsPage& page = openGoods(fx, rs);
    QTableView* grid = page.DBGrid1;
    QVERIFY(page.table().SetFilter("Qty=0"));
    QCOMPARE(page.table().ViewCount(), size_t(4));
    // Each record typed out of the filter leaves the row to the next one: none is skipped.
    for (int i = 0; i < 4; ++i) {
        // Every pass edits row 0. After the edit the record no longer matches and the next one
        // moves into its place, so the count goes 3, 2, 1, 0.
        QLineEdit* editor = openEditor(grid, 0, col(Field::Qty));
        QVERIFY(editor);
        editor->setText("5");
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(page.table().ViewCount(), size_t(3 - i));
        // After the last pass the view is empty and there is no current row to check.
        if (i < 3) QCOMPARE(grid->currentIndex().row(), 0);
    }
    // Record 102 must still hold 1: an edit applied by stored row and not by view row could have
    // reached it.
    for (const auto& r : page.table().Records()) QCOMPARE(*r.Qty(), r.Code() == 102 ? 1.0 : 5.0);
    // Under a sort the edited record moves, and the edit lands on the record that was typed in.
    page.table().FilterOff();
    // All names are "N" and tie, so the first row is still 100. Renamed to "Z" it sorts to the
    // end, row 4, and must be found there with its own code.
    page.DBGrid1TitleClick(col(Field::Name));
    QLineEdit* editor = openEditor(grid, 0, col(Field::Name));
    editor->setText("Z");
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(page.table().ViewRecord(4).Name(), u"Z");
    QCOMPARE(page.table().ViewRecord(4).Code(), std::optional<int64_t>(100));
}

void GoodsPageTest::refusedEditKeepsOldValue() {
    PageHostFixture fx(false);
    GoodsPage& page = openGoods(fx);
    QTableView* grid = page.DBGrid1;
    struct Case {
        Field field;
        const char* text;
    };
    // The cases lie just outside what is accepted: 65 where 64 passes below, 1000000 where 999999
    // is a valid code, and 0 as a code. The last one is text in a number field.
    for (const Case& c : {Case{Field::Dep, "65"}, Case{Field::Code, "1000000"},
                          Case{Field::Code, "0"}, Case{Field::Tax, "6"}, Case{Field::Price, "x"}}) {
        const goods::GoodsRecord before = page.table().ViewRecord(0);
        const int dialogs = fx.desktop.messages.size();
        const QModelIndex i = grid->model()->index(0, col(c.field));
        grid->setCurrentIndex(i);
        grid->edit(i);
        // The tax column is edited with a pick list, the others with a line edit. When no such
        // list is open the result is null, qobject_cast passes the null on, and the other branch
        // takes over.
        QWidget* editor = grid->viewport()->findChild<QWidget*>("TaxPickList");
        if (auto* pick = qobject_cast<QComboBox*>(editor)) {
            pick->setCurrentText(c.text);
        } else {
            QLineEdit* line = lineEditor(grid);
            line->setText(c.text);
            editor = line;
        }
        QTest::keyClick(editor, Qt::Key_Return);
        // The message may arrive only after the key event has been handled, so the check keeps the
        // event loop running until exactly one more message is there.
        QTRY_COMPARE(fx.desktop.messages.size(), dialogs + 1);
        // The whole record is compared, so a refused value must not disturb the other fields
        // either.
        QVERIFY(page.table().ViewRecord(0) == before);
    }
    QVERIFY2(fx.desktop.messages[0].text.contains("65"), qPrintable(fx.desktop.messages[0].text));
    // A value in range goes in.
    QLineEdit* editor = openEditor(grid, 0, col(Field::Dep));
    editor->setText("64");
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(page.table().ViewRecord(0).Dep(), std::optional<int>(64));
}

void GoodsPageTest::filterPanel() {
    PageHostFixture fx(false);
    GoodsPage& page = openGoods(fx);
    auto& f = fx;
    page.bt_filterClick();
    QVERIFY(!page.pan_filter->isHidden());
    QVERIFY(!page.bt_filter->isEnabled());
    // Field and function lists append their words.
    page.cboxFieldList->setCurrentIndex(1);
    // The change handlers are called by hand after the index is set. Each appends its word between
    // two spaces: " Code " and " > " join to the text compared below, with two spaces in the
    // middle.
    page.cboxFieldListChange();
    page.cboxFunclist->setCurrentIndex(page.cboxFunclist->findText(">"));
    page.cboxFunclistChange();
    QCOMPARE(page.filterstr->text(), QString(" Code  > "));
    // The list goes back to no selection after each word, so the same field can be chosen twice in
    // a row and still count as a change.
    QCOMPARE(page.cboxFieldList->currentIndex(), -1);
    QVERIFY(page.cboxFieldList->currentText().isEmpty());
    // A word typed into the list is appended as it was typed, without being replaced by the
    // matching entry.
    page.cboxFieldList->setEditText("qty");
    page.cboxFieldListChange();
    QCOMPARE(page.filterstr->text(), QString(" Code  >  qty "));
    page.btClrFltrClick();
    QVERIFY(page.filterstr->text().isEmpty());
    // The switch: empty text refused.
    page.cbfltronoff->click();
    QVERIFY(!page.cbfltronoff->isChecked());
    QCOMPARE(fx.desktop.messages.last().text, QString("Фильтр не может быть пустой строкой"));
    QCOMPARE(f.statusText(1), QString("Фильтр не может быть пустой строкой"));
    QVERIFY(!page.table().FilterOn());
    // Keywords and fields in any case, "," as the decimal separator.
    page.filterstr->setText("CODE > 1000 AND qty< 10,5");
    page.cbfltronoff->click();
    QVERIFY(page.cbfltronoff->isChecked());
    // Three codes are above 1000; 2000 falls out because of the quantity condition.
    QCOMPARE(shownCodes(page), (std::vector<int64_t>{1001, 999999}));
    QVERIFY(f.logLines().contains("Фильтр: CODE > 1000 AND qty< 10,5"));
    QCOMPARE(lastLog(f), QString("2 записей"));
    // Typing switches it off.
    page.filterstr->setText(page.filterstr->text() + " ");
    QVERIFY(!page.cbfltronoff->isChecked());
    QCOMPARE(page.table().ViewCount(), size_t(5));
    // Exit keeps the filter as it is.
    page.cbfltronoff->click();
    page.bt_exitfltrClick();
    QVERIFY(page.pan_filter->isHidden());
    QVERIFY(page.bt_filter->isEnabled());
    QCOMPARE(page.table().ViewCount(), size_t(2));
    // Connecting again clears the switch and the filter.
    page.bt_dataonClick();
    QVERIFY(!page.cbfltronoff->isChecked());
    QCOMPARE(page.table().ViewCount(), size_t(5));
}

void GoodsPageTest::filterPanelRefusesBadFilter() {
    PageHostFixture fx(false);
    GoodsPage& page = openGoods(fx);
    page.bt_filterClick();
    // A good filter is set first, from outside the panel, so that a refused expression has
    // something to leave in place.
    page.FieldX1Click();
    const auto shown = shownCodes(page);
    QCOMPARE(shown.size(), size_t(2));
    // Each text fails in its own way: a missing operand, an open bracket, an unknown field, a text
    // field against a number, a number field against text, and a misspelt logical value.
    for (const char* bad : {"Code >", "(Code > 1", "Cost = 1", "Name > 5", "Code = 'a'", "x=tru"}) {
        // The panel's switch is off at this point, so changing the text does not remove the
        // "x=true" filter that came from the menu.
        page.filterstr->setText(bad);
        const int dialogs = fx.desktop.messages.size();
        page.cbfltronoff->click();
        QVERIFY2(!page.cbfltronoff->isChecked(), bad);
        QCOMPARE(fx.desktop.messages.size(), dialogs + 1);
        QVERIFY2(fx.desktop.messages.last().text.startsWith("Неправильные параметры"),
                 qPrintable(fx.desktop.messages.last().text));
        QCOMPARE(shownCodes(page), shown);
        QCOMPARE(page.table().FilterText(), std::string("x=true"));
    }
}

void GoodsPageTest::navigator() {
    PageHostFixture fx(false);
    GoodsPage& page = openGoods(fx);
    QTableView* grid = page.DBGrid1;
    using Nav = GoodsPage::NavBtn;
    page.DBNavigator2Click(Nav::Last);
    QCOMPARE(grid->currentIndex().row(), 4);
    page.DBNavigator2Click(Nav::Prior);
    QCOMPARE(grid->currentIndex().row(), 3);
    page.DBNavigator2Click(Nav::First);
    QCOMPARE(grid->currentIndex().row(), 0);
    page.findChild<QToolButton*>("nbNext")->click();
    QCOMPARE(grid->currentIndex().row(), 1);
    // Insert opens a new record, cancel takes it back.
    page.DBNavigator2Click(Nav::Insert);
    QCOMPARE(page.table().RecordCount(), size_t(6));
    // The record counts as being edited until it is posted or cancelled, and Cancel removes it
    // entirely rather than leaving an empty row.
    QVERIFY(page.editing());
    page.DBNavigator2Click(Nav::Cancel);
    QCOMPARE(page.table().RecordCount(), size_t(5));
    // Insert, type, post: the record stays.
    page.DBNavigator2Click(Nav::Insert);
    // Insert opens the editor on the code cell itself, so the text goes in without a click. Post
    // has to commit the open editor as well as the record.
    lineEditor(grid)->setText("777");
    page.DBNavigator2Click(Nav::Post);
    QCOMPARE(page.table().RecordCount(), size_t(6));
    // The new record takes the place of the current row, which was 1, and pushes the old one down.
    QCOMPARE(page.table().ViewRecord(1).Code(), std::optional<int64_t>(777));
    // Delete asks first.
    fx.desktop.answers = {false, true};
    page.DBNavigator2Click(Nav::Delete);
    QCOMPARE(page.table().RecordCount(), size_t(6));
    QCOMPARE(fx.desktop.messages.last().text, QString("Удалить запись\n\rВы уверены ?"));
    page.DBNavigator2Click(Nav::Delete);
    QCOMPARE(page.table().RecordCount(), size_t(5));
    for (const auto& r : page.table().Records()) QVERIFY(r.Code() != 777);
}

void GoodsPageTest::deletionModes() {
    PageHostFixture fx(false);
    auto& f = fx;
    GoodsPage& page = *f.goodsPage();
    QCOMPARE(page.takeGdsSelMode(), 0);
    // The group and its buttons are enabled directly, since click() has no effect on a disabled
    // button and this test is not about the group's check box.
    page.gr_dltgds->setEnabled(true);
    for (QRadioButton* r : {page.rb_codeNum, page.rb_barcode, page.rb_coderange, page.rb_total})
        r->setEnabled(true);
    struct Case {
        QRadioButton* button;
        int mode;
    };
    for (const Case& c : {Case{page.rb_barcode, 1}, Case{page.rb_total, 2},
                          Case{page.rb_coderange, 3}, Case{page.rb_codeNum, 4}}) {
        c.button->click();
        QCOMPARE(f.link().GdsSelMode.load(), c.mode);
        // A status read sets 31; the deletion takes the checked button's mode again.
        f.link().GdsSelMode = 31;
        QCOMPARE(page.takeGdsSelMode(), c.mode);
        QCOMPARE(f.link().GdsSelMode.load(), c.mode);
    }
    page.RadioButton3->setChecked(true);
    // setChecked does not emit clicked, so the handler that stores mode 0 is called explicitly.
    page.RadioButton3Click();
    QCOMPARE(f.link().GdsSelMode.load(), 0);
    QCOMPARE(page.takeGdsSelMode(), 0);
}

void GoodsPageTest::baseParamsRead() {
    PageHostFixture fx;
    // The tables are changed under the register's lock, as the simulator may be using them too.
    // The first byte of table 15 is the lock flag; table 26 holds the two limits as 4-byte numbers
    // at offsets 0 and 4.
    fx.simulator->reg().locked([](sim::Register& r) {
        auto& t = r.state<sim::TablesState>().data;
        t[15][0] = 1;
        sim::putI32(t[26], 0, 100);
        sim::putI32(t[26], 4, 200);
    });
    auto& f = fx;
    QVERIFY(fx.connect());
    GoodsPage& page = *f.goodsPage();
    page.cb_setdbp->click();
    QVERIFY(page.gr_setdbp->isEnabled() && page.bt_getdbp->isEnabled());
    page.bt_getdbp->click();
    QVERIFY(!page.bt_getdbp->isEnabled());  // while the job runs
    // The results reach the controls only when the job has ended, so nothing below may be checked
    // before idle() returns.
    QVERIFY(fx.idle());
    QVERIFY(page.bt_getdbp->isEnabled());
    QVERIFY(page.glbldsblrecnt1->isChecked());
    QCOMPARE(page.SpinEdit10->value(), 100);
    QCOMPARE(page.SpinEdit11->value(), 200);
    QCOMPARE(f.statusText(1), app::FromAnsi(ecr::ErrCodeToStr(0)));
    // CmdLine keeps the latest command, so table 26 is the one read last.
    QCOMPARE(f.link().CmdLine, std::string("read_table;26;1"));
    // Unlocked, the block's buttons rest.
    page.cb_setdbp->click();
    QVERIFY(!page.gr_setdbp->isEnabled() && !page.bt_setdbp->isEnabled());
}

void GoodsPageTest::baseParamsWrite() {
    PageHostFixture fx;
    auto& f = fx;
    QVERIFY(fx.connect());
    GoodsPage& page = *f.goodsPage();
    page.cb_setdbp->click();
    struct Case {
        bool locked;
        int lo, hi;
    };
    // The first row writes zeros and an open lock, the second non-zero values, so that every field
    // is seen to change and no value passes just because it was there already.
    for (const Case& c : {Case{false, 0, 0}, Case{true, 12, 999999}}) {
        page.glbldsblrecnt1->setChecked(c.locked);
        page.SpinEdit10->setValue(c.lo);
        page.SpinEdit11->setValue(c.hi);
        // Connecting has already sent frames, so the count before the write marks where the new
        // ones begin.
        const size_t frames = fx.simulator->frames().size();
        fx.goodsTransfers()->bt_setdbpClick();
        QVERIFY(fx.idle());
        QVERIFY(fx.desktop.messages.isEmpty());
        QCOMPARE(f.link().CmdLine,
                 "write_table;26;1;" + std::to_string(c.lo) + ";" + std::to_string(c.hi) + ";");
        // Two writes: table 15 at index -1, then table 26's only record.
        const auto sent = fx.simulator->frames();
        QCOMPARE(sent.size(), frames + 2);
        sim::Bytes lock = {'0', '0'};
        for (int v : {15, -1}) {
            // Each pass adds four bytes and fills them. With the two command characters, two
            // numbers and the flag, the expected frame is 11 bytes long.
            lock.resize(lock.size() + 4);
            sim::putI32(lock, lock.size() - 4, v);
        }
        lock.push_back(c.locked ? 1 : 0);
        QCOMPARE(sent[frames], lock);
        QCOMPARE(sim::getI32(sent[frames + 1], 2), 26);
        // The record number in the frame is one less than in the command line: "write_table;26;1"
        // sends 0, and record 0 of table 15 is sent as -1.
        QCOMPARE(sim::getI32(sent[frames + 1], 6), 0);
        fx.simulator->reg().locked([&](sim::Register& r) {
            auto& t = r.state<sim::TablesState>().data;
            // The register's memory is checked as well as the frames, so the values must have been
            // stored where baseParamsRead finds them.
            QCOMPARE(int(t[15][0]), c.locked ? 1 : 0);
            QCOMPARE(sim::getI32(t[26], 0), c.lo);
            QCOMPARE(sim::getI32(t[26], 4), c.hi);
        });
        QCOMPARE(f.statusText(1), app::FromAnsi(ecr::ErrCodeToStr(0)));
    }
}

void GoodsPageTest::baseParamsFailures() {
    PageHostFixture fx;
    auto& f = fx;
    QVERIFY(fx.connect());
    GoodsPage& page = *f.goodsPage();
    page.cb_setdbp->click();
    // A refused lock write leaves table 26 alone.
    fx.simulator->script(std::string("00\x0f\x00\x00\x00", 6), sim::Answer::nak(21));
    page.SpinEdit10->setValue(5);
    const size_t frames = fx.simulator->frames().size();
    fx.goodsTransfers()->bt_setdbpClick();
    QVERIFY(fx.idle());
    // One frame only: the error ends the job before the second write is sent.
    QCOMPARE(fx.simulator->frames().size(), frames + 1);
    QCOMPARE(f.link().CmdLine, std::string("write_table;15;0;0"));
    QCOMPARE(fx.desktop.messages.size(), 1);
    QCOMPARE(fx.desktop.messages[0].text, app::FromAnsi(ecr::ErrCodeToStr(21)));
    fx.simulator->clearScript();
    // The port closed: the read shows the text of 305 and changes nothing.
    fx.disconnect();
    // A value other than the one before makes it visible if a failed read overwrites the control.
    page.SpinEdit10->setValue(7);
    fx.goodsTransfers()->bt_getdbpClick();
    QVERIFY(fx.idle());
    QCOMPARE(fx.desktop.messages.last().text, app::FromAnsi(ecr::ErrCodeToStr(305)));
    QCOMPARE(page.SpinEdit10->value(), 7);
    QVERIFY(!page.glbldsblrecnt1->isChecked());
}

void GoodsPageTest::fieldStrip() {
    PageHostFixture fx(false);
    auto* pult = fx.child<goods::TPult>("Pult");
    // The strip found by name must be the same object that the page keeps in its Pult member.
    QCOMPARE(pult, fx.page->Pult);
    QVERIFY(pult);
    QVERIFY(!pult->isVisible());  // no control shows it
    QVERIFY(pult->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(pult->size(), QSize(585, 80));
    QCOMPARE(pult->windowTitle(), QString("Приховати поле даних"));
    QStringList boxes;
    for (QCheckBox* b : pult->boxes) boxes << b->objectName();
    QCOMPARE(boxes,
             QStringList({"cbX", "cbCODE", "cbDEP", "cbPRICE", "cbBARCODE", "cbNAME", "cbQTY",
                          "cbTAX", "cbDIV", "cbSLDSBL", "cbRECNTDSBL", "cbSNGLSL", "cbChQty"}));
    QCOMPARE(pult->cbQTY->toolTip(), QString("Field QTY (Quantity)"));

    pult->show();
    // The box for ChQty is present in the list but not shown on the strip, so a user cannot change
    // it there.
    for (QCheckBox* b : pult->boxes) QCOMPARE(b->isVisibleTo(pult), b != pult->cbChQty);
    pult->cbX->setChecked(true);
    pult->cbPRICE->setChecked(true);
    // "Показати все": only the box the strip does not show stays ticked; nothing else moves.
    auto* grid = fx.page->DBGrid1;
    // The hidden state of every column is saved first, since ChQty starts hidden and the
    // comparison needs the real starting point, not an assumption that all are shown.
    QList<bool> hidden;
    for (int c = 0; c < grid->model()->columnCount(); ++c) hidden << grid->isColumnHidden(c);
    QTest::mouseClick(pult->bt_unHide, Qt::LeftButton);
    // The two boxes ticked above must be cleared again, while the one that is not shown keeps its
    // tick.
    for (QCheckBox* b : pult->boxes) QCOMPARE(b->isChecked(), b == pult->cbChQty);
    QTest::mouseClick(pult->bt_apply, Qt::LeftButton);
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        QCOMPARE(grid->isColumnHidden(c), hidden[c]);
    QTest::mouseClick(pult->bt_close, Qt::LeftButton);
    QVERIFY(!pult->isVisible());
    // Closing with the button ends the dialog as accepted, not as rejected.
    QCOMPARE(pult->result(), int(QDialog::Accepted));
}

// The macro supplies main() with a QApplication, which the widgets need. The .moc include has to
// follow because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(GoodsPageTest)
#include "qtest_goods_page.moc"
