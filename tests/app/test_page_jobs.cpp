// The pages' one way to run register work: a job turned away while another runs, the
// controls that rest while a job runs, the stop button, and the report of a failed step.
#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "form_fixture.h"
#include "page_jobs.h"
#include "result_codes.h"

using testing_app::Fixture;
using testing_app::iniFor;

namespace {

// Job body that ends only on a stop, polling every 2 ms. A test that starts it has to call
// stopJob() or press a stop button before waiting for fx.idle(), since nothing else ends it.
void waitForStop(app::JobContext& ctx) {
    while (!ctx.stopped()) QThread::msleep(2);
}

// Compared whole with the dialog's text, so the trailing space counts.
const QString kBusy = QString("308-ЭККР занят и не может выполнить команду ");

}  // namespace

class PageJobsTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test function and each data row; the expected busy text is
    // Russian.
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void busyRefusedOnce();
    void controlsRestWhileAJobRuns();
    void chainedJobKeepsControlsResting();
    void stopButtonStopsTheJob();
    void stepFailed_data();
    void stepFailed();
};

void PageJobsTest::busyRefusedOnce() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    bool ran = false;
    QVERIFY(app::RunJob(f, waitForStop));
    // The refusal is the false return plus one dialog. The body is dropped, not queued: ran is
    // still false after the first job has ended.
    QVERIFY(!app::RunJob(f, [&](app::JobContext&) { ran = true; }));
    QCOMPARE(fx.desktop.messages.size(), 1);
    QCOMPARE(fx.desktop.messages.last().text, kBusy);
    // A page with its own busy answer gets it instead of the dialog.
    int busy = 0;
    // The fourth argument is the page's busy answer, the empty third one the done callback. The
    // message count stays at 1 because the answer replaces the dialog.
    QVERIFY(!app::RunJob(
        f, [&](app::JobContext&) { ran = true; }, {}, [&] { ++busy; }));
    QCOMPARE(busy, 1);
    QCOMPARE(fx.desktop.messages.size(), 1);
    // The stop has to come before idle(), as waitForStop loops until it sees one.
    f.stopJob();
    QVERIFY(fx.idle());
    QVERIFY(!ran);
    // Once idle the next job runs, with its done.
    bool done = false;
    QVERIFY(app::RunJob(
        f, [&](app::JobContext&) { ran = true; },
        [&](const app::JobResult& r) { done = !r.stopped && !r.failed; }));
    QVERIFY(fx.idle());
    QVERIFY(ran && done);
    QCOMPARE(fx.desktop.messages.size(), 1);
}

void PageJobsTest::controlsRestWhileAJobRuns() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    QWidget page;
    auto* send = new QPushButton(&page);
    auto* stop = new QPushButton(&page);
    // A plain QPushButton starts enabled, so the resting state of a stop button is set by hand
    // here.
    stop->setEnabled(false);
    auto* action = new QAction(&page);
    app::JobControls controls(f.jobs(), &page);
    controls.add(send);
    controls.add(action);
    controls.addStop(stop);
    QList<bool> heard;
    // Collects each call, so the later comparison with {false, true} also proves that there was no
    // call on registering and no repeated one.
    controls.watch([&](bool idle) { heard << idle; });

    QVERIFY(app::RunJob(f, waitForStop));
    // No events are processed since RunJob returned, so the controls must already have changed
    // inside that call.
    QVERIFY(!send->isEnabled());
    QVERIFY(!action->isEnabled());
    QVERIFY(stop->isEnabled());
    QVERIFY(!controls.idle());
    f.stopJob();
    QVERIFY(fx.idle());
    QVERIFY(send->isEnabled());
    QVERIFY(action->isEnabled());
    QVERIFY(!stop->isEnabled());
    QCOMPARE(heard, (QList<bool>{false, true}));

    // A control that goes away before the job ends is left alone.
    delete send;
    // controls still has the deleted button registered; this run switches the controls off and on
    // once more and must skip it.
    QVERIFY(app::RunJob(f, [](app::JobContext&) {}));
    QVERIFY(fx.idle());
    QVERIFY(action->isEnabled());
}

void PageJobsTest::chainedJobKeepsControlsResting() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    QPushButton send;
    app::JobControls controls(f.jobs(), nullptr);
    controls.add(&send);
    // Starts as true, so the test also fails if the slot below never sees the moment between the
    // two jobs.
    bool enabledBetween = true;
    bool second = false;
    QVERIFY(app::RunJob(
        f, [](app::JobContext&) {},
        [&](const app::JobResult&) {
            // Started from the first job's done callback, so the runner must already accept a new
            // job at that point.
            QVERIFY(app::RunJob(f, [&](app::JobContext&) { second = true; }));
        }));
    // Between the first job's end and the second's start the button never comes back.
    QObject::connect(&f.jobs(), &app::JobRunner::jobFinished, &send, [&] {
        // At the first job's end the second is already running, so the button state is taken. At
        // the last end running() is false and the value is kept.
        if (f.jobs().running()) enabledBetween = send.isEnabled();
    });
    QVERIFY(fx.idle());
    QVERIFY(second);
    QVERIFY(!enabledBetween);
    QVERIFY(send.isEnabled());
}

void PageJobsTest::stopButtonStopsTheJob() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    // Made without a parent, so the test deletes it at the end, while controls is still alive.
    QPushButton* stop = app::MakeStopButton(f, "bt_stopTest", "Зупинити", "Зупинити обмін з ЕККА");
    QCOMPARE(stop->objectName(), QString("bt_stopTest"));
    QCOMPARE(stop->text(), QString("Зупинити"));
    QCOMPARE(stop->toolTip(), QString("Зупинити обмін з ЕККА"));
    QVERIFY(!stop->isEnabled());
    app::JobControls controls(f.jobs(), nullptr);
    controls.addStop(stop);
    app::JobResult result;
    QVERIFY(app::RunJob(f, waitForStop, [&](const app::JobResult& r) { result = r; }));
    QVERIFY(stop->isEnabled());
    QTest::mouseClick(stop, Qt::LeftButton);
    QVERIFY(fx.idle());
    QVERIFY(result.stopped);
    QVERIFY(!stop->isEnabled());
    // A page's own stop runs instead of the runner's.
    int asked = 0;
    QPushButton* own = app::MakeStopButton(f, "bt_own", "Зупинити", "", nullptr, [&] { ++asked; });
    // This button is not registered with any JobControls, so it is enabled by hand; a disabled
    // button would ignore the click.
    own->setEnabled(true);
    QTest::mouseClick(own, Qt::LeftButton);
    QCOMPARE(asked, 1);
    delete own;
    delete stop;
}

void PageJobsTest::stepFailed_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<bool>("dialog");
    // Only code 314 together with a stop goes without a dialog. The next two rows change one of
    // the two conditions each, and both bring the dialog back.
    QTest::newRow("stop ended it") << 314 << true << false;
    QTest::newRow("314 without a stop") << 314 << false << true;
    QTest::newRow("other code after a stop") << 305 << true << true;
    QTest::newRow("refused") << 301 << false << true;
}

void PageJobsTest::stepFailed() {
    QFETCH(int, code);
    QFETCH(bool, stopped);
    QFETCH(bool, dialog);
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    const QString text = app::FromAnsi(ecr::ErrCodeToStr(code));
    // The log must grow in every row, with or without a dialog.
    const int before = f.logLines().size();
    app::StepFailed(f, code, stopped);
    QCOMPARE(fx.desktop.messages.size(), dialog ? 1 : 0);
    if (dialog)
        QCOMPARE(fx.desktop.messages.last().text, text);
    else
        QCOMPARE(f.logLines().last(), text);
    QVERIFY(f.logLines().size() > before);

    // From the worker: after the job's earlier calls, with the job's own stop.
    fx.desktop.messages.clear();
    QStringList order;
    // The lambda refers to locals of this function, so idle() has to be reached before they go out
    // of scope.
    QVERIFY(app::RunJob(f, [&, code, stopped](app::JobContext& ctx) {
        if (stopped) {
            // The job asks for its own stop through the GUI thread, then waits until its context
            // shows it. StepFailed with a context gets no stopped flag and has to find the stop
            // there.
            ctx.gui([&f] { f.stopJob(); });
            while (!ctx.stopped()) QThread::msleep(2);
        }
        // order is changed only through gui(), and the two entries around the report show that it
        // does not upset the sequence of the job's GUI calls.
        ctx.gui([&] { order << "first"; });
        app::StepFailed(ctx, f, code);
        ctx.gui([&] { order << "second"; });
    }));
    QVERIFY(fx.idle());
    QCOMPARE(order, (QStringList{"first", "second"}));
    QCOMPARE(fx.desktop.messages.size(), dialog ? 1 : 0);
}

QTEST_MAIN(PageJobsTest)
#include "test_page_jobs.moc"
