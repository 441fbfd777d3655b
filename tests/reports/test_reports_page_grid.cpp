// The report grid on the reports page: the model over the grid, its tools and its three
// exports. The page stands on the light host (no register, no window).
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "light_page_fixture.h"

using testing_host::readFile;
using testing_reports::LightPageFixture;

// Each test function builds its own LightPageFixture, so the grid, the queued save answers and the
// recorded messages start fresh for every function and data row. Controls are found by object
// name, and results are read from the grid, from the view, or from the files, clipboard text and
// messages that an action leaves behind.
class GridTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest runs init before every test function and every data row. The message texts below are
    // compared in Russian, so the language has to be set here and not left to an earlier test.
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void modelShowsTheGridWithoutCopies();
    void rowAndColumnTools();
    void hideAndAutosize();
    void emptyGridExports();
    void hiddenColumnsAreSkipped();
    void textExportPadsWithBlanksAndKeepsTheGrid();
    void exportNames_data();
    void exportNames();
    void cancelledSaveWritesNothing();
    void unwritableFileShowsTheReason();
    void rowHeight_data();
    void rowHeight();
    void rowHeightTypedTwoDigits();
    void gridLinesAndClear();
    void editedCellGoesToTheGrid();
};

namespace {

// Builds a grid whose texts tell their own place: row 0 holds the titles T0, T1 and so on, and the
// cell at column 1, grid row 2 holds c1r2. A check that finds a text can therefore tell where the
// cell came from. The grid takes the column first, then the row.
void fill(reports::ReportsPage& p, int cols, int rows) {
    reports::ReportGrid g;
    g.setColCount(cols);
    g.setRowCount(rows);
    for (int c = 0; c < cols; ++c) {
        g.setCell(c, 0, "T" + std::to_string(c));
        // Data starts at row 1 because row 0 already has its title; with rows equal to 1 only
        // titles are written.
        for (int r = 1; r < rows; ++r)
            g.setCell(c, r, "c" + std::to_string(c) + "r" + std::to_string(r));
    }
    p.showGrid(std::move(g), reports::Fit::None);
}

}  // namespace

void GridTest::modelShowsTheGridWithoutCopies() {
    LightPageFixture fx;
    auto& p = fx.openPage();
    auto* view = fx.child<reports::ReportGridView>("StringGrid1");
    QVERIFY(view);
    // The view and the page share one model object, so what is checked on p.gridModel() below is
    // also what the view is given.
    QCOMPARE(view->model(), p.gridModel());
    // Empty: 2 x 2 with one title row, which is the header.
    QCOMPARE(p.gridModel()->rowCount(), 1);
    QCOMPARE(p.gridModel()->columnCount(), 2);
    fill(p, 3, 5);
    // Five grid rows less one title row leave four model rows, and the title row is read through
    // headerData instead.
    QCOMPARE(p.gridModel()->rowCount(), 4);
    QCOMPARE(p.gridModel()->headerData(2, Qt::Horizontal).toString(), QString("T2"));
    // The two sides order their arguments differently: the model takes row then column, the grid
    // column then row. Model row 0 is grid row 1 here, so index(0, 1) is cell(1, 1).
    QCOMPARE(p.gridModel()->index(0, 1).data().toString(), QString("c1r1"));
    // The cell the view reads is the grid's own.
    p.grid().setCell(1, 1, "Товар");
    // The new text is read back without a call to changed(), which proves that the model keeps no
    // texts of its own.
    QCOMPARE(p.gridModel()->index(0, 1).data().toString(), QString("Товар"));
    // Title cells are not editable; data cells are.
    p.grid().setFixedCols(1);
    // The fixed counts are set on the grid directly, past the model, so changed() has to run
    // before the model and the header are looked at again.
    p.gridModel()->changed();
    QVERIFY(!(p.gridModel()->flags(p.gridModel()->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(p.gridModel()->flags(p.gridModel()->index(0, 1)) & Qt::ItemIsEditable);
    // Without title rows every grid row is a model row and the header is hidden.
    p.grid().setFixedCols(0);
    p.grid().setFixedRows(0);
    p.gridModel()->changed();
    // With no title row nothing is subtracted: the same five grid rows now give five model rows.
    QCOMPARE(p.gridModel()->rowCount(), 5);
    QVERIFY(view->horizontalHeader()->isHidden());
}

// One grid is carried through a chain of clicks, so each block depends on the rows left by the one
// before it until fill() starts over with a new grid.
void GridTest::rowAndColumnTools() {
    LightPageFixture fx;
    auto& p = fx.openPage();
    auto* view = p.gridView();
    fill(p, 2, 4);
    auto click = [&](const char* name) { fx.child<QPushButton>(name)->click(); };

    // InsRow at row 2: an empty row there, the rest moves down, the place stays.
    view->setCurrentCell(1, 2);
    click("bt_insRow");
    // The four rows were T, r1, r2, r3 and are now T, r1, blank, r2, r3.
    QCOMPARE(p.grid().rowCount(), 5);
    QCOMPARE(p.grid().cell(1, 2), "");
    QCOMPARE(p.grid().cell(1, 3), "c1r2");
    QCOMPARE(view->currentGridRow(), 2);
    // With nothing below the titles current, the row goes below the titles.
    view->setCurrentIndex({});
    // An invalid index means no current cell. The new row then goes to grid row 1, giving T,
    // blank, r1, blank, r2, r3.
    click("bt_insRow");
    QCOMPARE(p.grid().cell(0, 0), "T0");
    QCOMPARE(p.grid().cell(0, 1), "");
    QCOMPARE(p.grid().cell(0, 2), "c0r1");

    // DelRow: the row goes, the same index stays current.
    view->setCurrentCell(0, 2);
    click("Button1");
    QCOMPARE(p.grid().rowCount(), 5);
    // Row 2 held c0r1 and is deleted; the blank row from the first insert moves up into its place,
    // which is why the cell reads empty.
    QCOMPARE(p.grid().cell(0, 2), "");
    QCOMPARE(view->currentGridRow(), 2);
    // The last row below the titles stays.
    while (p.grid().rowCount() > 2) {
        // The current cell is set again before each click so that the row deleted is the first one
        // below the titles. Five rows need three passes to come down to two.
        view->setCurrentCell(0, 1);
        click("Button1");
    }
    // This extra click is the edge case: one title row and one data row are left, and the count
    // must stay at two.
    click("Button1");
    QCOMPARE(p.grid().rowCount(), 2);
    QCOMPARE(p.grid().cell(0, 0), "T0");

    // Insert Col at the end, Delete Col drops the last, Clear Col empties the current.
    fill(p, 2, 3);
    click("bt_insCol");
    QCOMPARE(p.grid().colCount(), 3);
    QCOMPARE(p.gridModel()->columnCount(), 3);
    // The first click takes away the blank column just inserted and the second takes column 1, so
    // column 0 with its texts is what remains.
    click("bt_delCol");
    click("bt_delCol");
    QCOMPARE(p.grid().colCount(), 1);
    QCOMPARE(p.grid().cell(0, 1), "c0r1");
    click("bt_delCol");  // the last column is emptied but stays
    QCOMPARE(p.grid().colCount(), 1);
    QCOMPARE(p.grid().cell(0, 1), "");
    // Emptying the last column clears its title as well as its data.
    QCOMPARE(p.grid().cell(0, 0), "");
    fill(p, 2, 3);
    view->setCurrentCell(1, 1);
    click("bt_clrcurcol");
    QCOMPARE(p.grid().cell(1, 2), "");
    // Clearing the current column also reaches its title in row 0, while the neighbouring column
    // keeps its texts.
    QCOMPARE(p.grid().cell(1, 0), "");
    QCOMPARE(p.grid().cell(0, 2), "c0r2");
}

// Hiding and sizing are kept in two places, the width in the grid and the hidden flag and width in
// the view. The test compares both after each step, first for the current column and then for all
// three.
void GridTest::hideAndAutosize() {
    LightPageFixture fx;
    auto& p = fx.openPage();
    auto* view = p.gridView();
    fill(p, 3, 3);
    auto* all = fx.child<QCheckBox>("CBoxSG1");
    QVERIFY(all->isChecked());
    // "Всі" off: the current column only.
    all->setChecked(false);
    view->setCurrentCell(1, 1);
    fx.child<QPushButton>("Button13")->click();
    // A hidden column has width 0 in the grid, and its section in the view is hidden to match.
    QCOMPARE(p.grid().colWidth(1), 0);
    QVERIFY(view->isColumnHidden(1));
    QVERIFY(!view->isColumnHidden(0));
    // Autosize of the current column shows it again at its text width.
    p.grid().setCell(1, 2, "a much longer text than the rest");
    fx.child<QPushButton>("bt_Autosize")->click();
    // The expected width is the measured width of the longest text plus 1 plus 5, so a text
    // measured at 200 would give a column of 206.
    const int expected = view->measure()("a much longer text than the rest") + 1 + 5;
    // The formula alone could agree with a measure that is too small, so the result is also held
    // against the font's own advance for the same text.
    QVERIFY(expected > view->fontMetrics().horizontalAdvance("a much longer text than the rest"));
    QCOMPARE(p.grid().colWidth(1), expected);
    QVERIFY(!view->isColumnHidden(1));
    QCOMPARE(view->columnWidth(1), expected);
    // "Всі" on: every column.
    all->setChecked(true);
    fx.child<QPushButton>("Button13")->click();
    for (int c = 0; c < 3; ++c) QVERIFY(view->isColumnHidden(c));
    fx.child<QPushButton>("bt_Autosize")->click();
    for (int c = 0; c < 3; ++c) QVERIFY(!view->isColumnHidden(c));
    // A column the user widens keeps its width in the grid.
    view->horizontalHeader()->resizeSection(0, 150);
    // Here the width travels the other way, from a header section resized in the view back into
    // the grid.
    QCOMPARE(p.grid().colWidth(0), 150);
}

void GridTest::emptyGridExports() {
    LightPageFixture fx;
    auto& p = fx.openPage();
    (void)p;
    // Save answers are queued before the action runs, because the fixture hands them out when the
    // page asks for a file name. This one has no extension, and the file appears as empty.csv.
    fx.saveAnswers.push_back(fx.path("empty"));
    fx.child<QAction>("AsCSV1")->trigger();
    // A semicolon follows each cell, the last one included, so a blank row of two columns gives
    // two semicolons. Rows in the file end with CR LF.
    QCOMPARE(readFile(fx.path("empty.csv")), std::string(";;\r\n;;\r\n"));
    QCOMPARE(fx.desktop.messages.last().text, "Сохранен в: " + fx.path("empty.csv"));
    fx.child<QAction>("N4")->trigger();
    // The clipboard text has the same shape with tabs, but its rows end with LF alone.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("\t\t\n\t\t\n"));
    QCOMPARE(fx.desktop.messages.last().text, QString("Сохранено в буфере обмена"));
}

// The order of the three exports matters: the text file and the clipboard leave column 1 hidden,
// while the CSV export shows every column again when it is done. Run first, it would leave nothing
// hidden for the other two.
void GridTest::hiddenColumnsAreSkipped() {
    LightPageFixture fx;
    auto& p = fx.openPage();
    fill(p, 3, 2);
    // The blanks around the word show which exports keep them: the text file does, the clipboard
    // and the CSV file drop them.
    p.grid().setCell(2, 1, "  padded  ");
    fx.child<QCheckBox>("CBoxSG1")->setChecked(false);
    p.gridView()->setCurrentCell(1, 1);
    fx.child<QPushButton>("Button13")->click();

    fx.saveAnswers.push_back(fx.path("t.txt"));
    fx.child<QAction>("AsText1")->trigger();
    // Each visible column is padded to its longest cell: T0 to the 4 characters of c0r1, and T2 to
    // the 10 characters of the padded cell. Column 1 leaves no trace, not even a tab.
    QCOMPARE(readFile(fx.path("t.txt")),
             std::string("T0  \tT2        \t\r\nc0r1\t  padded  \t\r\n"));
    fx.child<QAction>("N4")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("T0\tT2\t\nc0r1\tpadded\t\n"));
    QVERIFY(p.gridView()->isColumnHidden(1));
    fx.saveAnswers.push_back(fx.path("c.csv"));
    fx.child<QAction>("AsCSV1")->trigger();
    // The file still lacks column 1 although the columns are shown afterwards, so the hidden state
    // is applied before it is reset.
    QCOMPARE(readFile(fx.path("c.csv")), std::string("T0;T2;\r\nc0r1;padded;\r\n"));
    // After the CSV export every column is sized and shown again, "Всі" ticked.
    QVERIFY(fx.child<QCheckBox>("CBoxSG1")->isChecked());
    for (int c = 0; c < 3; ++c) QVERIFY(!p.gridView()->isColumnHidden(c));
}

void GridTest::textExportPadsWithBlanksAndKeepsTheGrid() {
    LightPageFixture fx;
    auto& p = fx.openPage();
    fill(p, 2, 3);
    // The text export writes at most 255 characters of a cell, so a cell of 300 must lose 45 in
    // the file.
    const std::string longCell(300, 'x');
    p.grid().setCell(0, 1, longCell);
    p.grid().setCell(1, 2, "");
    fx.saveAnswers.push_back(fx.path("long"));
    fx.child<QAction>("AsText1")->trigger();
    const std::string text = readFile(fx.path("long.txt"));
    // The padding has to be made of blanks; a zero byte in the file would mean that unfilled
    // buffer space was written out.
    QVERIFY(text.find('\0') == std::string::npos);
    // Column 0 is 255 wide because of the long cell: T0 takes 253 blanks and c0r2 takes 251. The
    // empty cell in the last row gets no padding, only its tab.
    const std::string pad255 = "T0" + std::string(253, ' ');
    QCOMPARE(text, pad255 + "\tT1  \t\r\n" + std::string(255, 'x') + "\tc1r1\t\r\n" + "c0r2" +
                       std::string(251, ' ') + "\t\t\r\n");
    // The grid keeps its 300 characters.
    QCOMPARE(p.grid().cell(0, 1).size(), size_t(300));
    QCOMPARE(fx.desktop.messages.last().text, "Сохранен в: " + fx.path("long.txt"));
}

// An extension that already fits is kept whatever its case, and only the part after the last dot
// counts. Any other name gets the extension appended whole, so rep.bin becomes rep.bin.txt.
void GridTest::exportNames_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("csv");
    QTest::addColumn<QString>("written");
    QTest::newRow("txt added") << "rep" << false << "rep.txt";
    QTest::newRow("TXT in capitals kept") << "rep.TXT" << false << "rep.TXT";
    QTest::newRow("two dots") << "a.v2.txt" << false << "a.v2.txt";
    QTest::newRow("other extension") << "rep.bin" << false << "rep.bin.txt";
    QTest::newRow("csv added") << "rep" << true << "rep.csv";
    QTest::newRow("CSV in capitals kept") << "rep.CSV" << true << "rep.CSV";
}

void GridTest::exportNames() {
    QFETCH(QString, chosen);
    QFETCH(bool, csv);
    QFETCH(QString, written);
    LightPageFixture fx;
    fx.openPage();
    // A full path is set on purpose: the dialog must be offered the bare name x3, without folder
    // or extension, and CurFileName must hold that same short name afterwards.
    fx.form->CurFileName = "/some/folder/x3.bin";
    fx.saveAnswers.push_back(fx.path(chosen));
    fx.child<QAction>(csv ? "AsCSV1" : "AsText1")->trigger();
    QVERIFY(QFile::exists(fx.path(written)));
    QCOMPARE(fx.saveCalls.size(), size_t(1));
    QCOMPARE(fx.saveCalls[0].first, csv ? QString("CSV-File( with ';' for fields separated) "
                                                  "(*.csv *.CSV)")
                                        : QString("Text-File (*.txt)"));
    QCOMPARE(fx.saveCalls[0].second, QString("x3"));
    QCOMPARE(fx.form->CurFileName, QString("x3"));
}

void GridTest::cancelledSaveWritesNothing() {
    LightPageFixture fx;
    fx.openPage();
    // Messages are counted after the page has opened, so only those caused by the two exports
    // would show as a difference.
    const int dialogs = fx.desktop.messages.size();
    // No save answer is queued, which the fixture treats as a cancelled dialog.
    fx.child<QAction>("AsText1")->trigger();
    fx.child<QAction>("AsCSV1")->trigger();
    QCOMPARE(fx.saveCalls.size(), size_t(2));
    QCOMPARE(fx.desktop.messages.size(), dialogs);
    QCOMPARE(QDir(fx.path(".")).entryList({"*.txt", "*.csv"}).size(), 0);
}

void GridTest::unwritableFileShowsTheReason() {
    LightPageFixture fx;
    fx.openPage();
    // The folder in this path does not exist, so opening the file for writing fails.
    fx.saveAnswers.push_back(fx.path("no-such-folder/out.csv"));
    fx.child<QAction>("AsCSV1")->trigger();
    // Only the fixed start of the message is compared, because the reason after the colon comes
    // from the system and can differ.
    QVERIFY(fx.desktop.messages.last().text.startsWith("Не удается записать файл " +
                                                       fx.path("no-such-folder/out.csv") + ": "));
    QCOMPARE(fx.desktop.messages.last().kind, platform::DlgKind::Error);
}

// Heights are held between 12 and 36, so 40 becomes 36 and 5 becomes 12, while an empty text gives
// 15. In each row the font size is the resulting height less 8, as in 24 giving 16 points.
void GridTest::rowHeight_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("points");
    QTest::newRow("40") << "40"
                        << "36" << 28;
    QTest::newRow("5") << "5"
                       << "12" << 4;
    QTest::newRow("empty") << ""
                           << "15" << 7;
    QTest::newRow("24") << "24"
                        << "24" << 16;
}

void GridTest::rowHeight() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(int, points);
    LightPageFixture fx;
    auto& p = fx.openPage();
    auto* box = fx.child<QComboBox>("ComboBox1");
    QCOMPARE(box->currentText(), QString("18"));
    box->setEditText(text);
    // The argument true stands for leaving the box, the moment when the text is corrected. The
    // corrected value must then reach the box, the grid and the view alike.
    p.ComboBox1Change(true);
    QCOMPARE(box->currentText(), shown);
    QCOMPARE(p.grid().defaultRowHeight(), shown.toInt());
    QCOMPARE(p.gridView()->verticalHeader()->defaultSectionSize(), shown.toInt());
    QCOMPARE(p.gridView()->font().pointSize(), points);
}

void GridTest::rowHeightTypedTwoDigits() {
    LightPageFixture fx;
    auto& p = fx.openPage();
    auto* box = fx.child<QComboBox>("ComboBox1");
    box->lineEdit()->clear();
    box->setFocus();
    // The digits arrive one at a time. If the 1 were raised to the lower limit of 12 while typing,
    // the 5 would land behind it and the box would read 125.
    QTest::keyClicks(box->lineEdit(), "15");
    QCOMPARE(box->currentText(), QString("15"));
    QCOMPARE(p.grid().defaultRowHeight(), 15);
    // A text that is no number waits while typed and is refused when the box is left.
    const int dialogs = fx.desktop.messages.size();
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), "1x");
    QCOMPARE(fx.desktop.messages.size(), dialogs);
    p.ComboBox1Change(true);
    QCOMPARE(fx.desktop.messages.last().text, QString("'1x' не является целым числом"));
    // The refused text leaves the last good height in force.
    QCOMPARE(p.grid().defaultRowHeight(), 15);
}

void GridTest::gridLinesAndClear() {
    LightPageFixture fx;
    auto& p = fx.openPage();
    fill(p, 4, 6);
    p.grid().setColWidth(0, 40);
    p.grid().setColWidth(1, 90);
    fx.child<QCheckBox>("cb_grdlinsg1")->setChecked(false);
    QCOMPARE(p.grid().gridLineWidth(), 0);
    QVERIFY(!p.gridView()->showGrid());
    // The panel is given a text first, since an empty panel could not show that the button clears
    // it.
    fx.form->putSts(1, "old");
    fx.child<QPushButton>("bt_clrRep")->click();
    QCOMPARE(fx.form->statusText(1), QString());
    QCOMPARE(p.grid().rowCount(), 2);
    QCOMPARE(p.grid().colCount(), 2);
    QCOMPARE(p.grid().cell(0, 0), "");
    // Clearing brings the grid back to 2 by 2 blank cells but keeps the column widths and the line
    // setting the user chose, here 90 and 0.
    QCOMPARE(p.grid().colWidth(1), 90);
    QCOMPARE(p.grid().gridLineWidth(), 0);
    fx.child<QCheckBox>("cb_grdlinsg1")->setChecked(true);
    QVERIFY(p.gridView()->showGrid());
    // "Друк" only clears the status bar.
    fx.form->putSts(1, "old");
    fx.child<QPushButton>("btPrintSG")->click();
    QCOMPARE(fx.form->statusText(1), QString());
    fx.child<QPushButton>("bt_svsg1")->click();
    QCOMPARE(fx.popups, QStringList{"mn_reprtssv"});
}

void GridTest::editedCellGoesToTheGrid() {
    LightPageFixture fx;
    auto& p = fx.openPage();
    fill(p, 2, 3);
    // Model row 1 is grid row 2 because of the title row, so the edit must turn up in cell(1, 2).
    QVERIFY(p.gridModel()->setData(p.gridModel()->index(1, 1), "Хліб"));
    QCOMPARE(p.grid().cell(1, 2), "Хліб");
    // The export is the second proof of the edit. The four letters take one byte each in the file,
    // where UTF-8 would need two.
    fx.saveAnswers.push_back(fx.path("e.csv"));
    fx.child<QAction>("AsCSV1")->trigger();
    // The export is in code page 1251.
    QCOMPARE(readFile(fx.path("e.csv")),
             std::string("T0;T1;\r\nc0r1;c1r1;\r\nc0r2;\xD5\xEB\xB3\xE1;\r\n"));
}

// The macro supplies main() with an application object. The moc include has to follow because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(GridTest)
#include "test_reports_page_grid.moc"
