// The worker side of a settings block's operation: command lines through the job, the answer's
// fields taken with checks, and the block's feedback handed back to the window in order.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "ecr_link.h"
#include "job_answer.h"

namespace app {

class JobContext;
class PageHost;

// Sees the command lines a page's jobs run, on the worker thread (tests record them).
using LineObserver = std::function<void(const std::string& line)>;

class BlockRun {
  public:
    BlockRun(JobContext& ctx, PageHost& form, LineObserver observer);

    // Runs one command line. Once a command of this job found the port closed, or the port
    // closed under one, the next command throws PortGone instead of running; after a stop
    // request it throws JobStopped.
    Answer exec(const std::string& line);
    bool stopped() const;
    bool portOpen() const;

    // Feedback, run on the GUI thread in the order asked for.
    void gui(std::function<void()> fn);
    // Clears the status bar; inside a batch the running block's text stays in panel 1.
    void clrStsAll();
    void putSts(int panel, const QString& text);
    void noError();
    // The error dialog with the text of the code.
    void errorDialog(int32_t code);
    // "Ошибка <code>" in status panel 0 and straight into the message log, logging on or off.
    void errorLine(int32_t code);
    void msgPut(const QString& text);
    // Refuses the block before any command with the error dialog of code 302; what names the
    // value that cannot be sent (never the value itself).
    void refuse(const QString& what);

    // The batch sets the text of the block that runs.
    void setBlockText(const QString& text) { block_text_ = text; }
    // The first code other than 0 of this job (0: none), and the last code.
    int32_t firstFailure() const { return first_failure_; }
    int32_t lastErr() const { return last_err_; }
    PageHost& form() { return form_; }
    const ecr::EcrLink& link() const;

  private:
    void fail(int32_t code);

    JobContext& ctx_;
    PageHost& form_;
    LineObserver observer_;
    QString block_text_;
    bool port_was_open_;
    bool port_failed_ = false;
    int32_t first_failure_ = 0;
    int32_t last_err_ = 0;
};

// A block operation as it runs on the worker.
using BlockWork = std::function<void(BlockRun&)>;
// Taken on the GUI thread when the operation (or a batch) starts: reads the block's controls
// and gives the work that sends them; an empty function when there is nothing to do.
using BlockPrepare = std::function<BlockWork()>;

}  // namespace app
