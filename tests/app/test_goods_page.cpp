// The goods page in the window: its titles and layout at the window's size in both builds, the
// table written on disconnect and when the program ends (with an edit open), the window's range
// dialog, and the start texts the window gives the page.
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

#include "../goods/goods_fixture.h"
#include "../goods/goods_table_files.h"
#include "../goods/grid_probe.h"
#include "cds_file.h"
#include "form_fixture.h"
#include "goods_page.h"
#include "goods_transfers.h"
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
using testing_app::Fixture;
using testing_app::iniFor;

// Drives the goods page inside a complete window and compares what it shows, and what it writes to
// goods.cds, with fixed expectations. openGoods prepares the data file, starts the window from
// settings and connects the table; the range dialog and start text tests open the window without
// connecting it. Dialogs are answered through fx.desktop, by queued answers or by callbacks that
// run while a dialog is up, so these have to be set before the action that raises it. The active
// language is shared by the whole process and must be chosen before the window is built.
Q_DECLARE_METATYPE(texts::Lang)

using goods_test::readGoods;
using goods_test::writeGoods;

namespace {

const std::string kModel = "KOVA-R 735QX  7351-1";

int col(Field f) {
    return GoodsModel::columnOf(f);
}

// The window on the goods page with the table connected.
GoodsPage& openGoods(Fixture& fx, std::vector<goods::GoodsRecord> records = goods_test::FiveGoods(),
                     const std::string& device = "/dev/x") {
    // The records are written before the window starts, so the file is in place when
    // bt_dataonClick connects the table. The returned page belongs to the window held by fx and
    // must not be used after fx is gone.
    writeGoods(fx, std::move(records));
    auto& f = fx.openWith(iniFor(device, kModel));
    GoodsPage& page = *f.goodsPage();
    fx.child<QTabWidget>("DataExchange")->setCurrentWidget(&page);
    page.bt_dataonClick();
    return page;
}

}  // namespace

class GoodsPageTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    // A failed check returns from the test at once, so a reset at the end of a test body could be
    // skipped. cleanup runs even then, and the next test starts in Russian.
    void cleanup() { texts::SetActiveLang(texts::Lang::Ru); }
    void titlesReadWhole_data();
    void titlesReadWhole();
    void hiddenGridKeepsLayout_data();
    void hiddenGridKeepsLayout();
    void fileWrittenOnDisconnect();
    void fileWrittenOnCloseWithEditInProgress();
    void rangeDialogThroughWindow();
    void startTextsOfBothBuilds();
};

void GoodsPageTest::titlesReadWhole_data() {
    // Test data travels in a QVariant, which is why the language enum is declared as a metatype
    // above.
    QTest::addColumn<texts::Lang>("lang");
    QTest::newRow("ru") << texts::Lang::Ru;
    QTest::newRow("ua") << texts::Lang::Ua;
}

// Measures the painted ink of each visible title rather than the text width alone, so clipping by
// the header shows up as well.
void GoodsPageTest::titlesReadWhole() {
    QFETCH(texts::Lang, lang);
    texts::SetActiveLang(lang);
    Fixture fx(false);
    GoodsPage& page = openGoods(fx);
    QTableView* grid = page.DBGrid1;
    QHeaderView* head = grid->horizontalHeader();
    QAbstractItemModel* m = grid->model();
    // Lets the event loop deliver the pending show, layout and paint events before anything is
    // measured.
    QTest::qWait(20);
    for (int c = 1; c < m->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        const QString title = m->headerData(c, Qt::Horizontal).toString();
        // The tooltip carries the full title, so a reader can still get at one that is elided.
        QCOMPARE(m->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString(), title);
        // The title starts at the left of its column and ends before its right edge: a
        // title too long for the column is elided, never cut on either side.
        const TitleInk ink = titleInk(head, c);
        QVERIFY2(ink.left >= 2 && ink.left <= 8, qPrintable(title));
        // At least three pixels stay free on the right: in a column 84 wide the ink may reach 81
        // at most.
        QVERIFY2(ink.right <= head->sectionSize(c) - 3, qPrintable(title));
    }
    // The column's fixed width holds, the header does not widen it.
    QCOMPARE(grid->columnWidth(col(Field::X)), 20);
    QCOMPARE(grid->columnWidth(col(Field::Recntdsbl)), 84);
    // Thirteen digits of a barcode show whole.
    const int barcode = col(Field::Barcode);
    const QModelIndex i = m->index(0, barcode);
    QCOMPARE(i.data().toString(), QString("4820000000001"));
    // The option is filled in by hand to ask the style for the same text rectangle it would use
    // when painting the cell. Without HasDisplay the style would reserve no room for text.
    QStyleOptionViewItem opt;
    opt.initFrom(grid->viewport());
    opt.font = grid->font();
    opt.fontMetrics = QFontMetrics(opt.font);
    opt.rect = grid->visualRect(i);
    opt.text = i.data().toString();
    opt.features |= QStyleOptionViewItem::HasDisplay;
    const QRect text =
        grid->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, grid->viewport());
    // Qt's common style insets item text by this margin on both sides, so twice the margin comes
    // off the rectangle before the digits are compared with it.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    QVERIFY(opt.fontMetrics.horizontalAdvance(opt.text) <= text.width() - 2 * margin);
}

void GoodsPageTest::hiddenGridKeepsLayout_data() {
    QTest::addColumn<texts::Lang>("lang");
    QTest::addColumn<QString>("command");
    // Two languages by two commands give four rows. "prepare" is only a marker for the button
    // branch below, while "Excel2" is the object name of the action to trigger.
    for (const auto& [build, lang] : {std::pair{"ru", texts::Lang::Ru}, {"ua", texts::Lang::Ua}}) {
        QTest::addRow("goods file %s", build) << lang << "prepare";
        QTest::addRow("spreadsheet %s", build) << lang << "Excel2";
    }
}

// Takes the rectangles of the listed controls three times: before the command, while its message
// is up with the grid hidden, and after the grid is back. All three must agree.
void GoodsPageTest::hiddenGridKeepsLayout() {
    QFETCH(texts::Lang, lang);
    QFETCH(QString, command);
    texts::SetActiveLang(lang);
    Fixture fx(false);
    GoodsPage& page = openGoods(fx);
    QTest::qWait(20);
    const char* const names[] = {"Panel13",    "Panel27",    "Panel15",      "gre_setdbp",
                                 "gre_dltgds", "gre_wrbase", "Label45",      "Label50",
                                 "rb_total",   "bt_dltgds",  "bt_mkdatabin", "bt_filter",
                                 "lb_baseetc", "cb_baseetc"};
    // Positions are mapped to the page, so a control also counts as moved when only the panel
    // around it has shifted. A missing control is left out of the map, and the size check below
    // then fails, for example with 13 entries against 14 names.
    auto layout = [&] {
        QMap<QString, QRect> g;
        for (const char* n : names) {
            auto* w = page.findChild<QWidget*>(n);
            if (!w)
                qWarning() << "no control" << n;
            else
                g[n] = QRect(w->mapTo(&page, QPoint(0, 0)), w->size());
        }
        return g;
    };
    const QMap<QString, QRect> before = layout();
    QCOMPARE(before.size(), int(std::size(names)));
    // The message of the command waits for OK while the grid is hidden.
    bool hidden = false;
    QMap<QString, QRect> during;
    // Runs while the message is up. Layouts are recalculated through posted events, so the pending
    // requests are delivered first; otherwise the old rectangles could be read and a shift would
    // go unnoticed.
    fx.desktop.onMessage = [&](const platform::MessageRequest&) {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        hidden = page.DBGrid1->isHidden();
        during = layout();
    };
    if (command == "prepare") {
        page.cb_wrbase->click();
        page.bt_mkdatabin->click();
    } else {
        fx.desktop.files << fx.path("goods.xlsx");
        fx.child<QAction>(command.toLatin1().constData())->trigger();
    }
    // A filled map proves that the callback ran, which makes the value of hidden meaningful. The
    // wait allows for a message that arrives through the event loop.
    QTRY_VERIFY(!during.isEmpty());
    QVERIFY(hidden);
    for (const char* n : names) QCOMPARE(during[n], before[n]);
    // The final layout is compared only once the grid and its navigator are both visible again.
    QTRY_VERIFY(page.DBGrid1->isVisible() && page.DBNavigator2->isVisible());
    QCOMPARE(layout(), before);
}

void GoodsPageTest::fileWrittenOnDisconnect() {
    Fixture fx(false);
    GoodsPage& page = openGoods(fx);
    QTableView* grid = page.DBGrid1;
    QLineEdit* editor = openEditor(grid, 0, col(Field::Name));
    const QString name = QString(48, QChar(0x0416));  // 48 Cyrillic letters
    editor->setText(name);
    // Return commits the editor, so this edit is already finished when the table is disconnected.
    // The close test covers the unfinished one.
    QTest::keyClick(editor, Qt::Key_Return);
    page.bt_DataOff->click();
    QVERIFY(!page.tableOpen());
    // Disconnecting empties the table in memory, so the name has to be checked in the file itself.
    QCOMPARE(page.table().RecordCount(), size_t(0));
    QVERIFY(!page.bt_filter->isEnabled());
    const auto rs = readGoods(fx);
    QCOMPARE(rs.size(), size_t(5));
    QCOMPARE(QString::fromStdU16String(std::u16string(rs[0].Name())), name);
    // A folder in the file's place: the table cannot be written and stays open with its data.
    page.bt_dataonClick();
    // A folder of the same name blocks the write whatever rights the user has, which a read-only
    // file would not do for root.
    QVERIFY(QFile::remove(fx.path("goods.cds")));
    QVERIFY(QDir().mkdir(fx.path("goods.cds")));
    QVERIFY(!page.bt_DataOffClick());
    QVERIFY(page.tableOpen());
    QCOMPARE(page.table().RecordCount(), size_t(5));
    QVERIFY(fx.desktop.messages.last().text.contains("goods.cds"));
    // Leaving then asks once more, with the reason; "No" keeps the program and the data.
    fx.desktop.answers = {true, false};
    fx.form->E1Click();
    QCOMPARE(fx.ends, 0);
    QVERIFY(fx.desktop.messages.last().text.contains("goods.cds"));
    QVERIFY(fx.desktop.messages.last().text.endsWith("Выход из программы\n\rВы уверены ?"));
    QVERIFY(page.tableOpen());
    // rmdir removes only an empty folder, so this also shows that the failed writes left nothing
    // inside it.
    QVERIFY(QDir().rmdir(fx.path("goods.cds")));
}

void GoodsPageTest::fileWrittenOnCloseWithEditInProgress() {
    Fixture fx(false);
    GoodsPage& page = openGoods(fx);
    auto& f = *fx.form;
    QLineEdit* editor = openEditor(page.DBGrid1, 2, col(Field::Name));
    // No Return follows, so the text exists only in the open editor. Leaving the program has to
    // post it to the third record before the file is written.
    editor->setText("typed, not posted");
    QVERIFY(page.editing());
    fx.desktop.answers = {true};
    f.E1Click();
    QCOMPARE(fx.ends, 1);
    const auto rs = readGoods(fx);
    QCOMPARE(rs.size(), size_t(5));
    QCOMPARE(QString::fromStdU16String(std::u16string(rs[2].Name())), QString("typed, not posted"));
}

// The window passes the range in through RangeMode, RangeFrom and RangeTo, and the dialog's result
// comes back in the same fields, with OkFlag telling OK (1) from cancel (0).
void GoodsPageTest::rangeDialogThroughWindow() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", kModel));
    f.RangeMode = "x3";
    f.RangeFrom = "1";
    f.RangeTo = "999999";
    // Plays the user while the dialog is open. A failed check here leaves only this callback,
    // before OK is clicked, and the test body goes on.
    fx.desktop.onModal = [&f](QDialog& d) {
        QCOMPARE(d.objectName(), QString("Form3"));
        QCOMPARE(d.parentWidget(), static_cast<QWidget*>(&f));
        // isHidden looks at the panel's own state, so it gives the right answer even if the dialog
        // is not on the screen.
        QVERIFY(!d.findChild<QWidget*>("PanX3")->isHidden());
        d.findChild<QCheckBox*>("cbBarcode")->setChecked(false);
        d.findChild<QLineEdit*>("BarEnd")->setText("20");
        d.findChild<QPushButton*>("bt_Ok")->click();
    };
    f.ViewBarRange();
    QCOMPARE(f.OkFlag, 1);
    QCOMPARE(f.RangeFrom, QString("1"));
    QCOMPARE(f.RangeTo, QString("20"));
    // Mode "x3" went in and "5" comes out after the barcode box is unticked; the lower bound stays
    // 1 and the upper one goes from 999999 to 20.
    QCOMPARE(f.RangeMode, QString("5"));
    QVERIFY(f.findChildren<QDialog*>("Form3").isEmpty());  // freed when it closed
    // Closed any other way: a cancel.
    fx.desktop.onModal = {};
    f.RangeMode = "gds";
    f.ViewBarRange();
    QCOMPARE(f.OkFlag, 0);
    // A cancel clears both bounds but leaves the mode as it was.
    QVERIFY(f.RangeFrom.isEmpty() && f.RangeTo.isEmpty());
    QCOMPARE(f.RangeMode, QString("gds"));
}

void GoodsPageTest::startTextsOfBothBuilds() {
    struct Expect {
        const char* name;
        const char* ru;
        const char* ua;
    };
    const Expect captions[] = {
        {"bt_filter", "Фильтр", "Фільтр"},
        {"rb_codeNum", "Код", "Код"},
        {"rb_total", "Все данные", "Всі дані"},
        {"rb_barcode", "Штрих-код", "Штрих-код"},
        {"rb_coderange", "Коды-диапазон", "Коди -діапазон"},
        {"lbFltronoff", "Включить/Выключить фильтр", "Увімкнути / Вимкнути фільтр"},
        {"bt_dataon", "Підключити", "Підключити"},  // not touched at start
    };
    const Expect hints[] = {
        {"bt_dataon", "Подключить базу товаров", "Підключити базу товарів"},
        {"bt_DataOff", "Отключить базу товаров", "Відключити базу товарів"},
        {"bt_loadtodbfrom", "Загрузить данные из", "Завантажити дані з"},
        {"bt_putqty", "Изменение количества товаров в ЭККА", "Зміна кількості товарів в ЕККА"},
        {"bt_combGet", "Получить список товаров из ЭККА", "Отримати список товарів з ЕККА"},
        {"bt_combPut", "Отправить активные данные о товарах в ЭККА",
         "Надіслати активні дані про товари в ЕККА"},
        {"pan_filter", "Фильтр", "Фільтр"},
        {"cbfltronoff", "Включить/Выключить фильтр", "Увімкнути / Вимкнути фільтр"},
        {"cboxFieldList", "Выбор поля для фильтра", "Вибір поля для фільтра"},
        {"cboxFunclist", "Выбор функции для фильтра", "Вибір функції для фільтра"},
        {"bt_mkorputbindata",
         "Создать двоичный файл с данными о товарах\n\rОтправить данные из ранее подготовленного "
         "двоичного файла в ЭККА",
         "Створити двійковий файл з даними про товари\n\rНадіслати дані з раніше підготовленого "
         "двійкового файлу в ЕККА"},
    };
    // The texts are given when a window starts, so each language needs a new fixture and window.
    for (texts::Lang lang : {texts::Lang::Ru, texts::Lang::Ua}) {
        texts::SetActiveLang(lang);
        const bool ru = lang == texts::Lang::Ru;
        Fixture fx(false);
        auto& f = fx.openWith(iniFor("/dev/x", kModel));
        GoodsPage& page = *f.goodsPage();
        // Captions sit on buttons or on labels: the name is tried as a button first and read as a
        // label if there is none.
        for (const Expect& e : captions)
            QCOMPARE(page.findChild<QAbstractButton*>(e.name)
                         ? page.findChild<QAbstractButton*>(e.name)->text()
                         : page.findChild<QLabel*>(e.name)->text(),
                     QString(ru ? e.ru : e.ua));
        for (const Expect& e : hints)
            QCOMPARE(page.findChild<QWidget*>(e.name)->toolTip(), QString(ru ? e.ru : e.ua));
        QCOMPARE(page.filterstr->placeholderText(),
                 QString(ru ? "Место для ввода фильтра" : "Місце для вводу фільтра"));
        // lineEdit() exists only on an editable combo box, so both filter boxes have to be
        // editable.
        QCOMPARE(page.cboxFunclist->lineEdit()->placeholderText(),
                 QString(ru ? "Функции" : "Функції"));
        QCOMPARE(page.cboxFieldList->lineEdit()->placeholderText(),
                 QString(ru ? "Поля для  фильтрации данных" : "Поля для фільтрації даних"));
        auto* tabs = fx.child<QTabWidget>("DataExchange");
        // The tab is found through the page, so the check does not depend on the order of the
        // tabs.
        QCOMPARE(tabs->tabText(tabs->indexOf(&page)),
                 QString(ru ? "Данные о товарах" : "Дані про товари"));
    }
}

QTEST_MAIN(GoodsPageTest)
#include "test_goods_page.moc"
