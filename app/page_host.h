// What a page of the window takes from the window that holds it: feedback (status panels,
// message log, dialogs), the one job runner, the desktop, the settings file, the link state
// the pages show, the range request, and the window's shared values. The main window is one
// host; tests build pages on a light one.
#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <string>

#include "ecr_link.h"
#include "job_runner.h"
#include "platform/desktop.h"
#include "window_text.h"

class QWidget;

namespace app {

class PageHost {
  public:
    virtual ~PageHost() = default;

    // --- feedback ---
    virtual void putSts(int panel, const QString& text) = 0;
    virtual void ClrSts(int panel) = 0;
    virtual void ClrStsAll() = 0;
    virtual void msg_put(const std::string& text) = 0;  // code page 1251
    virtual void msg_put(const QString& text) = 0;      // narrowed to code page 1251 first
    virtual void ShowerrWind(const std::string& text) = 0;
    virtual void NoError() = 0;
    virtual bool DlgVM(int kind, const QString& text) = 0;
    // The plain confirmation box: the question alone, Yes and No; true only for Yes.
    virtual bool AskYesNo(const QString& text) = 0;
    virtual QString statusText(int panel) const = 0;
    // A line straight into the message log page, whether logging is switched on or not.
    virtual void appendLog(const QString& text) = 0;
    // The port is open and no exchange runs; otherwise says why with a message.
    virtual bool AllesKlar() = 0;
    // The short status read's answer shown in the window's status block.
    virtual void ShowSts1(int32_t code, const ecr::TStringDynArray& fields) = 0;

    // --- register work: the one job runner ---
    virtual JobRunner& jobs() = 0;
    virtual bool startJob(std::function<void(JobContext&)> work,
                          std::function<void(const JobResult&)> done = {}) = 0;
    bool jobRunning() { return jobs().running(); }
    void stopJob() { jobs().stop(); }

    // --- what the pages read and keep ---
    virtual ecr::EcrLink& link() = 0;
    virtual platform::Desktop& desktop() = 0;
    virtual std::string ReadIni(const std::string& section, const std::string& key) const = 0;
    virtual bool WriteIni(const std::string& section, const std::string& key,
                          const std::string& value) = 0;
    virtual const std::filesystem::path& programDir() const = 0;
    // The window that the pages' own dialogs belong to.
    virtual QWidget* dialogParent() = 0;

    // --- what the pages share through the window ---
    // The range dialog: RangeMode, RangeFrom and RangeTo in, OkFlag and the texts out.
    virtual void ViewBarRange() = 0;
    // The report grid, which the goods files and the reports page both fill: emptied.
    virtual void clearReportGrid() = 0;
    // The reports page's goods write button, offered for a goods file being loaded.
    virtual void setGoodsSendEnabled(bool on) = 0;
    // The page control shown again after a step that hid it.
    virtual void showPages() = 0;
    // Switches test mode.
    virtual void btDbgClick() = 0;
    // fn runs (with context's life) each time test mode is switched.
    virtual void onTestModeChanged(QObject* context, std::function<void(bool on)> fn) = 0;
    // The window's status timer (Timer1) started or stopped.
    virtual void setStatusTimer(bool on) = 0;

    // --- the window's shared values ---
    QString CurFileName;
    QString RangeFrom, RangeTo, RangeMode;
    int OkFlag = 0;  // the last range, filter or goods-write dialog was confirmed
    QStringList TmpList, TmpList3;
    QString DefFilter;
    int WrBaseFrom = 0;
    QString ShortDateFormat;
};

}  // namespace app
