// The demo script against the goods page: the folder it starts the program from is complete, so
// the program's first goods connect finds its empty templates there.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "form_fixture.h"
#include "goods_page.h"
#include "sanitizers.h"

using testing_app::Fixture;
using testing_app::iniFor;

class RunDemoTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void programFolderHasTheTemplates();
};

void RunDemoTest::programFolderHasTheTemplates() {
    // The script and its programs are about folders, not threads; ThreadSanitizer ends a
    // process that starts a thread after this test's (multi-threaded) process forks it.
    if (testing_support::kThreadSanitizer)
        QSKIP("the script's programs cannot run under ThreadSanitizer from this process");
    QTemporaryDir tmp, runtime;
    QVERIFY(tmp.isValid() && runtime.isValid());
    QProcess script;
    script.setWorkingDirectory(TALVEXIO_SOURCE_DIR);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SKIP_DEPS", "1");
    env.insert("SKIP_BUILD", "1");
    env.insert("BUILD_DIR", TALVEXIO_BINARY_DIR);
    env.insert("TMPDIR", tmp.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Its own runtime folder: the single-instance lock of another test's program is not ours.
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    script.setProcessEnvironment(env);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start("bash", {"scripts/run-demo.sh"});
    QVERIFY(script.waitForStarted());
    // The settings file is written after the program and its templates were copied.
    QString demo;
    const bool started = QTest::qWaitFor(
        [&] {
            const QStringList dirs = QDir(tmp.path()).entryList({"tmp.*"}, QDir::Dirs);
            if (dirs.isEmpty()) return false;
            demo = QDir(tmp.path()).filePath(dirs.first());
            return QFile::exists(demo + "/Q735Data_ru.ini") ||
                   script.state() == QProcess::NotRunning;
        },
        10000);
    const auto stop = qScopeGuard([&] {
        script.terminate();  // the script ends the register and the window and removes the folder
        if (!script.waitForFinished(10000)) script.kill();
        script.waitForFinished();
    });
    QVERIFY2(started && script.state() == QProcess::Running, script.readAll().constData());

    // A window of that program folder, working in a fresh folder: the connect copies both
    // templates and logs no error.
    Fixture fx(false);
    fx.programDir = demo;
    auto& f = fx.openWith(iniFor("/dev/x", "KOVA-R 735QX  7351-1"));
    goods::GoodsPage& page = *f.goodsPage();
    page.bt_dataonClick();
    const QString dir = QDir::currentPath();
    const QStringList log = f.logLines();
    QVERIFY2(log.contains("Copy goods.cds to " + dir + "/goods.cds"), qPrintable(log.join('\n')));
    QVERIFY2(log.contains("Copy goods.cds to " + dir + "/goodstmp.cds"),
             qPrintable(log.join('\n')));
    for (const QString& line : log) QVERIFY2(!line.startsWith("Ошибка"), qPrintable(line));
    QVERIFY(fx.desktop.messages.isEmpty());
    QVERIFY(page.tableOpen());
    QCOMPARE(page.table().RecordCount(), size_t(0));
}

QTEST_MAIN(RunDemoTest)
#include "test_run_demo.moc"
