// The window's register worker: one long-lived object on its own thread runs the window's
// register work as jobs, one at a time. A job runs its command lines on the worker and hands
// what it found to the GUI thread through queued calls; it never waits for the window.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "ecr_link.h"
#include "job_answer.h"

namespace app {

class JobContext;

struct JobResult {
    bool stopped = false;  // the job ended because a stop was asked
    bool failed = false;   // the job threw; error holds the text (already shown as a message)
    QString error;
};

// Calls for the GUI thread, run one after another in the order they were posted. A call that
// opens a modal dialog holds back the rest until it returns, so the order holds even then.
// Everything a call carries crosses threads under mutex_; the queued wake-up names a method and
// carries nothing, so no object of ours is built on one thread and freed on the other behind
// Qt's event queue.
class GuiQueue : public QObject {
    Q_OBJECT

  public:
    // context: an object on the GUI thread, whose thread runs the calls; onError shows the text
    // of an exception that a call let out.
    GuiQueue(QObject* context, std::function<void(const QString&)> onError);
    void post(std::function<void()> fn);  // any thread

  private:
    Q_INVOKABLE void drain();

    std::function<void(const QString&)> on_error_;
    std::mutex mutex_;
    std::deque<std::function<void()>> calls_;
    bool posted_ = false;  // a drain is on its way or running
};

namespace detail {
struct Job {
    std::function<void(JobContext&)> work;
    std::function<void(const JobResult&)> done;
    std::atomic<bool> stop{false};
    std::function<void(int, const QString&)> status;  // GUI thread
    std::function<void(const QString&)> log;          // GUI thread
    GuiQueue* gui = nullptr;
    std::function<void(const JobResult&)> ended;  // the window's end of the job, GUI thread
};
}  // namespace detail

// What a job sees on the worker thread.
class JobContext {
  public:
    ecr::EcrLink& link;
    // True once a stop was asked (stop button, disconnect, window closing). The link itself
    // also ends its running exchange between packets with 314 (link.StopReq).
    bool stopped() const;
    // Runs one command line through ExecCmd on the worker; fields are the result line split
    // with ecr::SplitResult (item 0 the code). Returns the code. Once a stop was asked nothing
    // more is sent: the answer is 314.
    int32_t exec(const std::string& line, ecr::TStringDynArray& fields);
    // The same, as one answer.
    Answer ask(const std::string& line);
    // Queues fn to the GUI thread; queued calls run in the order they were made, and all of
    // them before the job's done callback.
    void gui(std::function<void()> fn);
    // Shortcuts through gui(): status-bar panel text and a message-log line (window text).
    void status(int panel, const QString& text);
    void log(const QString& text);

  private:
    friend class LinkWorker;
    JobContext(ecr::EcrLink& l, detail::Job& job) : link(l), job_(job) {}
    detail::Job& job_;
};

// Lives on the worker thread; run() is reached through queued calls only.
class LinkWorker : public QObject {
    Q_OBJECT

  public:
    explicit LinkWorker(ecr::EcrLink& link) : link_(link) {}
    ~LinkWorker() override;
    // Any thread: hands the job over under mutex_ and wakes the worker, which runs it.
    void queue(std::shared_ptr<detail::Job> job);
    // Runs the job, catches what it throws, and posts its end to the GUI queue.
    void run(const std::shared_ptr<detail::Job>& job);

  private:
    Q_INVOKABLE void runNext();

    ecr::EcrLink& link_;
    std::mutex mutex_;
    std::deque<std::shared_ptr<detail::Job>> jobs_;
};

// Text of an exception for a message: UTF-8 as it is, anything else read as code page 1251.
QString ExceptionText(const char* what);
// The message of an exception that is no std::exception.
QString UnknownExceptionText();

}  // namespace app
