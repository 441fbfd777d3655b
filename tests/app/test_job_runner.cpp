// The job runner on its own, over a link to the simulated register: one job at a time, queued
// calls in order before done, the started and finished signals (a chain started from done
// included), the admit and idle hooks, exceptions at the job's edge, a stop between packets, and
// no job after shutdown.
#include <QSignalSpy>
#include <QtTest>
#include <atomic>
#include <memory>
#include <stdexcept>

#include "job_runner.h"
#include "light_host.h"
#include "simulator.h"

namespace {

struct Captured {
    QStringList status, log, errors;
};

// A runner over the host's link with its feedback captured.
std::unique_ptr<app::JobRunner> makeRunner(ecr::EcrLink& link, Captured& c) {
    app::JobRunner::Feedback f;
    f.status = [&c](int panel, const QString& t) { c.status << QString::number(panel) + ":" + t; };
    f.log = [&c](const QString& t) { c.log << t; };
    f.error = [&c](const QString& t) { c.errors << t; };
    return std::make_unique<app::JobRunner>(link, std::move(f));
}

bool idle(app::JobRunner& r) {
    const bool ok = QTest::qWaitFor([&r] { return !r.running(); }, 15000);
    QCoreApplication::processEvents();
    return ok;
}

}  // namespace

class JobRunnerTest : public QObject {
    Q_OBJECT

  private slots:
    void oneJobAtATimeWithCallsInOrder();
    void chainFromDoneSignalsInOrder();
    void admitRefusesAndIdleFollowsTheChain();
    void exceptionsAreMessages();
    void stopEndsBetweenPackets();
    void noJobAfterShutdown();
};

void JobRunnerTest::oneJobAtATimeWithCallsInOrder() {
    ecr::EcrLink link;
    Captured c;
    auto r = makeRunner(link, c);
    QSignalSpy started(r.get(), &app::JobRunner::jobStarted);
    QSignalSpy finished(r.get(), &app::JobRunner::jobFinished);
    QThread* gui = QThread::currentThread();
    std::atomic<bool> release{false};
    QThread* worker = nullptr;
    QStringList seen;
    bool onGui = true;
    QVERIFY(r->start(
        [&](app::JobContext& ctx) {
            worker = QThread::currentThread();
            ctx.status(1, "counter");
            ctx.log("line");
            for (int i = 0; i < 100; ++i)
                ctx.gui([&, i] {
                    onGui = onGui && QThread::currentThread() == gui;
                    seen << QString::number(i);
                });
            while (!release) QThread::msleep(1);
        },
        [&](const app::JobResult& res) {
            QVERIFY(!res.stopped && !res.failed);
            seen << "done";
        }));
    QVERIFY(r->running());
    QCOMPARE(started.count(), 1);
    // A second job is refused while the first runs, and changes nothing.
    bool second = false;
    QVERIFY(!r->start([&](app::JobContext&) { second = true; }));
    QCOMPARE(started.count(), 1);
    release = true;
    QVERIFY(idle(*r));
    QVERIFY(!second);
    QCOMPARE(finished.count(), 1);
    QVERIFY(worker && worker != gui);
    QVERIFY(onGui);
    QCOMPARE(seen.size(), 101);
    QCOMPARE(seen.first(), QString("0"));
    QCOMPARE(seen[99], QString("99"));
    QCOMPARE(seen.last(), QString("done"));
    QCOMPARE(c.status, QStringList{"1:counter"});
    QCOMPARE(c.log, QStringList{"line"});
    // Free again: the next job starts.
    QVERIFY(r->start([](app::JobContext&) {}));
    QVERIFY(idle(*r));
    QCOMPARE(finished.count(), 2);
}

void JobRunnerTest::chainFromDoneSignalsInOrder() {
    ecr::EcrLink link;
    Captured c;
    auto r = makeRunner(link, c);
    QStringList events;
    connect(r.get(), &app::JobRunner::jobStarted, r.get(), [&] { events << "started"; });
    connect(r.get(), &app::JobRunner::jobFinished, r.get(), [&] { events << "finished"; });
    int jobs = 0;
    QVERIFY(r->start(
        [&](app::JobContext&) { ++jobs; },
        [&](const app::JobResult&) { QVERIFY(r->start([&](app::JobContext&) { ++jobs; })); }));
    QVERIFY(idle(*r));
    QCOMPARE(jobs, 2);
    QCOMPARE(events, QStringList({"started", "finished", "started", "finished"}));
}

void JobRunnerTest::admitRefusesAndIdleFollowsTheChain() {
    ecr::EcrLink link;
    Captured c;
    auto r = makeRunner(link, c);
    bool open = false;
    int idles = 0;
    r->admit = [&open] { return open; };
    r->idle = [&idles] { ++idles; };
    QSignalSpy started(r.get(), &app::JobRunner::jobStarted);
    QVERIFY(!r->start([](app::JobContext&) {}));
    QCOMPARE(started.count(), 0);
    open = true;
    QVERIFY(r->start([](app::JobContext&) {},
                     [&](const app::JobResult&) { r->start([](app::JobContext&) {}); }));
    QVERIFY(idle(*r));
    QCOMPARE(started.count(), 2);
    QCOMPARE(idles, 1);  // once, after the chain's last job
}

void JobRunnerTest::exceptionsAreMessages() {
    ecr::EcrLink link;
    Captured c;
    auto r = makeRunner(link, c);
    app::JobResult got;
    QVERIFY(r->start([](app::JobContext&) { throw std::runtime_error("disk full"); },
                     [&](const app::JobResult& res) { got = res; }));
    QVERIFY(idle(*r));
    QVERIFY(got.failed);
    QCOMPARE(got.error, QString("disk full"));
    QCOMPARE(c.errors, QStringList{"disk full"});
    // A throwing done is a message too, whatever it throws; the job still finishes and the
    // runner takes the next job with its signals.
    QSignalSpy started(r.get(), &app::JobRunner::jobStarted);
    QSignalSpy finished(r.get(), &app::JobRunner::jobFinished);
    QVERIFY(r->start([](app::JobContext&) {},
                     [](const app::JobResult&) { throw std::logic_error("bad done"); }));
    QVERIFY(idle(*r));
    QVERIFY(r->start([](app::JobContext&) {}, [](const app::JobResult&) { throw 42; }));
    QVERIFY(idle(*r));
    QCOMPARE(c.errors.size(), 3);
    QCOMPARE(c.errors[1], QString("bad done"));
    QCOMPARE(c.errors[2], QString("Unknown Error !"));
    QCOMPARE(finished.count(), 2);
    bool ran = false;
    QVERIFY(r->start([&](app::JobContext&) { ran = true; }));
    QVERIFY(idle(*r));
    QVERIFY(ran);
    QCOMPARE(started.count(), 3);
    QCOMPARE(finished.count(), 3);
}

void JobRunnerTest::stopEndsBetweenPackets() {
    testing_host::LightHost host;
    QVERIFY(host.connect());
    app::JobRunner& r = host.jobs();
    const size_t before = host.simulator->frames().size();
    std::atomic<int> sent{0};
    int32_t last = 0;
    app::JobResult got;
    QVERIFY(r.start(
        [&](app::JobContext& ctx) {
            for (int i = 0; i < 1000; ++i) {
                ecr::TStringDynArray f;
                last = ctx.exec("get_status;", f);
                if (last != 0) return;
                ++sent;
            }
        },
        [&](const app::JobResult& res) { got = res; }));
    QVERIFY(QTest::qWaitFor([&] { return sent >= 3; }, 10000));
    r.stop();
    QVERIFY(host.idle(5000));
    QVERIFY(got.stopped && !got.failed);
    QCOMPARE(last, 314);
    QVERIFY(sent < 1000);
    // Nothing went out after the stop: the packets answered, and at most the one in flight.
    const size_t frames = host.simulator->frames().size() - before;
    QVERIFY2(frames == static_cast<size_t>(sent) || frames == static_cast<size_t>(sent) + 1,
             qPrintable(QString("%1 frames, %2 answered").arg(frames).arg(sent.load())));
    // The link stays usable for the next job.
    int32_t code = -1;
    QVERIFY(r.start([&](app::JobContext& ctx) {
        ecr::TStringDynArray f;
        code = ctx.exec("get_status;", f);
    }));
    QVERIFY(host.idle());
    QCOMPARE(code, 0);
}

void JobRunnerTest::noJobAfterShutdown() {
    ecr::EcrLink link;
    Captured c;
    auto r = makeRunner(link, c);
    std::atomic<bool> began{false}, stopped{false};
    QVERIFY(r->start([&](app::JobContext& ctx) {
        began = true;
        while (!ctx.stopped()) QThread::msleep(1);
        stopped = true;
    }));
    QVERIFY(QTest::qWaitFor([&] { return began.load(); }, 5000));
    r->shutdown();  // asks the running job to stop and waits for it
    QVERIFY(stopped);
    QVERIFY(!r->start([](app::JobContext&) {}));
}

QTEST_MAIN(JobRunnerTest)
#include "test_job_runner.moc"
