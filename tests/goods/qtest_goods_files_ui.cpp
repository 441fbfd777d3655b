// The goods page's file menus driven by name with scripted file dialogs: every export read back
// by its import, imports that fail part-way leaving the table and its file as they were, the
// old table kept as goods.old, the spreadsheet question before a file is replaced, the
// clipboard text, the HTML file, the default names and filters, the CSV import's side effects.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <semaphore>

#include "cds_file.h"
#include "file_work.h"
#include "files_python.h"
#include "goods_csv.h"
#include "goods_file_map.h"
#include "goods_spreadsheet.h"
#include "goods_files_ui.h"
#include "goods_fixture.h"
#include "goods_files_window.h"
#include "goods_page.h"
#include "goods_page_fixture.h"
#include "goods_table_files.h"
#include "sheet_readers.h"

using goods::Field;
using goods::GoodsModel;
using goods::GoodsPage;
using goods::GoodsRecord;
using testing_goods::PageHostFixture;
using testing_host::readFile;
using testing_host::writeFile;

using goods_test::readGoods;
using goods_test::writeGoods;

namespace {

// Every field at its limits, and names that files like to break.
std::vector<GoodsRecord> hardGoods() {
    using goods_test::Make;
    // n stands for a field left null, which is not the same as "0" or an empty text. The third
    // record has only a name and its flags, so a format that reads null back as zero fails the
    // field comparison in roundTrip.
    const auto n = std::nullopt;
    // Other tests lean on these codes and this order. "Code > 50" must leave exactly 999999, 77
    // and 78, with the null code dropped as well as 1 and 42, and the first record is the one
    // replacingImportKeepsOldTable imports.
    return {
        Make({true, "1", "a;b", "0.01", "1", "1", "-2147483.648", true, "9223372036854775807", true,
              false, true, "0.001"}),
        Make({false, "999999", "##x##;##", "999999.99", "64", "5", "2147483.647", false,
              "-9223372036854775808", false, true, false, "1.5E20"}),
        Make({false, n, "trailing\\", n, n, n, n, false, n, false, false, false, n}),
        Make({false, "42", "<b>&amp; \"q\" 'single'</b> < >", "12.5", "2", "3", "0.5", false,
              "4820000000001", false, false, false, "-0.125"}),
        Make({true, "77", "Молоко «Ферма» 2,5% Ґґ Єє Її Іі №", "7", "10", "2", "3", true, "0", true,
              true, true, "0"}),
        Make({false, "78", "ЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩ", "1", "1", "1", "1",
              false, "1", false, false, false, "1"}),
    };
}

// The goods page on the light host with its table connected.
class Window : public goods_test::FilesWindow<PageHostFixture> {
  public:
    // The file must be in the folder before attach, because attach connects the table and the page
    // then opens goods.cds. The records come in by value so they can be moved into the file's
    // table.
    explicit Window(std::vector<GoodsRecord> records = goods_test::FiveGoods()) {
        writeGoods(fx, std::move(records));
        attach(fx.goodsPage(), fx.goodsFiles());
    }
};

// Object name and caption are joined by "=" in menu order, so one list comparison pins the order,
// the names by which the tests find the items, and the captions.
QStringList itemNames(QMenu* m) {
    QStringList out;
    for (QAction* a : m->actions()) out << a->objectName() + "=" + a->text();
    return out;
}

}  // namespace

// Each test builds its own Window and so its own folder, table and scripted desktop. The active
// language and the hooks set on the goods code outlive a Window, so a test that changes them has
// to put them back.
class GoodsFilesUiTest : public QObject {
    Q_OBJECT

  private slots:
    // The expected dialog texts are the Russian ones. The language is reset on both sides of a
    // test because a failed check returns from the test at once and would skip a reset written at
    // its end.
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void cleanup() { texts::SetActiveLang(texts::Lang::Ru); }

    void menusAndButtons();
    void saveMenuOnClosedTable();
    void roundTrip_data();
    void roundTrip();
    void exportsShownRecordsOnly();
    void binaryPacketsEverywhere();
    void failedImportChangesNothing_data();
    void failedImportChangesNothing();
    void xlsReaderFaultChangesNothing();
    void replacingImportKeepsOldTable();
    void sheetWithoutChQty();
    void spreadsheetAsksBeforeReplacing();
    void clipboardText();
    void htmlFile();
    void defaultNamesAndFilters();
    void largeExportLeavesWindowFree();
    void fileWorkIsAJobOfTheRunner();
    void stoppedImportChangesNothing_data();
    void stoppedImportChangesNothing();
    void stoppedExportLeavesTheOldFile_data();
    void stoppedExportLeavesTheOldFile();
    void fileDialogMatchesAnyCase();
};

void GoodsFilesUiTest::menusAndButtons() {
    Window w;
    // attach has replaced the popup hook with one that records the menu's name, so these clicks
    // open no menu that would wait for a user.
    QTest::mouseClick(w.page->bt_DBsvas, Qt::LeftButton);
    QTest::mouseClick(w.page->bt_loadtodbfrom, Qt::LeftButton);
    QCOMPARE(w.popups, QStringList({"mn_SvDataAs", "mn_LoadDataFrom"}));
    // The captions are expected in Ukrainian although init has set Russian; only the dialogs, log
    // and status texts of the other tests follow the active language.
    QCOMPARE(itemNames(w.files->mn_SvDataAs),
             QStringList({"svAscds=Бінарний", "CSV2=CSV (with \";\"  to separate fields)",
                          "goodsBckputf8xml1=XML", "svashtml=Html", "Excel2=Excel",
                          "ClipBrd=Буфер обміну", "Excel1=ExcelC"}));
    QCOMPARE(itemNames(w.files->mn_LoadDataFrom),
             QStringList({"default1=Імпорт  з файлу бази", "csv3=Імпорт із файлу CSV",
                          "utf8xml1=Імпортувати з файлу XML",
                          "ExcelADO1=Імпорт з електронної таблиці Excel", "ldfromexcel=Excel"}));
    QCOMPARE(w.fx.child<QAction>("ExcelADO1")->toolTip(),
             QString("Поля: x, code; name;price;dep;tax;qty;div;barcode; recntdsbl; sldsbl; "
                     "snglsl;  chqty;"));
    // "Excel" of the load menu does nothing.
    w.fx.child<QAction>("ldfromexcel")->trigger();
    // The item is triggered directly and not through run, which would queue an answer. A dialog
    // opened by mistake would show up here as a recorded request.
    QVERIFY(w.fx.desktop.fileRequests.isEmpty());
    QVERIFY(w.dialogs().isEmpty());
}

void GoodsFilesUiTest::saveMenuOnClosedTable() {
    Window w;
    // The table is closed first, and the click must then stop before the menu: no popup is
    // recorded, and the refusal is told in a dialog, in the log and in the status bar.
    QVERIFY(w.page->bt_DataOffClick());
    QTest::mouseClick(w.page->bt_DBsvas, Qt::LeftButton);
    QVERIFY(w.popups.isEmpty());
    QCOMPARE(w.dialogs(), QStringList({"База данных не подключена"}));
    QVERIFY(w.fx.logLines().contains("Нет активных данных"));
    QCOMPARE(w.fx.statusText(1), QString("База данных не подключена"));
    // An item reached all the same writes nothing.
    w.fx.desktop.files << w.fx.path("x.csv");
    // The answer is queued so that an item which did reach the file dialog would get a usable path
    // and write x.csv. Without it, the missing file would prove nothing.
    w.fx.child<QAction>("CSV2")->trigger();
    QVERIFY(!QFile::exists(w.fx.path("x.csv")));
}

// "appends" marks the import that adds to the table instead of replacing it, which here is CSV
// alone. "bt1" is a button and not a menu action, so roundTrip drives it by a click.
void GoodsFilesUiTest::roundTrip_data() {
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("appends");
    QTest::newRow("cds") << "svAscds"
                         << "default1"
                         << "Data.cds" << false;
    QTest::newRow("xml") << "goodsBckputf8xml1"
                         << "utf8xml1"
                         << "Data.xml" << false;
    QTest::newRow("csv") << "CSV2"
                         << "csv3"
                         << "Data.csv" << true;
    QTest::newRow("xlsx Excel") << "Excel2"
                                << "ExcelADO1"
                                << "goods.xlsx" << false;
    QTest::newRow("xlsx ExcelC") << "Excel1"
                                 << "ExcelADO1"
                                 << "goods.xlsx" << false;
    QTest::newRow("xlsx button 1") << "Excel2"
                                   << "bt1"
                                   << "goods.xlsx" << false;
}

void GoodsFilesUiTest::roundTrip() {
    QFETCH(QString, save);
    QFETCH(QString, load);
    QFETCH(QString, file);
    QFETCH(bool, appends);
    const std::vector<GoodsRecord> hard = hardGoods();
    Window w(hard);
    w.showAllColumns();  // the spreadsheets carry the columns the grid shows
    // The byte array made by toLatin1 is a temporary that lives to the end of the full expression.
    // That is long enough, since run returns only after the file work has ended or its wait has
    // run out.
    QVERIFY(w.run(save.toLatin1().constData(), file));
    QVERIFY(QFile::exists(w.fx.path(file)));
    QCOMPARE(w.lastDialog(), "Файл сохранен: " + w.fx.path(file));

    // Five other records take the place of the six exported ones, so an import that quietly does
    // nothing cannot pass.
    w.page->table().ReplaceAll(goods_test::FiveGoods());
    // The CSV import adds to what is there: without the clearing, five old records and six
    // imported ones would make eleven.
    if (appends) w.page->table().Clear();
    if (load == "bt1") {
        // run looks up a QAction and would not find the button, so the answer is queued and the
        // end awaited by hand. The path is completed here because run is what normally does that.
        w.fx.desktop.files << w.fx.path(file);
        QTest::mouseClick(w.page->bt1, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !w.files->fileJobRunning(); }, 20000));
        // Button 1 reports the number of imported records in the status bar, here 6.
        QCOMPARE(w.fx.statusText(1), QString::number(hard.size()));
    } else {
        QVERIFY(w.run(load.toLatin1().constData(), file));
    }
    QVERIFY(w.page->tableOpen());
    const std::vector<GoodsRecord> got = w.records();
    // The sizes are compared first because a mismatch ends the test, which keeps got[i] within
    // range in the loop below.
    QCOMPARE(got.size(), hard.size());
    for (size_t i = 0; i < hard.size(); ++i)
        for (Field f : goods::kStoredOrder)
            // The CSV goods file has no X: its records come in unmarked.
            QVERIFY2(got[i].Get(f) ==
                         (appends && f == Field::X ? goods::Value::Of(false) : hard[i].Get(f)),
                     qPrintable(QString("record %1 field %2: %3 != %4")
                                    .arg(i)
                                    .arg(QString::fromStdString(std::string(goods::FieldName(f))))
                                    .arg(QString::fromStdString(got[i].Text(f)))
                                    .arg(QString::fromStdString(hard[i].Text(f)))));
    if (!appends) {
        // The replacing imports went through the table's file.
        QCOMPARE(readGoods(w.fx, "goods.cds").size(), hard.size());
    }
}

void GoodsFilesUiTest::exportsShownRecordsOnly() {
    Window w;
    // Both bounds are exclusive, and two of the five goods lie between them. The exports below
    // must follow this view and not the whole table.
    QVERIFY(w.page->table().SetFilter("Code > 1000 and Code < 5000"));
    QCOMPARE(w.page->table().ViewCount(), size_t(2));
    QVERIFY(w.run("CSV2", "two.csv"));
    const std::string csv = readFile(w.fx.path("two.csv"));
    // Two line ends for two records: the file has no heading line, which is why it opens with code
    // 1001. The literal is a long to match the type std::count returns, since QCOMPARE wants both
    // sides alike.
    QCOMPARE(std::count(csv.begin(), csv.end(), '\n'), 2L);
    QVERIFY(csv.rfind("1001;", 0) == 0);
    // The log names each record's escaped name and its field position.
    QVERIFY(w.fx.logLines().contains("Хліб 3"));

    QVERIFY(w.run("goodsBckputf8xml1", "two.xml"));
    std::vector<GoodsRecord> rows;
    std::string error;
    // The XML is read back through the packet reader instead of searching its text, so the count
    // covers records that really parse.
    QVERIFY(goods::ReadDataPacket(readFile(w.fx.path("two.xml")), rows, &error));
    QCOMPARE(rows.size(), size_t(2));
    QVERIFY(w.page->DBGrid1->isVisible());  // shown again after the export
}

// goods.cds opens and goes back as the binary packet; the "Бінарний" export of a filtered view
// holds the shown records in view order; both imports take either form.
void GoodsFilesUiTest::binaryPacketsEverywhere() {
    // None of these bytes is zero, so building the string from a plain literal keeps them whole.
    const std::string magic = "\x96\x19\xE0\xBD";
    Window w(hardGoods());
    QVERIFY(w.page->tableOpen());
    QVERIFY(w.records() == hardGoods());
    QVERIFY(w.page->table().SetFilter("Code > 50"));
    // false sorts downwards: the view becomes 999999, 78, 77, while the table itself keeps the
    // order of hardGoods.
    w.page->table().SortBy(Field::Code, false);
    QCOMPARE(w.page->table().ViewCount(), size_t(3));
    QVERIFY(w.run("svAscds", "shown.cds"));
    const std::string shown = readFile(w.fx.path("shown.cds"));
    QVERIFY(shown.rfind(magic, 0) == 0);
    std::vector<GoodsRecord> rows;
    std::string error;
    QVERIFY2(goods::ReadDataPacket(shown, rows, &error), error.c_str());
    QCOMPARE(rows.size(), size_t(3));
    // First and last code together prove view order: in table order the rows would be 999999, 77,
    // 78 and the last one would be 78.
    QCOMPARE(rows[0].Code(), 999999);
    QCOMPARE(rows[2].Code(), 77);

    QVERIFY(w.page->bt_DataOffClick());
    // After closing, goods.cds holds the six records in their stored order, although the view
    // showed three of them sorted the other way. Filter and sort must never leak into the table's
    // own file.
    QCOMPARE(readFile(w.fx.path("goods.cds")), goods::WriteBinaryPacket(hardGoods()));
    w.page->bt_dataonClick();
    QVERIFY(w.records() == hardGoods());

    // The binary import, and the XML item given a binary file: the new goods.cds is binary.
    for (const char* item : {"default1", "utf8xml1"}) {
        // The table is filled with other goods before each import, so the second pass cannot
        // succeed on what the first one left behind.
        w.page->table().ReplaceAll(goods_test::FiveGoods());
        QVERIFY(w.run(item, "shown.cds"));
        QVERIFY(w.page->tableOpen());
        QVERIFY2(w.records() == rows, item);
        // Byte equality, not just equal records: the table file after the import is the same
        // binary packet that was imported.
        QCOMPARE(readFile(w.fx.path("goods.cds")), shown);
    }
    // An XML file through the binary item.
    writeFile(w.fx.path("five.xml"), goods::WriteXmlPacket(goods_test::FiveGoods()));
    QVERIFY(w.run("default1", "five.xml"));
    QVERIFY(w.records() == goods_test::FiveGoods());
    // The XML input is not copied as it stands; the table's file is binary again after the import.
    QVERIFY(readFile(w.fx.path("goods.cds")).rfind(magic, 0) == 0);
}

// A row gives either the file's bytes or the kind of sheet the test has to build. "expect" lists
// pieces that must appear in the dialogs, and "logged", when filled, a piece that must appear in
// the log.
void GoodsFilesUiTest::failedImportChangesNothing_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");  // empty: a sheet made by the test
    QTest::addColumn<QString>("sheet");     // "bad": five rows, a text in Price on row 3
    QTest::addColumn<QStringList>("expect");
    QTest::addColumn<QString>("logged");

    QByteArray csv;
    for (int i = 1; i <= 5; ++i)
        csv += QByteArray::number(100 + i) + ";Name;" + (i == 3 ? "abc" : "1.5") +
               ";1;1;1;False;;False;False;False;0;\r\n";
    QTest::newRow("csv, bad price on line 3")
        << "csv3"
        << "bad.csv" << csv << "" << QStringList({"bad.csv, строка 3", "Price"}) << "";

    goods::GoodsTable t;
    t.ReplaceAll(goods_test::FiveGoods());
    std::string packet = goods::WriteXmlPacket(t, false);
    // find takes the first match, and the expected message names record 3. The goods fixture must
    // therefore keep 8 as the price of its third record and of none before it.
    const auto at = packet.find("Price=\"8\"");
    QVERIFY(at != std::string::npos);
    // The 9 characters replaced are exactly Price="8": five letters, the equals sign, two quotes
    // and the digit. A fixture price of another length would need another count.
    packet.replace(at, 9, "Price=\"abc\"");
    QTest::newRow("xml, bad price on row 3")
        << "utf8xml1"
        << "bad.xml" << QByteArray::fromStdString(packet) << ""
        << QStringList({"bad.xml, запись 3: Price: 'abc' не является числом"}) << "";
    // The CSV bytes from above under an .xml name: the content decides, not the extension, and the
    // message need only name the file.
    QTest::newRow("xml, a file of another kind")
        << "utf8xml1"
        << "bad.xml" << csv << "" << QStringList({"bad.xml"}) << "";
    // The length is given because the literal holds zero bytes: taken as a C string it would end
    // after five bytes instead of eight.
    QTest::newRow("cds, a binary packet cut short")
        << "default1"
        << "old.cds" << QByteArray("\x96\x19\xE0\xBD\x01\x00\x00\x00", 8) << ""
        << QStringList({"old.cds: файл поврежден (файл обрывается)"}) << "";
    std::string binary = goods::WriteBinaryPacket(t, false);
    // Three bytes off the end reach only into the last record, so the reader gets through four
    // good ones first and the message must name record 5.
    binary.resize(binary.size() - 3);
    QTest::newRow("cds, the last record cut short")
        << "default1"
        << "cut.cds" << QByteArray::fromStdString(binary) << ""
        << QStringList({"cut.cds: файл поврежден (запись 5: файл обрывается)"}) << "";
    // The log counts sheet rows: the bad price is in the third record, and with the heading row
    // above it that is row 4.
    QTest::newRow("spreadsheet, a text in Price on row 3")
        << "ExcelADO1"
        << "bad.xlsx" << QByteArray() << "bad" << QStringList({"Ошибка преобразования."})
        << "Строка : 4";
    // The same bad sheet through the button, whose dialog names the field instead of giving the
    // general conversion error expected from the menu item.
    QTest::newRow("spreadsheet, button 1 stops at the first")
        << "bt1"
        << "bad.xls" << QByteArray() << "bad" << QStringList({"Price"}) << "";
    // Four bytes and the seven letters of "garbage" make the 11. The escape before the word ends
    // at "g", which is no hex digit; a word starting with a to f would be swallowed into it.
    QTest::newRow("spreadsheet, damaged archive")
        << "ExcelADO1"
        << "bad.xlsx" << QByteArray("PK\x03\x04garbage", 11) << ""
        << QStringList({"Невозможно соединиться с: "}) << "";
    // The sheet is sound but is named "Other". The message quotes the query on Goods, so the
    // import fails on the sheet's name and not on its cells.
    QTest::newRow("spreadsheet without the sheet Goods")
        << "ExcelADO1"
        << "other.xlsx" << QByteArray() << "other"
        << QStringList({"Не могу выполнить Sql запрос SELECT * FROM [Goods$]!"}) << "";
}

void GoodsFilesUiTest::failedImportChangesNothing() {
    QFETCH(QString, item);
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, sheet);
    QFETCH(QStringList, expect);
    QFETCH(QString, logged);
    Window w;
    // Records in memory and bytes on disk are both remembered, since a failed import could spoil
    // either one alone.
    const std::vector<GoodsRecord> before = w.records();
    const std::string table_file = readFile(w.fx.path("goods.cds"));
    if (!sheet.isEmpty()) {
        using testing_support::FixtureRow;
        // The first row holds the headings. In the "other" case the same rows are written under
        // another sheet name, so the bad price in them is never what the message is about.
        std::vector<FixtureRow> rows = {
            {std::string("code"), std::string("name"), std::string("price"), std::string("dep")}};
        for (int i = 1; i <= 5; ++i)
            rows.push_back({double(100 + i), std::string("N"),
                            i == 3 ? testing_support::FixtureCell(std::string("abc"))
                                   : testing_support::FixtureCell(1.5),
                            1.0});
        const std::string err = testing_support::MakeSpreadsheet(
            w.fx.path(file).toStdString(), {{sheet == "bad" ? "Goods" : "Other", rows}});
        QVERIFY2(err.empty(), err.c_str());
    } else {
        writeFile(w.fx.path(file), bytes.toStdString());
    }
    if (item == "bt1") {
        w.fx.desktop.files << w.fx.path(file);
        QTest::mouseClick(w.page->bt1, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !w.files->fileJobRunning(); }, 20000));
    } else {
        QVERIFY(w.run(item.toLatin1().constData(), file));
    }
    // The dialogs are joined into one text, so the expected pieces may be spread over several of
    // them and their order does not matter.
    const QString shown = w.dialogs().join("\n");
    for (const QString& e : expect) QVERIFY2(shown.contains(e), qPrintable(shown));
    if (!logged.isEmpty())
        QVERIFY2(w.fx.logLines().join("\n").contains(logged),
                 qPrintable(w.fx.logLines().join("\n")));
    QVERIFY(w.page->tableOpen());
    QVERIFY(w.records() == before);
    QCOMPARE(readFile(w.fx.path("goods.cds")), table_file);
    // goods.old appears when a replacing import sets the current file aside. Its absence shows
    // that this did not happen before the incoming data had been read as a whole.
    QVERIFY(!QFile::exists(w.fx.path("goods.old")));
}

// The .xls reader runs in its helper process: one that crashes on a good file is a damaged
// file, the table and its file as they were.
void GoodsFilesUiTest::xlsReaderFaultChangesNothing() {
    Window w;
    const std::vector<GoodsRecord> before = w.records();
    const std::string table_file = readFile(w.fx.path("goods.cds"));
    // The workbook itself is sound, so the failure can only come from the helper that is put in
    // place below.
    const std::string err = testing_support::MakeSpreadsheet(
        w.fx.path("in.xls").toStdString(),
        {{"Goods", {{std::string("code"), std::string("name")}, {1.0, std::string("N")}}}});
    QVERIFY2(err.empty(), err.c_str());
    const std::string in = readFile(w.fx.path("in.xls"));
    // $$ is the shell's own process id, so the script ends by a segmentation fault signal as a
    // crashing reader would, without reading its input or writing a result.
    writeFile(w.fx.path("crash.sh"), "#!/bin/sh\nkill -SEGV $$\n");
    // The script needs both rights: execute to be started, and read because the shell opens it to
    // run its lines.
    QFile::setPermissions(w.fx.path("crash.sh"), QFile::ReadOwner | QFile::ExeOwner);
    goods::files::SetXlsHelper(w.fx.path("crash.sh").toStdString());
    const bool ran = w.run("ExcelADO1", "in.xls");
    // The helper is put back before the first check. A failed check leaves the function, and later
    // .xls imports, such as the one in sheetWithoutChQty, would then still run the crashing
    // script.
    goods::files::SetXlsHelper({});
    QVERIFY(ran);
    const QString shown = w.dialogs().join("\n");
    QVERIFY2(shown.contains("in.xls") && shown.contains("(код 1001)"), qPrintable(shown));
    QVERIFY(w.page->tableOpen());
    QVERIFY(w.records() == before);
    QCOMPARE(readFile(w.fx.path("goods.cds")), table_file);
    // The source file is compared too: a reader that dies must not cost the user the workbook.
    QCOMPARE(readFile(w.fx.path("in.xls")), in);
}

void GoodsFilesUiTest::replacingImportKeepsOldTable() {
    Window w;
    const std::vector<GoodsRecord> old = w.records();
    // A record edited since the table was connected is part of the table that is kept.
    std::string error;
    // The edit goes to the table in memory while goods.cds was written before it. Finding "edited"
    // in goods.old later proves that the import saves the current table before it sets the file
    // aside.
    QVERIFY(w.page->table().SetText(0, Field::Name, "edited", &error));
    std::vector<GoodsRecord> kept = old;
    QVERIFY(kept[0].SetText(Field::Name, "edited"));
    writeGoods(w.fx, {hardGoods()[0]}, "one.xml");
    // A filter is on when the import starts. It must be gone afterwards, and it must not thin out
    // the backup, which is compared with the complete old table.
    QVERIFY(w.page->table().SetFilter("x=true"));

    QVERIFY(w.run("utf8xml1", "one.xml"));
    QCOMPARE(w.records().size(), size_t(1));
    QVERIFY(w.records()[0] == hardGoods()[0]);
    QVERIFY(!w.page->table().FilterOn());
    QVERIFY(readGoods(w.fx, "goods.old") == kept);
    QVERIFY(w.fx.logLines().contains("Файл переименован goods.cds goods.old"));
    // The page remembers the file the user picked, not goods.cds, where the records end up.
    QCOMPARE(w.fx.CurFileName, w.fx.path("one.xml"));
    const platform::FileRequest& r = w.fx.desktop.fileRequests.last();
    QCOMPARE(r.title, QString("Выберите XML файл (UTF8 format) "));
    QCOMPARE(r.filter, QString("XML  files *.xml (UTF8) |*.xml"));
    QCOMPARE(r.proposed, QString("Data.xml"));
    QVERIFY(!r.save);

    // A second import replaces the backup with the table of now.
    writeGoods(w.fx, goods_test::FiveGoods(), "five.cds");
    QVERIFY(w.run("default1", "five.cds"));
    QCOMPARE(w.records().size(), size_t(5));
    // The backup goes back one step only: it now holds the single record from one.xml, and the
    // five goods kept before are overwritten.
    QCOMPARE(readGoods(w.fx, "goods.old").size(), size_t(1));
    QCOMPARE(w.fx.desktop.fileRequests.last().title, QString("Select .CDS File "));

    // A cancelled dialog changes nothing.
    QVERIFY(w.run("utf8xml1", std::nullopt));
    QCOMPARE(w.records().size(), size_t(5));
}

void GoodsFilesUiTest::sheetWithoutChQty() {
    Window w;
    using testing_support::FixtureRow;
    // The headings are in mixed case and X comes last, so columns are matched by their names
    // regardless of case and position. No ChQty column is given.
    const std::string err = testing_support::MakeSpreadsheet(
        w.fx.path("in.xls").toStdString(),
        {{"Goods",
          {{std::string("CODE"), std::string("Name"), std::string("Price"), std::string("X")},
           {5.0, std::string("one"), 1.25, true},
           {6.0, std::string("two"), 2.0, false}}}});
    QVERIFY2(err.empty(), err.c_str());
    QVERIFY(w.run("ExcelADO1", "in.xls"));
    const std::vector<GoodsRecord> got = w.records();
    QCOMPARE(got.size(), size_t(2));
    QCOMPARE(got[1].Code(), std::optional<int64_t>(6));
    QCOMPARE(got[0].Price(), std::optional<double>(1.25));
    QVERIFY(got[0].X());
    // A column missing from the sheet leaves the field null. Zero would be a value the user never
    // entered.
    for (const GoodsRecord& r : got) QVERIFY(r.IsNull(Field::ChQty));
    QVERIFY(w.fx.logLines().contains("Связаться с " + w.fx.path("in.xls")));
    QCOMPARE(w.fx.desktop.fileRequests.last().title, QString("Выберите файл (Excel)"));
    // Cancelled: said in the status bar.
    QVERIFY(w.run("ExcelADO1", std::nullopt));
    QCOMPARE(w.fx.statusText(1), QString("Операция отменена"));
}

void GoodsFilesUiTest::spreadsheetAsksBeforeReplacing() {
    Window w;
    // Any content will do here. It is no workbook, so the comparisons below tell at once whether
    // the file was left alone or replaced.
    writeFile(w.fx.path("goods.xlsx"), "old");
    w.fx.desktop.answers << false;
    QVERIFY(w.run("Excel2", ""));  // an empty name: "goods.xlsx"
    QCOMPARE(readFile(w.fx.path("goods.xlsx")), std::string("old"));
    // Two dialogs: the question, answered with no, and then the notice that the operation was
    // cancelled.
    QCOMPARE(w.dialogs().size(), 2);
    QVERIFY(w.dialogs()[0].startsWith("goods.xlsx будет удален"));
    QCOMPARE(w.dialogs()[1], QString("Операция отменена"));
    QCOMPARE(w.fx.desktop.messages[1].kind, platform::DlgKind::Plain);
    QCOMPARE(w.fx.statusText(1), QString("Операция отменена"));

    // Earlier messages are dropped so that the indexes below count from this export's own
    // question.
    w.fx.desktop.messages.clear();
    w.fx.desktop.answers << true;
    QVERIFY(w.run("Excel1", "goods"));  // ExcelC asks the same
    // An .xlsx file is a ZIP archive and starts with PK, so this prefix shows that the old text
    // was replaced. The answer "goods" also had its extension added.
    QVERIFY(readFile(w.fx.path("goods.xlsx")).rfind("PK", 0) == 0);
    QCOMPARE(w.dialogs().size(), 2);
    QVERIFY(w.dialogs()[0].startsWith("goods.xlsx будет удален"));
    QCOMPARE(w.dialogs()[1], "Файл сохранен: " + w.fx.path("goods.xlsx"));
    const platform::FileRequest& r = w.fx.desktop.fileRequests.last();
    QCOMPARE(r.filter, QString("Excel files (*.xlsx)|*.xlsx"));
    QCOMPARE(r.proposed, QString("goods.xlsx"));
    // The request switches off the file dialog's own overwrite question, because the page asks it
    // itself. With both on, the user would be asked twice.
    QVERIFY(r.save && !r.askOverwrite);

    // The Ukrainian build's texts.
    texts::SetActiveLang(texts::Lang::Ua);
    w.fx.desktop.messages.clear();
    w.fx.desktop.answers << false;
    // goods.xlsx exists from the export just made, so the question comes up again, this time in
    // the other language.
    QVERIFY(w.run("Excel2", "goods.xlsx"));
    QVERIFY(w.dialogs()[0].startsWith("goods.xlsx буде видалений"));
    QCOMPARE(w.dialogs()[1], QString("Операція скасована"));
}

void GoodsFilesUiTest::clipboardText() {
    Window w;
    QVERIFY(w.page->table().SetFilter("x=true"));
    // Triggered directly because no file dialog opens: an answer queued by run would stay in the
    // queue and be taken by the next dialog.
    w.fx.child<QAction>("ClipBrd")->trigger();
    QVERIFY(QTest::qWaitFor([&] { return !w.files->fileJobRunning(); }, 20000));
    QCOMPARE(w.lastDialog(), QString("Активные данные сохранены в буфере обмена."));
    QVERIFY(w.fx.logLines().contains("2 Записей выбрано для сохранения"));
    const QStringList lines = QGuiApplication::clipboard()->text().split("\r\n");
    // One heading line and two records. A line break after the last record would give a fourth,
    // empty piece here.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith("№\tX\tКод товара\tНаименование\t"));
    // The leading 1 is a running number within the export, not a field: the second line starts
    // with 2 although its code is 999999.
    QVERIFY(lines[1].startsWith("1\tTrue\t1\tМолоко\t12.5\t"));
    QVERIFY(lines[2].startsWith("2\tTrue\t999999\tApple\t"));
    // The tab stands after the last field too, so a reader that splits at tabs gets one empty
    // piece at the end.
    QVERIFY(lines[1].endsWith("\t"));
    // The file dialog was never asked.
    QVERIFY(w.fx.desktop.fileRequests.isEmpty());
    // ExcelC cancelled: the normal cursor, the grid as it was.
    QVERIFY(w.run("Excel1", std::nullopt));
    // After a cancelled and after a finished export alike no override cursor may be left, or the
    // whole application would go on showing it.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(w.page->DBGrid1->isVisible());
    QVERIFY(w.run("Excel1", "sheet"));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY2(QFile::exists(w.fx.path("sheet.xlsx")), qPrintable(w.dialogs().join("\n")));
}

void GoodsFilesUiTest::htmlFile() {
    Window w;
    QVERIFY(w.page->table().SetFilter("Code < 2000"));
    QCOMPARE(w.page->table().ViewCount(), size_t(3));
    QVERIFY(w.run("svashtml", "page"));
    QCOMPARE(w.lastDialog(), "Файл сохранен: " + w.fx.path("page.htm"));
    const std::string bytes = readFile(w.fx.path("page.htm"));
    // FF FE is the byte order mark of little-endian UTF-16.
    QVERIFY(bytes.rfind("\xFF\xFE", 0) == 0);
    // The mark is skipped by 2 bytes and left out of the length: a file of 100 bytes is 50 units,
    // 49 of them text.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                                            static_cast<qsizetype>(bytes.size() / 2 - 1));
    QStringList records;
    // The class of the first cell tells record rows from the heading and the rest of the page.
    // Each record must be on one line of its own for this to find it.
    for (const QString& l : text.split("\r\n"))
        if (l.startsWith("<tr><td class=\"TrFirstCol\">")) records << l;
    QCOMPARE(records.size(), 3);
    // The row classes alternate starting with odd, so the three records go odd, even, odd.
    QVERIFY(records[0].contains("TrOdd") && !records[0].contains("TrEven"));
    QVERIFY(records[1].contains("TrEven") && !records[1].contains("TrOdd"));
    QVERIFY(records[2].contains("TrOdd"));
    // Each record line went to the log as well.
    const QStringList log = w.fx.logLines();
    for (const QString& r : records) QVERIFY(log.contains(r));
    QVERIFY(w.page->DBGrid1->isVisible());
}

void GoodsFilesUiTest::defaultNamesAndFilters() {
    Window w;
    struct Case {
        const char* item;
        QString answer;
        const char* written;
        const char* filter;
        const char* proposed;
    };
    // The cases cover how a name is completed: an empty answer becomes the proposed name, OUT.CSV
    // keeps its own capitals, and copy.txt has its extension replaced and becomes copy.cds.
    const Case cases[] = {
        {"CSV2", "", "Data.csv", "CSV files (*.csv)|*.CSV", "Data.csv"},
        {"CSV2", "OUT.CSV", "OUT.CSV", "CSV files (*.csv)|*.CSV", "Data.csv"},
        {"goodsBckputf8xml1", "", "Data.xml", "XML files (*.xml)(UTF8)|*.xml", "Data.xml"},
        {"svAscds", "copy.txt", "copy.cds", "Database files (*.cds)|*.CDS", "Data.cds"},
        {"svashtml", "", "goods.htm", "Html files (*.htm)(UTF8)|*.htm", "goods.htm"},
        {"Excel2", "", "goods.xlsx", "Excel files (*.xlsx)|*.xlsx", "goods.xlsx"},
    };
    for (const Case& c : cases) {
        QVERIFY(w.run(c.item, c.answer));
        QVERIFY2(QFile::exists(w.fx.path(c.written)), c.written);
        const platform::FileRequest& r = w.fx.desktop.fileRequests.last();
        QCOMPARE(r.filter, QString(c.filter));
        QCOMPARE(r.proposed, QString(c.proposed));
        QCOMPARE(w.fx.CurFileName, w.fx.path(c.written));
        // The written file is removed so that the check for existence in a later case can only be
        // met by that case's own export.
        QFile::remove(w.fx.path(c.written));
    }
    // The ".cds" export is the binary data packet.
    QVERIFY(w.run("svAscds", "x.cds"));
    QVERIFY(readFile(w.fx.path("x.cds")).rfind("\x96\x19\xE0\xBD", 0) == 0);
    // Cancelled: nothing written, nothing said.
    w.fx.desktop.messages.clear();
    QVERIFY(w.run("CSV2", std::nullopt));
    QVERIFY(w.dialogs().isEmpty());
}

void GoodsFilesUiTest::largeExportLeavesWindowFree() {
    // The number of records is there to buy time: the work must still be running when the checks
    // right after the trigger are made.
    std::vector<GoodsRecord> many(60000, goods_test::FiveGoods()[1]);
    Window w(many);
    w.fx.desktop.files << w.fx.path("big.xml");
    // run would wait for the end, so the item is triggered directly to look at the page in
    // between.
    w.fx.child<QAction>("goodsBckputf8xml1")->trigger();
    // The file is written off the GUI thread: the handler has returned, the buttons rest.
    QVERIFY(w.files->fileJobRunning());
    QVERIFY(!w.page->bt_DBsvas->isEnabled());
    QVERIFY(!w.page->bt1->isEnabled());
    // A second command waits its turn: it asks nothing.
    w.fx.child<QAction>("CSV2")->trigger();
    // Still the one request of the XML export: the second item gave up before it came to its file
    // dialog.
    QCOMPARE(w.fx.desktop.fileRequests.size(), 1);
    // A signal sent before the spy exists would be missed and the wait would run out, so the spy
    // relies on the export still running at this point.
    QSignalSpy done(w.files, &goods::GoodsFilesUi::fileJobFinished);
    QVERIFY(done.wait(20000));
    QVERIFY(w.page->bt_DBsvas->isEnabled());
    std::vector<GoodsRecord> rows;
    std::string error;
    QVERIFY(goods::ReadDataPacket(readFile(w.fx.path("big.xml")), rows, &error));
    QCOMPARE(rows.size(), many.size());
}

void GoodsFilesUiTest::fileWorkIsAJobOfTheRunner() {
    std::vector<GoodsRecord> many(60000, goods_test::FiveGoods()[1]);
    Window w(many);
    QPushButton* stop = w.fx.goodsTransfers()->bt_stopTransfer;
    QPushButton* read = w.page->findChild<QPushButton*>("Button2");
    QVERIFY(stop && read);

    // While the export runs the register work waits for it, with the stop at hand.
    w.fx.desktop.files << w.fx.path("big.xml");
    w.fx.child<QAction>("goodsBckputf8xml1")->trigger();
    QVERIFY(w.files->fileJobRunning());
    QVERIFY(w.fx.jobRunning());
    QVERIFY(stop->isEnabled());
    QVERIFY(!read->isEnabled());
    // The runner takes one job at a time, and file work counts as one: a second job is refused
    // with false and is not queued.
    QVERIFY(!w.fx.startJob([](app::JobContext&) {}));
    QSignalSpy done(w.files, &goods::GoodsFilesUi::fileJobFinished);
    QVERIFY(done.wait(20000));
    // The end of the file work and the end of the runner's job are separate events, so the second
    // is awaited before the buttons are checked.
    QVERIFY(QTest::qWaitFor([&] { return !w.fx.jobRunning(); }, 20000));
    QVERIFY(!stop->isEnabled());
    QVERIFY(read->isEnabled());
    QVERIFY(QFile::exists(w.fx.path("big.xml")));

    // While a register job runs the file work is turned away with the busy code, and the
    // page is left as it was: nothing written, its buttons free, its grid shown.
    w.fx.desktop.messages.clear();
    // This job ends only when it is stopped, so the runner is sure to be busy during the checks
    // below. The short sleep keeps the loop from using up a processor.
    QVERIFY(w.fx.startJob([](app::JobContext& ctx) {
        while (!ctx.stopped()) QThread::msleep(2);
    }));
    // A usable path is queued, so if the refused export did go ahead it would leave other.xml
    // behind for the last check to find.
    w.fx.desktop.files << w.fx.path("other.xml");
    w.fx.child<QAction>("goodsBckputf8xml1")->trigger();
    QVERIFY(!w.files->fileJobRunning());
    QCOMPARE(w.lastDialog(), QString("308-ЭККР занят и не может выполнить команду "));
    QVERIFY(!w.page->DBGrid1->isHidden());
    w.fx.stopJob();
    QVERIFY(QTest::qWaitFor([&] { return !w.fx.jobRunning(); }, 20000));
    QVERIFY(w.page->bt_DBsvas->isEnabled());
    QVERIFY(!QFile::exists(w.fx.path("other.xml")));
}

namespace {

// Starts the item with the worker held before the work begins, clicks the page's stop, lets
// the work go and waits for it: the stop is there before the work's first look at it.
bool runStopped(Window& w, const char* item, const QString& answer) {
    // The semaphore starts at zero, so the worker blocks in the hook until release is called
    // below. That makes the order certain: the stop is set first and the work begins after it,
    // however fast the machine is.
    std::binary_semaphore go(0);
    goods::FileWorkHooks::begins = [&go] { go.acquire(); };
    w.fx.desktop.files << w.fx.path(answer);
    w.fx.child<QAction>(item)->trigger();
    QPushButton* stop = w.fx.goodsTransfers()->bt_stopTransfer;
    // The state is kept in a variable and not checked on the spot. Leaving early would skip the
    // release and destroy the semaphore while the worker still waits on it.
    const bool running = w.files->fileJobRunning() && stop->isEnabled();
    QTest::mouseClick(stop, Qt::LeftButton);
    go.release();
    const bool ended = QTest::qWaitFor([&] { return !w.fx.jobRunning(); }, 60000);
    // The hook holds a reference to the local semaphore and outlives this function, so it has to
    // be cleared before returning.
    goods::FileWorkHooks::begins = {};
    return running && ended && !w.files->fileJobRunning();
}

// The stop's line in the log and no dialog: stopped, not failed, not saved.
void checkStopLogged(Window& w, const QStringList& dialogs_before) {
    // A stop leaves a line in the log but adds no dialog, so the dialogs are compared with those
    // noted before the work. A failed check here leaves only this helper, and the calling test
    // goes on.
    QVERIFY2(w.fx.logLines().contains(QString("314-Операция отменена")),
             qPrintable(w.fx.logLines().join("\n")));
    QCOMPARE(w.dialogs(), dialogs_before);
    QVERIFY(w.page->bt_DBsvas->isEnabled());
    QVERIFY(!w.page->DBGrid1->isHidden());
}

// The same record n times, equal codes included: only the amount of data matters to the tests that
// use it.
std::vector<GoodsRecord> manyGoods(std::size_t n) {
    return std::vector<GoodsRecord>(n, goods_test::FiveGoods()[1]);
}

}  // namespace

void GoodsFilesUiTest::stoppedImportChangesNothing_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("records");
    QTest::newRow("csv") << "csv3"
                         << "big.csv" << 200000;
    QTest::newRow("cds") << "default1"
                         << "big.cds" << 200000;
    QTest::newRow("xml") << "utf8xml1"
                         << "big.xml" << 200000;
    QTest::newRow("xlsx") << "ExcelADO1"
                          << "big.xlsx" << 5000;
    // Fewer records than the readers count between two looks: the stop is seen at the end.
    QTest::newRow("small csv") << "csv3"
                               << "small.csv" << 3;
    QTest::newRow("small cds") << "default1"
                               << "small.cds" << 3;
    QTest::newRow("small xlsx") << "ExcelADO1"
                                << "small.xlsx" << 3;
}

void GoodsFilesUiTest::stoppedImportChangesNothing() {
    QFETCH(QString, item);
    QFETCH(QString, file);
    QFETCH(int, records);
    Window w;
    const std::vector<GoodsRecord> big = manyGoods(static_cast<std::size_t>(records));
    const QString path = w.fx.path(file);
    // The input is made by the project's own writer for each format, so it is a good file and only
    // the stop can keep the import from succeeding.
    if (file.endsWith(".csv")) {
        writeFile(path, goods::files::GoodsCsvFile(goods::files::ToFileRows(big)));
    } else if (file.endsWith(".cds")) {
        writeFile(path, goods::WriteBinaryPacket(big));
    } else if (file.endsWith(".xml")) {
        writeFile(path, goods::WriteXmlPacket(big));
    } else {
        std::string error;
        // Two columns are enough for a sheet the import would accept, as columns missing from it
        // are simply left null.
        const std::vector<goods::files::GoodsFileColumn> cols = {{Field::Code, "Code"},
                                                                 {Field::Name, "Name"}};
        QVERIFY(goods::files::WriteGoodsXlsx(path.toStdString(), goods::files::ToFileRows(big),
                                             cols, goods::files::XlsxExport::Excel, &error));
    }
    const std::vector<GoodsRecord> before = w.records();
    const std::string table_file = readFile(w.fx.path("goods.cds"));
    const QStringList dialogs = w.dialogs();
    QVERIFY(runStopped(w, qPrintable(item), file));
    checkStopLogged(w, dialogs);
    QVERIFY(w.page->tableOpen());
    QCOMPARE(w.records().size(), before.size());
    QVERIFY(w.records() == before);
    QCOMPARE(readFile(w.fx.path("goods.cds")), table_file);
    // The stop takes effect before the table's file is set aside, even for the three-record files,
    // which are read completely before it is noticed.
    QVERIFY(!QFile::exists(w.fx.path("goods.old")));
}

void GoodsFilesUiTest::stoppedExportLeavesTheOldFile_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("file");
    QTest::newRow("binary") << "svAscds"
                            << "Data.cds";
    QTest::newRow("xml") << "goodsBckputf8xml1"
                         << "Data.xml";
    QTest::newRow("csv") << "CSV2"
                         << "Data.csv";
    QTest::newRow("html") << "svashtml"
                          << "goods.htm";
}

void GoodsFilesUiTest::stoppedExportLeavesTheOldFile() {
    QFETCH(QString, item);
    QFETCH(QString, file);
    Window w(manyGoods(20000));
    // The text is no valid goods file in these formats, so a target that was opened, shortened or
    // partly overwritten shows up in the comparison.
    const std::string old = "the old file\n";
    writeFile(w.fx.path(file), old);
    const QStringList dialogs = w.dialogs();
    QVERIFY(runStopped(w, qPrintable(item), file));
    checkStopLogged(w, dialogs);
    QCOMPARE(readFile(w.fx.path(file)), old);
    // No half file beside it either.
    QStringList left = QDir(w.fx.path(".")).entryList(QDir::Files);
    // The target itself is taken out of the list. A file left whose name begins with the target's,
    // such as Data.cds with a suffix, would be the remains of an unfinished write.
    left.removeAll(file);
    for (const QString& f : left) QVERIFY2(!f.startsWith(file), qPrintable(f));

    // Without a stop the same export is whole.
    QVERIFY(w.run(qPrintable(item), file));
    QVERIFY(readFile(w.fx.path(file)) != old);
}

void GoodsFilesUiTest::fileDialogMatchesAnyCase() {
    // The caption already ends with the pattern apart from its case, so the pattern is not added a
    // second time.
    QCOMPARE(platform::QtNameFilters("CSV files (*.csv)|*.CSV"),
             QStringList({"CSV files (*.csv)"}));
    // Qt takes the last parentheses of a filter as its patterns. Here that would be "UTF8", so the
    // real pattern is added after it.
    QCOMPARE(platform::QtNameFilters("Html files (*.htm)(UTF8)|*.htm"),
             QStringList({"Html files (*.htm)(UTF8) (*.htm)"}));
    // Captions and patterns alternate between the bars. The second caption names only *.txt while
    // its pattern has two parts, so both are added, separated by a space as Qt expects instead of
    // a semicolon.
    QCOMPARE(platform::QtNameFilters("A (Goods_out*.txt)|Goods_out*.TXT|All (*.txt)|*.TXT;*.lst"),
             QStringList({"A (Goods_out*.txt)", "All (*.txt) (*.TXT *.lst)"}));
    // A filter already in Qt's own form, with two semicolons between entries, is only split and
    // otherwise kept.
    QCOMPARE(platform::QtNameFilters("Text-File (*.txt);;All (*)"),
             QStringList({"Text-File (*.txt)", "All (*)"}));

    // The real dialog of the desktop lists the names its filter matches, in any case.
    QTemporaryDir dir;
    for (const char* f : {"DATA.CSV", "data.csv", "Goods.bin", "other.txt"})
        writeFile(dir.filePath(f), "x");
    // Overriding the modal run gives access to the fully built dialog without waiting for a user:
    // the names its file model lists are collected, and the dialog is left without a choice.
    struct Looking : platform::QtDesktop {
        QStringList seen;
        void runModal(QDialog& box) override {
            auto* model = box.findChild<QFileSystemModel*>();
            QVERIFY(model);
            const QModelIndex root = model->index(model->rootPath());
            // The file model reads the folder in the background, so the rows come in some time
            // after the dialog is made. The short wait after the first row lets the remaining ones
            // arrive.
            QVERIFY(QTest::qWaitFor([&] { return model->rowCount(root) > 0; }, 5000));
            QTest::qWait(50);
            for (int r = 0; r < model->rowCount(root); ++r)
                seen << model->fileName(model->index(r, 0, root));
            // The order of the model's rows is not what is tested. Sorting puts capitals first,
            // hence DATA.CSV before data.csv in the expected list.
            seen.sort();
        }
    } desktop;
    platform::FileRequest r;
    r.filter = "CSV files (*.csv)|*.CSV";
    r.folder = dir.path();
    QVERIFY(!desktop.chooseFile(nullptr, r));  // nobody chose
    QCOMPARE(desktop.seen, QStringList({"DATA.CSV", "data.csv"}));
    // The list is a member that collects over several dialogs, so it is emptied before the next
    // one.
    desktop.seen.clear();
    // The caption names a wider pattern in its text, but only the part after the bar counts.
    // goods*.bin still finds Goods.bin, the file whose first letter differs in case.
    r.filter = "Binary files *.bin (goods*.bin)|goods*.bin";
    desktop.chooseFile(nullptr, r);
    QCOMPARE(desktop.seen, QStringList({"Goods.bin"}));
}

// The macro supplies main with the application object the widgets need. The moc output is included
// after it because a class with Q_OBJECT defined in a .cpp file has no header through which its
// meta-object code could be built separately.
QTEST_MAIN(GoodsFilesUiTest)
#include "qtest_goods_files_ui.moc"
