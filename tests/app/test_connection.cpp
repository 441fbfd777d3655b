// Connecting to the simulated register over a pseudo-terminal: model identification, refusals,
// faults, the device information and the status block.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "form_fixture.h"
#include "reg_identity.h"
#include "reg_status.h"

using testing_app::Fixture;
using testing_app::iniFor;

// Each test builds a simulated register, opens the main window on settings that point at its
// pseudo-terminal, calls the click handlers and waits for idle() before looking at widgets, log
// lines and recorded dialogs. That wait matters because the register exchange may still be going
// on when a handler returns. Faults, scripted answers and register state are set before the click
// that should meet them. The tests share no objects: a new Fixture is made for each test function
// and data row.
class ConnectionTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before every test function and every data row, because the expected dialogs and log
    // lines are compared with Russian literals.
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void connectByModel_data();
    void connectByModel();
    void connectAgainOnlyReports();
    void registerSilentMidConnect();
    void portCannotBeOpened_data();
    void portCannotBeOpened();
    void deviceInformation();
    void blockedIndicators_data();
    void blockedIndicators();
    void statusBlock();
    void greyBoxes();
};

// The full title while connected. A window without a connection shows just the name and one
// trailing space, so the title tells both states apart.
static const QString kCaption = "Talvexio  -- COM1,115200,None,8,1";

// The dialog count follows the outcome: 0 for a supported model, 1 for a refusal, and 2 when test
// mode first reports the unsupported model and then accepts it anyway. Model 3 thus gives one
// dialog and no connection normally, but two dialogs and an open port in test mode.
void ConnectionTest::connectByModel_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("testMode");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("dialogs");
    QTest::newRow("row 1") << 1 << false << true << 0;
    QTest::newRow("row 2") << 2 << false << true << 0;
    QTest::newRow("row 3") << 3 << false << false << 1;
    QTest::newRow("row 4") << 4 << false << false << 1;
    QTest::newRow("unknown") << 0 << false << false << 1;
    QTest::newRow("row 3, test mode") << 3 << true << true << 2;
    QTest::newRow("unknown, test mode") << 0 << true << true << 2;
}

void ConnectionTest::connectByModel() {
    QFETCH(int, model);
    QFETCH(bool, testMode);
    QFETCH(bool, accepted);
    QFETCH(int, dialogs);
    Fixture fx;
    // The model has to be in the register before the click, since identification happens while
    // connecting.
    sim::setModel(fx.simulator->reg(), model);
    const std::string text = sim::modelText(model);
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    // Set on the link after the window exists and before connecting, so this very attempt sees it.
    f.link().TestMode = testMode;
    f.bt_ConncktClick();
    QVERIFY(fx.idle());

    QCOMPARE(fx.desktop.messages.size(), dialogs);
    if (dialogs) {
        QCOMPARE(fx.desktop.messages[0].text, "Подключено: \n\r\"" + QString::fromStdString(text) +
                                                  "\"\n\rДанная модель не поддерживается");
        if (dialogs == 2) QCOMPARE(fx.desktop.messages[1].text, QString("Тестовый режим"));
    }
    QVERIFY(
        f.logLines().contains(QString::fromStdString(text) + "; #" + QString::number(model) + ";"));
    // Model 0 stands for an unrecognised register here, and this extra log line is expected just
    // for recognised rows, including the refused ones.
    if (model >= 1) QVERIFY(f.logLines().contains("#" + QString::fromStdString(text) + "#"));
    QCOMPARE(bool(f.link().PortOpened), accepted);
    QCOMPARE(f.windowTitle(), accepted ? kCaption : QString("Talvexio "));
    // The connect button and the port list are locked while a port is open and stay usable after a
    // refusal, so the user can try again.
    QCOMPARE(fx.child<QPushButton>("bt_Connckt")->isEnabled(), !accepted);
    QCOMPARE(fx.child<QComboBox>("cbPort")->isEnabled(), !accepted);
    if (accepted) {
        QCOMPARE(fx.child<QComboBox>("cb_ecrtyp")->currentText(), QString::fromStdString(text));
        QCOMPARE(fx.child<QMenu>("S1")->title(), QString::fromStdString(text));
        QCOMPARE(f.WrBaseFrom, 2);
        // The list index counts from zero while models count from one: model 2 must select index
        // 1. For model 3 in test mode only the shown text is checked.
        if (model == 1 || model == 2)
            QCOMPARE(fx.child<QComboBox>("cb_ecrtyp")->currentIndex(), model - 1);
        // Disconnecting gives the controls back.
        f.bt_DiscnctClick();
        QVERIFY(!f.link().PortOpened);
        QCOMPARE(f.windowTitle(), QString("Talvexio "));
        QVERIFY(fx.child<QPushButton>("bt_Connckt")->isEnabled());
    } else {
        // A refusal comes after the port was opened to ask for the model, so the port has to be
        // closed again and the stored model emptied.
        QCOMPARE(f.logLines().last(), QString("COM1 закрыт"));
        QVERIFY(f.link().EcrModel.empty());
    }
}

void ConnectionTest::connectAgainOnlyReports() {
    Fixture fx;
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    QVERIFY(f.link().PortOpened);
    // The number of frames the register has received so far; an equal count later proves that the
    // second request sent nothing over the line.
    const size_t frames = fx.simulator->frames().size();
    // The connect button is disabled by now, so the menu item is used to ask a second time.
    fx.child<QAction>("Open1")->trigger();
    QVERIFY(fx.idle());
    QCOMPARE(f.logLines().last(), QString("COM1 уже открыт"));
    QCOMPARE(fx.simulator->frames().size(), frames);
    QVERIFY(!fx.child<QPushButton>("bt_Connckt")->isEnabled());
    QVERIFY(!fx.child<QPushButton>("bt_detailset")->isEnabled());
}

void ConnectionTest::registerSilentMidConnect() {
    Fixture fx;
    // Always keeps the register mute for every request, so a repeated attempt cannot get through
    // and the connection has to end in an error.
    fx.simulator->setFault(sim::Fault::silence(), sim::FaultMode::Always);
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    // Exactly one dialog: however many requests went unanswered, the user is told once.
    QCOMPARE(fx.desktop.messages.size(), 1);
    QCOMPARE(fx.desktop.messages[0].text, QString("301-Ошибка порта"));
    QVERIFY(!f.link().PortOpened);
    QVERIFY(!f.windowTitle().contains("COM"));
    // These controls must come back after the failure, or the user could neither change the
    // settings nor retry. The name is passed as the message to show which widget failed.
    for (const char* name :
         {"bt_Connckt", "bt_detailset", "cbPort", "cbBaudRate", "BitBtn1", "cb_ecrtyp"})
        QVERIFY2(fx.child<QWidget>(name)->isEnabled(), name);
    // Once the register answers again the same window connects.
    fx.simulator->clearFault();
    f.Refresh();
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    QVERIFY(f.link().PortOpened);
    QCOMPARE(f.windowTitle(), kCaption);
}

// The first row names a path that does not exist. The second holds the marker DIR, since the
// temporary folder's path is unknown until the test has made its Fixture.
void ConnectionTest::portCannotBeOpened_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("cause");
    QTest::newRow("gone") << "/nonexistent/ttyUSB9"
                          << "COM1 /nonexistent/ttyUSB9 - устройство не найдено";
    QTest::newRow("not a device") << "DIR"
                                  << "Is a directory";
}

void ConnectionTest::portCannotBeOpened() {
    QFETCH(QString, device);
    QFETCH(QString, cause);
    Fixture fx(false);
    // A directory exists but cannot be opened for writing, so this case reaches the system's own
    // error text rather than the "not found" branch.
    if (device == "DIR") device = fx.dir_.path();
    auto& f = fx.openWith(iniFor(device.toStdString(), ""));
    // The port is not listed, so pick it as the settings file names it.
    auto* ports = fx.child<QComboBox>("cbPort");
    ports->addItem("COM1", device);
    ports->setCurrentIndex(0);
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    QVERIFY(!f.link().PortOpened);
    QCOMPARE(f.link().LastErr.load(), 301);
    const QString line = f.logLines().last();
    // The log line must carry both the 301 code and the particular cause, because the code is the
    // same for both rows.
    QVERIFY2(line.startsWith("301-") && line.contains(cause), qPrintable(line));
    QVERIFY(fx.child<QPushButton>("bt_Connckt")->isEnabled());
}

// Three readings in one window: a complete one, one with a single refused step, and one whose
// first query is refused. The boxes filled by the first are the baseline for the other two.
void ConnectionTest::deviceInformation() {
    Fixture fx;
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    QVERIFY(f.link().PortOpened);
    f.bt_FillClick();
    QVERIFY(fx.idle());
    auto box = [&](const char* name) { return fx.child<QLineEdit>(name)->text(); };
    // The length is passed explicitly, so the comparison covers the whole row and does not depend
    // on a terminating zero.
    QCOMPARE(box("Model"),
             QString::fromLatin1(sim::kModelRows[0].data(), int(sim::kModelRows[0].size())));
    QCOMPARE(box("SerNum"), QString("KV0735000117"));
    QCOMPARE(box("Mbsernum"), QString("KV0735000117"));
    // For these boxes it is enough that something was read; their exact contents are not pinned
    // down.
    for (const char* name :
         {"SoftVersion", "ManufactDate", "FiscDate", "FiscNumber", "DevNum", "pg1_curdate",
          "pg1_curtime", "pg1_lastzdate", "Numofzrep", "NumTaxratechg", "NumResets", "srvDate1"})
        QVERIFY2(!box(name).isEmpty(), name);
    QVERIFY(box("L9").isEmpty());
    for (const QString& line : f.logLines()) QVERIFY2(!line.startsWith("Ошибка"), qPrintable(line));
    QCOMPARE(f.ECRinfo.SerNum, QString("KV0735000117"));

    // A refused step is logged with its suffix, keeps its box, and the others go on.
    fx.simulator->script(std::string("ID\x01", 3), sim::Answer::nak(21));
    // Emptied beforehand, so that text found in it afterwards must come from this reading. The
    // serial number is left in place to show that a refused step does not wipe its box.
    fx.child<QLineEdit>("pg1_curtime")->clear();
    f.bt_FillClick();
    QVERIFY(fx.idle());
    QVERIFY(f.logLines().contains("Ошибка 21 (Serial number)"));
    QCOMPARE(box("SerNum"), QString("KV0735000117"));
    QVERIFY(!box("pg1_curtime").isEmpty());
    QVERIFY(!box("SoftVersion").isEmpty());
    // A refused model query stops the reading.
    fx.simulator->clearScript();
    // With the script gone the fault answers every request with refusal 21, so the model query,
    // which comes first, fails.
    fx.simulator->setFault(sim::Fault::nak(21), sim::FaultMode::Always);
    fx.child<QLineEdit>("pg1_curtime")->clear();
    f.bt_FillClick();
    QVERIFY(fx.idle());
    QVERIFY(f.logLines().contains("Ошибка 21 (Model)"));
    // The box was emptied before the click, so finding it still empty shows that the later steps
    // were not carried out.
    QVERIFY(box("pg1_curtime").isEmpty());
}

// Bit 1 of the flags means the 72 hours block and bit 2 the personalisation block, so 3 expects
// both and 0 neither. Model 1 gets 3 as well and must still show nothing: the model decides before
// the flags do.
void ConnectionTest::blockedIndicators_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("hours72");
    QTest::addColumn<bool>("pers");
    QTest::newRow("model 2, both") << 2 << 3 << true << true;
    QTest::newRow("model 2, 72 hours") << 2 << 1 << true << false;
    QTest::newRow("model 2, personalisation") << 2 << 2 << false << true;
    QTest::newRow("model 2, none") << 2 << 0 << false << false;
    QTest::newRow("model 1 never") << 1 << 3 << false << false;
}

void ConnectionTest::blockedIndicators() {
    QFETCH(int, model);
    QFETCH(int, flags);
    QFETCH(bool, hours72);
    QFETCH(bool, pers);
    Fixture fx;
    sim::setModel(fx.simulator->reg(), model);
    fx.simulator->reg().locked([&](sim::Register& r) {
        r.state<sim::StatusState>().blockFlags = static_cast<std::uint8_t>(flags);
    });
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    QVERIFY(f.link().PortOpened);
    f.bt_FillClick();
    QVERIFY(fx.idle());
    // isHidden() reads the label's own state, so the check holds even when the page around it is
    // not the visible one.
    QCOMPARE(fx.child<QLabel>("lb_72hours")->isHidden(), !hours72);
    QCOMPARE(fx.child<QLabel>("lb_personalization")->isHidden(), !pers);
    // The common heading belongs to both indicators and is shown when at least one of them is.
    QCOMPARE(fx.child<QLabel>("lb_ecrblckd")->isHidden(), !(hours72 || pers));
    QCOMPARE(fx.child<QLineEdit>("L16")->text(), hours72 ? QString("72 часа !") : QString());
    QCOMPARE(fx.child<QLineEdit>("L17")->text(), pers ? QString("Персонализация !") : QString());
    QCOMPARE(fx.child<QLabel>("lb_ecrblckd")->text(), QString("Заблокировано:"));
    if (hours72)
        QVERIFY(f.logLines().contains(
            "ЭККА заблокирован: прошло 72 часа с момента выполнения Z-отчета , не переданного на "
            "сервер"));
}

void ConnectionTest::statusBlock() {
    Fixture fx;
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    // Closed port: the page's read button shows 305.
    f.bt_getp5Click();
    QVERIFY(fx.idle());
    QCOMPARE(fx.desktop.messages.last().text, QString("305-Порт не открыт"));
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    fx.child<QCheckBox>("cb_status")->setChecked(true);
    QVERIFY(fx.child<QWidget>("gr_status")->isEnabled());
    // The dialog about the closed port is already in the list, so the successful reading is judged
    // by the count not growing.
    const int dialogs = fx.desktop.messages.size();
    f.bt_getp5Click();
    QVERIFY(fx.idle());
    QCOMPARE(fx.desktop.messages.size(), dialogs);
    auto box = [&](const char* name) { return fx.child<QLineEdit>(name)->text(); };
    // Either shift state is accepted, but it must be one of these two texts; an empty box fails.
    QVERIFY(box("Shift_opn") == "Открыта" || box("Shift_opn") == "Закрыта");
    QCOMPARE(box("rcpt_sts"), QString("Закрыт"));
    QVERIFY(!box("ZRepbalance").isEmpty());
    QCOMPARE(f.infstatus.size(), 19);
    f.GetSts1();
    QVERIFY(fx.idle());
    QCOMPARE(f.statusText(1), QString("0-Выполнено"));
}

// The boxes the information read greys, and the status block greyed while unticked, paint in
// the page colour.
void ConnectionTest::greyBoxes() {
    Fixture fx;
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    f.bt_FillClick();
    QVERIFY(fx.idle());
    const QColor grey(0xDC, 0xDC, 0xDC);
    // Samples one pixel six from the right edge at half height, clear of left-aligned text and of
    // the frame: in a box 100 wide and 20 high that is (94, 10).
    auto painted = [](QWidget* w) {
        const QImage img = w->grab().toImage();
        return img.pixelColor(img.width() - 6, img.height() / 2);
    };
    fx.child<QTabWidget>("DataExchange")->setCurrentIndex(0);
    for (const char* name : {"L9", "L16", "L17", "L18"})
        QVERIFY2(painted(fx.child<QWidget>(name)) == grey, name);
    QVERIFY(painted(fx.child<QWidget>("Model")) != grey);
    fx.child<QTabWidget>("DataExchange")->setCurrentIndex(2);
    auto* cb = fx.child<QCheckBox>("cb_status");
    QVERIFY(!cb->isChecked());
    QCOMPARE(painted(fx.child<QWidget>("Shift_opn")), grey);
    // Ticking and unticking again checks that the colour follows the state both ways rather than
    // being set once.
    cb->setChecked(true);
    QVERIFY(painted(fx.child<QWidget>("Shift_opn")) != grey);
    cb->setChecked(false);
    QCOMPARE(painted(fx.child<QWidget>("Shift_opn")), grey);
}

// Supplies main() with an application object. The moc output is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(ConnectionTest)
#include "test_connection.moc"
