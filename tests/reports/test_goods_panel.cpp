// The reports page's goods panel: its buttons, the file-viewer popup with the items that do
// nothing, and the four goods-file viewers filling the report grid (short last records
// included). The field-visibility strip is the goods page's and is tested with it.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include "goods_page.h"
#include "goods_panel.h"
#include "goods_panel_fixture.h"
#include "journal_view.h"
#include "reports_page.h"

using testing_host::writeFile;
using testing_reports::GoodsPanelHost;

namespace {

// The host window with its goods panel and reports page, and helpers to run a viewer and read the
// grid. The popup hook captures `this`, so a Window must not be copied or moved once built.
class Window {
  public:
    Window() : fx(false) {
        panel = fx.goodsPanel();
        page = fx.reportsPage();
        panel->hooks().popup = [this](QMenu& m) { popups << m.objectName(); };
    }

    // Fetched anew on each call, so a check reads the grid the page's model holds at that moment.
    const reports::ReportGrid& grid() const { return page->gridModel()->grid(); }

    // The viewer by its menu item, the dialog answered with a file of the folder.
    bool view(const char* item, std::optional<QString> file) {
        // std::nullopt stands for a cancelled dialog and passes through untouched, as does an
        // empty name; any other name becomes a path in the test folder.
        if (file && !file->isEmpty()) file = fx.path(*file);
        // The answer is queued before the trigger, because the viewer asks for its file while the
        // action runs.
        fx.desktop.files << file;
        fx.child<QAction>(item)->trigger();
        // Runs the event loop until the viewer is done. The result is false if that takes more
        // than 20 seconds, so callers wrap it in QVERIFY.
        return QTest::qWaitFor([this] { return !panel->viewerRunning(); }, 20000);
    }

    // One grid row as text. cell() takes the column first and then the row, and the size is passed
    // along so that the conversion doesn't depend on a closing zero.
    QStringList row(int r) const {
        QStringList out;
        for (int c = 0; c < grid().colCount(); ++c)
            out << QString::fromUtf8(grid().cell(c, r).data(),
                                     static_cast<qsizetype>(grid().cell(c, r).size()));
        return out;
    }

    GoodsPanelHost fx;
    reports::GoodsPanel* panel = nullptr;
    reports::ReportsPage* page = nullptr;
    QStringList popups;
};

QStringList names(QMenu* m) {
    QStringList out;
    for (QAction* a : m->actions()) out << a->objectName();
    return out;
}

// A fixed-length record: code, name, group, tax, price, control, quantity, sales.
std::string inputRecord(int n) {
    // The widths are 13 + 23 + 2 + 1 + 9 + 1 + 8 + 1 = 58 bytes, with no line end. They hold for a
    // one-digit n; a longer number would widen both the code and the name and shift the fields
    // after them.
    const std::string code = "000000000000" + std::to_string(n);         // 13
    return code + "Bread " + std::to_string(n) + std::string(16, ' ') +  // 23
           "01" + "2" + "000001250" + "1" + "00001000" + "0";
}

}  // namespace

class GoodsPanelTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls init() before each test function, so each starts in Russian whatever the one
    // before it left.
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void buttonsAndPopup();
    void goodsCsvViewer();
    void fixedInputViewer();
    void fixedOutputViewer();
    void separatedOutputViewer();
};

void GoodsPanelTest::buttonsAndPopup() {
    Window w;
    QWidget* pan = w.page->goodsPanel();
    auto* open = pan->findChild<QPushButton*>("Button37");
    auto* send = pan->findChild<QPushButton*>("bt_sndGds");
    auto* get = pan->findChild<QPushButton*>("bt_getGds");
    QVERIFY(open && send && get);
    QCOMPARE(open->text(), QString("Відкрити"));
    QCOMPARE(send->text(), QString("Записати"));
    QCOMPARE(get->text(), QString("Get PLU"));
    // The write button is off until a viewer has put goods into the grid.
    QVERIFY(!send->isEnabled());

    // The journal's own item takes the place of the one the popup holds under its name.
    QAction* journal = w.fx.reportsPage()->journalView()->viewItem();
    QCOMPARE(journal->objectName(), QString("MenuItem2"));
    // A marker text: opening the popup must clear this status panel, which the empty text below
    // shows.
    w.fx.putSts(1, "before");
    QTest::mouseClick(open, Qt::LeftButton);
    // The hook noted one popup, by name; its contents are then read from the menu object itself.
    QCOMPARE(w.popups, QStringList({"mn_gdsrep"}));
    QCOMPARE(w.fx.statusText(1), QString());
    QMenu* m = w.panel->mn_gdsrep;
    QCOMPARE(names(m), QStringList({"MenuItem1", "XReports1", "MenuItem3", "Goods1"}));
    QCOMPARE(m->actions()[0]->text(), QString("*.CSV  (з \";\"  для розділення полів)"));
    QMenu* x = m->actions()[1]->menu();
    QCOMPARE(names(x), QStringList({"X11", "X21", "X31", "X51", "X61", "MenuItem2", "FM1"}));
    // The names alone could match a different item called MenuItem2; this checks that the very
    // action of the journal view sits in the submenu.
    QVERIFY(x->actions().contains(journal));
    QCOMPARE(m->actions()[1]->toolTip(), QString("ECR Format Data"));
    QMenu* trash = m->actions()[2]->menu();
    QCOMPARE(names(trash), QStringList({"MenuItem4", "MenuItem7", "MenuItem8"}));
    QCOMPARE(names(trash->actions()[0]->menu()), QStringList({"MenuItem5", "MenuItem6"}));
    QMenu* goods = m->actions()[3]->menu();
    QCOMPARE(names(goods), QStringList({"Get1", "Open2", "Send1"}));
    QCOMPARE(names(goods->actions()[1]->menu()), QStringList({"N11", "MenuItem10"}));

    // "Get", "1", "Відправити" and "Goods Text file " do nothing.
    w.fx.putSts(1, "kept");
    for (const char* name : {"Get1", "N11", "Send1", "MenuItem7"})
        w.fx.child<QAction>(name)->trigger();
    QVERIFY(w.fx.desktop.fileRequests.isEmpty());
    QVERIFY(w.fx.dialogTexts().isEmpty());
    QCOMPARE(w.fx.statusText(1), QString("kept"));
}

// Covers a line with too many fields, a short line with blanks round its fields, and an empty
// line. The expected rows show how each one fills the eight columns.
void GoodsPanelTest::goodsCsvViewer() {
    Window w;
    auto* send = w.panel->bt_sndGds;
    writeFile(w.fx.path("Goods1.csv"),
              "1;2;3;4;5;6;7;8;9\r\n"
              " 10 ; x ;y;z\r\n"
              "\r\n");
    QVERIFY(w.view("MenuItem1", "Goods1.csv"));
    QCOMPARE(w.row(0), QStringList({" #", " Code", " Addinf", " Dep", " Price", " Barcode", " Name",
                                    " Qty"}));
    // Column 0 is the row number, so seven fields fit and the eighth and ninth of the line are
    // dropped.
    QCOMPARE(w.row(1), QStringList({"1", "1", "2", "3", "4", "5", "6", "7"}));
    // Blanks round a field are trimmed, and the columns a short line doesn't reach stay empty.
    QCOMPARE(w.row(2), QStringList({"2", "10", "x", "y", "z", "", "", ""}));
    // An empty line still counts as a row and gets its number.
    QCOMPARE(w.row(3), QStringList({"3", "", "", "", "", "", "", ""}));
    QCOMPARE(w.grid().rowCount(), 5);  // one empty row after the last line
    // The number column is present in the data but has no width on screen.
    QCOMPARE(w.grid().colWidth(0), 0);
    QVERIFY(w.grid().colWidth(1) > 0);
    QVERIFY(send->isEnabled());
    // This viewer keeps the full path here, while the fixed-length viewers tested below keep the
    // bare name without folder or extension.
    QCOMPARE(w.fx.CurFileName, w.fx.path("Goods1.csv"));
    QCOMPARE(w.fx.statusText(1), QString("Goods1.csv"));
    const platform::FileRequest& r = w.fx.desktop.fileRequests.last();
    QCOMPARE(r.title, QString("Open file"));
    QCOMPARE(r.filter, QString("CSV files (Goods*.csv)|Goods*.csv"));
    QVERIFY(r.proposed.isEmpty());
    QVERIFY(w.fx.child<QCheckBox>("CBoxSG1")->isChecked());

    // Cancelled: the grid is cleared and the write button rests.
    QVERIFY(w.view("MenuItem1", std::nullopt));
    QVERIFY(!send->isEnabled());
    // What remains is the title row and one empty row.
    QCOMPARE(w.grid().rowCount(), 2);
}

void GoodsPanelTest::fixedInputViewer() {
    struct Case {
        std::string bytes;
        QStringList row1, row2, row3;
        int rows;
    };
    // The expected rows keep the name's trailing blanks: this viewer cuts by position and does not
    // trim.
    const std::string r1 = inputRecord(1), r2 = inputRecord(2);
    const QStringList full1 = {
        "1", "0000000000001", "Bread 1                ", "01", "2", "000001250", "1", "00001000",
        "0"};
    const QStringList full2 = {
        "2", "0000000000002", "Bread 2                ", "01", "2", "000001250", "1", "00001000",
        "0"};
    const Case cases[] = {
        // Two records, a row with the next number, an empty row.
        {r1 + r2, full1, full2, {"3", "", "", "", "", "", "", "", ""}, 5},
        // One record and the 12 bytes left of a second: cut as far as they go.
        {r1 + r2.substr(0, 12),
         full1,
         {"2", "000000000000", "", "", "", "", "", "", ""},
         {"3", "", "", "", "", "", "", "", ""},
         5},
    };
    for (const Case& c : cases) {
        Window w;
        // Guards the helper's layout: two records are 2 * 58 = 116 bytes, and one with 12 bytes
        // more is 70. If inputRecord() changes its widths, this fails before the cell checks can
        // mislead.
        QCOMPARE(c.bytes.size() == 116 || c.bytes.size() == 70, true);
        writeFile(w.fx.path("Goods_in1.dat"), c.bytes);
        QVERIFY(w.view("MenuItem8", "Goods_in1.dat"));
        QCOMPARE(w.row(0), QStringList({"#", "Code", "Name", "Group", "Tax", "Price", "Ctrl_Qty",
                                        "Quantity", "Sales"}));
        QCOMPARE(w.row(1), c.row1);
        // In the short case the 13-byte code field gets the 12 bytes that are left, and the fields
        // after it come out empty instead of reading past the end.
        QCOMPARE(w.row(2), c.row2);
        QCOMPARE(w.row(3), c.row3);
        QCOMPARE(w.grid().rowCount(), c.rows);
        QCOMPARE(w.fx.CurFileName, QString("Goods_in1"));
        QCOMPARE(w.fx.statusText(1), QString("Goods_in1.dat"));
        QCOMPARE(w.fx.desktop.fileRequests.last().filter,
                 QString("Goods_in ECR files (Goods_in*.dat)|Goods_in*.dat|All  files (*.*)|*.*"));
        // Unlike the CSV viewer, this one leaves the write button off.
        QVERIFY(!w.panel->bt_sndGds->isEnabled());
    }
}

void GoodsPanelTest::fixedOutputViewer() {
    Window w;
    // What the grid held before stays outside the viewer's own cells.
    reports::ReportGrid g = w.page->emptyGrid();
    // Eight columns and a mark in row 0 are set up first, to show that the viewer keeps both the
    // width and the cells it doesn't fill.
    g.setColCount(8);
    g.setCell(3, 0, "kept");
    // The grid is moved into the page, so `g` must not be used after this.
    w.page->showGrid(std::move(g), reports::Fit::None);
    // One record of 59 bytes. Its last two, "0" and "Z", appear in no cell, since the eight
    // columns end with the quantity.
    writeFile(w.fx.path("Goods_out1.TXT"), inputRecord(7).substr(0, 58) + "Z");
    QVERIFY(w.view("MenuItem6", "Goods_out1.TXT"));
    QCOMPARE(w.row(0), QStringList({"0", "", "", "kept", "", "", "", ""}));
    QCOMPARE(w.row(1), QStringList({"1", "0000000000007", "Bread 7                ", "01", "2",
                                    "000001250", "1", "00001000"}));
    // Here the row after the last record has no number, unlike in the fixed input viewer.
    QCOMPARE(w.row(2), QStringList({"", "", "", "", "", "", "", ""}));
    QCOMPARE(w.grid().rowCount(), 3);
    QCOMPARE(w.fx.CurFileName, QString("Goods_out1"));
    QCOMPARE(w.fx.desktop.fileRequests.last().title, QString("Открыть Файл"));
}

void GoodsPanelTest::separatedOutputViewer() {
    Window w;
    writeFile(w.fx.path("Goods_out2.CSV"), "1;2;3;4;5;6;7;8;9\r\n a ; b ;c\r\n");
    QVERIFY(w.view("MenuItem5", "Goods_out2.CSV"));
    // Nine columns this time, but again just seven fields of the line are shown, so the last cell
    // is empty.
    QCOMPARE(w.row(1), QStringList({"1", "1", "2", "3", "4", "5", "6", "7", ""}));
    QCOMPARE(w.row(2), QStringList({"2", "a", "b", "c", "", "", "", "", ""}));
    // Two lines give rows 1 and 2, then a row with the next number and an empty one; with the
    // titles that makes five.
    QCOMPARE(w.row(3), QStringList({"3", "", "", "", "", "", "", "", ""}));
    QCOMPARE(w.grid().rowCount(), 5);
    // A file that cannot be read: said, the grid as it was.
    QVERIFY(w.view("MenuItem5", "missing.csv"));
    // view() returned true because no viewer was left running, so the failure shows in the dialog
    // text and not in the result.
    QVERIFY(w.fx.dialogTexts().join("\n").contains("missing.csv"));
    QCOMPARE(w.row(2), QStringList({"2", "a", "b", "c", "", "", "", "", ""}));
}

// QTEST_MAIN supplies main() for this class. The .moc include after it is needed because a
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(GoodsPanelTest)
#include "test_goods_panel.moc"
