// The receipt page's blocks against the simulated register: the command lines each block sends
// for the states of its controls, what a read puts into the controls, the stop rules, and the
// page's batch read and send.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "blocks_fixture.h"
#include "comment_block.h"
#include "footer_block.h"
#include "header_block.h"
#include "rcptother_block.h"
#include "receipt_page.h"

using namespace testing_app;

namespace {

// Returns null for an unknown name or another control type, and the callers use the result at
// once, so a misspelt name crashes the test instead of failing a check. The form must already be
// open. The same holds for combo() and box().
QLineEdit* edit(Fixture& fx, const QString& name) {
    return fx.form->findChild<QLineEdit*>(name);
}
QComboBox* combo(Fixture& fx, const QString& name) {
    return fx.form->findChild<QComboBox*>(name);
}
QCheckBox* box(Fixture& fx, const QString& name) {
    return fx.form->findChild<QCheckBox*>(name);
}
QComboBox* headSize(Fixture& fx, int n) {
    return combo(fx, n == 1 ? QString("ComboBoxhd1") : QString("ComboBoxHd%1").arg(n));
}

// Header lines 2 to 12 as "L<n>", size 0, not printed.
void fillHeader(Fixture& fx) {
    for (int n = 2; n <= 12; ++n) {
        edit(fx, QString("HdMsg%1").arg(n))->setText(QString("L%1").arg(n));
        headSize(fx, n)->setCurrentIndex(0);
        box(fx, QString("cb_hd%1").arg(n))->setChecked(false);
    }
}

QString blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

}  // namespace

// The tests call a block's handler directly, wait for fx.idle(), then compare the recorded command
// lines, the simulator's table bytes and the dialogs. The recorder is created after connecting, so
// the lines of the connection itself stay out of the comparison. Tables used: 8 header lines, 10
// and 12 footer texts and their sizes, 11 active message, 14 interval, 44 limit, 18 and 19 the two
// receipt switches, 29 comment, 34 its switch.
class ReceiptPageTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test function and data row. Most expected messages are Russian, and a
    // Ukrainian row leaves the global language changed behind it.
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void startState();
    void headerWrite_data();
    void headerWrite();
    void headerWriteNeedsChosenSizes();
    void headerWriteStopsAtRefusedLine();
    void headerReadAndBack();
    void footerWrite_data();
    void footerWrite();
    void footerRead();
    void activeMessage_data();
    void activeMessage();
    void receiptProperties();
    void receiptPropertiesRefusedInterval();
    void comment();
    void batchOrder_data();
    void batchOrder();
    void batchSendRefusesUnchosenBoxes();
    void emptyCommentNamed_data();
    void emptyCommentNamed();
    void batchReportsFirstFailure();
    void batchStopsOnLostLine_data();
    void batchStopsOnLostLine();
    void batchWithoutBlocks();
};

void ReceiptPageTest::startState() {
    Fixture fx(false);
    fx.openWith(iniFor(fx.device(), ""));
    receiptBlocks(fx);
    for (int n = 1; n <= 12; ++n) {
        // Index -1 means that no size is chosen yet; the box shows just its placeholder. The
        // footer's size boxes below start at 0 instead, which is why an untouched header is
        // refused and an untouched footer size is not.
        QCOMPARE(headSize(fx, n)->currentIndex(), -1);
        QCOMPARE(headSize(fx, n)->placeholderText(), QString("Нормальний 1X"));
        QCOMPARE(headSize(fx, n)->count(), 4);
        QCOMPARE(box(fx, QString("cb_hd%1").arg(n))->isChecked(), n == 1);
        QCOMPARE(edit(fx, QString("HdMsg%1").arg(n))->maxLength(), 32);
    }
    for (int n = 1; n <= 10; ++n) {
        QCOMPARE(combo(fx, QString("cb_fnt%1").arg(n))->currentIndex(), 0);
        // The two halves of a message hold 32 characters each and together fill one record of 64
        // bytes.
        QCOMPARE(edit(fx, QString("Endmsg%1A").arg(n))->maxLength(), 32);
        QCOMPARE(edit(fx, QString("Endmsg%1B").arg(n))->maxLength(), 32);
    }
    QCOMPARE(edit(fx, "Endmsg1A")->toolTip(), QString("1кінцеве повідомлення (1)"));
    QCOMPARE(edit(fx, "Endmsg5A")->toolTip(), QString("5завершальне повідомлення (1)"));
    QComboBox* active = combo(fx, "ComboBox4");
    QCOMPARE(active->currentIndex(), -1);
    // Indexes 0 to 9 stand for messages 1 to 10, index 10 for none. The index is also the value
    // stored in the register.
    QCOMPARE(active->count(), 11);
    QCOMPARE(active->itemText(10), QString("-"));
    QCOMPARE(edit(fx, "defcomment")->maxLength(), 56);
    // The hidden block buttons carry the operations' names.
    for (const char* b :
         {"bt_gtHead", "bt_putHead", "bt_gtBottom", "bt_putBottom", "bt_gtActMsg", "bt_putActMsg",
          "bt_rcptother", "bt_rcptothwr", "bt_defcommentrd", "bt_defcommentwr"}) {
        // Checked first with the button's name as the message, since the next line dereferences
        // the pointer.
        QVERIFY2(fx.child<QPushButton>(b), b);
        QVERIFY(!fx.child<QPushButton>(b)->isVisibleTo(fx.form.get()));
    }
}

// A record is 34 bytes: 32 for the text, filled up with zeros, then the size and the print flag.
// "Shop" takes 4, so 28 zeros follow before the bytes 2 and 1.
void ReceiptPageTest::headerWrite_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("print");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("record");  // text bytes, then size and flag
    QTest::newRow("text") << "Shop" << 2 << true << "set_header;1;Shop;2;1;"
                          << QByteArray("Shop") + QByteArray(28, 0) + "\x02\x01";
    // An empty text is sent as one blank, which leaves 31 zeros. The last two bytes are given with
    // an explicit length, because a plain literal would end at its first zero.
    QTest::newRow("empty text is one blank")
        << "" << 0 << false << "set_header;1; ;0;0;"
        << QByteArray(" ") + QByteArray(31, 0) + QByteArray("\x00\x00", 2);
    // In code page 1251 a character takes one byte, the number sign included: 11 characters plus
    // 21 zeros make 32.
    QTest::newRow("cyrillic") << "Магазин № 1" << 3 << true << "set_header;1;Магазин № 1;3;1;"
                              << QByteArray("\xCC\xE0\xE3\xE0\xE7\xE8\xED \xB9 1") +
                                     QByteArray(21, 0) + "\x03\x01";
    // The longest text fills its field completely, so the size byte follows with no zero in
    // between.
    QTest::newRow("32 characters")
        << QString(32, 'x') << 1 << false << "set_header;1;" + QString(32, 'x') + ";1;0;"
        << QByteArray(32, 'x') + QByteArray("\x01\x00", 2);
}

void ReceiptPageTest::headerWrite() {
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(bool, print);
    QFETCH(QString, line);
    QFETCH(QByteArray, record);
    Fixture fx;
    auto& f = connected(fx);
    auto* blocks = receiptBlocks(fx);
    fillHeader(fx);
    edit(fx, "HdMsg1")->setText(text);
    headSize(fx, 1)->setCurrentIndex(size);
    box(fx, "cb_hd1")->setChecked(print);
    LineRecorder rec(f.link());
    blocks->header()->bt_putHeadClick();
    QVERIFY(fx.idle());
    QStringList expected{line};
    // One click sends all twelve lines in order, whichever of them was changed.
    for (int n = 2; n <= 12; ++n) expected << QString("set_header;%1;L%1;0;0;").arg(n);
    QCOMPARE(rec.lines(), expected);
    // The command line shows the text as Unicode; only the stored bytes prove the conversion to
    // the register's code page and the place of size and flag.
    QCOMPARE(QByteArray::fromStdString(tableBytes(*fx.simulator, 8, 1)), record);
    QCOMPARE(fx.desktop.messages.size(), 0);
}

// The sizes of all twelve lines are checked before the first command is sent, so a gap further
// down cannot leave the register with half a new header.
void ReceiptPageTest::headerWriteNeedsChosenSizes() {
    Fixture fx;
    auto& f = connected(fx);
    auto* blocks = receiptBlocks(fx);
    LineRecorder rec(f.link());
    // Right after start no size is chosen: a clear message, and nothing goes out.
    blocks->header()->bt_putHeadClick();
    QVERIFY(fx.idle());
    QCOMPARE(fx.dialogTexts(), QStringList{codeText(302) + ": Шрифт строки заглавия 1"});
    // Lines 1 to 4 chosen, line 5 not: still nothing is sent.
    for (int n = 1; n <= 12; ++n) headSize(fx, n)->setCurrentIndex(n == 5 ? -1 : 0);
    blocks->header()->bt_putHeadClick();
    QVERIFY(fx.idle());
    // The list still holds the dialog of the first attempt, hence last(). The recorder covers both
    // attempts, so its being empty speaks for both.
    QCOMPARE(fx.dialogTexts().last(), codeText(302) + ": Шрифт строки заглавия 5");
    QVERIFY(rec.lines().isEmpty());
}

void ReceiptPageTest::headerWriteStopsAtRefusedLine() {
    Fixture fx;
    auto& f = connected(fx);
    auto* blocks = receiptBlocks(fx);
    fillHeader(fx);
    headSize(fx, 1)->setCurrentIndex(0);
    fx.simulator->script(writePrefix(8, 3), sim::Answer::nak(5));
    LineRecorder rec(f.link());
    blocks->header()->bt_putHeadClick();
    QVERIFY(fx.idle());
    QCOMPARE(rec.lines().size(), 3);
    QCOMPARE(rec.lines().last(), QString("set_header;3;L3;0;0;"));
    QCOMPARE(fx.dialogTexts(), QStringList{codeText(5)});
    QCOMPARE(QByteArray::fromStdString(tableBytes(*fx.simulator, 8, 2)).left(2), QByteArray("L2"));
    QCOMPARE(QByteArray::fromStdString(tableBytes(*fx.simulator, 8, 4)).left(2), QByteArray(2, 0));
}

void ReceiptPageTest::headerReadAndBack() {
    Fixture fx;
    auto& f = connected(fx);
    auto* blocks = receiptBlocks(fx);
    const std::string line3 = "\xC2\xB3\xE4\xE4\xB3\xEB \xB9 3 \xAA\xBF";  // "Відділ № 3 Єї"
    // Eight characters and 24 zeros fill the text field, so \x03 lands on the size byte. No flag
    // byte is given, and the line is expected to come up as not printed.
    setRecord(*fx.simulator, 8, 2, std::string("Line two") + std::string(24, '\0') + "\x03");
    setRecord(*fx.simulator, 8, 3, line3 + std::string(32 - line3.size(), '\0') + "\x01\x01");
    // Size 2 and flag 0 are built with an explicit length of 2; otherwise the string would stop
    // before the zero flag.
    for (int n = 4; n <= 12; ++n)
        setRecord(*fx.simulator, 8, n, "x" + std::string(31, '\0') + std::string("\x02\x00", 2));
    LineRecorder rec(f.link());
    blocks->header()->bt_gtHeadClick();
    QVERIFY(fx.idle());
    QCOMPARE(rec.lines(), QStringList{"get_header;"});
    // Leading blanks centre a line; the link keeps them.
    QCOMPARE(edit(fx, "HdMsg1")->text(), QString("      Магазин № 1"));
    QCOMPARE(headSize(fx, 1)->currentIndex(), 0);
    QVERIFY(box(fx, "cb_hd1")->isChecked());
    QCOMPARE(edit(fx, "HdMsg2")->text(), QString("Line two"));
    QCOMPARE(headSize(fx, 2)->currentIndex(), 3);
    QVERIFY(!box(fx, "cb_hd2")->isChecked());
    // Lines past the second are register text in code page 1251 too.
    QCOMPARE(edit(fx, "HdMsg3")->text(), QString("Відділ № 3 Єї"));
    QCOMPARE(headSize(fx, 3)->currentIndex(), 1);
    QVERIFY(box(fx, "cb_hd3")->isChecked());
    QCOMPARE(headSize(fx, 12)->currentIndex(), 2);
    QVERIFY(fx.desktop.messages.isEmpty());

    // Sent back unchanged, the register keeps the same bytes.
    const std::string before = tableBytes(*fx.simulator, 8, 3);
    blocks->header()->bt_putHeadClick();
    QVERIFY(fx.idle());
    // One read plus twelve writes; the recorder was not cleared in between. The write is not
    // refused, because the read has chosen a size for each line.
    QCOMPARE(rec.lines().size(), 13);
    QCOMPARE(tableBytes(*fx.simulator, 8, 3), before);
}

// The column text is what both halves become in one command. The first half is padded to 32 only
// if the second has content: "AB" and "CD" give 2 + 30 + 2 = 34 characters, while "X" with an
// empty second half stays "X".
void ReceiptPageTest::footerWrite_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sizeLine");
    QTest::newRow("halves padded") << "AB"
                                   << "CD" << 1 << "AB" + blanks(30) + "CD"
                                   << "write_table;12;1;1;";
    // Two empty halves are sent as one blank, like an empty header line.
    QTest::newRow("both empty") << ""
                                << "" << 0 << " "
                                << "write_table;12;1;0;";
    // An unchosen size goes out as 0 here; the header refuses the write in the same situation.
    QTest::newRow("no size chosen") << "X"
                                    << "" << -1 << "X"
                                    << "write_table;12;1;0;";
    // The empty first half becomes 32 blanks, otherwise the text would move into the first half
    // when read back.
    QTest::newRow("second half only") << ""
                                      << "CD" << 2 << blanks(32) + "CD"
                                      << "write_table;12;1;2;";
    QTest::newRow("leading blanks kept") << "  X"
                                         << "" << 3 << "  X"
                                         << "write_table;12;1;3;";
    // Both halves at their limit give 64 characters and leave no zeros in the record.
    QTest::newRow("full") << QString(32, 'a') << QString(32, 'b') << 0
                          << QString(32, 'a') + QString(32, 'b') << "write_table;12;1;0;";
}

void ReceiptPageTest::footerWrite() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, size);
    QFETCH(QString, text);
    QFETCH(QString, sizeLine);
    Fixture fx;
    auto& f = connected(fx);
    auto* blocks = receiptBlocks(fx);
    // Gives messages 2 to 10 a known text. Their size boxes stay at the starting index 0, which is
    // where the last expected line gets its 0.
    for (int n = 2; n <= 10; ++n) edit(fx, QString("Endmsg%1A").arg(n))->setText("M");
    edit(fx, "Endmsg1A")->setText(first);
    edit(fx, "Endmsg1B")->setText(second);
    combo(fx, "cb_fnt1")->setCurrentIndex(size);
    LineRecorder rec(f.link());
    blocks->footer()->bt_putBottomClick();
    QVERIFY(fx.idle());
    const QStringList lines = rec.lines();
    // Ten messages make two commands each, the text first and then its size, so message n is found
    // at indexes 2(n - 1) and 2(n - 1) + 1: the tenth at 18 and 19.
    QCOMPARE(lines.size(), 20);
    QCOMPARE(lines[0], "write_table;10;1;" + text + ";");
    QCOMPARE(lines[1], sizeLine);
    QCOMPARE(lines[18], QString("write_table;10;10;M;"));
    QCOMPARE(lines[19], QString("write_table;12;10;0;"));
    QCOMPARE(QByteArray::fromStdString(tableBytes(*fx.simulator, 10, 1)),
             text.toLatin1() + QByteArray(64 - text.size(), 0));
    QVERIFY(fx.desktop.messages.isEmpty());
}

void ReceiptPageTest::footerRead() {
    Fixture fx;
    auto& f = connected(fx);
    auto* blocks = receiptBlocks(fx);
    // 40 characters, split after the 32nd: the first edit gets everything up to 345, the second
    // the remaining eight.
    setRecord(*fx.simulator, 10, 1,
              "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"
              "67890abc");
    // The blanks in front belong to the layout and are kept; the three at the end are dropped.
    // What is left fits the first half, so the second edit becomes empty.
    setRecord(*fx.simulator, 10, 2, "  \xC4\xDF\xCA\xD3\xAA\xCC\xCE!   ");  // "  ДЯКУЄМО!"
    setRecord(*fx.simulator, 12, 1, "\x02");
    setRecord(*fx.simulator, 12, 2, "\x03");
    headSize(fx, 1)->setCurrentIndex(2);
    LineRecorder rec(f.link());
    blocks->footer()->bt_gtBottomClick();
    QVERIFY(fx.idle());
    QCOMPARE(rec.lines(), (QStringList{"read_table;10;11", "read_table;12;11"}));
    QCOMPARE(edit(fx, "Endmsg1A")->text(), QString("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"));
    QCOMPARE(edit(fx, "Endmsg1B")->text(), QString("67890abc"));
    QCOMPARE(edit(fx, "Endmsg2A")->text(), QString("  ДЯКУЄМО!"));
    QCOMPARE(edit(fx, "Endmsg2B")->text(), QString());
    QCOMPARE(combo(fx, "cb_fnt1")->currentIndex(), 2);
    QCOMPARE(combo(fx, "cb_fnt2")->currentIndex(), 3);
    QCOMPARE(combo(fx, "cb_fnt3")->currentIndex(), 0);
    // The header's first size is not the footer's to change.
    QCOMPARE(headSize(fx, 1)->currentIndex(), 2);

    // A refused size read keeps the sizes shown; the texts are already in.
    setRecord(*fx.simulator, 10, 1, "NEW");
    // Refuses just the read of table 12. The texts come from table 10, which is read before it, so
    // "NEW" is already shown when the refusal arrives.
    fx.simulator->script("01" + ecr::IntToBin(12), sim::Answer::nak(7));
    blocks->footer()->bt_gtBottomClick();
    QVERIFY(fx.idle());
    QCOMPARE(edit(fx, "Endmsg1A")->text(), QString("NEW"));
    QCOMPARE(combo(fx, "cb_fnt1")->currentIndex(), 2);
    QCOMPARE(fx.dialogTexts(), QStringList{codeText(7)});
}

// The register counts from 0 and the list shows numbers from 1, so 9 appears as "10". The value 10
// selects no message and appears as a dash.
void ReceiptPageTest::activeMessage_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0 is the first") << 0 << "1";
    QTest::newRow("9 is the tenth") << 9 << "10";
    QTest::newRow("10 is none") << 10 << "-";
}

void ReceiptPageTest::activeMessage() {
    QFETCH(int, value);
    QFETCH(QString, shown);
    Fixture fx;
    auto& f = connected(fx);
    auto* blocks = receiptBlocks(fx);
    LineRecorder rec(f.link());
    // Unchosen, the write says so and sends nothing.
    blocks->footer()->bt_putActMsgClick();
    QVERIFY(fx.idle());
    QCOMPARE(fx.dialogTexts(), QStringList{codeText(302) + ": Активное сообщение"});
    QVERIFY(rec.lines().isEmpty());

    // Built from a count and a character, so that the value 0 still gives a record of one byte.
    setRecord(*fx.simulator, 11, 1, std::string(1, static_cast<char>(value)));
    blocks->footer()->bt_gtActMsgClick();
    QVERIFY(fx.idle());
    QCOMPARE(combo(fx, "ComboBox4")->currentText(), shown);
    // Index 4 is the entry "5", and the byte written is 4: the index goes out unchanged.
    combo(fx, "ComboBox4")->setCurrentIndex(4);
    blocks->footer()->bt_putActMsgClick();
    QVERIFY(fx.idle());
    // The recorder has been running since before the refused write, so two lines in total confirm
    // that the refusal sent nothing.
    QCOMPARE(rec.lines(), (QStringList{"read_table;11;1;", "write_table;11;1;4;"}));
    QCOMPARE(tableBytes(*fx.simulator, 11, 1), std::string("\x04"));
}

void ReceiptPageTest::receiptProperties() {
    Fixture fx;
    auto& f = connected(fx);
    auto* blocks = receiptBlocks(fx);
    // Only this switch is set here; the limit, the interval and the other switch come from the
    // simulator's starting content.
    setRecord(*fx.simulator, 18, 1, "\x01");
    LineRecorder rec(f.link());
    blocks->rcptOther()->bt_rcptotherClick();
    QVERIFY(fx.idle());
    // The limit is asked for first.
    QCOMPARE(rec.lines(), (QStringList{"read_table;44;1", "read_table;14;1", "read_table;18;1",
                                       "read_table;19;1"}));
    QCOMPARE(edit(fx, "limitsumrcpt")->text(), QString("10000.00"));
    QCOMPARE(edit(fx, "rcptinterval")->text(), QString("1"));
    QVERIFY(box(fx, "dsblcopy")->isChecked());
    QVERIFY(!box(fx, "ECTsmfnt")->isChecked());

    rec.clear();
    // Blanks around a number are cut off before sending. The limit travels as a decimal text but
    // is stored in hundredths: 12.34 becomes the integer 1234, followed by four zero bytes.
    edit(fx, "limitsumrcpt")->setText(" 12.34 ");
    edit(fx, "rcptinterval")->setText(" 3 ");
    box(fx, "dsblcopy")->setChecked(false);
    box(fx, "ECTsmfnt")->setChecked(true);
    blocks->rcptOther()->bt_rcptothwrClick();
    QVERIFY(fx.idle());
    // The interval is sent before the limit.
    QCOMPARE(rec.lines(), (QStringList{"write_table;14;1;3;", "write_table;44;1;12.34;",
                                       "write_table;18;1;0;", "write_table;19;1;1;"}));
    QCOMPARE(tableBytes(*fx.simulator, 44, 1), ecr::IntToBin(1234) + std::string(4, '\0'));
    QCOMPARE(tableBytes(*fx.simulator, 19, 1), std::string("\x01"));
    QVERIFY(fx.desktop.messages.isEmpty());
}

void ReceiptPageTest::receiptPropertiesRefusedInterval() {
    Fixture fx;
    auto& f = connected(fx);
    auto* blocks = receiptBlocks(fx);
    edit(fx, "limitsumrcpt")->setText("55.00");
    edit(fx, "rcptinterval")->setText("9");
    box(fx, "dsblcopy")->setChecked(true);
    // Refuses only the interval, which is the first of the four writes. The values behind it must
    // still arrive, unlike the header, where a refused line ends the block.
    fx.simulator->script(writePrefix(14, 1), sim::Answer::nak(5));
    LineRecorder rec(f.link());
    blocks->rcptOther()->bt_rcptothwrClick();
    QVERIFY(fx.idle());
    // The limit and the switches are not lost with the interval.
    QCOMPARE(rec.lines().size(), 4);
    QCOMPARE(tableBytes(*fx.simulator, 44, 1), ecr::IntToBin(5500) + std::string(4, '\0'));
    QCOMPARE(tableBytes(*fx.simulator, 18, 1), std::string("\x01"));
    // The code is preceded by the caption of the value, because the block goes on after the
    // refusal and the code alone would not tell which of the four writes failed.
    QCOMPARE(fx.dialogTexts(), QStringList{"Межчековый интервал (мм): " + codeText(5)});
}

void ReceiptPageTest::comment() {
    Fixture fx;
    auto& f = connected(fx);
    auto* blocks = receiptBlocks(fx);
    // 40 + 16 = 56 characters, the limit of the edit. The change of letter makes a cut or shifted
    // tail show up in the comparison.
    setRecord(*fx.simulator, 29, 1, std::string(40, 'c') + std::string(16, 'd'));
    // A switch byte of 2 is expected to tick the box, while the write further down stores 0 for an
    // unticked one.
    setRecord(*fx.simulator, 34, 1, "\x02");
    LineRecorder rec(f.link());
    blocks->comment()->bt_defcommentrdClick();
    QVERIFY(fx.idle());
    QCOMPARE(rec.lines(), (QStringList{"read_table;29;1", "read_table;34;1"}));
    // The link shows all 56 characters the write sends.
    QCOMPARE(edit(fx, "defcomment")->text(), QString(40, 'c') + QString(16, 'd'));
    QVERIFY(box(fx, "cb_enblcominout")->isChecked());

    rec.clear();
    // The comment is trimmed at both ends, so it goes out without its two leading blanks. Footer
    // texts keep theirs.
    edit(fx, "defcomment")->setText("  Дякуємо ");
    box(fx, "cb_enblcominout")->setChecked(false);
    // The block's own tick box is taken off to show that the handler checks it itself, even when
    // called directly and not through the batch.
    tick(fx, "cb_comment", false);
    blocks->comment()->bt_defcommentwrClick();
    QVERIFY(fx.idle());
    QVERIFY(rec.lines().isEmpty());  // unticked: nothing, however it is run

    tick(fx, "cb_comment");
    f.ClrStsAll();
    blocks->comment()->bt_defcommentwrClick();
    QVERIFY(fx.idle());
    QCOMPARE(rec.lines(), (QStringList{"write_table;29;1;Дякуємо;", "write_table;34;1;0;"}));
    QCOMPARE(f.statusText(1), QString("0-Выполнено"));
    QCOMPARE(tableBytes(*fx.simulator, 34, 1), std::string("\x00", 1));
}

// Four block captions in running order, then the final report; reading and sending share one list
// per language. The texts are compared exactly, so the double blanks in some of them matter.
void ReceiptPageTest::batchOrder_data() {
    QTest::addColumn<bool>("ukrainian");
    QTest::addColumn<bool>("send");
    QTest::addColumn<QStringList>("statuses");
    const QStringList ru{"Печать  заглавия", "Завершающие сообщения",
                         "Дополнительные свойства чека", "Комментарий", "0-Выполнено"};
    const QStringList ua{"Друк заголовку", "Кінцеві повідомлення", "Додаткові  властивості чека",
                         "Коментар", "0-Виконано"};
    QTest::newRow("read, Russian") << false << false << ru;
    QTest::newRow("send, Russian") << false << true << ru;
    QTest::newRow("read, Ukrainian") << true << false << ua;
    QTest::newRow("send, Ukrainian") << true << true << ua;
}

void ReceiptPageTest::batchOrder() {
    QFETCH(bool, ukrainian);
    QFETCH(bool, send);
    QFETCH(QStringList, statuses);
    // Switched before the window is built, so that its texts and the status messages are in the
    // same language.
    if (ukrainian) texts::SetActiveLang(texts::Lang::Ua);
    Fixture fx;
    auto& f = connected(fx);
    receiptBlocks(fx);
    for (const char* b : {"cb_prhead", "cb_prbottom", "cb_rcptother", "cb_comment"}) tick(fx, b);
    // From here to the interval, the values a send needs are filled in. Left at their start state,
    // the header sizes, the active message and the empty comment would each be refused, and their
    // commands would be missing from the list.
    for (int n = 1; n <= 12; ++n) headSize(fx, n)->setCurrentIndex(0);
    combo(fx, "ComboBox4")->setCurrentIndex(0);
    edit(fx, "defcomment")->setText("c");
    edit(fx, "limitsumrcpt")->setText("1.00");
    edit(fx, "rcptinterval")->setText("1");
    LineRecorder rec(f.link());
    StatusRecorder st(fx.child<QLabel>("StatusPanel1"));
    if (send)
        receiptPage(fx)->bt_putp3Click();
    else
        receiptPage(fx)->bt_getp3Click();
    QVERIFY(fx.idle());
    QStringList expected;
    if (send) {
        for (int n = 1; n <= 12; ++n)
            expected << QString("set_header;%1; ;0;%2;").arg(n).arg(n == 1 ? 1 : 0);
        for (int n = 1; n <= 10; ++n)
            expected << QString("write_table;10;%1; ;").arg(n)
                     << QString("write_table;12;%1;0;").arg(n);
        // On a send the active message comes after the ten messages, while the read below asks for
        // it before them. A full send makes 12 + 20 + 1 + 4 + 2 = 39 commands, a full read 10.
        expected << "write_table;11;1;0;"
                 << "write_table;14;1;1;"
                 << "write_table;44;1;1.00;"
                 << "write_table;18;1;0;"
                 << "write_table;19;1;0;"
                 << "write_table;29;1;c;"
                 << "write_table;34;1;0;";
    } else {
        expected << "get_header;"
                 << "read_table;11;1;"
                 << "read_table;10;11"
                 << "read_table;12;11"
                 << "read_table;44;1"
                 << "read_table;14;1"
                 << "read_table;18;1"
                 << "read_table;19;1"
                 << "read_table;29;1"
                 << "read_table;34;1";
    }
    QCOMPARE(rec.lines(), expected);
    QVERIFY(fx.desktop.messages.isEmpty());
    // Each block's status text shows before it runs; the batch ends with the final report.
    QStringList seen;
    // Keeps the expected texts alone and folds repeats, so A, other, A, B is seen as A, B. A block
    // that ran again after another one would still show up as an extra entry and fail the
    // comparison.
    for (const QString& t : st.texts)
        if (statuses.contains(t) && (seen.isEmpty() || seen.last() != t)) seen << t;
    QCOMPARE(seen, statuses);
    QCOMPARE(f.statusText(1), statuses.last());
}

void ReceiptPageTest::batchSendRefusesUnchosenBoxes() {
    Fixture fx;
    auto& f = connected(fx);
    receiptBlocks(fx);
    // Only the footer and the comment are ticked, so the header's unchosen sizes do not matter
    // here.
    tick(fx, "cb_prbottom");
    tick(fx, "cb_comment");
    edit(fx, "defcomment")->setText("c");
    LineRecorder rec(f.link());
    // The active message is not chosen: nothing of the footer block goes out, not even its
    // messages; the comment is sent, and the batch names the refusal at the end.
    receiptPage(fx)->bt_putp3Click();
    QVERIFY(fx.idle());
    QCOMPARE(fx.dialogTexts(), QStringList{codeText(302) + ": Активное сообщение"});
    QCOMPARE(rec.lines(), (QStringList{"write_table;29;1;c;", "write_table;34;1;0;"}));
    // The comment succeeded after the refusal, yet the closing status is the refusal and not the
    // success of the last block.
    QCOMPARE(f.statusText(1), codeText(302));
}

void ReceiptPageTest::emptyCommentNamed_data() {
    QTest::addColumn<bool>("ukrainian");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("named");
    QTest::newRow("Russian, empty") << false << ""
                                    << "Комментарий по умолчанию";
    // Blanks alone count as empty, since the comment is trimmed before it is checked.
    QTest::newRow("Russian, blanks") << false << "   "
                                     << "Комментарий по умолчанию";
    QTest::newRow("Ukrainian, empty") << true << ""
                                      << "Коментар за замовчуванням";
}

void ReceiptPageTest::emptyCommentNamed() {
    QFETCH(bool, ukrainian);
    QFETCH(QString, comment);
    QFETCH(QString, named);
    if (ukrainian) texts::SetActiveLang(texts::Lang::Ua);
    Fixture fx;
    auto& f = connected(fx);
    auto* blocks = receiptBlocks(fx);
    for (const char* b : {"cb_prhead", "cb_prbottom", "cb_rcptother", "cb_comment"}) tick(fx, b);
    // The other three blocks get valid values, so the single dialog expected below can only come
    // from the comment.
    for (int n = 1; n <= 12; ++n) headSize(fx, n)->setCurrentIndex(0);
    combo(fx, "ComboBox4")->setCurrentIndex(0);
    edit(fx, "defcomment")->setText(comment);
    edit(fx, "limitsumrcpt")->setText("1.00");
    edit(fx, "rcptinterval")->setText("1");
    LineRecorder rec(f.link());
    // Every other block goes out; the comment block sends nothing, not even its switch, and
    // the refusal names the value.
    receiptPage(fx)->bt_putp3Click();
    QVERIFY(fx.idle());
    const QString refused = codeText(302) + ": " + named;
    QCOMPARE(fx.dialogTexts(), QStringList{refused});
    QCOMPARE(f.statusText(1), codeText(302));
    QVERIFY(!rec.lines().isEmpty());
    // Table 19 is the last write of the receipt properties, the block before the comment. Ending
    // there means that the comment block sent nothing.
    QCOMPARE(rec.lines().last(), QString("write_table;19;1;0;"));
    // Looks through the whole list too, so a comment command sent earlier in the batch would also
    // be found.
    for (const QString& line : rec.lines()) {
        QVERIFY2(!line.startsWith("write_table;29;"), qPrintable(line));
        QVERIFY2(!line.startsWith("write_table;34;"), qPrintable(line));
    }

    // The block's own write says the same and sends nothing.
    rec.clear();
    blocks->comment()->bt_defcommentwrClick();
    QVERIFY(fx.idle());
    // last(), because the dialog of the batch is still in the list in front of this one.
    QCOMPARE(fx.dialogTexts().last(), refused);
    QVERIFY(rec.lines().isEmpty());
}

void ReceiptPageTest::batchReportsFirstFailure() {
    Fixture fx;
    auto& f = connected(fx);
    receiptBlocks(fx);
    tick(fx, "cb_prhead");
    tick(fx, "cb_comment");
    for (int n = 1; n <= 12; ++n) headSize(fx, n)->setCurrentIndex(0);
    edit(fx, "defcomment")->setText("c");
    // Refuses the very first command of the batch, so there is a later, successful block that
    // could overwrite the failure.
    fx.simulator->script(writePrefix(8, 1), sim::Answer::nak(5));
    LineRecorder rec(f.link());
    receiptPage(fx)->bt_putp3Click();
    QVERIFY(fx.idle());
    // The header stops at its first line; the comment is still sent, and succeeds.
    QCOMPARE(rec.lines(),
             (QStringList{"set_header;1; ;0;1;", "write_table;29;1;c;", "write_table;34;1;0;"}));
    QCOMPARE(fx.dialogTexts(), QStringList{codeText(5)});
    // Status line and last log entry both name the first failure, although the comment's two
    // writes were accepted after it.
    QCOMPARE(f.statusText(1), codeText(5));
    QCOMPARE(f.logLines().last(), codeText(5));

    // The same for a read: the header's refusal is named at the end, not the comment's success.
    fx.simulator->clearScript();
    // Code 6 instead of 5, so the status checked below cannot be left over from the send above.
    fx.simulator->script("01" + ecr::IntToBin(8), sim::Answer::nak(6));
    receiptPage(fx)->bt_getp3Click();
    QVERIFY(fx.idle());
    QCOMPARE(f.statusText(1), codeText(6));
}

void ReceiptPageTest::batchStopsOnLostLine_data() {
    QTest::addColumn<bool>("send");
    QTest::newRow("read") << false;
    QTest::newRow("send") << true;
}

void ReceiptPageTest::batchStopsOnLostLine() {
    QFETCH(bool, send);
    Fixture fx;
    auto& f = connected(fx);
    receiptBlocks(fx);
    for (const char* b : {"cb_prhead", "cb_prbottom", "cb_rcptother", "cb_comment"}) tick(fx, b);
    for (int n = 1; n <= 12; ++n) headSize(fx, n)->setCurrentIndex(0);
    combo(fx, "ComboBox4")->setCurrentIndex(0);
    edit(fx, "defcomment")->setText("c");
    LineRecorder rec(f.link());
    // Set only after connecting, because the connection itself needs answers. From here on the
    // register stays silent for good, so repeating a command cannot help.
    fx.simulator->setFault(sim::Fault::silence(), sim::FaultMode::Always);
    if (send)
        receiptPage(fx)->bt_putp3Click();
    else
        receiptPage(fx)->bt_getp3Click();
    // The longer limit leaves room for the time-outs, which have to run out before the line counts
    // as lost.
    QVERIFY(fx.idle(30000));
    // One dialog for the block that lost the line; the rest of the batch is not run.
    QCOMPARE(rec.lines().size(), 1);
    QCOMPARE(fx.dialogTexts(), QStringList{codeText(301)});
    QVERIFY(!f.link().PortOpened);
    QVERIFY(fx.child<QPushButton>("bt_Connckt")->isEnabled());  // the window disconnected
    QVERIFY(!f.windowTitle().contains("COM"));
    // An aborted batch must not log the success text at any point, so the whole log is searched
    // and not just its last line.
    QVERIFY(!f.logLines().contains("0-Выполнено"));
}

void ReceiptPageTest::batchWithoutBlocks() {
    Fixture fx;
    auto& f = connected(fx);
    LineRecorder rec(f.link());
    // No block ticked: the batch says so and sends nothing.
    receiptPage(fx)->bt_getp3Click();
    QVERIFY(fx.idle());
    // Having nothing to do is reported in the status line; the test expects no command for it,
    // neither for the read nor for the send.
    QCOMPARE(f.statusText(1), QString("Не выбран ни один блок"));
    receiptPage(fx)->bt_putp3Click();
    QVERIFY(fx.idle());
    QCOMPARE(f.statusText(1), QString("Не выбран ни один блок"));
    QVERIFY(rec.lines().isEmpty());

    // With the port closed, a batch only says so.
    f.bt_DiscnctClick();
    // Drops the dialogs shown up to now, so the list compared below holds just what the batch
    // itself reports.
    fx.desktop.messages.clear();
    // With a block ticked the batch has work to do, so the expected 305 is about the closed port
    // and not about an empty selection.
    tick(fx, "cb_prhead");
    receiptPage(fx)->bt_getp3Click();
    QVERIFY(fx.idle());
    QCOMPARE(fx.dialogTexts(), QStringList{codeText(305)});
    QVERIFY(rec.lines().isEmpty());
}

QTEST_MAIN(ReceiptPageTest)
#include "test_receipt_page.moc"
