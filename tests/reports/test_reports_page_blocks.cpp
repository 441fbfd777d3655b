// The reports page's blocks: the select toggle, the report block's switch, the panel switch,
// the send button and the start-up texts of both builds.
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "page_fixture.h"

using testing_app::Fixture;
using testing_app::iniFor;

// Presses the widgets of the reports page, found by object name, and compares widget state, window
// texts and page fields afterwards. A test builds its own Fixture, opens it with the settings from
// iniFor() and only then looks children up, so no form state passes from one test to the next. The
// active language is the exception: it is global, and the rows for the second build set it before
// the Fixture is constructed. The register connection matters in sendButton() alone, which opens
// the port and counts the simulator's frames.
class BlocksTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    // A failed QVERIFY or QCOMPARE returns from the test at once, so a reset at the end of a test
    // body could be skipped. cleanup() still runs then, and the next test does not inherit
    // Ukrainian.
    void cleanup() { texts::SetActiveLang(texts::Lang::Ru); }
    void startsDeselected();
    void selectToggle();
    void toggleAfterABoxTickedByHand();
    void reportBlockSwitchesItsControls();
    void panelSwitch_data();
    void panelSwitch();
    void sendButton();
    void startTexts_data();
    void startTexts();
};

void BlocksTest::startsDeselected() {
    Fixture fx(false);
    fx.openWith(iniFor(fx.device(), ""));
    auto* page = fx.form->reportsPage();
    QVERIFY(page);
    QVERIFY(!page->RepBlocksOn);
    QVERIFY(!fx.child<QCheckBox>("cb_status")->isChecked());
    QVERIFY(!fx.child<QCheckBox>("cb_Reprt")->isChecked());
    QVERIFY(!fx.child<QWidget>("GroupBox15")->isEnabled());
    QVERIFY(!fx.child<QWidget>("gr_status")->isEnabled());
    // The report panel is the one shown, the grid and its tools are there.
    QVERIFY(fx.child<QRadioButton>("rb_x_rep")->isChecked());
    // isHidden() looks at the widget's own flag, while isVisible() would also need the ancestors
    // to be shown. That makes it the right question for which panel is switched on.
    QVERIFY(!fx.child<QWidget>("pan_reports")->isHidden());
    QVERIFY(fx.child<QWidget>("Pan_goods")->isHidden());
    QVERIFY(!fx.child<QWidget>("StringGrid1")->isHidden());
    QVERIFY(!fx.child<QWidget>("Panel8")->isHidden());
}

void BlocksTest::selectToggle() {
    Fixture fx(false);
    fx.openWith(iniFor(fx.device(), ""));
    auto* page = fx.form->reportsPage();
    auto* b14 = fx.child<QPushButton>("Button14");
    // Old text is planted first, so that the empty status after the click proves the click cleared
    // it.
    fx.form->putSts(1, "old");
    b14->click();
    QCOMPARE(fx.form->statusText(1), QString());
    QVERIFY(page->RepBlocksOn);
    QVERIFY(fx.child<QCheckBox>("cb_status")->isChecked());
    QVERIFY(fx.child<QCheckBox>("cb_Reprt")->isChecked());
    QVERIFY(fx.child<QWidget>("GroupBox15")->isEnabled());
    QVERIFY(fx.child<QWidget>("gr_status")->isEnabled());
    b14->click();
    QVERIFY(!page->RepBlocksOn);
    QVERIFY(!fx.child<QCheckBox>("cb_status")->isChecked());
    QVERIFY(!fx.child<QCheckBox>("cb_Reprt")->isChecked());
    QVERIFY(!fx.child<QWidget>("GroupBox15")->isEnabled());
}

// The button selects or deselects both blocks as a whole and does not invert each box. With
// cb_Reprt ticked and cb_status not, one click leaves cb_Reprt ticked and adds cb_status; an
// inversion would have swapped the two.
void BlocksTest::toggleAfterABoxTickedByHand() {
    Fixture fx(false);
    fx.openWith(iniFor(fx.device(), ""));
    fx.child<QCheckBox>("cb_Reprt")->setChecked(true);
    fx.child<QPushButton>("Button14")->click();
    QVERIFY(fx.child<QCheckBox>("cb_Reprt")->isChecked());
    QVERIFY(fx.child<QCheckBox>("cb_status")->isChecked());
    QVERIFY(fx.form->reportsPage()->RepBlocksOn);
}

void BlocksTest::reportBlockSwitchesItsControls() {
    Fixture fx(false);
    fx.openWith(iniFor(fx.device(), ""));
    auto* box = fx.child<QCheckBox>("cb_Reprt");
    // These are checked one by one in both directions. The name is also passed to QVERIFY2 as the
    // message, because otherwise a failure inside the loop would not say which control it was.
    const char* const switched[] = {"GtX1",  "GtX2",  "GtX3",  "GtX5",  "GtX6",  "PrntX1", "PrnX2",
                                    "PrnX3", "PrnX4", "PrnX5", "PrnX6", "PrnX9", "PrnX10", "PrnZ1",
                                    "PrnZ2", "PrnZ3", "PrnZ4", "PrnZ5", "PrnZ6"};
    fx.form->putSts(1, "old");
    // setChecked() emits toggled() but not clicked(), so the switch has to follow the state of the
    // box and not the mouse click.
    box->setChecked(true);
    QCOMPARE(fx.form->statusText(1), QString());
    for (const char* n : switched) QVERIFY2(fx.child<QWidget>(n)->isEnabled(), n);
    QVERIFY(fx.child<QWidget>("PrnZ10")->isEnabled());
    QVERIFY(fx.child<QWidget>("Button3")->isEnabled());
    box->setChecked(false);
    for (const char* n : switched) QVERIFY2(!fx.child<QWidget>(n)->isEnabled(), n);
    // Those not switched one by one follow the group.
    QVERIFY(!fx.child<QWidget>("PrnZ10")->isEnabled());
    QVERIFY(!fx.child<QWidget>("Button3")->isEnabled());
    // The deselected colours.
    QCOMPARE(fx.child<QWidget>("pan_reports")->palette().color(QPalette::Window),
             QColor(0xDC, 0xDC, 0xDC));
    // The selected colour itself is left open; it only has to differ from the deselected grey, so
    // a change of theme does not break the test.
    box->setChecked(true);
    QVERIFY(fx.child<QWidget>("pan_reports")->palette().color(QPalette::Window) !=
            QColor(0xDC, 0xDC, 0xDC));
}

void BlocksTest::panelSwitch_data() {
    QTest::addColumn<bool>("ua");
    QTest::addColumn<QString>("caption");
    QTest::newRow("ru") << false << "Отчеты-получить;распечатать на ЭККА; выполнить; обнулить";
    QTest::newRow("ua") << true << "Звіти-отримати;роздрукувати на ЕККА; виконати; обнулити";
}

void BlocksTest::panelSwitch() {
    QFETCH(bool, ua);
    QFETCH(QString, caption);
    // The language has to be in place before the page is built and opened, since the captions are
    // compared in it.
    if (ua) texts::SetActiveLang(texts::Lang::Ua);
    Fixture fx(false);
    fx.openWith(iniFor(fx.device(), ""));
    fx.child<QCheckBox>("cb_Reprt")->setChecked(true);
    auto* group = fx.child<QGroupBox>("GroupBox15");
    // rb_x_rep is already chosen at the start, so the test moves away to the goods panel first.
    // Both this click and the return to rb_x_rep are then real changes of panel.
    fx.child<QRadioButton>("rb_goods_rep")->click();
    QVERIFY(fx.child<QWidget>("pan_reports")->isHidden());
    QVERIFY(!fx.child<QWidget>("Pan_goods")->isHidden());
    QVERIFY(fx.child<QWidget>("Pan_fiscreports")->isHidden());
    // This title is the same English text in both rows, unlike the title for the X reports, which
    // comes from the data row.
    QCOMPARE(group->title(), QString("Goods - get, open, send"));
    fx.child<QRadioButton>("rb_x_rep")->click();
    QVERIFY(!fx.child<QWidget>("pan_reports")->isHidden());
    QVERIFY(fx.child<QWidget>("Pan_goods")->isHidden());
    QCOMPARE(group->title(), caption);
    fx.child<QRadioButton>("rb_fisc_rep")->click();
    QVERIFY(fx.child<QWidget>("pan_reports")->isHidden());
    QVERIFY(!fx.child<QWidget>("Pan_fiscreports")->isHidden());
    // The accessors must hand out the very widgets found by name, so pointers are compared here.
    QCOMPARE(fx.form->reportsPage()->fiscPanel(), fx.child<QWidget>("Pan_fiscreports"));
    QCOMPARE(fx.form->reportsPage()->goodsPanel(), fx.child<QWidget>("Pan_goods"));
}

void BlocksTest::sendButton() {
    Fixture fx;
    fx.openWith(iniFor(fx.device(), ""));
    auto* send = fx.child<QPushButton>("Button10");
    // The port is still closed at this point: the click has to report error 305 both in a dialog
    // and in the log.
    send->click();
    QCOMPARE(fx.desktop.messages.last().text, QString("305-Порт не открыт"));
    QCOMPARE(fx.form->logLines().last(), QString("305-Порт не открыт"));
    fx.form->bt_ConncktClick();
    // Connecting has to be finished before PortOpened is read and the counts below are taken, or
    // late traffic would be counted against the send button.
    QVERIFY(fx.idle());
    QVERIFY(fx.form->link().PortOpened);
    // Taken after the connection, so that only what the second click causes can change them. With
    // the port open and nothing to send, neither a dialog nor a frame may be added.
    const int dialogs = fx.desktop.messages.size();
    const size_t frames = fx.simulator->frames().size();
    send->click();
    QCOMPARE(fx.desktop.messages.size(), dialogs);
    QCOMPARE(fx.simulator->frames().size(), frames);
}

void BlocksTest::startTexts_data() {
    QTest::addColumn<bool>("ua");
    QTest::addColumn<QStringList>("labels");  // lb_xrep, lb_fiscrep, lb_goodsrep
    QTest::newRow("ru") << false << QStringList{"Отчеты", "Фискальные отчеты", "Товары"};
    QTest::newRow("ua") << true << QStringList{"Звіти", "Фіскальні звіти", "Товари"};
}

void BlocksTest::startTexts() {
    QFETCH(bool, ua);
    QFETCH(QStringList, labels);
    if (ua) texts::SetActiveLang(texts::Lang::Ua);
    Fixture fx(false);
    fx.openWith(iniFor(fx.device(), ""));
    QCOMPARE(fx.child<QLabel>("lb_xrep")->text(), labels[0]);
    QCOMPARE(fx.child<QLabel>("lb_fiscrep")->text(), labels[1]);
    QCOMPARE(fx.child<QLabel>("lb_goodsrep")->text(), labels[2]);
    // The group has no title after the start although rb_x_rep is chosen; panelSwitch() finds the
    // caption there only after a panel has been clicked.
    QCOMPARE(fx.child<QGroupBox>("GroupBox15")->title(), QString());
    // Controls the start-up texts leave alone keep their design captions in both builds.
    QCOMPARE(fx.child<QPushButton>("Button14")->text(), QString("Вибрати/Скасувати"));
    // The leading blanks belong to the caption and are compared too.
    QCOMPARE(fx.child<QCheckBox>("cb_Reprt")->text(), QString("     Виконання звітів"));
    // The toolbar in its order: send, select, get, save, load. A register button sits in the
    // window's busy gate ("<name>Gate"), which counts as the button it holds.
    auto* bar = fx.child<QWidget>("Panel28");
    QStringList order;
    for (int i = 0; i < bar->layout()->count(); ++i) {
        QWidget* w = bar->layout()->itemAt(i)->widget();
        // A layout item can be a spacer or a nested layout, for which widget() is null; such items
        // do not count in the order.
        if (!w) continue;
        QString name = w->objectName();
        if (name.endsWith("Gate")) {
            // Four characters is the length of "Gate": a wrapper named "bt_getp5Gate" is entered
            // in the list as "bt_getp5". The check after it makes sure a widget of that name
            // really sits inside, so an empty wrapper cannot pass for its button.
            name.chop(4);
            QVERIFY2(w->findChild<QWidget*>(name), qPrintable(w->objectName()));
        }
        order << name;
    }
    // The extra parentheses are needed because the preprocessor would take the commas inside the
    // braces as separators between macro arguments.
    QCOMPARE(order, (QStringList{"Button10", "Button14", "bt_getp5", "bt_svPrfC", "bt_ldPrfc"}));
}

// The class is declared in a .cpp file, so the moc output has to be included at the end. QtTest
// finds the test slots through that meta-object, and without it the program does not link.
QTEST_MAIN(BlocksTest)
#include "test_reports_page_blocks.moc"
