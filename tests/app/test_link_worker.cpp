// The window's register worker as the window uses it (the job runner itself is tested in
// test_job_runner.cpp): a job's feedback in the window's status panels, log and dialogs,
// exceptions shown as messages, 308 for every other register action while a job runs, and
// stopping a job between its commands from the disconnect button and when the window closes.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <chrono>
#include <new>
#include <stdexcept>

#include "form_fixture.h"

using testing_app::fillJournal;
using testing_app::Fixture;
using testing_app::iniFor;

namespace {

// A job that holds the worker without the link until it is asked to stop.
void waitForStop(app::JobContext& ctx) {
    while (!ctx.stopped()) QThread::msleep(2);
}

}  // namespace

// Drives the window through a Fixture built anew in each test: plain Fixture tests talk to the
// simulated register, while those built with false name a made-up device and never touch the
// simulator. A test starts a job with startJob or a button handler, which returns while the worker
// still runs, then turns the event loop with fx.idle() until the job has ended. Only then does it
// read the locals that the job wrote through its captures, and compare them with the window's log,
// panels, dialogs and port state.
class LinkWorkerTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest calls init() before every test function and every data row. The log and dialog texts
    // compared below are Russian literals, so they match only with this language active.
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void queuedCallsInOrderThenDone();
    void jobThatThrows_data();
    void jobThatThrows();
    void replyFileThatCannotBeWritten();
    void secondActionGets308();
    void closeWaitsForTheJob();
    void disconnectStopsBetweenCommands();
    void portLostDisconnectsAfterJob();
    void personalizationIdentityFromSettings();
};

// The job queues 201 calls ("first", then "0" to "199") and done adds one more entry. The list is
// appended to on the GUI thread only, so it needs no lock, and its order is the order in which the
// calls ran.
void LinkWorkerTest::queuedCallsInOrderThenDone() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    QSignalSpy started(&f, &app::TForm1::jobStarted);
    QSignalSpy finished(&f, &app::TForm1::jobFinished);
    QStringList seen;
    QThread* gui_thread = QThread::currentThread();
    QThread* work_thread = nullptr;
    bool calls_on_gui = true;
    app::JobResult result;
    // Preset to the value that the last check rejects, so the test passes only if done really
    // handed over a fresh result.
    result.stopped = true;
    QVERIFY(f.startJob(
        [&](app::JobContext& ctx) {
            work_thread = QThread::currentThread();
            // ctx.gui queues the call for the GUI thread and the captures are references, so the
            // locals must outlive the job; fx.idle() below sees to that before they are read.
            ctx.gui([&] {
                calls_on_gui = calls_on_gui && QThread::currentThread() == gui_thread;
                seen << "first";
            });
            ctx.log("line of the job");
            ctx.status(1, "counter");
            // Called straight from the worker thread, as a transfer would do it; the text must
            // still arrive in panel 0, next to the job's own "counter" in panel 1.
            ctx.link.hooks.status(0, "#3");  // what the link reports mid-transfer
            // The counter is captured by value: the loop has moved on by the time a queued call
            // runs, so a reference would give wrong numbers.
            for (int i = 0; i < 200; ++i) ctx.gui([&seen, i] { seen << QString::number(i); });
        },
        [&](const app::JobResult& r) {
            result = r;
            seen << "done";
            calls_on_gui = calls_on_gui && QThread::currentThread() == gui_thread;
        }));
    // The body may have returned already, but the job counts as running until done has been
    // delivered, and that needs this thread's event loop, which does not turn before fx.idle().
    QVERIFY(f.jobRunning());
    QCOMPARE(started.count(), 1);
    QVERIFY(fx.idle());
    QCOMPARE(finished.count(), 1);
    QVERIFY(work_thread && work_thread != gui_thread);
    QVERIFY(calls_on_gui);
    // One "first", 200 numbers and one "done" make 202 entries. Number n therefore sits at index n
    // + 1, which puts "199" at index 200 and "done" at 201.
    QCOMPARE(seen.size(), 202);
    QCOMPARE(seen.first(), QString("first"));
    QCOMPARE(seen[1], QString("0"));
    QCOMPARE(seen[200], QString("199"));
    QCOMPARE(seen.last(), QString("done"));
    QCOMPARE(f.statusText(0), QString("#3"));
    QCOMPARE(f.statusText(1), QString("counter"));
    QCOMPARE(f.logLines().last(), QString("line of the job"));
    QVERIFY(!result.stopped && !result.failed);
}

// In the first row the text is also what the exception carries, so it must come through unchanged.
// In the other two the thrown object holds no such text and the program has to supply it.
void LinkWorkerTest::jobThatThrows_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("library error") << 0 << "Не удается записать файл ej.bin";
    QTest::newRow("anything else") << 1 << "Unknown Error !";
    QTest::newRow("memory ran out") << 2 << "Недостаточно памяти: операция прервана";
}

// Whatever leaves the job's body must be caught on the worker, since an exception escaping a
// thread ends the process. The same text is then expected in the result, in exactly one error
// dialog and as the last log line.
void LinkWorkerTest::jobThatThrows() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    app::JobResult result;
    bool after_throw = false;
    QVERIFY(f.startJob(
        [&](app::JobContext&) {
            // toStdString() gives UTF-8, so the Cyrillic text survives only if what() is read back
            // as UTF-8 too.
            if (kind == 0) throw std::runtime_error(text.toStdString());
            // What an allocation that cannot be granted throws (a real one would end the
            // sanitizer builds before it throws).
            if (kind == 2) throw std::bad_alloc();
            // Reached with kind 1. An int is no std::exception, so only a catch-all handler can
            // stop it.
            throw 42;
        },
        [&](const app::JobResult& r) {
            result = r;
            after_throw = true;
        }));
    QVERIFY(fx.idle());
    // done runs for a failed job as well; callers can rely on it for their clean-up.
    QVERIFY(after_throw);
    QVERIFY(result.failed);
    QCOMPARE(result.error, text);
    QCOMPARE(fx.desktop.messages.size(), 1);
    QCOMPARE(fx.desktop.messages[0].kind, platform::DlgKind::Error);
    QCOMPARE(fx.desktop.messages[0].text, text);
    QCOMPARE(f.logLines().last(), text);
    // The program lives on and takes the next job.
    bool ran = false;
    // A refused start here would mean that the failed job had left the runner marked as busy.
    QVERIFY(f.startJob([&](app::JobContext&) { ran = true; }));
    QVERIFY(fx.idle());
    QVERIFY(ran);
    QCOMPARE(fx.ends, 0);
}

// A folder takes the place of the reply file, and the subfolder in it keeps it from being removed
// as an empty one. The test leaves open how the error is reported, but not that it is: a failed
// job must have shown a dialog, and a job that ended normally must have returned a code other than
// 0.
void LinkWorkerTest::replyFileThatCannotBeWritten() {
    Fixture fx;
    fillJournal(fx.simulator->reg(), 2000);
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    QVERIFY(f.link().PortOpened);
    // The reply file's name is taken by a folder.
    QVERIFY(QDir(fx.dir_.path()).mkpath("ej.bin/kept"));
    // Stays -1 if exec throws instead of returning, so an unset code can't be mistaken for
    // success.
    int32_t code = -1;
    app::JobResult result;
    QVERIFY(f.startJob(
        [&](app::JobContext& ctx) {
            ecr::TStringDynArray fields;
            code = ctx.exec("get_ej;", fields);
        },
        [&](const app::JobResult& r) { result = r; }));
    QVERIFY(fx.idle());
    // Either the job's edge showed the error, or the command answered it; never success.
    QVERIFY2(result.failed ? !fx.desktop.messages.isEmpty() : code != 0,
             qPrintable(QString::number(code)));
    QCOMPARE(fx.ends, 0);
    // The port is still usable.
    f.GetSts1();
    QVERIFY(fx.idle());
    // A status request answered with 0 after the failed write shows that the exchange was not left
    // half done on the line.
    QCOMPARE(f.statusText(1), QString("0-Выполнено"));
}

// The running job sends nothing, so the simulator's frame count must stand still. Any growth would
// mean that a refused action had reached the line in spite of the running job.
void LinkWorkerTest::secondActionGets308() {
    Fixture fx;
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    QVERIFY(f.link().PortOpened);
    fx.child<QCheckBox>("cb_status")->setChecked(true);
    QVERIFY(!fx.child<QPushButton>("bt_Connckt")->isEnabled());  // connected

    app::JobResult result;
    QVERIFY(f.startJob(waitForStop, [&](const app::JobResult& r) { result = r; }));
    // Taken after the connection's own traffic, as the base for the two comparisons below.
    const size_t frames = fx.simulator->frames().size();
    // The register buttons rest; the disconnect stays at hand.
    for (const char* name : {"bt_Fill", "bt_getp1", "bt_getp5", "bt_gtSts", "CfgOK"})
        QVERIFY2(!fx.child<QPushButton>(name)->isEnabled(), name);
    QVERIFY(fx.child<QPushButton>("bt_Discnct")->isEnabled());
    // Qt drops mouse input to a disabled widget, so the handler is not entered and not even the
    // 308 dialog appears.
    QTest::mouseClick(fx.child<QPushButton>("bt_gtSts"), Qt::LeftButton);
    QVERIFY(fx.desktop.messages.isEmpty());

    // Reached another way, every register action is turned away with 308.
    f.bt_gtStsClick();
    QCOMPARE(fx.desktop.messages.size(), 1);
    QCOMPARE(fx.desktop.messages.last().text,
             QString("308-ЭККР занят и не может выполнить команду "));
    // The refusals differ in where they show: this call and bt_gtStsClick open a dialog,
    // bt_FillClick is checked by its log line and Open1 by the text in panel 1.
    f.GetSts1();
    QCOMPARE(fx.desktop.messages.size(), 2);
    f.bt_FillClick();
    QCOMPARE(f.logLines().last(), QString("Ошибка 308 (Model)"));
    fx.child<QAction>("Open1")->trigger();
    QCOMPARE(f.statusText(1), QString("COM1 занят"));
    // startJob itself reports the refusal by returning false, and the job already running is not
    // disturbed.
    QVERIFY(!f.startJob([](app::JobContext&) {}));
    QVERIFY(f.jobRunning());
    QCOMPARE(fx.simulator->frames().size(), frames);

    f.stopJob();
    QVERIFY(fx.idle());
    QVERIFY(result.stopped);
    QCOMPARE(fx.simulator->frames().size(), frames);
    // The buttons must come back once the job has ended, whether it was stopped or ran to its end;
    // here it was stopped.
    for (const char* name : {"bt_Fill", "bt_getp1", "bt_getp5", "bt_gtSts", "CfgOK"})
        QVERIFY2(fx.child<QPushButton>(name)->isEnabled(), name);
    // A button the connection disabled stays so.
    QVERIFY(!fx.child<QPushButton>("bt_Connckt")->isEnabled());
    // Stopping a job is not a disconnect: the port stays open for the next one.
    QVERIFY(f.link().PortOpened);
}

// Closing has to ask the job to stop, let the event loop deliver its done, and only then end the
// program. The job never ends by itself, so if close() did not ask for the stop, the wait below
// would time out.
void LinkWorkerTest::closeWaitsForTheJob() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    app::JobResult result;
    int ends_at_done = -1;
    QVERIFY(f.startJob(waitForStop, [&](const app::JobResult& r) {
        result = r;
        // Notes how many times the program had ended when done ran. At the end, -1 would mean that
        // done never ran and 1 that it ran too late; 0 is the right order.
        ends_at_done = fx.ends;
    }));
    // Answers the exit question with yes; with a no the window would stay open.
    fx.desktop.answers = {true};
    f.close();
    QCOMPARE(fx.ends, 0);  // not before the job has ended
    // QTRY_COMPARE keeps the event loop turning, which the job's end needs in order to reach the
    // window.
    QTRY_COMPARE(fx.ends, 1);
    QVERIFY(result.stopped);
    QCOMPARE(ends_at_done, 0);
    QVERIFY(!f.jobRunning());
    QVERIFY(!f.startJob([](app::JobContext&) {}));  // closing: no new work
}

// The job repeats one short command without end, so the stop falls between two commands or inside
// one. In both cases exec must answer 314, which is what ends the loop.
void LinkWorkerTest::disconnectStopsBetweenCommands() {
    Fixture fx;
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    QVERIFY(f.link().PortOpened);
    QList<int32_t> codes;
    app::JobResult result;
    QVERIFY(f.startJob(
        [&](app::JobContext& ctx) {
            ecr::TStringDynArray fields;
            // No other way out than a code that isn't 0; a stop that exec did not report would
            // keep the worker busy for good.
            for (;;) {
                const int32_t code = ctx.exec("get_status;", fields);
                codes << code;
                if (code != 0) return;
            }
        },
        [&](const app::JobResult& r) { result = r; }));
    const size_t frames = fx.simulator->frames().size();
    // Waits for three more frames than were counted just after the start, so the disconnect surely
    // meets a job in full swing.
    QVERIFY(fx.simulator->waitFrames(frames + 3, std::chrono::seconds(5)));
    fx.child<QPushButton>("bt_Discnct")->click();
    QVERIFY(f.link().PortOpened);  // the port stays with the job until it has ended
    QVERIFY(fx.idle(2000));
    QVERIFY(result.stopped);
    QCOMPARE(codes.last(), 314);
    // When the third frame is seen, two commands have already returned; the third adds its own
    // code, 0 or 314, so the list holds at least three entries.
    QVERIFY(codes.size() >= 3);
    QVERIFY(!f.link().PortOpened);
    QCOMPARE(f.logLines().last(), QString("COM1 закрыт"));
    QCOMPARE(f.windowTitle(), QString("Talvexio "));
    QVERIFY(fx.child<QPushButton>("bt_Connckt")->isEnabled());
    // The next connection works.
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    QVERIFY(f.link().PortOpened);
}

// A register that stops answering ends the command with 301. The window then closes the port by
// itself, but not before the job is over, and returns to its unconnected state.
void LinkWorkerTest::portLostDisconnectsAfterJob() {
    Fixture fx;
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    QVERIFY(f.link().PortOpened);
    // Set only after the connection is up, since connecting needs answers too. FaultMode::Always
    // keeps repeated attempts from succeeding.
    fx.simulator->setFault(sim::Fault::silence(), sim::FaultMode::Always);
    f.GetSts1();
    QVERIFY(fx.idle());
    QCOMPARE(fx.desktop.messages.last().text, QString("301-Ошибка порта"));
    QVERIFY(!f.link().PortOpened);
    QCOMPARE(f.logLines().last(), QString("COM1 закрыт"));
    QCOMPARE(f.windowTitle(), QString("Talvexio "));
    QVERIFY(fx.child<QPushButton>("bt_Connckt")->isEnabled());
}

// The identity holds two bytes above 0x7F, and the comparison is made on raw bytes: any text
// conversion between the settings file and the link would change them. Without the key the command
// must be refused before anything is sent.
void LinkWorkerTest::personalizationIdentityFromSettings() {
    // Split in two because a hex escape takes every hex digit that follows; in one literal "\xC2"
    // would swallow the digits after it.
    const std::string identity =
        "12345678901234567890\xCA\xC2"
        "0123456789";
    for (const bool with_key : {false, true}) {
        Fixture fx;
        std::string ini = iniFor(fx.device(), "");
        if (with_key)
            ini.insert(std::string("[Ecr]\r\n").size(), "PersIdentity=" + identity + "\r\n");
        auto& f = fx.openWith(ini);
        QCOMPARE(f.link().PersIdentity, with_key ? identity : std::string());
        f.bt_ConncktClick();
        QVERIFY(fx.idle());
        // Counted after connecting, so the difference below belongs to mk_pers alone.
        const size_t frames = fx.simulator->frames().size();
        int32_t code = -1;
        QVERIFY(f.startJob([&](app::JobContext& ctx) {
            ecr::TStringDynArray fields;
            code = ctx.exec("mk_pers;", fields);
        }));
        QVERIFY(fx.idle());
        // With the key the command goes out as one frame and returns 0; without it 307 comes back
        // and the frame count does not move.
        QCOMPARE(code, with_key ? 0 : 307);
        QCOMPARE(fx.simulator->frames().size(), frames + (with_key ? 1 : 0));
    }
}

// The class with Q_OBJECT is declared in this .cpp, so its generated moc code is included right
// after; without it the slots could not be found or linked.
QTEST_MAIN(LinkWorkerTest)
#include "test_link_worker.moc"
