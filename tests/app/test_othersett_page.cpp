// The additional-settings page against the simulated register: the block's read, its write
// permissions, the command console and the test-mode switch.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "blocks_fixture.h"
#include "console_group.h"
#include "footer_block.h"

using namespace testing_app;

namespace {

// Callers use the result without a null check, so the name has to match the object name of a line
// edit that already exists under the form.
QLineEdit* edit(Fixture& fx, const QString& name) {
    return fx.form->findChild<QLineEdit*>(name);
}
QCheckBox* box(Fixture& fx, const QString& name) {
    return fx.form->findChild<QCheckBox*>(name);
}

// The console works while the additional-settings block is ticked.
app::ConsoleGroup* console(Fixture& fx) {
    // Called for its effect on the form, the returned block being dropped; the box is ticked and
    // the group looked up only afterwards.
    otherSettBlock(fx);
    tick(fx, "cb_othersetting");
    return fx.form->findChild<app::ConsoleGroup*>();
}

// Splitting an empty string yields a list holding one empty string, so an empty memo is turned
// into an empty list here. Without that the isEmpty() checks after start and after btClr could not
// pass.
QStringList memo2(Fixture& fx) {
    const QString t = fx.child<QPlainTextEdit>("Memo2")->toPlainText();
    return t.isEmpty() ? QStringList() : t.split('\n');
}

}  // namespace

// Each test builds its own Fixture, so register contents, ticks and log lines do not pass from one
// test to the next. The usual path is to prepare the register or the edits, attach a LineRecorder,
// call a click handler, wait for idle() and compare the command lines in order. The active
// language is the one state the tests share outside the fixture.
class OtherSettPageTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest runs this before every test function and every data row, so the Ukrainian row of
    // testModeTwice cannot leave its language to whatever runs next.
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void read();
    void readStopsAtFirstRefusal();
    void writePermissions_data();
    void writePermissions();
    void writeEndsAtFirstRefusal();
    void toolbarFollowsBlockBox();
    void templatesGroupFollowsItsBox();
    void consoleLines();
    void consoleMasksPasswords();
    void consoleWhileBusy();
    void testModeTwice_data();
    void testModeTwice();
};

void OtherSettPageTest::read() {
    Fixture fx;
    auto& f = connected(fx);
    auto* block = otherSettBlock(fx);
    // Both password edits are obtained before the click because the read is expected to fill them,
    // although they belong to another sheet.
    auto* srvpwd = ensureControl<QLineEdit>(fx, "SettSheet", "srvpwd");
    auto* admpwd = ensureControl<QLineEdit>(fx, "SettSheet", "admpwd");
    // Tables 22 and 41 and the templates other than 2 are not set here, so the values expected for
    // them below are the ones the fixture's register already holds.
    setRecord(*fx.simulator, 5, 1, ecr::IntToBin(2468));
    setRecord(*fx.simulator, 33, 1, ecr::IntToBin(1357));
    setRecord(*fx.simulator, 30, 1, "\x04");
    setRecord(*fx.simulator, 39, 1, "\x01");
    setRecord(*fx.simulator, 40, 1, "\x01\x02\x03\x04\x05");
    // The padding is deliberate: Template2 must show "T2", so the read has to trim both ends.
    setRecord(*fx.simulator, 13, 2, "  T2  ");
    // Created after connected(), so the list compared below covers the block's read and not the
    // connection.
    LineRecorder rec(f.link());
    block->bt_rdslctdETCClick();
    QVERIFY(fx.idle());
    // The order matters as well as the content. All templates come from the single last line,
    // while the other tables take one line each.
    QCOMPARE(rec.lines(), (QStringList{"read_table;5;1", "read_table;22;1", "read_table;30;1",
                                       "read_table;33;1", "read_table;39;1", "read_table;40;1",
                                       "read_table;41;3", "read_table;13;9"}));
    QVERIFY(fx.desktop.messages.isEmpty());
    // The settings page's passwords come along, ticked or not.
    QCOMPARE(srvpwd->text(), QString("2468"));
    QCOMPARE(admpwd->text(), QString("1357"));
    QCOMPARE(edit(fx, "parpower")->text(), QString("100;200;300;1;2;"));
    // The record is the raw byte 04 and the edit shows it as decimal text. In the same way the
    // five bytes 01 to 05 of table 40 become "1;2;3;4;5;", with a semicolon after the last number
    // too.
    QCOMPARE(edit(fx, "krtcrd")->text(), QString("4"));
    QVERIFY(box(fx, "dsbltone")->isChecked());
    QCOMPARE(edit(fx, "displcontrast")->text(), QString("1;2;3;4;5;"));
    QCOMPARE(edit(fx, "srvfreqprnt1")->text(), QString("10"));
    QCOMPARE(edit(fx, "srvfreqprnt2")->text(), QString("20"));
    QCOMPARE(edit(fx, "Template1")->text(), QString("TEMPLATE 1"));
    QCOMPARE(edit(fx, "Template2")->text(), QString("T2"));
    QCOMPARE(edit(fx, "Template8")->text(), QString("TEMPLATE 8"));
}

void OtherSettPageTest::readStopsAtFirstRefusal() {
    Fixture fx;
    auto& f = connected(fx);
    auto* block = otherSettBlock(fx);
    // Only the request for table 39 is refused. It is fifth in the read order 5, 22, 30, 33, 39,
    // so five lines are recorded, the refused one included, and tables 40, 41 and 13 are never
    // asked for.
    fx.simulator->script("01" + ecr::IntToBin(39), sim::Answer::nak(5));
    LineRecorder rec(f.link());
    block->bt_rdslctdETCClick();
    QVERIFY(fx.idle());
    QCOMPARE(rec.lines().size(), 5);
    QCOMPARE(fx.dialogTexts(), QStringList{codeText(5)});
    QCOMPARE(edit(fx, "krtcrd")->text(), QString("0"));      // read before the refusal
    QCOMPARE(edit(fx, "displcontrast")->text(), QString());  // not read
}

void OtherSettPageTest::writePermissions_data() {
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("lines");
    // This line has no closing semicolon, unlike the other expected writes; the comparison is
    // exact, so the difference has to stay.
    const QString key = "write_table;30;1;5";
    QTest::newRow("nothing") << QStringList{} << QStringList{};
    // A template is written only when both its own box and cb_Templates are ticked; this row and
    // the next each leave one of the two out.
    QTest::newRow("a template without the group") << QStringList{"cb_Templ3"} << QStringList{};
    QTest::newRow("the group without a template") << QStringList{"cb_Templates"} << QStringList{};
    QTest::newRow("group, template 3 and the key")
        << QStringList{"cb_Templates", "cb_Templ3", "cb_krtcrd"}
        << QStringList{"write_table;13;3;T3;", key};
    // cb_dsbltone gives permission to write, while the separate box dsbltone holds the value. The
    // test leaves dsbltone unticked, hence the 0.
    QTest::newRow("tones") << QStringList{"cb_dsbltone"} << QStringList{"write_table;39;1;0;"};
    // The frequency box is listed first, yet table 40 is expected before 41: the block's own order
    // decides, not the order of ticking.
    QTest::newRow("contrast and frequency")
        << QStringList{"cb_srvfreqprnt", "cb_displcontrast"}
        << QStringList{"write_table;40;1;1;2;3;4;5;", "write_table;41;3;7;9;"};
    QStringList all{"cb_Templates", "cb_krtcrd", "cb_dsbltone", "cb_displcontrast",
                    "cb_srvfreqprnt"};
    QStringList every;
    // arg() replaces every %1 in the string, so n = 3 gives "write_table;13;3;T3;" with both
    // places filled.
    for (int n = 1; n <= 8; ++n) {
        all << QString("cb_Templ%1").arg(n);
        every << QString("write_table;13;%1;T%1;").arg(n);
    }
    every << key << "write_table;39;1;0;"
          << "write_table;40;1;1;2;3;4;5;"
          << "write_table;41;3;7;9;";
    // The test fills parpower as well, but no line for table 22 is expected even with all these
    // boxes ticked.
    QTest::newRow("everything, never the power parameters") << all << every;
}

void OtherSettPageTest::writePermissions() {
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, lines);
    Fixture fx;
    auto& f = connected(fx);
    auto* block = otherSettBlock(fx);
    // Every row fills all the edits, so the ticks alone decide what is sent. The spaces around
    // some values check that they are trimmed before they go into a command.
    for (int n = 1; n <= 8; ++n)
        edit(fx, QString("Template%1").arg(n))->setText(QString(" T%1 ").arg(n));
    edit(fx, "krtcrd")->setText(" 5 ");
    edit(fx, "displcontrast")->setText("1;2;3;4;5;");
    edit(fx, "srvfreqprnt1")->setText("7");
    edit(fx, "srvfreqprnt2")->setText(" 9");
    edit(fx, "parpower")->setText("1;1;1;1;1;");
    for (const QString& name : ticked) box(fx, name)->setChecked(true);
    LineRecorder rec(f.link());
    block->bt_wrslctdETCClick();
    QVERIFY(fx.idle());
    QCOMPARE(rec.lines(), lines);
    QVERIFY(fx.desktop.messages.isEmpty());
    // Beyond the command text, this checks the stored form: "5" must arrive as the single byte 05,
    // and the contrast list as five bytes.
    if (ticked.contains("cb_krtcrd"))
        QCOMPARE(tableBytes(*fx.simulator, 30, 1), std::string("\x05"));
    if (ticked.contains("cb_displcontrast"))
        QCOMPARE(tableBytes(*fx.simulator, 40, 1), std::string("\x01\x02\x03\x04\x05"));
}

void OtherSettPageTest::writeEndsAtFirstRefusal() {
    Fixture fx;
    auto& f = connected(fx);
    auto* block = otherSettBlock(fx);
    // The tones box is ticked only to have one more write waiting behind the refused one; its
    // missing line shows that the sequence ended.
    for (const char* b : {"cb_Templates", "cb_Templ1", "cb_krtcrd", "cb_dsbltone"}) tick(fx, b);
    edit(fx, "Template1")->setText("A");
    edit(fx, "krtcrd")->setText("2");
    fx.simulator->script(writePrefix(30, 1), sim::Answer::nak(5));
    LineRecorder rec(f.link());
    block->bt_wrslctdETCClick();
    QVERIFY(fx.idle());
    QCOMPARE(rec.lines(), (QStringList{"write_table;13;1;A;", "write_table;30;1;2"}));
    QCOMPARE(fx.dialogTexts(), QStringList{codeText(5)});
}

void OtherSettPageTest::toolbarFollowsBlockBox() {
    Fixture fx;
    auto& f = connected(fx);
    otherSettBlock(fx);
    tick(fx, "cb_krtcrd");
    edit(fx, "krtcrd")->setText("1");
    LineRecorder rec(f.link());
    // The old text makes the later check meaningful: an empty status shows that the clicks cleared
    // it even though they sent nothing.
    f.putSts(1, "old");
    f.otherSettingsPage()->bt_getp7Click();
    f.otherSettingsPage()->bt_putp7Click();
    QVERIFY(fx.idle());
    QVERIFY(rec.lines().isEmpty());
    QCOMPARE(f.statusText(1), QString());
    // cb_krtcrd has been ticked since the start, so the block's box is the only thing that changes
    // between the silent clicks and the write.
    tick(fx, "cb_othersetting");
    f.otherSettingsPage()->bt_putp7Click();
    QVERIFY(fx.idle());
    QCOMPARE(rec.lines(), QStringList{"write_table;30;1;1"});
    f.otherSettingsPage()->bt_getp7Click();
    QVERIFY(fx.idle());
    // One line from the write plus the eight lines of a full read.
    QCOMPARE(rec.lines().size(), 9);
}

void OtherSettPageTest::templatesGroupFollowsItsBox() {
    // No connected() call is needed, since enabling depends on the boxes and not on the register.
    Fixture fx(false);
    fx.openWith(iniFor(fx.device(), ""));
    otherSettBlock(fx);
    tick(fx, "cb_othersetting");
    auto* group = fx.child<QGroupBox>("BarcTemplates");
    QVERIFY(!group->isEnabled());
    tick(fx, "cb_Templates");
    QVERIFY(group->isEnabled());
    tick(fx, "cb_Templates", false);
    QVERIFY(!group->isEnabled());
    // The block is ticked at this point, and the power parameters still stay closed to editing.
    QVERIFY(!edit(fx, "parpower")->isEnabled());
    QVERIFY(edit(fx, "parpower")->isReadOnly());
}

void OtherSettPageTest::consoleLines() {
    Fixture fx;
    auto& f = connected(fx);
    otherSettBlock(fx);
    QVERIFY(!fx.child<QPushButton>("btDoIt")->isEnabled());  // the block is not ticked
    auto* c = console(fx);
    QVERIFY(fx.child<QPushButton>("btDoIt")->isEnabled());
    LineRecorder rec(f.link());
    auto* line = fx.child<QLineEdit>("Ed_cstr");
    // An empty line only goes to the log.
    line->clear();
    QTest::mouseClick(fx.child<QPushButton>("btDoIt"), Qt::LeftButton);
    QVERIFY(!f.jobRunning());
    QCOMPARE(f.logLines().last(), QString(">>> "));
    QVERIFY(memo2(fx).isEmpty());
    QVERIFY(rec.lines().isEmpty());

    line->setText("no_such_command;");
    c->btDoItClick();
    QVERIFY(fx.idle());
    line->setText("read_table;14;1");
    c->btDoItClick();
    QVERIFY(fx.idle());
    // Each command leaves two lines, the echo after "> " and then the answer. An unknown command
    // is still passed to the link, and its 300 appears here instead of in a dialog.
    QCOMPARE(memo2(fx), (QStringList{"> no_such_command;", "300;", "> read_table;14;1", "0;1;"}));
    QCOMPARE(f.logLines().last(), QString(">>> read_table;14;1"));
    QCOMPARE(rec.lines(), (QStringList{"no_such_command;", "read_table;14;1"}));
    QVERIFY(fx.desktop.messages.isEmpty());

    QTest::mouseClick(fx.child<QPushButton>("btClr"), Qt::LeftButton);
    QVERIFY(memo2(fx).isEmpty());
}

void OtherSettPageTest::consoleMasksPasswords() {
    Fixture fx;
    auto& f = connected(fx);
    auto* c = console(fx);
    auto* line = fx.child<QLineEdit>("Ed_cstr");
    line->setText("write_table;5;1;4321;");
    c->btDoItClick();
    QVERIFY(fx.idle());
    line->setText("Cashier_registration;1;987;");
    c->btDoItClick();
    QVERIFY(fx.idle());
    // Control bytes around the name: the dispatcher trims them and runs the command.
    line->setText(QString::fromLatin1("\x02write_table\x01;33;1;5150;"));
    c->btDoItClick();
    QVERIFY(fx.idle());
    // Shows that the command really ran with this password, without which the searches for 5150
    // below would prove nothing.
    QCOMPARE(tableBytes(*fx.simulator, 33, 1), ecr::IntToBin(5150));
    QVERIFY(memo2(fx).last() != QString("300;"));
    line->setText("last_event;");
    c->btDoItClick();
    QVERIFY(fx.idle());
    QVERIFY(!memo2(fx).last().contains("5150"));
    // Repeated so that last_event has a cashier command to report; its answer must carry the mask
    // in place of 987.
    line->setText("Cashier_registration;1;987;");
    c->btDoItClick();
    QVERIFY(fx.idle());
    line->setText("last_event;");
    c->btDoItClick();
    QVERIFY(fx.idle());
    // The register has the password; the log, its file and last_event do not.
    QCOMPARE(tableBytes(*fx.simulator, 5, 1), ecr::IntToBin(4321));
    for (const QString& l : f.logLines()) QVERIFY2(!l.contains("5150"), qPrintable(l));
    QVERIFY(f.logLines().contains(">>> write_table;5;1;***;"));
    QVERIFY(f.logLines().contains(">>> Cashier_registration;1;***;"));
    QCOMPARE(memo2(fx).last(), QString("Cashier_registration;1;***;"));
    f.bt_svviewClick();
    const std::string saved = readFile(fx.path("Messages.txt"));
    // The three searches below would also succeed on an empty string, so the file must first be
    // shown to have content.
    QVERIFY(!saved.empty());
    QVERIFY(saved.find("4321") == std::string::npos);
    QVERIFY(saved.find("987") == std::string::npos);
    QVERIFY(saved.find("5150") == std::string::npos);
}

void OtherSettPageTest::consoleWhileBusy() {
    Fixture fx;
    auto& f = connected(fx);
    auto* c = console(fx);
    auto* blocks = receiptBlocks(fx);
    // A slow answer keeps the footer read on the line.
    fx.simulator->script(
        "01" + ecr::IntToBin(10),
        sim::Answer::ok(sim::Bytes(640, 'a')).withWork(std::chrono::milliseconds(600)));
    // There must be no idle() between this click and the console command, or the footer read would
    // finish and the line would be free again.
    blocks->footer()->bt_gtBottomClick();
    QVERIFY(f.jobRunning());
    QVERIFY(!fx.child<QPushButton>("btDoIt")->isEnabled());
    fx.child<QLineEdit>("Ed_cstr")->setText("get_status;");
    // The handler is called directly because a disabled button ignores mouse clicks. It must
    // refuse by itself, answering 308 in the memo while the footer read goes on.
    c->btDoItClick();
    QCOMPARE(memo2(fx), (QStringList{"> get_status;", "308;"}));
    QVERIFY(fx.idle());
    QVERIFY(fx.child<QPushButton>("btDoIt")->isEnabled());
}

void OtherSettPageTest::testModeTwice_data() {
    QTest::addColumn<bool>("ukrainian");
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("off");
    QTest::newRow("Russian") << false << "Тестовый режим"
                             << "Тестовый режим отключен";
    QTest::newRow("Ukrainian") << true << "Тестовий режим"
                               << "Тестовий режим вимкнений";
}

void OtherSettPageTest::testModeTwice() {
    QFETCH(bool, ukrainian);
    QFETCH(QString, on);
    QFETCH(QString, off);
    // Set before the fixture is built, so the form is created and opened under the chosen
    // language.
    if (ukrainian) texts::SetActiveLang(texts::Lang::Ua);
    Fixture fx(false);
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    otherSettBlock(fx);
    tick(fx, "cb_othersetting");
    auto* preVAT = fx.child<QWidget>("preVAT");
    // isHidden() reports the widget's own flag, so the result does not depend on whether its
    // parents are on screen, as isVisible() would.
    QVERIFY(preVAT->isHidden());
    // Attached before the first click so that both switches are counted: true from the button,
    // then false from the menu action.
    QSignalSpy spy(&f, &app::TForm1::testModeChanged);
    QTest::mouseClick(fx.child<QPushButton>("btDbg"), Qt::LeftButton);
    QVERIFY(f.link().TestMode);
    QCOMPARE(f.logLines().last(), on);
    QVERIFY(!preVAT->isHidden());
    // The hidden menu item runs the same switch.
    fx.child<QAction>("est1")->trigger();
    QVERIFY(!f.link().TestMode);
    QCOMPARE(f.logLines().last(), off);
    QVERIFY(preVAT->isHidden());
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy[0][0].toBool(), true);
    QCOMPARE(spy[1][0].toBool(), false);
}

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// after it.
QTEST_MAIN(OtherSettPageTest)
#include "test_othersett_page.moc"
