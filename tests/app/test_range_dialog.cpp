// The range dialog's contract per mode: limits of the edits, the content panel and mask, and
// the shared values after confirming, cancelling and closing.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "messages.h"
#include "range_dialog.h"

using app::RangeState;
using app::TForm3;

namespace {

// Looks up a control by object name anywhere below w. A missing name, or a control of another type
// than T, ends the whole run through qFatal, so callers may use the pointer unchecked.
template <typename T>
T* Get(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

}  // namespace

// A test fills a RangeState in the order mode, from, to, flag and hands it to TForm3, which writes
// its outcome back into that same object. The state therefore has to outlive the dialog, and the
// checks read s rather than the form.
class RangeDialogTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs after each test function and data row, also after a failed one. The language is global,
    // so without this the Ukrainian set in controlsOfTheForm would reach the tests that follow.
    void cleanup() { texts::SetActiveLang(texts::Lang::Ru); }

    void controlsOfTheForm() {
        RangeState s{"gds", "1", "999999", 0};
        TForm3 d(s);
        QCOMPARE(d.objectName(), QString("Form3"));
        QCOMPARE(d.windowTitle(), QString("Діапазон вводу"));
        QCOMPARE(d.minimumSize(), QSize(370, 155));
        QCOMPARE(d.maximumSize(), QSize(370, 155));
        QCOMPARE(Get<QLabel>(d, "Label1")->text(), QString("Начало"));
        QCOMPARE(Get<QLabel>(d, "Label2")->text(), QString("Конец"));
        QCOMPARE(Get<QPushButton>(d, "bt_Ok")->text(), QString("Виконати"));
        QVERIFY(Get<QPushButton>(d, "bt_Ok")->isDefault());
        QCOMPARE(Get<QPushButton>(d, "bt_Cancel")->text(), QString("Відміна"));
        QCOMPARE(Get<QLineEdit>(d, "BarStart")->toolTip(), QString("Початкове значення"));
        for (const char* box : {"cbName", "cbBarcode", "cbQty"})
            QVERIFY(Get<QCheckBox>(d, box)->isChecked());
        texts::SetActiveLang(texts::Lang::Ua);
        // Built after the switch, because the check is on the texts a form takes up while it is
        // constructed.
        TForm3 ua(s);
        QCOMPARE(Get<QLabel>(ua, "Label1")->text(), QString("Початок"));
        QCOMPARE(Get<QLabel>(ua, "Label2")->text(), QString("Кінець"));
    }

    void limitedModes_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("gds") << "gds";
        QTest::newRow("x3") << "x3";
        QTest::newRow("x3p") << "x3p";
        QTest::newRow("z3") << "z3";
    }
    void limitedModes() {
        QFETCH(QString, mode);
        RangeState s{mode.toStdString(), "1", "999999", 0};
        TForm3 d(s);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* start = Get<QLineEdit>(d, "BarStart");
        auto* end = Get<QLineEdit>(d, "BarEnd");
        QCOMPARE(start->text(), QString("1"));
        QCOMPARE(end->text(), QString("999999"));
        // A letter and a seventh digit are refused.
        start->clear();
        start->setFocus();
        // The letter is dropped and the 7 no longer fits: 12a34567 becomes 123456.
        QTest::keyClicks(start, "12a34567");
        QCOMPARE(start->text(), QString("123456"));
        QTest::keyClicks(end, "9");
        QCOMPARE(end->text(), QString("999999"));
        const bool x3 = mode == "x3";
        QCOMPARE(Get<QWidget>(d, "PanX3")->isVisible(), x3);
        // In x3 mode the opening already empties RangeMode; the other modes keep their name there
        // until OK replaces it with the mask.
        QCOMPARE(s.RangeMode, x3 ? std::string() : mode.toStdString());
        // The three boxes start ticked, which makes 7. Unticking the barcode takes away 2, so x3
        // ends with 5, while the modes without the panel keep 7.
        if (x3) QTest::mouseClick(Get<QCheckBox>(d, "cbBarcode"), Qt::LeftButton);
        QTest::mouseClick(Get<QPushButton>(d, "bt_Ok"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(s.OkFlag, 1);
        QCOMPARE(s.RangeFrom, std::string("123456"));
        QCOMPARE(s.RangeTo, std::string("999999"));
        QCOMPARE(s.RangeMode, std::string(x3 ? "5" : "7"));
    }

    // The rows fix the weight of each box: name 1, barcode 2, quantity 4. Name and barcode give 1
    // + 2 = 3, all three give 7, and no box at all still gives the text "0", not an empty string.
    void contentMask_data() {
        QTest::addColumn<bool>("name");
        QTest::addColumn<bool>("barcode");
        QTest::addColumn<bool>("qty");
        QTest::addColumn<QString>("mask");
        QTest::newRow("all") << true << true << true << "7";
        QTest::newRow("none") << false << false << false << "0";
        QTest::newRow("qty") << false << false << true << "4";
        QTest::newRow("name and barcode") << true << true << false << "3";
    }
    void contentMask() {
        QFETCH(bool, name);
        QFETCH(bool, barcode);
        QFETCH(bool, qty);
        QFETCH(QString, mask);
        RangeState s{"x3", "", "", 0};
        TForm3 d(s);
        d.show();
        Get<QCheckBox>(d, "cbName")->setChecked(name);
        Get<QCheckBox>(d, "cbBarcode")->setChecked(barcode);
        Get<QCheckBox>(d, "cbQty")->setChecked(qty);
        QTest::mouseClick(Get<QPushButton>(d, "bt_Ok"), Qt::LeftButton);
        QCOMPARE(s.RangeMode, mask.toStdString());
    }

    // Mode names are compared with regard to case, so "GDS" is not "gds" and gets no limits. Nine
    // characters with a letter are accepted, the preset "abc" passes through unchanged, and the
    // mask is "7" although the panel stays hidden.
    void otherModesHaveNoLimits() {
        for (const char* mode : {"", "x4", "GDS"}) {
            RangeState s{mode, "abc", "", 0};
            TForm3 d(s);
            d.show();
            auto* end = Get<QLineEdit>(d, "BarEnd");
            QTest::keyClicks(end, "12345678x");
            QCOMPARE(end->text(), QString("12345678x"));
            QVERIFY(!Get<QWidget>(d, "PanX3")->isVisible());
            QTest::mouseClick(Get<QPushButton>(d, "bt_Ok"), Qt::LeftButton);
            QCOMPARE(s.RangeFrom, std::string("abc"));
            QCOMPARE(s.RangeTo, std::string("12345678x"));
            QCOMPARE(s.RangeMode, std::string("7"));
        }
    }

    // An empty edit does not block OK even in a limited mode, and no default is put in its place.
    void emptyStartIsConfirmedAsEmpty() {
        RangeState s{"gds", "", "5", 0};
        TForm3 d(s);
        d.show();
        QTest::mouseClick(Get<QPushButton>(d, "bt_Ok"), Qt::LeftButton);
        QCOMPARE(s.OkFlag, 1);
        QCOMPARE(s.RangeFrom, std::string());
        QCOMPARE(s.RangeTo, std::string("5"));
    }

    void cancelAndCloseBoxClearTheValues() {
        // OkFlag starts at 1 so that the 0 checked below must have been written by the dialog.
        RangeState s{"gds", "1", "999999", 1};
        {
            TForm3 d(s);
            d.show();
            QTest::mouseClick(Get<QPushButton>(d, "bt_Cancel"), Qt::LeftButton);
            QCOMPARE(d.result(), int(QDialog::Rejected));
        }
        // Checked after the dialog is destroyed, so its teardown is covered as well. Cancelling
        // clears both ends but leaves the mode name, which lets the same state open the next
        // dialog.
        QCOMPARE(s.OkFlag, 0);
        QCOMPARE(s.RangeFrom, std::string());
        QCOMPARE(s.RangeTo, std::string());
        QCOMPARE(s.RangeMode, std::string("gds"));
        {
            // The next opening shows two empty edits unless the caller presets them.
            TForm3 d(s);
            QCOMPARE(Get<QLineEdit>(d, "BarStart")->text(), QString());
            QCOMPARE(Get<QLineEdit>(d, "BarEnd")->text(), QString());
        }
        // After a confirmed dialog, the close box still leaves OkFlag 0.
        s = RangeState{"x3", "1", "2", 1};
        TForm3 d(s);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.close();
        QCOMPARE(s.OkFlag, 0);
        QCOMPARE(s.RangeFrom, std::string());
        QCOMPARE(s.RangeMode, std::string());  // emptied by the x3 opening
        // Escape cancels as well.
        s = RangeState{"z3", "1", "2", 1};
        // The closed dialog d still exists and shares s with this one.
        TForm3 e(s);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QTest::keyClick(&e, Qt::Key_Escape);
        QCOMPARE(s.OkFlag, 0);
    }
};

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it;
// without that include the program does not link.
QTEST_MAIN(RangeDialogTest)
#include "test_range_dialog.moc"
