// A light page host for page tests: the one job runner over a link of its own, the scripted
// desktop, settings kept in memory, and the status panels, message log and dialogs captured.
// Optionally the simulated register on COM1, opened straight on its pseudo-terminal. A page is
// built into window() as the main window would build it, without the main window.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cp1251.h"
#include "page_host.h"
#include "platform/desktop.h"
#include "range_dialog.h"
#include "result_codes.h"
#include "simulator.h"
#include "window_messages.h"
#include "window_text.h"

namespace testing_host {

// The bytes of a file named by the window's kind of name, read and written whole.
inline void writeFile(const QString& path, const std::string& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The simulated register as the tests run it: a short idle tick, the line at baud (0: as fast
// as the pseudo-terminal goes).
inline sim::Options simOptions(int baud) {
    sim::Options o;
    o.synInterval = std::chrono::milliseconds(50);
    o.baud = baud;
    return o;
}

class LightHost : public app::PageHost {
  public:
    static constexpr int kPort = 1;

    // A fresh folder (the current folder too) and, with with_register, the simulated register;
    // baud: its line's speed (0: as fast as the pseudo-terminal goes).
    explicit LightHost(bool with_register = true, int baud = 0) : old_cwd_(QDir::currentPath()) {
        QDir::setCurrent(dir_.path());
        program_dir_ = dir_.path().toStdString();
        if (with_register) {
            simulator = std::make_unique<sim::Simulator>(simOptions(baud));
            simulator->start();
        }
        app::JobRunner::Feedback feedback;
        feedback.status = [this](int panel, const QString& text) { putSts(panel, text); };
        feedback.log = [this](const QString& text) { msg_put(text); };
        feedback.error = [this](const QString& text) { ShowerrWind(app::ToAnsi(text)); };
        jobs_ = std::make_unique<app::JobRunner>(link_, std::move(feedback));
        app::GuiQueue* q = &jobs_->gui();
        link_.hooks.status = [this, q](int panel, const std::string& text) {
            q->post([this, panel, text] { putSts(panel, app::FromAnsi(text)); });
        };
        link_.hooks.msg_put = [this, q](const std::string& text) {
            q->post([this, text] { msg_put(text); });
        };
        link_.hooks.beep = [](int, int) {};
        link_.hooks.sleep = [](int) {};
        window_.setObjectName("LightHost");
        window_.resize(1000, 700);
    }
    ~LightHost() override {
        // A job still running after a failed check ends once the register falls silent.
        if (jobs_->running() && simulator) simulator->stop();
        jobs_->shutdown();
        delete page_;
        jobs_.reset();
        simulator.reset();
        QDir::setCurrent(old_cwd_);
    }
    LightHost(const LightHost&) = delete;
    LightHost& operator=(const LightHost&) = delete;

    // The page the test builds on this host: shown in the host's window, freed with the host.
    template <class Page>
    Page* show(Page* page) {
        page_ = page;
        page->setParent(&window_);
        page->resize(window_.size());
        window_.show();
        (void)QTest::qWaitForWindowExposed(&window_);
        return page;
    }

    // Opens the link on the simulator's line at 115200 8N1, as connecting does.
    bool connect() {
        if (!simulator) return false;
        const std::string path = simulator->slavePath();
        link_.sio.setResolver([path](int n) { return n == kPort ? path : std::string(); });
        ecr::TPortCfg& c = link_.PortCfg;
        c = ecr::TPortCfg{};
        c.PortNo = kPort;
        ecr::SetBaudIdx(c, 16);
        ecr::SetParityIdx(c, 0);
        ecr::SetDataBitsIdx(c, 3);
        ecr::SetStopBitsIdx(c, 0);
        c.DtrOn = true;
        c.RtsOn = true;
        // As the window connects: the port opened and the register's model read, in a job.
        bool ok = false;
        std::string model;
        const bool started = startJob([&](app::JobContext& ctx) {
            if (!ctx.link.OpenCom()) return;
            ecr::TStringDynArray f;
            ctx.exec("read_table;0;1;", f);
            ok = !f.empty() && f[0] == "0";
            if (ok && f.size() > 1) model = f[1];
        });
        if (!started || !idle()) return false;
        link_.EcrModel = model;
        link_.ModelIdx = link_.GetModelIdx(model);
        return ok && link_.PortOpened;
    }

    // Closes the port, as disconnecting does once no job runs.
    void disconnect() { link_.CloseCom(); }

    // Waits until no job runs and its queued calls have run; false when one still runs.
    bool idle(int ms = 15000) {
        const bool ok = QTest::qWaitFor([this] { return !jobs_->running(); }, ms);
        QCoreApplication::processEvents();
        return ok;
    }

    // The payloads the register received from the frame numbered first on.
    std::vector<std::string> payloadsFrom(size_t first) const {
        std::vector<std::string> out;
        const auto frames = simulator->frames();
        for (size_t i = first; i < frames.size(); ++i)
            out.emplace_back(frames[i].begin(), frames[i].end());
        return out;
    }

    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    QStringList dialogTexts() const {
        QStringList out;
        for (const auto& m : desktop_.messages) out << m.text;
        return out;
    }
    QStringList logLines() const { return log_; }
    template <class T>
    T* child(const char* name) const {
        return window_.findChild<T*>(QString::fromLatin1(name));
    }
    platform::ScriptedDesktop& scripted() { return desktop_; }
    QWidget& window() { return window_; }

    // --- feedback ---
    void putSts(int panel, const QString& text) override {
        if (panel >= 0 && panel < 2) panels_[panel] = text;
    }
    void ClrSts(int panel) override { putSts(panel, QString()); }
    void ClrStsAll() override { panels_[0] = panels_[1] = QString(); }
    void msg_put(const std::string& text) override {
        ClrStsAll();
        const QString line = app::FromAnsi(text);
        log_ << (line.isEmpty() ? QString(" ") : line);
        putSts(1, line);
    }
    void msg_put(const QString& text) override { msg_put(app::ToAnsi(text)); }
    void ShowerrWind(const std::string& text) override {
        DlgVM(1, app::FromAnsi(text));
        msg_put(text);
    }
    void NoError() override { putSts(1, app::FromAnsi(ecr::ErrCodeToStr(0))); }
    // The window's five message boxes, with its captions and the confirmation's question.
    bool DlgVM(int kind, const QString& text) override {
        using texts::WMsg;
        platform::MessageRequest r;
        r.text = text;
        switch (kind) {
            case 0:
                r.kind = platform::DlgKind::Warning;
                r.caption = app::W(WMsg::CapWarning);
                break;
            case 1:
                r.kind = platform::DlgKind::Error;
                r.caption = app::W(WMsg::CapError);
                break;
            case 2:
                r.kind = platform::DlgKind::Information;
                r.caption = app::W(WMsg::CapInformation);
                break;
            case 3:
                r.kind = platform::DlgKind::Confirmation;
                r.caption = app::W(WMsg::CapConfirmation);
                r.text = text + "\n\r" + app::W(WMsg::AreYouSure);
                r.yes = app::W(WMsg::Yes);
                r.no = app::W(WMsg::No);
                break;
            default:
                r.kind = platform::DlgKind::Plain;
                break;
        }
        return desktop_.message(&window_, r);
    }
    bool AskYesNo(const QString& text) override {
        platform::MessageRequest r;
        r.kind = platform::DlgKind::YesNo;
        r.caption = app::W(texts::WMsg::CapConfirmation);
        r.text = text;
        r.yes = app::W(texts::WMsg::Yes);
        r.no = app::W(texts::WMsg::No);
        return desktop_.message(&window_, r);
    }
    QString statusText(int panel) const override {
        return panel >= 0 && panel < 2 ? panels_[panel] : QString();
    }
    void appendLog(const QString& text) override { log_ << text; }
    bool AllesKlar() override {
        if (link_.PortOpened && link_.PortReady && !jobs_->running()) return true;
        const QString port = "COM" + QString::number(link_.PortCfg.PortNo) + " ";
        putSts(1,
               port + app::W(link_.PortOpened ? texts::WMsg::PortBusy : texts::WMsg::PortNotOpen));
        return false;
    }
    void ShowSts1(int32_t code, const ecr::TStringDynArray&) override { statusReads << code; }

    // --- register work ---
    app::JobRunner& jobs() override { return *jobs_; }
    bool startJob(std::function<void(app::JobContext&)> work,
                  std::function<void(const app::JobResult&)> done = {}) override {
        return jobs_->start(std::move(work), std::move(done));
    }

    // --- what the pages read and keep ---
    ecr::EcrLink& link() override { return link_; }
    platform::Desktop& desktop() override { return desktop_; }
    std::string ReadIni(const std::string& section, const std::string& key) const override {
        const auto it = ini.find({section, key});
        return it == ini.end() ? std::string() : it->second;
    }
    bool WriteIni(const std::string& section, const std::string& key,
                  const std::string& value) override {
        ini[{section, key}] = value;
        return true;
    }
    const std::filesystem::path& programDir() const override { return program_dir_; }
    QWidget* dialogParent() override { return &window_; }

    // --- what the pages share through the window ---
    // The window's range dialog, shown through the scripted desktop.
    void ViewBarRange() override {
        app::RangeState s;
        s.RangeMode = RangeMode.toStdString();
        s.RangeFrom = RangeFrom.toStdString();
        s.RangeTo = RangeTo.toStdString();
        s.OkFlag = OkFlag;
        {
            app::TForm3 dialog(s, &window_);
            desktop_.runModal(dialog);
        }
        RangeMode = QString::fromStdString(s.RangeMode);
        RangeFrom = QString::fromStdString(s.RangeFrom);
        RangeTo = QString::fromStdString(s.RangeTo);
        OkFlag = s.OkFlag;
    }
    // Recorded, and passed on to the page that owns them when a test builds it (onClearReportGrid,
    // onGoodsSendEnabled).
    void clearReportGrid() override {
        ++reportGridClears;
        if (onClearReportGrid) onClearReportGrid();
    }
    void setGoodsSendEnabled(bool on) override {
        goodsSendEnabled = on;
        if (onGoodsSendEnabled) onGoodsSendEnabled(on);
    }
    void showPages() override { ++pagesShown; }
    void btDbgClick() override {
        testMode = !testMode;
        for (auto& [context, fn] : testModeListeners)
            if (context) fn(testMode);
    }
    void onTestModeChanged(QObject* context, std::function<void(bool on)> fn) override {
        testModeListeners.emplace_back(context, std::move(fn));
    }
    void setStatusTimer(bool on) override { statusTimer = on; }

    std::unique_ptr<sim::Simulator> simulator;
    std::map<std::pair<std::string, std::string>, std::string> ini;
    QList<int32_t> statusReads;  // codes of the short status reads shown
    int reportGridClears = 0;
    std::function<void()> onClearReportGrid;
    std::function<void(bool)> onGoodsSendEnabled;
    bool goodsSendEnabled = false;
    int pagesShown = 0;
    bool testMode = false;
    bool statusTimer = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void(bool)>>> testModeListeners;

  private:
    QTemporaryDir dir_;
    QString old_cwd_;
    std::filesystem::path program_dir_;
    ecr::EcrLink link_;
    platform::ScriptedDesktop desktop_;
    std::unique_ptr<app::JobRunner> jobs_;
    QWidget window_;
    QWidget* page_ = nullptr;
    QString panels_[2];
    QStringList log_;
};

}  // namespace testing_host
