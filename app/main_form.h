// The main window TForm1: its pages, menu, status bar and message log, the settings file, the
// connection, the device information and the status block. Register work runs on a worker
// thread while the window keeps serving events; the handlers read as straight sequences.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "ecr_link.h"
#include "ini_file.h"
#include "platform/desktop.h"
#include "platform/port_list.h"
#include "window_messages.h"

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

namespace app {

struct FormOptions {
    std::filesystem::path iniPath;         // the settings file
    std::filesystem::path programDir;      // where the help file is looked for
    platform::Desktop* desktop = nullptr;  // not owned; nullptr: the real desktop
    platform::PortScanRoots scan;
    bool scanDevices = true;           // look for the machine's serial devices on Refresh
    std::function<void()> endProgram;  // default: leave the application's event loop
};

// A window message as window text, and window text as code page 1251 bytes.
QString W(texts::WMsg id);
std::string ToAnsi(const QString& text);
QString FromAnsi(const std::string& text);

class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    explicit TForm1(FormOptions options, QWidget* parent = nullptr);
    ~TForm1() override;

    ecr::EcrLink& link() { return link_; }
    IniFile& ini() { return ini_; }

    // --- feedback ---
    void putSts(int panel, const QString& text);
    void ClrSts(int panel);
    void ClrStsAll();
    void msg_put(const std::string& text);  // code page 1251
    void msg_put(const QString& text);      // narrowed to code page 1251 first
    void ShowerrWind(const std::string& text);
    void NoError();
    bool DlgVM(int kind, const QString& text);
    bool AllesKlar();
    QString statusText(int panel) const;
    QStringList logLines() const;

    // --- settings file ---
    std::string ReadIni(const std::string& section, const std::string& key) const;
    bool WriteIni(const std::string& section, const std::string& key, const std::string& value);

    // --- register work ---
    // Runs job on the worker thread and returns when it has ended; meanwhile the window goes on
    // serving events. False (job not run) while another job runs or the program is closing.
    // The job should look at stop between packets and end early when it is set.
    bool runLinkJob(const std::function<void(const std::atomic<bool>& stop)>& job);
    bool jobRunning() const { return job_running_; }
    // Runs one command line; the result fields (split at ";") go to fields, the code is
    // returned. 308 without touching the link while another job runs.
    int32_t execLine(const std::string& line, ecr::TStringDynArray& fields);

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
    void hideblckedinfo();

    // --- menu ---
    void About1Click();
    void chm1Click();
    void AddUnicodeFont1Click();
    void btDbgClick();

    // --- shared state of the window ---
    QString CurFileName;
    QString RangeFrom, RangeTo, RangeMode;
    QStringList TmpList, TmpList3;
    QString DefFilter;
    int WrBaseFrom = 0;
    QString ProgTitle;
    QString ShortDateFormat;
    bool bt_detailsetpress = false;
    QString iconName;  // which of the program's icons the window shows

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

    std::atomic<bool> stop_{false};
    bool job_running_ = false;
    std::thread worker_;
    bool closing_ = false;
    bool ended_ = false;
    bool autosaving_ = false;
    bool shown_once_ = false;
    bool connected_ = false;           // the window shows the connected state
    bool pending_disconnect_ = false;  // asked for while a job held the port

    QTabWidget* DataExchange = nullptr;
    QLabel* panels_[2] = {nullptr, nullptr};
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
};

}  // namespace app
