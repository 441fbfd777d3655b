// The main window TForm1: its pages, menu, status bar and message log, the settings file, the
// connection, the device information and the status block. Register work runs as jobs on one
// long-lived worker thread; a handler reads its controls, starts a job, and the job's results
// come back to the controls through queued calls.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <QThread>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ecr_link.h"
#include "ini_file.h"
#include "job_runner.h"
#include "page_host.h"
#include "page_jobs.h"
#include "platform/desktop.h"
#include "platform/port_list.h"
#include "window_messages.h"
#include "window_text.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QWidget;

namespace goods {
class GoodsFilesUi;
}
namespace reports {
class GoodsPanel;
class ReportsPage;
}  // namespace reports
namespace goods {
class GoodsPage;
class GoodsTransfers;
}  // namespace goods

namespace app {

class StatusPanel;
class FileTools;
class OtherSettingsPage;
class ProfileButtons;
class ReceiptPage;
class SettingsPage;

struct FormOptions {
    std::filesystem::path iniPath;         // the settings file
    std::filesystem::path programDir;      // where the help file is looked for
    platform::Desktop* desktop = nullptr;  // not owned; nullptr: the real desktop
    platform::PortScanRoots scan;
    bool scanDevices = true;           // look for the machine's serial devices on Refresh
    std::function<void()> endProgram;  // default: leave the application's event loop
};

class TForm1 : public QMainWindow, public PageHost {
    Q_OBJECT

  public:
    explicit TForm1(FormOptions options, QWidget* parent = nullptr);
    ~TForm1() override;

    ecr::EcrLink& link() override { return link_; }
    reports::ReportsPage* reportsPage() const { return reportsPage_; }
    IniFile& ini() { return ini_; }
    platform::Desktop& desktop() override { return *desktop_; }
    const std::filesystem::path& programDir() const override { return options_.programDir; }
    QWidget* dialogParent() override { return this; }
    goods::GoodsPage* goodsPage() const { return goodsPage_; }
    // The settings pages D, E and G.
    SettingsPage* settingsPage() const { return settings_page_; }
    ReceiptPage* receiptPage() const { return receipt_page_; }
    OtherSettingsPage* otherSettingsPage() const { return other_settings_page_; }
    goods::GoodsTransfers* goodsTransfers() const { return goodsTransfers_; }
    // The goods page's file menus and the reports page's goods panel.
    goods::GoodsFilesUi* goodsFiles() const { return goodsFiles_; }
    reports::GoodsPanel* goodsPanel() const { return goodsPanel_; }
    // The profile buttons of every page, with the key of the profiles' passwords.
    ProfileButtons* profileButtons() const { return profile_buttons_; }
    // The file comparison and the logo conversion, which no control reaches.
    FileTools* fileTools() const { return file_tools_; }

    // --- feedback ---
    void putSts(int panel, const QString& text) override;
    void ClrSts(int panel) override;
    void ClrStsAll() override;
    void msg_put(const std::string& text) override;  // code page 1251
    void msg_put(const QString& text) override;      // narrowed to code page 1251 first
    void ShowerrWind(const std::string& text) override;
    void NoError() override;
    bool DlgVM(int kind, const QString& text) override;
    bool AskYesNo(const QString& text) override;
    bool AllesKlar() override;
    void appendLog(const QString& text) override;
    QString statusText(int panel) const override;
    QStringList logLines() const;

    // --- settings file ---
    std::string ReadIni(const std::string& section, const std::string& key) const override;
    bool WriteIni(const std::string& section, const std::string& key,
                  const std::string& value) override;

    // --- register work ---
    // Starts work on the worker thread (one long-lived QObject on its own QThread). Returns
    // false and changes nothing while another job runs, a disconnect waits for the running one,
    // or the window is closing. done (optional) runs on the GUI thread after every gui() call
    // the job queued. An exception in work is caught at the job's edge, shown as an error
    // message (ShowerrWind) and reported in JobResult.failed; it never ends the program.
    bool startJob(std::function<void(JobContext&)> work,
                  std::function<void(const JobResult&)> done = {}) override;
    JobRunner& jobs() override { return *jobs_; }
    bool jobRunning() const { return jobs_->running(); }
    void stopJob() { jobs_->stop(); }  // asks the running job to stop between packets

    // --- start and end ---
    void FormCreate();
    void FormShow();
    void FormActivate();
    void E1Click();
    bool ended() const { return ended_; }
    void setwords();

    // --- message log page ---
    void bt_svviewClick();
    void bt_ClearClick();
    void bt_prnviewClick();
    void cb_msgenblClick();

    // --- working folder ---
    void View1Click();
    void ChangeWD1Click();
    void Opendirinfileexplorer1Click();

    // --- connection ---
    void Refresh();
    bool CfgOKClick();
    void bt_ConncktClick();
    void bt_DiscnctClick();
    void bt_detailsetClick();
    void Config1Click();
    void cb_ecrtypSelect(int row);
    void hideitems();
    void showitems();
    void ShowStatusN();
    QString portPath(int port) const;

    // --- device information and status ---
    void bt_FillClick();
    void bt_getp1Click();
    void bt_gtStsClick();
    void bt_getp5Click();
    void cb_statusClick();
    void GetSts1();
    // The short status read's answer ("get_status;" run by a job) shown on the window.
    void ShowSts1(int32_t code, const ecr::TStringDynArray& fields) override;
    void hideblckedinfo();

    // --- menu ---
    void About1Click();
    void chm1Click();
    void AddUnicodeFont1Click();
    void btDbgClick() override;

    // --- range dialog: a new one for each call, answering through the shared values ---
    void ViewBarRange() override;
    void clearReportGrid() override;
    void setGoodsSendEnabled(bool on) override;
    void showPages() override;
    void onTestModeChanged(QObject* context, std::function<void(bool on)> fn) override;
    void setStatusTimer(bool on) override;

    // --- shared state of the window (the pages' share is PageHost's) ---
    QString ProgTitle;
    bool bt_detailsetpress = false;
    QString iconName;  // which of the program's icons the window shows

  signals:
    void jobStarted();
    void jobFinished();
    // Test mode was switched (btDbgClick): pages show or hide what only test mode offers.
    void testModeChanged(bool on);

  public:
    // Record fields shared with the profile pages.
    struct EcrInfo {
        QString Model, SoftVersion, SerNum, ManufactDate, Mbsernum, FiscDate, FiscNumber, ObjNum,
            DevNum, curdate, curtime, lastzdate, Numofzrep, NumTaxratechg, NumResets, srvDate1;
    } ECRinfo;
    QStringList infstatus;  // the nineteen status values, in the order of the profile file

  protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void buildWindow();
    void fitStartSize();  // the window's size at start
    QWidget* busyGate(QWidget* control);
    void jobsIdle();  // a job's chain has ended
    QWidget* buildConnectionPage();
    QWidget* buildReportsPage();
    QWidget* buildLogPage();
    void buildMenu();
    void bindLinkHooks();
    void readSettings();
    void setIcon(const QString& name);
    void applyModelIcon(const QString& model_text);
    void Memo1Change();
    bool saveLog();
    void finishClose();
    void connectionControlsEnabled(bool on);
    void linkLost();
    void setBlocked(const ecr::TStringDynArray& status);
    void refreshPortPath();
    QString portName() const;
    int itemPort(int index) const;
    // The failure of a register step: a dialog, or only a log line when a stop ended it.
    template <class T>
    T* child(const char* name) const {
        return findChild<T*>(QString::fromLatin1(name));
    }

    FormOptions options_;
    std::unique_ptr<platform::Desktop> own_desktop_;
    platform::Desktop* desktop_ = nullptr;
    IniFile ini_;
    ecr::EcrLink link_;

    // Port number -> device path, read by the link's resolver on the worker thread.
    struct PortTable {
        std::mutex mutex;
        std::map<int, std::string> paths;
    };
    std::shared_ptr<PortTable> ports_ = std::make_shared<PortTable>();

    std::unique_ptr<JobRunner> jobs_;
    JobControls* gates_ = nullptr;  // hold the register buttons while a job runs
    bool closing_ = false;
    bool ended_ = false;
    bool autosaving_ = false;
    bool shown_once_ = false;
    bool connected_ = false;           // the window shows the connected state
    std::string ecrModel_;             // EcrModel as the connection left it
    bool pending_disconnect_ = false;  // asked for while a job held the port

    QTabWidget* DataExchange = nullptr;
    reports::ReportsPage* reportsPage_ = nullptr;
    goods::GoodsPage* goodsPage_ = nullptr;
    goods::GoodsTransfers* goodsTransfers_ = nullptr;
    StatusPanel* panels_[2] = {nullptr, nullptr};
    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox* cb_msgenbl = nullptr;
    QComboBox* cb_ecrtyp = nullptr;
    QComboBox* cbPort = nullptr;
    QComboBox* cbBaudRate = nullptr;
    QComboBox* cbParity = nullptr;
    QComboBox* cbByteSize = nullptr;
    QComboBox* cbStopBits = nullptr;
    QCheckBox *chHw = nullptr, *chSw = nullptr, *chDtr = nullptr, *chRts = nullptr;
    QGroupBox* ConnSet = nullptr;
    QWidget* ConnDetails = nullptr;
    QMenu* S1 = nullptr;
    QTimer* Timer1 = nullptr;
    SettingsPage* settings_page_ = nullptr;
    ReceiptPage* receipt_page_ = nullptr;
    OtherSettingsPage* other_settings_page_ = nullptr;
    goods::GoodsFilesUi* goodsFiles_ = nullptr;
    reports::GoodsPanel* goodsPanel_ = nullptr;
    ProfileButtons* profile_buttons_ = nullptr;
    FileTools* file_tools_ = nullptr;
};

}  // namespace app
