// The window over the link's exchange. Stopping a job in the middle of one exchange: the link
// ends it between packets (StopReq, code 314) while the register keeps sending wait packets or
// a long answer, so a stop, a disconnect or closing the window takes about one packet's time,
// and the line is usable afterwards. A register text holding ";" reaches its box whole.
#include <QLineEdit>
#include <QtTest>
#include <chrono>
#include <filesystem>

#include "form_fixture.h"
#include "reg_identity.h"

using testing_app::fillJournal;
using testing_app::Fixture;
using testing_app::iniFor;
using Clock = std::chrono::steady_clock;

namespace {

long long msSince(Clock::time_point t0) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

}  // namespace

class LinkExchangeTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void stopWhileRegisterSendsWaitPackets();
    void disconnectDuringLongTransfer();
    void closeDuringLongTransfer();
    void registerTextWithSemicolon();
};

void LinkExchangeTest::stopWhileRegisterSendsWaitPackets() {
    Fixture fx;
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    fx.simulator->setFault(sim::Fault::synOnly(), sim::FaultMode::Always);
    const size_t frames = fx.simulator->frames().size();
    f.bt_gtStsClick();
    QVERIFY(fx.simulator->waitFrames(frames + 1, std::chrono::seconds(5)));
    QTest::qWait(300);  // a few wait packets
    QVERIFY(f.jobRunning());
    const auto t0 = Clock::now();
    f.stopJob();
    QVERIFY2(fx.idle(1000), "the exchange did not end between packets");
    QVERIFY(msSince(t0) < 1000);
    // Stopped, not failed: a log line, no error dialog.
    QVERIFY(fx.desktop.messages.isEmpty());
    QCOMPARE(f.logLines().last(), QString("314-Операция отменена"));
    // The port is usable.
    fx.simulator->clearFault();
    f.bt_gtStsClick();
    QVERIFY(fx.idle());
    QVERIFY(fx.desktop.messages.isEmpty());
    QCOMPARE(fx.child<QLineEdit>("rcpt_sts")->text(), QString("Закрыт"));
}

void LinkExchangeTest::disconnectDuringLongTransfer() {
    Fixture fx(true, 115200);
    fillJournal(fx.simulator->reg(), 64 * 1024);  // about 6 s of line time
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    QVERIFY(f.link().PortOpened);
    int32_t code = -1;
    app::JobResult result;
    QVERIFY(f.startJob(
        [&](app::JobContext& ctx) {
            ecr::TStringDynArray fields;
            code = ctx.exec("get_ej;96;0;0;;", fields);
        },
        [&](const app::JobResult& r) { result = r; }));
    QVERIFY(fx.simulator->waitAcks(2, std::chrono::seconds(5)));
    const auto t0 = Clock::now();
    f.bt_DiscnctClick();
    QVERIFY2(fx.idle(1500), "the transfer did not end between packets");
    QVERIFY(msSince(t0) < 1500);
    QVERIFY(result.stopped);
    QCOMPARE(code, 314);
    QVERIFY(!f.link().PortOpened);
    QCOMPARE(f.logLines().last(), QString("COM1 закрыт"));
    // Nothing that looks like the whole journal was left behind.
    std::error_code ec;
    const auto size = std::filesystem::file_size("ej.bin", ec);
    QVERIFY(ec || size < sim::journalSize(fx.simulator->reg()));
    // The line is usable again once the register has given up the answer nobody
    // acknowledges any more (its acknowledge time-out).
    QTest::qWait(3500);
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    QVERIFY2(f.link().PortOpened, qPrintable(f.logLines().join(" | ")));
}

void LinkExchangeTest::closeDuringLongTransfer() {
    Fixture fx(true, 115200);
    fillJournal(fx.simulator->reg(), 64 * 1024);
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    app::JobResult result;
    QVERIFY(f.startJob(
        [&](app::JobContext& ctx) {
            ecr::TStringDynArray fields;
            ctx.exec("get_ej;96;0;0;;", fields);
        },
        [&](const app::JobResult& r) { result = r; }));
    QVERIFY(fx.simulator->waitAcks(2, std::chrono::seconds(5)));
    fx.desktop.answers = {true};
    const auto t0 = Clock::now();
    f.close();
    QCOMPARE(fx.ends, 0);
    QTRY_COMPARE_WITH_TIMEOUT(fx.ends, 1, 1500);
    QVERIFY(msSince(t0) < 1500);
    QVERIFY(result.stopped);
    QVERIFY(!f.jobRunning());
}

void LinkExchangeTest::registerTextWithSemicolon() {
    Fixture fx;
    fx.simulator->reg().locked(
        [](sim::Register& r) { r.state<sim::IdentityState>().version = "FW 3.12; build 7"; });
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    f.bt_FillClick();
    QVERIFY(fx.idle());
    const QString shown = fx.child<QLineEdit>("SoftVersion")->text();
    QVERIFY2(shown.startsWith("FW 3.12; build 7"), qPrintable(shown));
}

QTEST_MAIN(LinkExchangeTest)
#include "test_link_exchange.moc"
