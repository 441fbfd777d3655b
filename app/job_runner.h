// The window's one job runner: register work runs as jobs, one at a time, on one long-lived
// worker thread. A job's queued calls, its done callback and the started and finished signals
// all come on the GUI thread, in the order they were made.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>

#include "link_worker.h"

namespace app {

class JobRunner : public QObject {
    Q_OBJECT

  public:
    // Where a job's status texts, log lines and failures go (GUI thread).
    struct Feedback {
        std::function<void(int panel, const QString& text)> status;
        std::function<void(const QString& text)> log;
        std::function<void(const QString& text)> error;
    };

    JobRunner(ecr::EcrLink& link, Feedback feedback, QObject* parent = nullptr);
    // A running job is asked to stop and waited for: nothing is killed.
    ~JobRunner() override;

    // Starts work on the worker. Returns false and changes nothing while another job runs or
    // admit (when set) says no. done (optional) runs on the GUI thread after every call the job
    // queued. An exception in work or done is shown through Feedback::error and reported in
    // JobResult.failed; it never ends the program.
    bool start(std::function<void(JobContext&)> work,
               std::function<void(const JobResult&)> done = {});
    bool running() const { return running_; }
    void stop();  // asks the running job to stop between packets
    // Stops the running job, waits for it and ends the worker; no job starts afterwards.
    void shutdown();
    GuiQueue& gui() { return *gui_; }

    // Asked before a job starts; false refuses it.
    std::function<bool()> admit;
    // Runs after a job's chain has ended (no further job started by its done).
    std::function<void()> idle;

  signals:
    void jobStarted();
    void jobFinished();

  private:
    void ended(const std::shared_ptr<detail::Job>& job, const JobResult& r);

    ecr::EcrLink& link_;
    Feedback feedback_;
    std::unique_ptr<GuiQueue> gui_;
    QThread thread_;
    LinkWorker* worker_ = nullptr;
    std::shared_ptr<detail::Job> job_;  // the running job
    bool running_ = false;
    bool in_done_ = false;         // a job's done callback runs
    bool start_deferred_ = false;  // done started the next job: jobStarted after jobFinished
    bool down_ = false;            // shutdown() ran
};

}  // namespace app
