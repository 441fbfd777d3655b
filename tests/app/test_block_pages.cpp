// The block mechanics of the settings pages D, E and G: the start state, the check-box rule with
// each box's extras, the toggles, the batch frames of pages E and G with plugged-in operations,
// a second register action while a batch runs, and the start-up texts of both builds.
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "settings_fixture.h"

using testing_app::codeText;
using testing_app::inOrder;
using testing_app::SettingsWindow;
using testing_app::tableKey;

namespace {

// The entries run parallel to kBodiesD: cb_cashrs at index 3 switches gr_cashiers at index 3
// there. The loops below walk each list on its own, so keep both complete when a block is added; a
// missing entry would go unchecked without any failure.
const char* const kBlocksD[] = {"cb_dattim",      "cb_SurDisc", "cb_payments", "cb_cashrs",
                                "cb_departments", "cb_tax",     "cb_pwd"};
const char* const kBodiesD[] = {"gr_dattim",      "gr_SurDisc", "gr_payments", "gr_cashiers",
                                "gr_departments", "gr_tax",     "gr_pwd"};
// Page E has four boxes but five operations in each direction, so the batch tests count
// operations, not boxes.
const char* const kBlocksE[] = {"cb_prhead", "cb_prbottom", "cb_rcptother", "cb_comment"};

// The grey a switched-off block body is filled with; a switched-on body takes the standard
// palette's Base colour instead.
const QColor kPage(0xDC, 0xDC, 0xDC);

// Reads the colour the palette resolves to, not painted pixels, so it gives an answer for a widget
// on a page that is not showing.
QColor fill(QWidget* w) {
    return w->palette().color(QPalette::Window);
}

// An operation that only records that it ran and runs one harmless command.
app::BlockPrepare probe(const QString& name, QStringList* ran) {
    // Works in two stages: calling the result records the name and hands back the part that talks
    // to the register. The list is held by pointer, so it must outlive every run of the operation.
    return [name, ran] {
        ran->append(name);
        return [](app::BlockRun& r) {
            // The command also reaches the line observer, which lets the tests count exchanges. A
            // failure opens a dialog with its code, and the dialog lists compared below rely on
            // that.
            const app::Answer a = r.exec("read_table;11;1;");
            if (!a.ok()) r.errorDialog(a.code());
        };
    };
}

}  // namespace

// Tests that only look at controls build the window unconnected. Those that need answers from the
// register let the fixture connect first. Each test builds its own window, so ticked boxes,
// plugged-in operations and recorded lines do not carry over.
class BlockPagesTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test function and each data row. The active language is
    // global and startupTexts switches it to Ukrainian, while the batch tests compare Russian
    // status texts.
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void startState();
    void checkBoxRule();
    void togglesIgnoreBoxStates();
    void pageEBatches_data();
    void pageEBatches();
    void pageGBatches();
    void secondActionWhileBatchRuns();
    void stopEndsBatch();
    void startupTexts_data();
    void startupTexts();
};

// Checks the window exactly as built: nothing is ticked, connected or clicked first.
void BlockPagesTest::startState() {
    SettingsWindow s(false);
    for (const char* b : kBlocksD) QVERIFY2(!s.w<QCheckBox>(b)->isChecked(), b);
    for (const char* b : kBlocksE) QVERIFY2(!s.w<QCheckBox>(b)->isChecked(), b);
    QVERIFY(!s.w<QCheckBox>("cb_othersetting")->isChecked());
    for (const char* b : kBodiesD) {
        QVERIFY2(!s.w<QWidget>(b)->isEnabled(), b);
        // gr_tax is left out of the colour check because the fill of that block sits on gre_tax,
        // which is checked separately after the loop.
        if (QString(b) != "gr_tax") QCOMPARE(fill(s.w<QWidget>(b)), kPage);
    }
    QCOMPARE(fill(s.w<QWidget>("gre_tax")), kPage);
    QVERIFY(!s.w<QWidget>("DateTimePicker1")->isEnabled());
    QVERIFY(!s.w<QWidget>("DateTimePicker3")->isEnabled());
    QVERIFY(!s.w<QWidget>("bt_departmclr")->isEnabled());
    // isHidden() tells whether the widget itself was hidden. isVisible() would not do here, as it
    // is also false for a widget whose page is not the current one.
    QVERIFY(s.w<QWidget>("preVAT")->isHidden());
    QVERIFY(!s.w<QWidget>("vat1")->isHidden());
    QVERIFY(s.w<QWidget>("vatv1")->isHidden());
    // The password field starts with a single space, not an empty string.
    QCOMPARE(s.w<QLineEdit>("pwd1")->text(), QString(" "));
    QCOMPARE(s.w<QLineEdit>("Paymnt1")->text(), QString::fromUtf8("Готівка"));
    QVERIFY(s.w<QLineEdit>("Paymnt3")->isReadOnly());
    QVERIFY(!s.w<QLineEdit>("Paymnt4")->isReadOnly());
    QVERIFY(s.w<QWidget>("Cardfactor")->isHidden());
    QCOMPARE(s.w<QLineEdit>("Cardfactor")->text(), QString("1"));
    // Column 0 holds the department number counted from 1, so row index 63 shows "64".
    QCOMPARE(s.w<QTableWidget>("StringGrid2")->rowCount(), 64);
    QCOMPARE(s.w<QTableWidget>("StringGrid2")->item(63, 0)->text(), QString("64"));
    QCOMPARE(s.w<QDateEdit>("DateTimePicker1")->date(), QDate::currentDate());
    QVERIFY(!s.g->isEnabled());
    QVERIFY(!s.f->findChild<QTabWidget*>("DataExchange")->isTabVisible(6));
}

void BlockPagesTest::checkBoxRule() {
    SettingsWindow s(false);
    // The expected fill of an enabled body is the palette's Base role, although fill() reads the
    // body's Window role: switching a block on gives its background the colour of an input field.
    const QColor window = s.f->style()->standardPalette().color(QPalette::Base);
    // Which boxes clear the status bar first.
    struct Case {
        const char* box;
        const char* body;
        bool clears;
    };
    // cb_tax is not among the cases; its fill is on gre_tax and is checked with the extras below.
    const Case cases[] = {{"cb_dattim", "gr_dattim", false},
                          {"cb_SurDisc", "gr_SurDisc", false},
                          {"cb_payments", "gr_payments", true},
                          {"cb_cashrs", "gr_cashiers", false},
                          {"cb_departments", "gr_departments", false},
                          {"cb_pwd", "gr_pwd", true},
                          {"cb_prhead", "gr_prhead", true},
                          {"cb_prbottom", "gr_prbottom", true},
                          {"cb_rcptother", "gr_rcptother", true},
                          {"cb_comment", "gr_comminout", false}};
    for (const Case& c : cases) {
        // A marker text is planted before each tick, so a box that clears the panel can be told
        // from one that leaves it alone. With cb_payments the panel must end empty, with cb_dattim
        // it must still read "before".
        s.f->putSts(1, "before");
        s.tick({c.box});
        QCOMPARE(s.panel(1), c.clears ? QString() : QString("before"));
        QVERIFY2(s.w<QWidget>(c.body)->isEnabled(), c.box);
        QCOMPARE(fill(s.w<QWidget>(c.body)), window);
        // Only "not grey" is asked of the text colour while the block is on, but exactly grey once
        // it is off.
        QVERIFY(s.w<QWidget>(c.body)->palette().color(QPalette::WindowText) != QColor(Qt::gray));
        s.tick({c.box}, false);
        QVERIFY2(!s.w<QWidget>(c.body)->isEnabled(), c.box);
        QCOMPARE(fill(s.w<QWidget>(c.body)), kPage);
        QCOMPARE(s.w<QWidget>(c.body)->palette().color(QPalette::WindowText), QColor(Qt::gray));
    }
    // The extras.
    s.tick({"cb_dattim", "cb_departments", "cb_tax", "cb_payments"});
    QVERIFY(s.w<QWidget>("DateTimePicker1")->isEnabled());
    QVERIFY(s.w<QWidget>("DateTimePicker3")->isEnabled());
    QVERIFY(s.w<QWidget>("bt_departmclr")->isEnabled());
    QCOMPARE(fill(s.w<QWidget>("gre_tax")), window);
    QVERIFY(s.w<QWidget>("lbPayCol1")->palette().color(QPalette::WindowText) != QColor(Qt::gray));
    s.tick({"cb_dattim", "cb_departments", "cb_tax", "cb_payments"}, false);
    QVERIFY(!s.w<QWidget>("DateTimePicker1")->isEnabled());
    QVERIFY(!s.w<QWidget>("bt_departmclr")->isEnabled());
    QCOMPARE(fill(s.w<QWidget>("gre_tax")), kPage);
    QCOMPARE(s.w<QWidget>("lbvatu1")->palette().color(QPalette::WindowText), QColor(Qt::gray));
    QCOMPARE(s.w<QWidget>("lbPayCol1")->palette().color(QPalette::WindowText), QColor(Qt::gray));

    // Page G: the body keeps its colours; named inner parts follow the box.
    auto* console = s.w<QGroupBox>("gr_interactmode");
    s.tick({"cb_othersetting"});
    // isEnabledTo(s.g) looks at the ancestors below the page only. isEnabled() would be false here
    // whatever the box did, since the page above is disabled.
    QVERIFY(console->isEnabledTo(s.g));  // the hidden page itself stays disabled
    QCOMPARE(console->palette().color(QPalette::Window), window);
    s.tick({"cb_othersetting"}, false);
    QVERIFY(!console->isEnabled());
    QCOMPARE(console->palette().color(QPalette::Window), kPage);

    // Departments: "Clr" blanks every name; the hidden fill numbers the first name.
    auto* grid = s.w<QTableWidget>("StringGrid2");
    // The first name serves as the stem and each row appends its own number: "Dep" in row 0
    // becomes "Dep1", and row 63 gets "Dep64". Clearing afterwards leaves one space in a cell, not
    // an empty text.
    grid->item(0, 1)->setText("Dep");
    s.d->Button32Click();
    QCOMPARE(grid->item(0, 1)->text(), QString("Dep1"));
    QCOMPARE(grid->item(63, 1)->text(), QString("Dep64"));
    s.d->bt_departmclrClick();
    QCOMPARE(grid->item(10, 1)->text(), QString(" "));
    // The timer box switches the clock that follows the PC.
    s.tick({"cb_timer"});
    QVERIFY(s.f->findChild<QTimer*>("Timer1")->isActive());
    s.tick({"cb_timer"}, false);
    QVERIFY(!s.f->findChild<QTimer*>("Timer1")->isActive());
}

void BlockPagesTest::togglesIgnoreBoxStates() {
    SettingsWindow s(false);
    // Starting from a mixed state shows that the toggle sets all boxes alike. If it inverted each
    // box, these two would go off while the other five went on.
    s.tick({"cb_pwd", "cb_tax"});
    // The marker has to come after the ticks, because ticking cb_pwd clears the panel by itself.
    s.f->putSts(1, "before");
    s.d->bt_seldeselallp2Click();
    QCOMPARE(s.panel(1), QString());
    for (const char* b : kBlocksD) QVERIFY2(s.w<QCheckBox>(b)->isChecked(), b);
    for (const char* b : kBodiesD) QVERIFY2(s.w<QWidget>(b)->isEnabled(), b);
    // The connection page's select button runs page D's toggle.
    s.w<QPushButton>("bt_seldeselp1")->click();
    for (const char* b : kBlocksD) QVERIFY2(!s.w<QCheckBox>(b)->isChecked(), b);
    for (const char* b : kBodiesD) QVERIFY2(!s.w<QWidget>(b)->isEnabled(), b);

    // Again a mixed start: the box already ticked must stay on after the first press and go off
    // with the others after the second.
    s.tick({"cb_comment"});
    s.e->bt_seldeselallp3Click();
    for (const char* b : kBlocksE) QVERIFY2(s.w<QCheckBox>(b)->isChecked(), b);
    s.e->bt_seldeselallp3Click();
    for (const char* b : kBlocksE) QVERIFY2(!s.w<QCheckBox>(b)->isChecked(), b);

    // Page G's toggle leaves the status bar alone.
    s.f->putSts(1, "kept");
    s.g->Button16Click();
    QVERIFY(s.w<QCheckBox>("cb_othersetting")->isChecked());
    QVERIFY(s.w<QWidget>("gr_othersett")->isEnabledTo(s.g));
    QCOMPARE(s.panel(1), QString("kept"));
    s.g->Button16Click();
    QVERIFY(!s.w<QCheckBox>("cb_othersetting")->isChecked());
}

// Each row gives the direction, the operations in the order they must run, and the status texts
// that must appear in order. Both rows list five operations but only four block texts, followed by
// the closing result for code 0.
void BlockPagesTest::pageEBatches_data() {
    QTest::addColumn<bool>("send");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QStringList>("status");
    QTest::newRow("read") << false
                          << QStringList{"bt_gtHeadClick", "bt_gtActMsgClick", "bt_gtBottomClick",
                                         "bt_rcptotherClick", "bt_defcommentrdClick"}
                          << QStringList{"Печать  заглавия", "Завершающие сообщения",
                                         "Дополнительные свойства чека", "Комментарий",
                                         "0-Выполнено"};
    // The send runs the Bottom operation before the ActMsg one, while the read runs them the other
    // way round. The status texts are the same for both directions.
    QTest::newRow("send") << true
                          << QStringList{"bt_putHeadClick", "bt_putBottomClick",
                                         "bt_putActMsgClick", "bt_rcptothwrClick",
                                         "bt_defcommentwrClick"}
                          << QStringList{"Печать  заглавия", "Завершающие сообщения",
                                         "Дополнительные свойства чека", "Комментарий",
                                         "0-Выполнено"};
}

void BlockPagesTest::pageEBatches() {
    QFETCH(bool, send);
    QFETCH(QStringList, order);
    QFETCH(QStringList, status);
    SettingsWindow s;
    QStringList ran;
    // The operations of both directions are replaced in both rows, so one run from the wrong
    // direction would show up in ran and break the comparison with order.
    for (const char* op :
         {"bt_gtHeadClick", "bt_gtActMsgClick", "bt_gtBottomClick", "bt_rcptotherClick",
          "bt_defcommentrdClick", "bt_putHeadClick", "bt_putBottomClick", "bt_putActMsgClick",
          "bt_rcptothwrClick", "bt_defcommentwrClick"})
        s.e->setOp(op, probe(op, &ran));
    // The sizes and the active message chosen and a comment typed, so the blocks' checks let
    // the send through.
    s.w<QComboBox>("ComboBoxhd1")->setCurrentIndex(0);
    // The first box is spelled ComboBoxhd1 and the rest ComboBoxHd2 to ComboBoxHd12. findChild
    // matches case, so the first cannot join this loop.
    for (int n = 2; n <= 12; ++n)
        s.w<QComboBox>("ComboBoxHd" + QString::number(n))->setCurrentIndex(0);
    s.w<QComboBox>("ComboBox4")->setCurrentIndex(0);
    s.w<QLineEdit>("defcomment")->setText("c");
    // Nothing is ticked yet, so the batch must end with the "no block" text. The list is not
    // cleared afterwards: an operation that ran here would appear as an extra entry in the
    // comparison below.
    QVERIFY(s.press(send ? "bt_putp3" : "bt_getp3"));
    QCOMPARE(s.panel(1), QString::fromUtf8("Не выбран ни один блок"));
    s.e->bt_seldeselallp3Click();
    QVERIFY(s.press(send ? "bt_putp3" : "bt_getp3"));
    QCOMPARE(ran, order);
    QCOMPARE(s.lines->all().size(), 5);
    // inOrder allows other texts in between, so only the sequence of the expected ones is fixed.
    QVERIFY2(inOrder(s.panel1.texts, status), qPrintable(s.panel1.texts.join(" | ")));
    QCOMPARE(s.panel(1), codeText(0));

    // A refused block is reported at the end, after the blocks that follow it ran.
    ran.clear();
    // The lines must be emptied as well, or the five from the first batch would be counted again.
    s.lines->clear();
    s.fx.simulator->setFault(sim::Fault::nak(2));
    QVERIFY(s.press(send ? "bt_putp3" : "bt_getp3"));
    // Five lines again show that the refusal did not cut the batch short. The panel then ends on
    // code 2 instead of 0, and the dialog appears once for the whole batch.
    QCOMPARE(s.lines->all().size(), 5);
    QCOMPARE(s.panel(1), codeText(2));
    QCOMPARE(s.dialogs(), QStringList{codeText(2)});

    // Without an open port nothing runs.
    s.f->bt_DiscnctClick();
    ran.clear();
    // Drops the dialog left by the refused block, so that the list below holds only what this
    // press causes.
    s.fx.desktop.messages.clear();
    QVERIFY(s.press(send ? "bt_putp3" : "bt_getp3"));
    QCOMPARE(ran, QStringList());
    // One dialog, not five: the port is tested once for the batch, before any operation starts.
    QCOMPARE(s.dialogs(), QStringList{codeText(305)});
}

// The window stays unconnected on purpose: page G hands over to its operation without testing the
// port, so the failure has to come from the operation's own command.
void BlockPagesTest::pageGBatches() {
    SettingsWindow s(false);
    QStringList ran;
    s.g->setOp("bt_rdslctdETCClick", probe("read", &ran));
    s.g->setOp("bt_wrslctdETCClick", probe("write", &ran));
    // Unticked: the read only clears the status bar.
    s.f->putSts(1, "x");
    s.g->bt_getp7Click();
    QCOMPARE(s.panel(1), QString());
    QCOMPARE(ran, QStringList());
    // Ticked: the block operation runs and reports for itself, with no port test first.
    s.g->Button16Click();
    s.g->bt_getp7Click();
    // The first job must have ended before the write is started; while one runs, another register
    // action is turned away as busy.
    QTRY_VERIFY(!s.f->jobRunning());
    s.g->bt_putp7Click();
    QTRY_VERIFY(!s.f->jobRunning());
    QCOMPARE(ran, (QStringList{"read", "write"}));
    // The lines are recorded although the port is closed, so a recorded line means a command was
    // tried, not that it reached the register.
    QCOMPARE(s.lines->all(), (QStringList{"read_table;11;1;", "read_table;11;1;"}));
    // Code 305 comes twice, once from each probe's own dialog. Page E, with its port test up
    // front, shows it once.
    QCOMPARE(s.dialogs(), (QStringList{codeText(305), codeText(305)}));
    // A registered operation runs on its own too.
    QVERIFY(s.g->runOp("bt_rdslctdETCClick"));
    QTRY_VERIFY(!s.f->jobRunning());
    // Two runs came from the buttons and one from runOp. An unknown name makes runOp return false.
    QCOMPARE(ran.size(), 3);
    QVERIFY(!s.g->runOp("no such operation"));
}

// While a batch runs its buttons are disabled and another register action gets the busy
// answer without a second exchange.
void BlockPagesTest::secondActionWhileBatchRuns() {
    // Needs a real connection: the block must be waiting for the register's answer when the second
    // action arrives.
    SettingsWindow s;
    s.tick({"cb_SurDisc"});
    sim::Bytes values;
    sim::appendI32(values, 1);
    sim::appendI32(values, 2);
    // The scripted key carries index -2 while the command line recorded below says -1: the index
    // sent is one less than the one written in the line. The 600 ms of work keeps the job running
    // long enough for the timer to fall inside it.
    s.fx.simulator->script(tableKey("01", 6, -2),
                           sim::Answer::ok(values).withWork(std::chrono::milliseconds(600)));
    // Taken after connecting, so only frames sent by the batch count in the comparison at the end.
    const size_t frames = s.fx.simulator->frames().size();
    // Both flags start at the failing value, so the test cannot pass if the timer never fires.
    bool disabled = false;
    bool second = true;
    // Fires 200 ms into the 600 ms answer. press() waits by running the event loop, which is what
    // lets this callback run during the batch.
    QTimer::singleShot(200, s.f, [&] {
        disabled = !s.w<QPushButton>("bt_getp2")->isEnabled() &&
                   !s.w<QPushButton>("bt_putp2")->isEnabled() &&
                   !s.w<QPushButton>("bt_sndp1")->isEnabled();
        second = s.d->runOp("bt_gtDSClick");
    });
    QVERIFY(s.press("bt_getp2"));
    QTRY_VERIFY(!s.f->jobRunning());
    // Gives an action that was queued instead of refused time to send its frame before the frames
    // are counted.
    QTest::qWait(300);
    QVERIFY(disabled);
    QVERIFY(!second);
    QVERIFY(s.panel1.texts.contains(QString::fromUtf8("COM1 занят")));
    // Two frames for the two commands of the discount block, tables 6 and 7; a second exchange
    // would raise the count.
    QCOMPARE(s.fx.simulator->frames().size(), frames + 2);
    QCOMPARE(s.lines->all(), (QStringList{"read_table;6;-1", "read_table;7;-1"}));
    // The scripted answer holds 1 and then 2, and the second value is the one that lands in this
    // field.
    QCOMPARE(s.w<QSpinBox>("FixDiscnt")->value(), 2);
    QVERIFY(s.w<QPushButton>("bt_getp2")->isEnabled());
    QVERIFY(s.w<QPushButton>("bt_sndp1")->isEnabled());
}

// A stop asked while a block runs ends the batch there; it is never reported as done.
void BlockPagesTest::stopEndsBatch() {
    SettingsWindow s;
    // Two blocks are ticked so that there is something left to skip once the stop arrives.
    s.tick({"cb_SurDisc", "cb_pwd"});
    s.fx.simulator->script(
        tableKey("01", 6, -2),
        sim::Answer::ok({1, 0, 0, 0, 2, 0, 0, 0}).withWork(std::chrono::milliseconds(1500)));
    // The stop comes at 300 ms, well inside the 1500 ms the first answer takes.
    QTimer::singleShot(300, s.f, [&] { s.f->stopJob(); });
    QVERIFY(s.press("bt_getp2"));
    // The block's own second command, for table 7, must not go out either, nor anything from the
    // password block.
    QCOMPARE(s.lines->all().join("|"), QString("read_table;6;-1"));
    // The panel ends on code 314, not on the code 0 of a finished batch. The port stays open, so
    // stopping a job does not disconnect.
    QCOMPARE(s.panel(1), codeText(314));
    QVERIFY(s.f->link().PortOpened);
}

void BlockPagesTest::startupTexts_data() {
    QTest::addColumn<bool>("ua");
    // The entries are bare texts matched by position with the got list in startupTexts. Each row
    // holds 15, so an addition needs the same place in both rows and in got. Leading and doubled
    // spaces count in the comparison.
    QTest::addColumn<QStringList>("texts");  // name=text pairs, in the order below
    QTest::newRow("Russian") << false
                             << QStringList{"Отправить",
                                            "Отправить в ЭККА",
                                            "Выбрать/Отменить",
                                            "Выбрать блоки/Отменить выбор",
                                            "Дата и время",
                                            "Кассиры",
                                            "Старший кассир",
                                            "Администратор",
                                            "Дата сервисного обслуживания",
                                            "Очистить",
                                            "Данные только считываются",
                                            "     Печать  заглавия",
                                            "     Завершающие сообщения",
                                            "Сохранить",
                                            "Загрузить"};
    QTest::newRow("Ukrainian") << true
                               << QStringList{"Відправити",
                                              "Відправити в ЕККА",
                                              "Вибрати/Скасувати",
                                              "Вибрати блоки/Скасувати вибір",
                                              "Дата і час",
                                              "Касири",
                                              "Старший касир",
                                              "Адміністратор",
                                              "Дата сервісного обслуговування",
                                              "Очистити",
                                              "Дані тільки зчитуються",
                                              "     Друк заголовку",
                                              "     Кінцеві повідомлення",
                                              "Зберегти",
                                              "Завантажити"};
}

void BlockPagesTest::startupTexts() {
    QFETCH(bool, ua);
    QFETCH(QStringList, texts);
    // The language has to be set before the window is built, as the texts are applied while it
    // starts. The local list called texts does not get in the way: a name before :: is looked up
    // among namespaces and types only.
    texts::SetActiveLang(ua ? texts::Lang::Ua : texts::Lang::Ru);
    SettingsWindow s(false);
    // Looking up QAbstractButton lets one helper read push buttons and check boxes alike.
    auto button = [&](const char* n) { return s.w<QAbstractButton>(n)->text(); };
    const QStringList got = {button("bt_putp3"),
                             s.w<QWidget>("bt_putp7")->toolTip(),
                             button("bt_seldeselallp2"),
                             s.w<QWidget>("bt_seldeselallp3")->toolTip(),
                             button("cb_dattim"),
                             button("cb_cashrs"),
                             s.w<QLabel>("lbOthSrvpwd")->text(),
                             s.w<QLabel>("lbOthadmpwd")->text(),
                             s.w<QLabel>("lbsrvdat")->text(),
                             button("bt_departmclr"),
                             s.w<QWidget>("gr_tax")->toolTip(),
                             s.w<QGroupBox>("gre_prhead")->title(),
                             s.w<QGroupBox>("gre_prbottom")->title(),
                             button("bt_svPrf7"),
                             button("bt_ldPrfE")};
    QCOMPARE(got, texts);
    // Controls the start-up texts do not name keep their design captions in both builds.
    QCOMPARE(button("bt_sndp1"), QString::fromUtf8("Відправити"));
    // The expected captions from here on do not depend on ua: they stay Ukrainian in the Russian
    // row too.
    QCOMPARE(button("Button16"), QString::fromUtf8("Вибрати/Скасувати"));
    QCOMPARE(s.w<QGroupBox>("gre_payments")->title(), QString::fromUtf8("     Типи оплати"));
    const QString write = QString::fromUtf8("Якщо відмічено - дозволити запис в ЕККА");
    const QString props = QString::fromUtf8("Додаткові властивості");
    QCOMPARE(s.w<QWidget>("cb_prhead")->toolTip(), write);
    QCOMPARE(s.w<QWidget>("cb_prbottom")->toolTip(), write);
    QCOMPARE(s.w<QWidget>("cb_rcptother")->toolTip(), props);
    QCOMPARE(s.w<QWidget>("cb_comment")->toolTip(), props);
}

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(BlockPagesTest)
#include "test_block_pages.moc"
