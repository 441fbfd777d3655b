// The settings file: reading and writing like the Windows INI functions, and where it lives.
#include <QTemporaryDir>
#include <QtTest>

#include "form_fixture.h"
#include "ini_file.h"

using app::IniFile;
using testing_app::readFile;
using testing_app::writeFile;

// Checks the settings reader and writer against exact bytes. IniFile works on a path, and each
// such test has its own temporary folder; IniRead and IniWrite work on text in memory, which suits
// the cases about line ends. Section and key names match in any letter case, a failed lookup
// yields "Error (ini)", and a write touches one line only. The last test covers the choice of the
// folder for the file.
class IniFileTest : public QObject {
    Q_OBJECT

  private slots:
    void readsWindowsFile();
    void readRules_data();
    void readRules();
    void writeKeepsEverythingElse();
    void writeAddsKeysAndSections();
    void writeKeepsEachLinesEnd();
    void unwritableFileStaysAsItWas();
    void locationRule();
};

// A file as the Windows tool leaves it: CRLF, backslashes, code page 1251, comments.
static const std::string kWindowsIni =
    "; written on Windows\r\n"
    "[Ecr]\r\n"
    "Model=KOVA-R 735QX  7351-1\r\n"
    "\r\n"
    "[Options]\r\n"
    "Port=3\r\n"
    "DataPath=C:\\Program Files\\ECR\\data\\\r\n"
    "Name=\xCA\xE0\xF1\xF1\xE0 \xB9"
    "1 ; not a comment\r\n"
    "Quoted=\"C:\\data\"\r\n"
    "Msg=ON\r\n"
    "[Ports]\r\n"
    "COM1=/dev/ttyUSB0\r\n";

void IniFileTest::readsWindowsFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    // In the sample the literal is split after \xB9 because a hex escape takes in every hex digit
    // that follows and would swallow the 1.
    writeFile(path, kWindowsIni);
    const IniFile ini(path.toStdString());
    // The backslash at the end of the value is plain text: it neither escapes anything nor joins
    // the next line.
    QCOMPARE(ini.read("Options", "DataPath"), std::string("C:\\Program Files\\ECR\\data\\"));
    // The 1251 bytes come back as they are, the " ; ..." part included.
    QCOMPARE(ini.read("Options", "Name"), std::string("\xCA\xE0\xF1\xF1\xE0 \xB9"
                                                      "1 ; not a comment"));
    // The pair of quotes around a value is dropped on reading.
    QCOMPARE(ini.read("Options", "Quoted"), std::string("C:\\data"));
    QCOMPARE(ini.read("Ports", "COM1"), std::string("/dev/ttyUSB0"));
    QCOMPARE(ini.section("Ports").size(), size_t(1));
}

// Each row gives a file text, a section and key to look up, and the value expected. "Error (ini)"
// marks a lookup that found nothing.
void IniFileTest::readRules_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("key case") << "[Options]\nport=7\n"
                              << "OPTIONS"
                              << "Port"
                              << "7";
    // Blanks are trimmed inside the brackets, around the key and around the value, so "  Port =  7
    // " reads as "7".
    QTest::newRow("blanks around") << "[ Options ]\n  Port =  7  \n"
                                   << "Options"
                                   << "Port"
                                   << "7";
    // With a repeated key the first line wins.
    QTest::newRow("first of two") << "[Options]\nPort=1\nPort=2\n"
                                  << "Options"
                                  << "Port"
                                  << "1";
    QTest::newRow("other section") << "[Ecr]\nPort=1\n"
                                   << "Options"
                                   << "Port"
                                   << "Error (ini)";
    QTest::newRow("missing key") << "[Options]\n"
                                 << "Options"
                                 << "Port"
                                 << "Error (ini)";
    // A key with nothing after the equals sign is present and reads as empty, unlike a missing
    // key.
    QTest::newRow("empty value") << "[Ecr]\nModel=\n"
                                 << "Ecr"
                                 << "Model"
                                 << "";
    QTest::newRow("no equals") << "[Options]\nPort\n"
                               << "Options"
                               << "Port"
                               << "Error (ini)";
    QTest::newRow("comment") << "[Options]\n;Port=1\n"
                             << "Options"
                             << "Port"
                             << "Error (ini)";
    // The header "[Options" is never closed, so it opens no section and the Port line after it is
    // not found there.
    QTest::newRow("garbage") << QString::fromLatin1("\x01\xFF[[=]\n==\n[Options\nPort=5\n")
                             << "Options"
                             << "Port"
                             << "Error (ini)";
    // A value of 5000 characters must come back whole, not cut to a buffer size.
    QTest::newRow("long value") << "[O]\nK=" + QString(5000, 'x') + "\n"
                                << "O"
                                << "K" << QString(5000, 'x');
}

void IniFileTest::readRules() {
    QFETCH(QString, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    // Latin-1 maps each character to one byte and back, so bytes such as \xFF reach the file
    // unchanged.
    writeFile(dir.filePath("t.ini"), text.toLatin1().toStdString());
    const IniFile ini(dir.filePath("t.ini").toStdString());
    QCOMPARE(QString::fromLatin1(ini.read(section.toStdString(), key.toStdString())), expected);
}

void IniFileTest::writeKeepsEverythingElse() {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    writeFile(path, kWindowsIni);
    IniFile ini(path.toStdString());
    QVERIFY(ini.write("options", "PORT", "4"));
    std::string expected = kWindowsIni;
    // The line is found in any letter case but rewritten with the caller's spelling of the key:
    // "Port=3" becomes "PORT=4" under a header that still reads [Options].
    expected.replace(expected.find("Port=3"), 6, "PORT=4");
    QCOMPARE(readFile(path), expected);
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void IniFileTest::writeAddsKeysAndSections() {
    QTemporaryDir dir;
    const QString path = dir.filePath("new.ini");
    IniFile ini(path.toStdString());
    // Creating the object does not create the file; the first write does.
    QVERIFY(!ini.exists());
    const char* keys[] = {"ibaudrate", "Port", "iparity"};
    for (const char* k : keys) QVERIFY(ini.write("Options", k, "1"));
    QVERIFY(ini.write("Ecr", "Model", ""));
    // [Ecr] already follows [Options] here, so the new key has to be inserted in the middle of the
    // text.
    QVERIFY(ini.write("Options", "Msg", "on"));  // joins its section, not the end of the file
    QCOMPARE(readFile(path), std::string("[Options]\r\nibaudrate=1\r\nPort=1\r\niparity=1\r\n"
                                         "Msg=on\r\n[Ecr]\r\nModel=\r\n"));
    // A file with LF line ends keeps them.
    writeFile(path, "[A]\nx=1\n");
    QVERIFY(ini.write("A", "y", "2"));
    QCOMPARE(readFile(path), std::string("[A]\nx=1\ny=2\n"));
}

void IniFileTest::writeKeepsEachLinesEnd() {
    // Mixed line ends, a value that ends in CR, a last line without its end: a write changes
    // its own line only, so every other value reads as before.
    const std::string text = "[A]\nx=1\r\r\n[B]\r\ny=2";
    QCOMPARE(app::IniRead(text, "A", "x"), std::string("1\r"));
    // The replaced line had no end, so it gets none.
    const std::string changed = app::IniWrite(text, "B", "y", "3");
    QCOMPARE(changed, std::string("[A]\nx=1\r\r\n[B]\r\ny=3"));
    QCOMPARE(app::IniRead(changed, "A", "x"), std::string("1\r"));
    // A line put after y=2 first needs an end for it. That end is \n, as on the first line,
    // although other lines use \r\n.
    QCOMPARE(app::IniWrite(text, "B", "z", "4"), std::string("[A]\nx=1\r\r\n[B]\r\ny=2\nz=4\n"));
    QCOMPARE(app::IniWrite(text, "C", "w", "5"),
             std::string("[A]\nx=1\r\r\n[B]\r\ny=2\n[C]\nw=5\n"));
    // A last line that ends in CR keeps it when a line is put after it.
    const std::string cr_last = "[A]\r\nx=1\r";
    // The old last line gets a full \r\n after its own \r. With \n alone, that \r would be taken
    // as part of the line end and x would read as "1".
    const std::string added = app::IniWrite(cr_last, "A", "y", "2");
    QCOMPARE(added, std::string("[A]\r\nx=1\r\r\ny=2\r\n"));
    QCOMPARE(app::IniRead(added, "A", "x"), std::string("1\r"));
}

void IniFileTest::unwritableFileStaysAsItWas() {
    QTemporaryDir dir;
    const QString sub = dir.filePath("gone");
    IniFile ini((sub + "/t.ini").toStdString());  // its folder does not exist
    std::string error;
    // The write does not create the missing folder: it returns false and puts the system's reason
    // in error.
    QVERIFY(!ini.write("Options", "Port", "1", &error));
    QVERIFY(error.find("No such file") != std::string::npos);
    QVERIFY(!ini.exists());
}

void IniFileTest::locationRule() {
    QTemporaryDir dir;
    // A writable program folder keeps the file beside the program.
    QCOMPARE(QString::fromStdString(app::SettingsPath(dir.path().toStdString(), "Q735Data_ru")),
             dir.filePath("Q735Data_ru.ini"));
    // A folder that cannot be written sends it to the configuration folder.
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    // Points the configuration folder into the temporary one, so the test leaves the user's own
    // settings alone.
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    // A program folder that does not exist counts as one that cannot be written.
    const auto p = app::SettingsPath("/nonexistent/program", "Q735Data_ua");
    QCOMPARE(QString::fromStdString(p), dir.filePath("config/talvexio/Q735Data_ua.ini"));
    // SettingsPath creates the folder itself, so the settings can be written there right away.
    QVERIFY(QDir(dir.filePath("config/talvexio")).exists());
    // If the variable was not set, old is empty and an empty value is put back, which the XDG
    // rules treat as unset.
    qputenv("XDG_CONFIG_HOME", old);
}

QTEST_MAIN(IniFileTest)
#include "test_ini_file.moc"
