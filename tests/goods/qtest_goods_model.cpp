// The goods grid's model over the table: columns and titles of both builds, check boxes toggled
// by a click, edits with range checks, title sort, and the view's changes followed in place.
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include "goods_fixture.h"
#include "goods_model.h"
#include "messages.h"

using goods::Field;
using goods::GoodsModel;
using goods::GoodsTable;

// Checks GoodsModel on a real GoodsTable that holds the five fixture goods. Changes enter through
// the model (setData, cellClick, titleClick) or through the table (SetFilter, SortBy,
// InsertRecord), and the effect is read from the table, the model's cells or its signals. Table,
// model and tester are built anew for each test, so edits do not carry over. Row ids name stored
// records, while model rows are positions in the current view; the two part as soon as a filter or
// a sort is on.
class GoodsModelTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before each test function and cleanup after it. The model works on the
    // table by reference and the tester watches the model, so they are made in that order.
    void init() {
        table_ = std::make_unique<GoodsTable>();
        table_->ReplaceAll(goods_test::FiveGoods());
        model_ = std::make_unique<GoodsModel>(*table_);
        // The expected texts and typed prices use a comma, as in "12,5", so the separator is set
        // here rather than left to a default.
        model_->setDecimalSeparator(QLatin1Char(','));
        tester_ = std::make_unique<QAbstractItemModelTester>(
            model_.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    // Frees in reverse order of creation, so nothing outlives what it refers to. The language is
    // shared by the whole process and is reset here because a failed QCOMPARE leaves the test
    // function early, while cleanup still runs.
    void cleanup() {
        tester_.reset();
        model_.reset();
        table_.reset();
        texts::SetActiveLang(texts::Lang::Ru);
    }

    void columnsTitlesAndWidthsOfBothBuilds() {
        QCOMPARE(model_->columnCount(), 14);
        const QStringList ru = {"№",
                                "X",
                                "Код товара",
                                "Наименование",
                                "Цена",
                                "Отдел",
                                "НДС",
                                "Количество",
                                "Весовой",
                                "Штрих-код",
                                "Пересчет запр.",
                                "Продажа запр.",
                                "Одиночн.продажа",
                                "Изменение количества"};
        const QStringList ua = {"№",
                                "X",
                                "Код товару",
                                "Найменування",
                                "Ціна",
                                "Відділ",
                                "ПДВ",
                                "Кількість",
                                "Ваговий",
                                "Штрих-код",
                                "Підрахунок забор.",
                                "Продаж забор.",
                                "Одиночна продаж",
                                "Зміна кількості"};
        for (int c = 0; c < 14; ++c)
            QCOMPARE(model_->headerData(c, Qt::Horizontal).toString(), ru[c]);
        // The model made under the first language must answer with the new titles without being
        // rebuilt.
        texts::SetActiveLang(texts::Lang::Ua);
        for (int c = 0; c < 14; ++c)
            QCOMPARE(model_->headerData(c, Qt::Horizontal).toString(), ua[c]);
        const int widths[] = {-1, 20, 80, 169, -1, 46, 35, -1, -1, -1, 84, 84, 84, 84};
        for (int c = 0; c < 14; ++c) QCOMPARE(GoodsModel::columnWidth(c), widths[c]);
        QCOMPARE(model_->headerData(3, Qt::Horizontal, Qt::SizeHintRole).toSize(), QSize(169, 32));
        // The two functions are opposite lookups between columns and fields. Column 0 holds the
        // row number.
        QCOMPARE(GoodsModel::columnField(9), Field::Barcode);
        QCOMPARE(GoodsModel::columnOf(Field::ChQty), 13);
    }

    void cellsShowTheFieldsTexts() {
        QCOMPARE(model_->rowCount(), 5);
        // Column 0 counts positions from one, so row 4 shows 5.
        QCOMPARE(model_->data(model_->index(0, 0)).toInt(), 1);
        QCOMPARE(model_->data(model_->index(4, 0)).toInt(), 5);
        QCOMPARE(model_->data(model_->index(0, 3)).toString(), QString("Молоко"));
        QCOMPARE(model_->data(model_->index(0, 4)).toString(), QString("12,5"));  // "#.##"
        QCOMPARE(model_->data(model_->index(1, 4)).toString(), QString("13,45"));
        // The pattern has no compulsory digit before the separator, so 0.5 appears as ",5" and not
        // "0,5".
        QCOMPARE(model_->data(model_->index(4, 4)).toString(), QString(",5"));
        QCOMPARE(model_->data(model_->index(1, 7)).toString(), QString("9,5"));
        // This is 2^53 + 1; a detour through a double would show a number ending in 2.
        QCOMPARE(model_->data(model_->index(1, 9)).toString(), QString("9007199254740993"));
        // This good has no tax, which must appear as an empty text and not as 0.
        QCOMPARE(model_->data(model_->index(2, 6)).toString(), QString(""));
        QCOMPARE(model_->data(model_->index(0, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model_->data(model_->index(0, 8), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // The X column has a check state but no text, and the Code column a text but no check
        // state.
        QVERIFY(!model_->data(model_->index(0, 1)).isValid());
        QVERIFY(!model_->data(model_->index(0, 2), Qt::CheckStateRole).isValid());
    }

    void checkBoxesSwitchOnAClickAndAreNotTyped() {
        QTableView view;
        view.setModel(model_.get());
        // The switching is done by cellClick, driven by the view's signal, so the boxes work only
        // with this connection in place.
        QObject::connect(&view, &QTableView::clicked, model_.get(), &GoodsModel::cellClick);
        view.resize(1200, 400);
        view.show();
        // The clicks aim at cell rectangles taken from the view, so it has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto click = [&](int row, int col) {
            const QRect r = view.visualRect(model_->index(row, col));
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, r.center());
        };
        // Div of row 0 is false: one click sets it, the next clears it, each stored at once.
        click(0, GoodsModel::columnOf(Field::Div));
        QVERIFY(table_->Record(0).GetBool(Field::Div));
        click(0, GoodsModel::columnOf(Field::Div));
        QVERIFY(!table_->Record(0).GetBool(Field::Div));
        for (Field f : {Field::X, Field::Recntdsbl, Field::Sldsbl, Field::Snglsl}) {
            // The expected result is the opposite of the value found, because row 1 starts with
            // Recntdsbl true and the other three false.
            const bool before = table_->Record(1).GetBool(f);
            click(1, GoodsModel::columnOf(f));
            QCOMPARE(table_->Record(1).GetBool(f), !before);
        }
        // A Name cell: nothing changes, and it can be edited; check boxes cannot.
        const goods::GoodsRecord before = table_->Record(2);
        click(2, GoodsModel::columnOf(Field::Name));
        QVERIFY(table_->Record(2) == before);
        QVERIFY(model_->flags(model_->index(2, 3)) & Qt::ItemIsEditable);
        QVERIFY(!(model_->flags(model_->index(2, 8)) & Qt::ItemIsEditable));
        QVERIFY(!(model_->flags(model_->index(2, 0)) & Qt::ItemIsEditable));
        // The box must not be checkable by Qt's own means: the delegate would then act on the same
        // click as cellClick.
        QVERIFY(!(model_->flags(model_->index(2, 1)) & Qt::ItemIsUserCheckable));
    }

    void editsKeepTheOldValueWhenRefused() {
        // A refused edit shows in three ways: setData returns false, the table keeps its value,
        // and editRefused carries a message for the user.
        QSignalSpy refused(model_.get(), &GoodsModel::editRefused);
        QVERIFY(model_->setData(model_->index(0, 2), "77"));
        QCOMPARE(table_->Record(0).Code(), 77);
        QVERIFY(!model_->setData(model_->index(0, 2), "0"));
        QCOMPARE(table_->Record(0).Code(), 77);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.at(0).at(0).toString(),
                 QString("Код товара: значение 0 вне диапазона 1..999999"));
        // The upper limit is met by the fixture's department 64; 65 is one too many.
        QVERIFY(!model_->setData(model_->index(0, 5), "65"));
        QCOMPARE(table_->Record(0).Dep(), 1);
        // Typed with the model's comma, stored as the number 3.25.
        QVERIFY(model_->setData(model_->index(0, 4), "3,25"));
        QCOMPARE(table_->Record(0).Price(), 3.25);
        QVERIFY(model_->setData(model_->index(0, 3), "Кефір"));
        QCOMPARE(model_->data(model_->index(0, 3)).toString(), QString("Кефір"));
        QVERIFY(!model_->setData(model_->index(0, 0), "3"));
        // The two signals came from code 0 and department 65. An edit of the row number returns
        // false without a message.
        QCOMPARE(refused.count(), 2);
    }

    void titleClickSortsAndOrdnumFollows() {
        // Carries the sort column and direction from one title click to the next.
        goods::SortState state;
        QCOMPARE(model_->titleClick(2, state), QString("Code. A-Z Index; 5 записей"));
        QCOMPARE(GoodsModel::sortColumn(state), 2);
        // The codes 1, 1001, 2000, 999999, 500 sort to 1, 500, 1001, 2000, 999999, so the last
        // fixture row is now second and its row number is 2.
        QCOMPARE(model_->data(model_->index(1, 2)).toString(), QString("500"));
        QCOMPARE(model_->data(model_->index(1, 0)).toInt(), 2);
        // A click on another title does not start again at A-Z: Code was sorted upwards, and Name
        // follows downwards.
        QCOMPARE(model_->titleClick(3, state), QString("Name. Z-A Index; 5 записей"));
        QCOMPARE(model_->data(model_->index(0, 3)).toString(), QString("Хліб"));
        // The row number column cannot be sorted: the text is empty, and the state still names
        // column 3.
        QCOMPARE(model_->titleClick(0, state), QString());  // ordnum
        QCOMPARE(GoodsModel::sortColumn(state), 3);
    }

    void followsFilterAndEditsInPlace() {
        // The tester expects the row after a removed one to keep its data, but ordnum is the
        // position and changes; the renumbering is checked here instead.
        tester_.reset();
        QSignalSpy reset(model_.get(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(model_.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(model_.get(), &QAbstractItemModel::dataChanged);
        // Fixture rows 0 and 3 have X set, so two rows remain, and the change is announced as one
        // reset.
        QVERIFY(table_->SetFilter("x=true"));
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model_->rowCount(), 2);
        QVERIFY(model_->cellClick(model_->index(0, 1)));  // takes row 0 out of the filter
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model_->rowCount(), 1);
        QCOMPARE(model_->data(model_->index(0, 0)).toInt(), 1);
        QCOMPARE(changed.count(), 1);  // the row below, renumbered
        QCOMPARE(changed.at(0).at(0).toModelIndex(), model_->index(0, 0));
        // The remaining good still has X set, so the edit changes its cell and the row stays in
        // the view.
        QVERIFY(model_->setData(model_->index(0, 7), "2"));
        QCOMPARE(changed.count(), 2);
        // Selected rows come back as row ids.
        QModelIndexList sel = {model_->index(0, 1), model_->index(0, 3)};
        // Two cells of one row give one id, and it is the stored row 3, not the view position 0.
        QCOMPARE(model_->rowIds(sel), std::vector<goods::RowId>{3});
        table_->FilterOff();
        QCOMPARE(model_->rowCount(), 5);
        // An edit of the sort key moves the row; an inserted record shows where it was put.
        table_->SortBy(Field::Code, true);
        // Both spies start after SortBy, so they count only what the edit and the insertion cause.
        QSignalSpy moved(model_.get(), &QAbstractItemModel::rowsMoved);
        QSignalSpy inserted(model_.get(), &QAbstractItemModel::rowsInserted);
        QVERIFY(model_->setData(model_->index(0, 2), "1500"));  // code 1 after 1001
        QCOMPARE(moved.count(), 1);
        // The order is now 500, 1001, 1500, 2000, 999999: the edited good went from row 0 to row 2
        // and shows number 3.
        QCOMPARE(model_->data(model_->index(2, 2)).toString(), QString("1500"));
        QCOMPARE(model_->data(model_->index(2, 0)).toInt(), 3);
        table_->InsertRecord(1);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model_->rowCount(), 6);
        // The new record has no code yet and stands at row 1, although the view is sorted by code.
        QCOMPARE(model_->data(model_->index(1, 2)).toString(), QString());
    }

  private:
    // Members are destroyed from the last to the first, so this order also keeps the table alive
    // longest.
    std::unique_ptr<GoodsTable> table_;
    std::unique_ptr<GoodsModel> model_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

// Supplies main with the application object that the view needs. The moc output is included after
// it because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(GoodsModelTest)
#include "qtest_goods_model.moc"
