// The window without a register: start-up state, the message log, dialogs, the builds' texts,
// the menu and closing.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include "dir_frm.h"
#include "form_fixture.h"

using testing_app::Fixture;
using testing_app::iniFor;
using testing_app::readFile;

// Checks the window against settings files written for each case, with no register behind it. Each
// test builds a Fixture, opens the window on a given ini text, then calls handlers or triggers
// actions and looks at the widgets, the log, the panels and the ini file. Dialogs, folder choices,
// print targets and opened addresses go through fx.desktop, which records them and hands out
// answers queued beforehand, so an answer has to be set before the call that asks for it.
class MainFormTest : public QObject {
    Q_OBJECT

  private slots:
    // bothBuildsTexts leaves Ukrainian active when it ends, so every test sets the language again
    // rather than relying on the one before.
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void startByModel_data();
    void startByModel();
    void missingSettingsFile();
    void damagedSettingsFile_data();
    void damagedSettingsFile();
    void logSwitch_data();
    void logSwitch();
    void emptyMessage();
    void logSavesToNextFreeName();
    void logSavesItselfAt5001Lines();
    void logPrinting();
    void dialogKinds_data();
    void dialogKinds();
    void exitAsksFirst();
    void bothBuildsTexts();
    void modelChoiceShowsPages();
    void testModeShortcutWhileHidden();
    void aboutBox();
    void workingFolder();
    void portList();
    void portCheck();
    void statusPanelsShareTheWidth();
    void detailsMakeTheFormScroll();
    void missingDeviceStaysListed();
    void dialogsHaveFixedSizes();
    void folderChooserOpensOnCurrentFolder();
    void noFileManager();
    void dateSeparator_data();
    void dateSeparator();
};

// The model text decides the icon and whether the pages are shown. An empty model is no error: it
// shows the pages under an icon of its own. Text that is not among the known models hides them.
void MainFormTest::startByModel_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("pagesShown");
    QTest::newRow("row 1") << "KOVA-R 735QX  7351-1"
                           << "Icon_1" << true;
    QTest::newRow("row 2") << "KOVA-R 735QX  7351-2"
                           << "Icon_1" << true;
    QTest::newRow("empty") << ""
                           << "Icon_2" << true;
    QTest::newRow("other") << "KOVA-R58      8351-1"
                           << "Icon_4" << false;
}

// The model text reaches the menu title unchanged, even when it is unknown or empty; only the
// icon, the pages and two menu actions depend on what it is.
void MainFormTest::startByModel() {
    QFETCH(QString, model);
    QFETCH(QString, icon);
    QFETCH(bool, pagesShown);
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/nonexistent", model.toStdString()));
    QCOMPARE(f.iconName, icon);
    auto* tabs = fx.child<QTabWidget>("DataExchange");
    QCOMPARE(tabs->count(), 7);
    QCOMPARE(tabs->currentIndex(), 0);
    // Tab 0 stays visible for every model, and tabs 1 to 5 appear or vanish together.
    for (int i = 1; i <= 5; ++i) QCOMPARE(tabs->isTabVisible(i), pagesShown);
    QVERIFY(!tabs->isTabVisible(6));  // page G is never shown
    QCOMPARE(fx.child<QAction>("Po1")->isEnabled(), pagesShown);
    QCOMPARE(fx.child<QAction>("About1")->isEnabled(), pagesShown);
    QVERIFY(fx.child<QAction>("E1")->isEnabled());
    QVERIFY(!fx.child<QAction>("AddUnicodeFont1")->isEnabled());
    QCOMPARE(fx.child<QMenu>("S1")->title(), model);
    QCOMPARE(f.windowTitle(), QString("Talvexio"));
    // The device path does not exist, yet start-up raises no dialog for it; only connecting would
    // need the device.
    QVERIFY(fx.desktop.messages.isEmpty());
    QCOMPARE(f.link().PortCfg.PortNo, 1);
    QCOMPARE(f.link().PortCfg.BaudIdx, 16);
    QVERIFY(f.link().PortCfg.DtrOn && !f.link().PortCfg.RtsCts);
    QVERIFY(fx.child<QCheckBox>("cb_msgenbl")->isChecked());
    QVERIFY(!fx.child<QWidget>("gr_status")->isEnabled());
}

// open() is called without writing an ini file first. The window must still come up, with one
// error dialog and defaults that keep it from using a port.
void MainFormTest::missingSettingsFile() {
    Fixture fx(false);
    auto& f = fx.open();
    QCOMPARE(fx.desktop.messages.size(), 1);
    const auto& m = fx.desktop.messages[0];
    QCOMPARE(m.kind, platform::DlgKind::Error);
    QCOMPARE(m.caption, QString("Ошибка"));
    // The line break is "\n\r" in this order, and the comparison is exact, so a change to the
    // usual order would fail here.
    QCOMPARE(m.text, fx.iniPath() + " -  Файл не найден. \n\rprtset");
    // ReadIni answers "Error (ini)" for a key it can't find. As a model name that text is unknown,
    // hence the hidden pages and Icon_4; as the log switch it isn't "on", hence the cleared box.
    QCOMPARE(fx.child<QComboBox>("cb_ecrtyp")->currentText(), QString("Error (ini)"));
    QCOMPARE(f.iconName, QString("Icon_4"));
    QVERIFY(!fx.child<QTabWidget>("DataExchange")->isTabVisible(1));
    QCOMPARE(f.link().PortCfg.PortNo, 0);
    QVERIFY(!fx.child<QCheckBox>("cb_msgenbl")->isChecked());
    QCOMPARE(fx.child<QComboBox>("cbPort")->count(), 0);
}

// Each damaged file must give exactly one dialog and leave the port number at 0, however many
// values in it are bad.
void MainFormTest::damagedSettingsFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<int>("port");
    QTest::newRow("empty file") << QByteArray() << 1 << 0;
    // The length is passed because the first byte is zero; without it the content would be taken
    // as empty and the row would repeat the one above.
    QTest::newRow("binary") << QByteArray("\x00\xFF\x01[\xFE]\n=\n", 9) << 1 << 0;
    QTest::newRow("port not a number") << QByteArray("[Options]\nPort=COM3\n") << 1 << 0;
    // Port=2 is a good number, but it must not be kept when the settings after it can't be read:
    // the expected port is 0.
    QTest::newRow("baud missing") << QByteArray("[Options]\nPort=2\n") << 1 << 0;
    QTest::newRow("complete") << QByteArray(iniFor("/dev/x", "").c_str()) << 0 << 1;
}

void MainFormTest::damagedSettingsFile() {
    QFETCH(QByteArray, content);
    QFETCH(int, dialogs);
    QFETCH(int, port);
    Fixture fx(false);
    const std::string ini = content.toStdString();
    auto& f = fx.openWith(ini);
    QCOMPARE(fx.desktop.messages.size(), dialogs);
    // The text names a failed number conversion, so an empty or binary file is treated like one
    // with a wrong value, not like a missing file.
    if (dialogs) QVERIFY(fx.desktop.messages[0].text.contains("не является целым числом"));
    QCOMPARE(f.link().PortCfg.PortNo, port);
    QVERIFY(f.isVisible());
}

// Only "on" switches the log on, in upper or lower case. Any other word counts as off, "yes"
// included.
void MainFormTest::logSwitch_data() {
    QTest::addColumn<QString>("msg");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("on") << "on" << true;
    QTest::newRow("ON") << "ON" << true;
    QTest::newRow("yes") << "yes" << false;
    QTest::newRow("off") << "off" << false;
}

// Flipping the box saves the new state at once, with no save button involved. In the "yes" row the
// box starts cleared, gets ticked, and the file then reads "on".
void MainFormTest::logSwitch() {
    QFETCH(QString, msg);
    QFETCH(bool, ticked);
    Fixture fx(false);
    fx.openWith("[Options]\r\nMsg=" + msg.toStdString() + "\r\n");
    auto* cb = fx.child<QCheckBox>("cb_msgenbl");
    QCOMPARE(cb->isChecked(), ticked);
    cb->setChecked(!ticked);
    QCOMPARE(fx.form->ReadIni("Options", "Msg"), std::string(ticked ? "off" : "on"));
}

// An empty message works as a reset: both panels go blank and the whole log is one line holding a
// space. The comparison covers the complete log, so a line left from start-up would fail it.
void MainFormTest::emptyMessage() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    f.putSts(0, "hint");
    f.msg_put(std::string());
    QCOMPARE(f.logLines(), QStringList{" "});
    QCOMPARE(f.statusText(0), QString());
    QCOMPARE(f.statusText(1), QString());
    // Logging off: the status bar still shows the text, the log does not get it.
    fx.child<QCheckBox>("cb_msgenbl")->setChecked(false);
    f.msg_put(QString("текст"));
    QCOMPARE(f.logLines(), QStringList{" "});
    QCOMPARE(f.statusText(1), QString("текст"));
}

// With Messages.txt and Messages1.txt taken, the first free name is Messages2.txt. Saving must
// never overwrite a log from an earlier session.
void MainFormTest::logSavesToNextFreeName() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    testing_app::writeFile(fx.path("Messages.txt"), "old");
    testing_app::writeFile(fx.path("Messages1.txt"), "old");
    // Removes the lines logged at start-up; otherwise they would be saved too and the exact
    // comparison would fail.
    f.bt_ClearClick();
    f.msg_put(QString("строка ЁЇ"));
    f.bt_svviewClick();
    QCOMPARE(f.CurFileName, QString("Messages2.txt"));
    // UTF-8, Windows line ends; the old files are untouched.
    QCOMPARE(readFile(fx.path("Messages2.txt")), std::string("строка ЁЇ\r\n"));
    QCOMPARE(readFile(fx.path("Messages.txt")), std::string("old"));
    // The confirmation is added to the log after the file is written, so it does not appear in the
    // file.
    QCOMPARE(f.logLines().last(),
             QString("Файл сохранен: ") + QDir(fx.dir_.path()).filePath("Messages2.txt"));
}

// The line that takes the log over 5000 triggers the save and then the clearing. All 5001 lines
// must be in the file, the triggering one included, and only the two notices remain in the window.
void MainFormTest::logSavesItselfAt5001Lines() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    // Start-up lines would count towards the limit and move the save to an earlier line.
    f.bt_ClearClick();
    for (int i = 1; i <= 5001; ++i) f.msg_put("line " + std::to_string(i));
    QCOMPARE(f.logLines(), QStringList({"Сохранено Messages.txt", "Очищено"}));
    // The pattern also covers numbered names, so a second save would show up as an extra file.
    const QStringList files = QDir(fx.dir_.path()).entryList({"Messages*.txt"}, QDir::Files);
    QCOMPARE(files, QStringList{"Messages.txt"});
    const std::string saved = readFile(fx.path("Messages.txt"));
    QCOMPARE(QString::fromStdString(saved).count("\r\n"), 5001);
    QVERIFY(saved.rfind("line 5001\r\n") == saved.size() - 11);
    // With a start position of 0, rfind can match only at the beginning, which makes it a cheap
    // "starts with" test.
    QVERIFY(saved.rfind("line 1\r\n", 0) == 0);
}

// The first print call finds no queued answer, which counts as a cancelled printer dialog. The
// second gets a file name and must write a real PDF with at least one page.
void MainFormTest::logPrinting() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    for (int i = 0; i < 200; ++i) f.msg_put("line " + std::to_string(i));
    // Cancel prints nothing.
    f.bt_prnviewClick();
    fx.desktop.printers.append(platform::ScriptedDesktop::PrintAnswer{fx.path("log.pdf"), 2});
    f.bt_prnviewClick();
    // Page objects are counted with the character after the name, a line end or a space, so that
    // the page tree's "/Type /Pages" is not taken for a page. Latin-1 keeps one character per byte
    // and thus suits binary data.
    const std::string pdf = readFile(fx.path("log.pdf"));
    QVERIFY(pdf.rfind("%PDF", 0) == 0);
    QVERIFY(
        QString::fromLatin1(pdf.c_str(), static_cast<int>(pdf.size())).count("/Type /Page\n") +
            QString::fromLatin1(pdf.c_str(), static_cast<int>(pdf.size())).count("/Type /Page ") >
        0);
}

// Kinds 0 to 3 keep their number and have a caption of their own. Every other number tried here
// becomes kind 4 with no caption, 5 as well as 9.
void MainFormTest::dialogKinds_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("shownKind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("result");
    QTest::newRow("warning") << 0 << true << 0 << "Предупреждение" << true;
    QTest::newRow("error") << 1 << true << 1 << "Ошибка" << true;
    QTest::newRow("information") << 2 << true << 2 << "Информация" << true;
    QTest::newRow("confirm yes") << 3 << true << 3 << "Подтверждение" << true;
    QTest::newRow("confirm closed") << 3 << false << 3 << "Подтверждение" << false;
    QTest::newRow("plain") << 9 << true << 4 << "" << true;
    QTest::newRow("5 is plain too") << 5 << true << 4 << "" << true;
}

// Only kind 3 is a real question: it adds the "are you sure" line, carries the two button texts
// and passes the answer on as its result.
void MainFormTest::dialogKinds() {
    QFETCH(int, kind);
    QFETCH(bool, answer);
    QFETCH(int, shownKind);
    QFETCH(QString, caption);
    QFETCH(bool, result);
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    // Queued before the call, because DlgVM returns only after it has its answer.
    fx.desktop.answers = {answer};
    QCOMPARE(f.DlgVM(kind, "Текст"), result);
    const auto& m = fx.desktop.messages.last();
    QCOMPARE(static_cast<int>(m.kind), shownKind);
    QCOMPARE(m.caption, caption);
    if (kind == 3) {
        QCOMPARE(m.text, QString("Текст\n\rВы уверены ?"));
        QCOMPARE(m.yes, QString("Да"));
        QCOMPARE(m.no, QString("Нет"));
    } else {
        QCOMPARE(m.text, QString("Текст"));
    }
}

// close() and the menu action lead to the same question. A no must leave the window, its log and
// the program as they were; a yes ends the program once.
void MainFormTest::exitAsksFirst() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", "KOVA-R 735QX  7351-1"));
    f.msg_put(QString("kept"));
    fx.desktop.answers = {false};
    f.close();
    QVERIFY(f.isVisible());
    QCOMPARE(fx.ends, 0);
    QCOMPARE(fx.desktop.messages.last().text, QString("Выход из программы\n\rВы уверены ?"));
    // A refused close may not clear anything on the way, so the line logged before it has to be
    // there still.
    QVERIFY(f.logLines().contains("kept"));
    // Ctrl+F4 asks the same; "Да" ends the program.
    fx.desktop.answers = {true};
    fx.child<QAction>("E1")->trigger();
    QCOMPARE(fx.ends, 1);
    QVERIFY(f.ended());
    QCOMPARE(fx.child<QAction>("E1")->shortcut(), QKeySequence("Ctrl+F4"));
}

// Opens a whole window once in each language and compares what it shows.
void MainFormTest::bothBuildsTexts() {
    struct Seen {
        QStringList tabs;
        QString connect, menuOpen, info, sendp1, confirmYes, exitText, lineLabels;
    };
    // The language is set before the window is built, since the captions are applied at start-up.
    // Everything of interest is copied into Seen, because the window is gone when the lambda
    // returns.
    auto look = [](texts::Lang lang) {
        texts::SetActiveLang(lang);
        Fixture fx(false);
        auto& f = fx.openWith(iniFor("/dev/x", "KOVA-R 735QX  7351-1"));
        Seen s;
        auto* tabs = fx.child<QTabWidget>("DataExchange");
        for (int i = 0; i < tabs->count(); ++i) s.tabs << tabs->tabText(i);
        s.connect = fx.child<QPushButton>("bt_Connckt")->text();
        s.menuOpen = fx.child<QAction>("Open1")->text();
        s.info = fx.child<QGroupBox>("grECRinf")->title();
        s.sendp1 = fx.child<QPushButton>("bt_sndp1")->text();
        for (const char* name : {"lbParity", "lbByteSize", "lbStopBits"})
            s.lineLabels += fx.child<QLabel>(name)->text() + "|";
        // Answered with no, so the question's text can be read without ending the program.
        fx.desktop.answers = {false};
        f.E1Click();
        // The text, both buttons and the caption are joined with "|", so one comparison covers the
        // whole dialog.
        s.exitText = fx.desktop.messages.last().text + "|" + fx.desktop.messages.last().yes + "|" +
                     fx.desktop.messages.last().no + "|" + fx.desktop.messages.last().caption;
        return s;
    };
    const Seen ru = look(texts::Lang::Ru);
    const Seen ua = look(texts::Lang::Ua);
    QCOMPARE(ru.tabs, QStringList({"Связь и данные", "Данные о товарах", "Отчеты", "Настройки",
                                   "Параметры печати и чека", "Сообщения программы",
                                   "Дополнительные настройки"}));
    QCOMPARE(ua.tabs, QStringList({"Зв'язок і дані про ЕККА", "Дані про товари", "Звіти",
                                   "Налаштування", "Параметри друку і чека",
                                   "Повідомлення програми", "Додаткові налаштування"}));
    QCOMPARE(ru.connect, QString("Подключить"));
    QCOMPARE(ua.connect, QString("Підключити"));
    QCOMPARE(ru.menuOpen, QString("Открыть"));
    QCOMPARE(ru.info, QString("Информация по ЭККА"));
    QCOMPARE(ua.info, QString("Інформація по ЕККА"));
    // A control the start-up texts leave alone keeps its design caption in both builds.
    QCOMPARE(ru.sendp1, QString("Відправити"));
    // The design caption is in Ukrainian, so the Russian window shows it in that language as well;
    // translating it would change what this check expects.
    QCOMPARE(ua.sendp1, ru.sendp1);
    QCOMPARE(ru.lineLabels, QString("Четность|Биты данных|Стоповые биты|"));
    QCOMPARE(ua.lineLabels, QString("Парність|Біти даних|Стопові біти|"));
    QCOMPARE(ru.exitText, QString("Выход из программы\n\rВы уверены ?|Да|Нет|Подтверждение"));
    QCOMPARE(ua.exitText, QString("Вихід з програми\n\rВи впевнені?|Так|Ні|Підтвердження"));
}

// Choosing a model takes effect at once, without a restart: index 1 is the second row of the list,
// so the "7351-2" name is written to the ini file and the pages hidden for "junk" appear. Tab 6
// stays hidden even then.
void MainFormTest::modelChoiceShowsPages() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", "junk"));
    auto* tabs = fx.child<QTabWidget>("DataExchange");
    QVERIFY(!tabs->isTabVisible(1));
    f.cb_ecrtypSelect(1);
    for (int i = 1; i <= 5; ++i) QVERIFY(tabs->isTabVisible(i));
    QVERIFY(!tabs->isTabVisible(6));
    QCOMPARE(f.ReadIni("Ecr", "Model"), std::string("KOVA-R 735QX  7351-2"));
    QCOMPARE(fx.child<QMenu>("S1")->title(), QString("KOVA-R 735QX  7351-2"));
    QCOMPARE(f.iconName, QString("Icon_1"));
    QVERIFY(fx.child<QAction>("Po1")->isEnabled());
}

// Qt does not fire the shortcut of an invisible action, so the window has to catch the key
// combination in some other way. Each press flips the mode and logs the new state.
void MainFormTest::testModeShortcutWhileHidden() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    f.activateWindow();
    // Key input for shortcuts counts only in the active window, and activation takes a while to
    // come back from the window system.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QVERIFY(!fx.child<QAction>("est1")->isVisible());
    QVERIFY(!f.link().TestMode);
    QTest::keyClick(&f, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(f.link().TestMode);
    QCOMPARE(f.logLines().last(), QString("Тестовый режим"));
    QTest::keyClick(&f, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(!f.link().TestMode);
    QCOMPARE(f.logLines().last(), QString("Тестовый режим отключен"));
}

// The box runs as a modal dialog, so everything about it is read in the callback while it is on
// the screen. The checks come afterwards, on copies.
void MainFormTest::aboutBox() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", "KOVA-R 735QX  7351-1"));
    QString model, version, caption;
    bool firstPicture = false;
    fx.desktop.onModal = [&](QDialog& box) {
        model = box.findChild<QLabel*>("lb_ecrtyp")->text();
        version = box.findChild<QLabel*>("Version")->text();
        caption = box.windowTitle();
        // isVisible() is true only while the box itself is shown, so it can't be asked after the
        // dialog has closed.
        firstPicture = box.findChild<QLabel*>("ProgramIcon1")->isVisible();
        // A click on the notice opens an address; the scripted desktop only records it, and the
        // count is checked below.
        QTest::mouseClick(box.findChild<QLabel*>("lbNotice"), Qt::LeftButton);
    };
    fx.child<QAction>("About1")->trigger();
    QCOMPARE(fx.desktop.modalCount, 1);
    QCOMPARE(model, QString());  // not connected
    QVERIFY(firstPicture);
    QCOMPARE(version, "version " + QString(TALVEXIO_VERSION));
    QCOMPARE(caption, "Talvexio v" + QString(TALVEXIO_VERSION));
    QCOMPARE(f.logLines().last(), caption);
    QCOMPARE(fx.desktop.urls.size(), 1);
}

// The first folder question is cancelled and the second answered with "data". Only the second may
// change the working folder, the ini file and the log.
void MainFormTest::workingFolder() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", "KOVA-R 735QX  7351-1"));
    QDir(fx.dir_.path()).mkdir("data");
    const QString data = fx.path("data");
    fx.desktop.folders = {std::nullopt, data};
    f.ChangeWD1Click();  // cancelled
    // "Error (ini)" is the answer for a key that isn't there, so the cancelled choice has written
    // nothing.
    QCOMPARE(f.ReadIni("Options", "DataPath"), std::string("Error (ini)"));
    f.ChangeWD1Click();
    // The working folder belongs to the whole process, not to the window, so files saved later
    // without a path land here too.
    QCOMPARE(QDir::currentPath(), data);
    QCOMPARE(QString::fromStdString(f.ReadIni("Options", "DataPath")), data);
    QCOMPARE(f.logLines().last(), "Текущий каталог: " + data);
    f.View1Click();
    QCOMPARE(fx.desktop.messages.last().text, "Текущий каталог: " + data);
    f.Opendirinfileexplorer1Click();
    QCOMPARE(fx.desktop.urls.last(), QUrl::fromLocalFile(data));
    // The port settings save writes the folder with a trailing separator.
    f.chm1Click();
    // The new folder holds no help file, so the call reports that in panel 1 and beeps.
    QCOMPARE(f.statusText(1), QString("Файл не найден - Q735.chm"));
    QCOMPARE(fx.desktop.beeps.last(), std::make_pair(200, 100));
}

// Follows the port list from the settings file to the box and back: listing, marking, selecting,
// dropping unsaved edits and saving.
void MainFormTest::portList() {
    Fixture fx(false);
    // Empty plain files stand for the devices here: for the list it is enough that the path
    // exists.
    testing_app::writeFile(fx.path("ttyA"), "");
    testing_app::writeFile(fx.path("ttyC"), "");
    const std::string ini =
        "[Options]\r\nPort=3\r\nibaudrate=16\r\niparity=0\r\nibytesize=3\r\n"
        "istopbits=0\r\nMsg=on\r\n[Ports]\r\nCOM1=" +
        fx.path("ttyA").toStdString() +
        "\r\nCOM2=/nonexistent\r\nCOM3=" + fx.path("ttyC").toStdString() + "\r\n";
    auto& f = fx.openWith(ini);
    auto* ports = fx.child<QComboBox>("cbPort");
    // A device that is not there stays listed, marked.
    QCOMPARE(ports->count(), 3);
    QCOMPARE(ports->itemText(0), QString("COM1"));
    QCOMPARE(ports->itemText(1), QString("COM2 (устройство не найдено)"));
    // The tooltip gives the path, which the list entry itself leaves out.
    QCOMPARE(ports->itemData(1, Qt::ToolTipRole).toString(),
             QString("/nonexistent - устройство не найдено"));
    QCOMPARE(ports->itemText(2), QString("COM3"));
    // Port=3 is the port's number, not its position; it selects the entry named COM3, at index 2.
    QCOMPARE(ports->currentText(), QString("COM3"));
    QCOMPARE(fx.child<QLabel>("lbPortPath")->text(), fx.path("ttyC"));
    QCOMPARE(f.logLines().count("Список COM-портов обновлен"), 2);
    // Unsaved edits go back to the saved settings on the next activation.
    fx.child<QComboBox>("cbBaudRate")->setCurrentIndex(3);
    // Called directly in place of a real activation. The edit to index 3 was never saved, so 16
    // from the file returns.
    f.FormActivate();
    QCOMPARE(fx.child<QComboBox>("cbBaudRate")->currentIndex(), 16);
    // Saving writes the keys with the folder and its trailing separator.
    fx.child<QComboBox>("cbBaudRate")->setCurrentIndex(12);
    QVERIFY(f.CfgOKClick());
    QCOMPARE(f.ReadIni("Options", "ibaudrate"), std::string("12"));
    // currentPath() comes without a separator at its end, so the "/" added here is written by the
    // save itself. The folder choice in workingFolder stores the path without it.
    QCOMPARE(QString::fromStdString(f.ReadIni("Options", "DataPath")), QDir::currentPath() + "/");
    QCOMPARE(f.logLines().last(), QString("COM3, параметры порта сохранены"));
    // No port in the list: nothing is saved.
    ports->clear();
    // With an empty list there is no port number to write, so the save reports false and the old
    // Port=3 remains in the file.
    QVERIFY(!f.CfgOKClick());
    QCOMPARE(f.ReadIni("Options", "Port"), std::string("3"));
}

// The same closed port is reported in two ways: the check itself returns false and writes to panel
// 1, while a command button ends in a 305 dialog.
void MainFormTest::portCheck() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    QVERIFY(!f.AllesKlar());
    QCOMPARE(f.statusText(1), QString("COM1 не открыт"));
    f.bt_getp1Click();
    QCOMPARE(fx.desktop.messages.last().text, QString("305-Порт не открыт"));
}

// Panel 1 gets the larger share and grows with the window, while a long text must not push the
// window wider.
void MainFormTest::statusPanelsShareTheWidth() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    f.resize(700, 500);
    // Resizing and the layout that follows it are finished through the event loop, so these checks
    // try again until they hold.
    QTRY_COMPARE(f.width(), 700);
    auto* p0 = fx.child<QLabel>("StatusPanel0");
    auto* p1 = fx.child<QLabel>("StatusPanel1");
    QTRY_VERIFY(p0->geometry().right() < p1->geometry().left());
    QVERIFY(p1->geometry().right() <= f.statusBar()->width());
    QVERIFY(p1->width() > p0->width());
    // A long text does not widen the window; cut, it shows whole in the tooltip.
    const QString long_text = QString("301-Ошибка порта: COM1 ").repeated(20);
    f.putSts(1, long_text);
    // 20 repeats of 23 characters make 460, far more than fits. statusText() must still give the
    // whole text, not the shortened one on the screen.
    QCOMPARE(f.statusText(1), long_text);
    QCOMPARE(p1->toolTip(), long_text);
    // A window pushed wider would grow only when events are handled; without this wait the width
    // check would pass before that could happen.
    QTest::qWait(50);
    QCOMPARE(f.width(), 700);
    f.putSts(1, "0-Выполнено");
    // A text that fits needs no tooltip, and the one from the long text must not linger.
    QCOMPARE(p1->toolTip(), QString());
    // A wider window gives panel 1 more room.
    const int before = p1->width();
    f.resize(1200, 500);
    QTRY_VERIFY(p1->width() > before);
}

// Opening the details makes ConnSet 195 pixels taller, from 130 to 325. The form has to gain a
// scroll range for that instead of squeezing the groups below.
void MainFormTest::detailsMakeTheFormScroll() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", "KOVA-R 735QX  7351-1"));
    f.resize(1000, 700);
    QTest::qWait(50);
    auto* info = fx.child<QWidget>("grECRinf");
    auto* model = fx.child<QLineEdit>("Model");
    // Noted before the details open; both heights must be the same afterwards.
    const int info_height = info->height();
    const int box_height = model->height();
    QVERIFY(box_height >= model->sizeHint().height());
    f.bt_detailsetClick();
    QCOMPARE(fx.child<QWidget>("ConnSet")->height(), 325);
    QTRY_VERIFY(fx.child<QScrollArea>("FormScroll")->verticalScrollBar()->maximum() > 0);
    // The scroll range can change before the layout has settled, so the heights are compared a
    // little later.
    QTest::qWait(50);
    QCOMPARE(info->height(), info_height);
    QCOMPARE(model->height(), box_height);
    // Nothing of the group overlaps the connection details.
    QVERIFY(info->geometry().top() >= fx.child<QWidget>("ConnSet")->geometry().bottom());
    // The same handler closes the details again, back to the starting height.
    f.bt_detailsetClick();
    QCOMPARE(fx.child<QWidget>("ConnSet")->height(), 130);
}

// The saved port points to a device that isn't there. It stays selected, and connecting ends with
// 301 in the log instead of a dialog.
void MainFormTest::missingDeviceStaysListed() {
    Fixture fx(false);
    const std::string ini =
        "[Ecr]\r\nModel=\r\n[Options]\r\nPort=2\r\nibaudrate=16\r\niparity=0\r\nibytesize=3\r\n"
        "istopbits=0\r\nMsg=on\r\n[Ports]\r\nCOM2=/nonexistent/ttyUSB0\r\n";
    auto& f = fx.openWith(ini);
    auto* ports = fx.child<QComboBox>("cbPort");
    QCOMPARE(ports->count(), 1);
    QCOMPARE(ports->currentText(), QString("COM2 (устройство не найдено)"));
    QCOMPARE(fx.child<QLabel>("lbPortPath")->text(),
             QString("/nonexistent/ttyUSB0 - устройство не найдено"));
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    // No number-conversion message: the port, the path and the code.
    QVERIFY(fx.desktop.messages.isEmpty());
    QCOMPARE(f.logLines().last(),
             QString("301-Ошибка порта: COM2 /nonexistent/ttyUSB0 - устройство не найдено"));
    QCOMPARE(f.link().LastErr.load(), 301);
    // A failed connection must not replace the saved port number.
    QCOMPARE(f.ReadIni("Options", "Port"), std::string("2"));
    // The button stays enabled, so the user can try again once the device is there.
    QVERIFY(fx.child<QPushButton>("bt_Connckt")->isEnabled());
}

// A dialog can't be resized when its smallest and largest size are equal.
void MainFormTest::dialogsHaveFixedSizes() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", "KOVA-R 735QX  7351-1"));
    QSize min, max;
    fx.desktop.onModal = [&](QDialog& box) {
        // Gives the box time to be laid out before its limits are read.
        QTest::qWait(20);
        min = box.minimumSize();
        max = box.maximumSize();
    };
    f.About1Click();
    // Had the callback never run, both sizes would still be unset and equal, and the comparison
    // below would pass for nothing.
    QVERIFY(!min.isEmpty());
    QCOMPARE(min, max);
    // The chooser is built directly, because through the menu the scripted desktop would answer in
    // its place.
    app::TDirFrm chooser(QDir::currentPath(), &f);
    QCOMPARE(chooser.minimumSize(), chooser.maximumSize());
}

// The chooser must open with the given folder selected and visible, even three levels down, and
// the menu must pass it the current working folder.
void MainFormTest::folderChooserOpensOnCurrentFolder() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", "KOVA-R 735QX  7351-1"));
    QDir(fx.dir_.path()).mkpath("a/b/c");
    const QString deep = fx.path("a/b/c");
    app::TDirFrm chooser(deep, &f);
    chooser.show();
    auto* tree = chooser.findChild<QTreeView*>("DirBox");
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    // QFileSystemModel reads folders in the background, so the selection can arrive later than
    // show().
    QTRY_COMPARE(model->filePath(tree->currentIndex()), deep);
    // A row under a collapsed parent has an empty rectangle, so this proves that the branch is
    // open as well as selected.
    QTRY_VERIFY(!tree->visualRect(tree->currentIndex()).isEmpty());
    QCOMPARE(chooser.findChild<QLabel*>("DirResult")->text(), deep);
    QCOMPARE(chooser.folder(), deep);
    // The menu's chooser starts on the working folder.
    QDir::setCurrent(deep);
    f.ChangeWD1Click();
    // The desktop records the folder each question starts from; one entry means that it was asked
    // once.
    QCOMPARE(fx.desktop.folderStarts, QStringList{deep});
}

// When the desktop can't open the folder, the user gets the path in an error dialog and in the
// log. Once opening works, the same action adds no further dialog.
void MainFormTest::noFileManager() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", "KOVA-R 735QX  7351-1"));
    fx.desktop.canOpenUrls = false;
    f.Opendirinfileexplorer1Click();
    QCOMPARE(fx.desktop.messages.size(), 1);
    QCOMPARE(fx.desktop.messages[0].kind, platform::DlgKind::Error);
    const QString text =
        "Не найден файловый менеджер, чтобы открыть каталог: " + QDir::currentPath();
    QCOMPARE(fx.desktop.messages[0].text, text);
    QCOMPARE(f.logLines().last(), text);
    fx.desktop.canOpenUrls = true;
    f.Opendirinfileexplorer1Click();
    QCOMPARE(fx.desktop.messages.size(), 1);
}

// The separator is the character between the parts of the short date: "dd/MM/yyyy" gives '/',
// "dd.MM.yyyy" gives '.'.
void MainFormTest::dateSeparator_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<char>("sep");
    QTest::newRow("C") << "C"
                       << "dd.MM.yyyy" << '.';
    QTest::newRow("en_US") << "en_US"
                           << "dd/MM/yyyy" << '/';
    QTest::newRow("uk_UA") << "uk_UA"
                           << "dd.MM.yyyy" << '.';
}

// Checks that the window takes its date format from Qt's default locale and gives the separator on
// to the link.
void MainFormTest::dateSeparator() {
    QFETCH(QString, locale);
    QFETCH(QString, format);
    QFETCH(char, sep);
    // Set before the window is built, since it reads the locale while opening.
    QLocale::setDefault(locale == "C" ? QLocale::c() : QLocale(locale));
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    // The default locale is shared by the whole process, so it is put back before any check can
    // end the test early. The window has taken its values by now.
    QLocale::setDefault(QLocale::system());
    QCOMPARE(f.ShortDateFormat, format);
    QCOMPARE(f.link().DateSep, sep);
    // The same for all three rows: the time separator does not follow the date's.
    QCOMPARE(f.link().TimeSep, ':');
}

// QTEST_MAIN creates the QApplication that must exist before a Fixture can build any widget, then
// runs the slots in the order of their declaration.
QTEST_MAIN(MainFormTest)
#include "test_main_form.moc"
