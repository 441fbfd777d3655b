// The goods page's file menus in the window: what the CSV import does to the reports page's goods
// write button, and the hint the window's start texts give the load button.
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

#include "../goods/goods_fixture.h"
#include "../goods/goods_files_window.h"
#include "../goods/goods_table_files.h"
#include "cds_file.h"
#include "form_fixture.h"
#include "goods_files_ui.h"
#include "goods_page.h"

using goods::Field;
using goods::GoodsModel;
using goods::GoodsPage;
using goods::GoodsRecord;
using testing_app::Fixture;
using testing_app::iniFor;
using testing_app::readFile;
using testing_app::writeFile;

using goods_test::readGoods;
using goods_test::writeGoods;

namespace {

const std::string kModel = "KOVA-R 735QX  7351-1";

class Window : public goods_test::FilesWindow<Fixture> {
  public:
    explicit Window(std::vector<GoodsRecord> records = goods_test::FiveGoods()) {
        writeGoods(fx, std::move(records));
        fx.openWith(iniFor("/dev/x", kModel));
        fx.child<QTabWidget>("DataExchange")->setCurrentWidget(fx.form->goodsPage());
        attach(fx.form->goodsPage(), fx.form->goodsFiles());
    }
};

}  // namespace

class GoodsFilesUiTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    // One test switches to Ukrainian. A failed check returns from the test at once, so the
    // language is put back here rather than at the end of that test.
    void cleanup() { texts::SetActiveLang(texts::Lang::Ru); }

    void csvImportSideEffects();
    void loadButtonHintFromStartTexts();
};

void GoodsFilesUiTest::csvImportSideEffects() {
    Window w;
    auto* send = w.fx.child<QPushButton>("bt_sndGds");
    QVERIFY(send);
    w.fx.child<QCheckBox>("cb_Reprt")->setChecked(true);  // the block that holds it, on
    // Three lines into five records: eight, in the order of the file after the five.
    writeFile(w.fx.path("in.csv"),
              "7;a\\;b;1;1;1;1;False;;False;False;False;\r\n"
              "8;b;2;1;1;1;False;;False;False;False;2.5;\r\n"
              "1;2;3;4;5;6;7;8;9;10;\r\n"  // ten fields: skipped
              "9;c;3;1;1;1;True;;False;False;False;;extra;\r\n");
    // Puts the cursor on the second row; appending must not send it back to the top.
    w.page->DBGrid1->setCurrentIndex(w.page->model().index(1, 2));
    QVERIFY(w.run("csv3", "in.csv"));
    QVERIFY(send->isEnabled());
    // The status bar shows the bare file name, while the dialog returned a full path.
    QCOMPARE(w.fx.form->statusText(1), QString("in.csv"));
    const std::vector<GoodsRecord> got = w.records();
    QCOMPARE(got.size(), size_t(8));
    // In the file the name reads a\;b: the backslash keeps the semicolon from ending the field and
    // is dropped on reading.
    QCOMPARE(QString::fromStdString(got[5].Text(Field::Name)), QString("a;b"));
    QCOMPARE(got[5].ChQty(), std::optional<double>(0));  // eleven fields: ChQty 0
    QCOMPARE(got[6].ChQty(), std::optional<double>(2.5));
    // This line has thirteen fields. The surplus one is ignored and the record is taken, whereas
    // the line with ten is left out.
    QVERIFY(got[7].GetBool(Field::Div));
    QCOMPARE(w.page->DBGrid1->currentIndex().row(), 1);
    const platform::FileRequest& r = w.fx.desktop.fileRequests.last();
    QCOMPARE(r.title, QString("Open file"));
    QCOMPARE(r.filter, QString("CSV files (*.csv)|*.csv"));

    // Cancelled: the write button stays enabled; an empty name disables it again.
    send->setEnabled(false);
    QVERIFY(w.run("csv3", std::nullopt));
    QVERIFY(send->isEnabled());
    QVERIFY(w.run("csv3", ""));
    QVERIFY(!send->isEnabled());

    // A closed table takes nothing.
    QVERIFY(w.page->bt_DataOffClick());
    // The file is there and readable, so the closed table is the only reason for the refusal.
    QVERIFY(w.run("csv3", "in.csv"));
    QCOMPARE(w.lastDialog(), QString("База данных не подключена"));
    QVERIFY(!w.page->tableOpen());
}

void GoodsFilesUiTest::loadButtonHintFromStartTexts() {
    Window w;
    // The start-up texts give the load button the build's hint.
    QCOMPARE(w.page->bt_loadtodbfrom->toolTip(), QString("Загрузить данные из"));
}

QTEST_MAIN(GoodsFilesUiTest)
#include "test_goods_files_ui.moc"
