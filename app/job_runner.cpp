#include "job_runner.h"

#include <exception>

namespace app {

JobRunner::JobRunner(ecr::EcrLink& link, Feedback feedback, QObject* parent)
    : QObject(parent), link_(link), feedback_(std::move(feedback)) {
    gui_ = std::make_unique<GuiQueue>(this, [this](const QString& text) {
        if (feedback_.error) feedback_.error(text);
    });
    worker_ = new LinkWorker(link_);
    worker_->moveToThread(&thread_);
    thread_.setObjectName("LinkWorker");
    thread_.start();
}

JobRunner::~JobRunner() {
    shutdown();
    delete worker_;
}

void JobRunner::shutdown() {
    down_ = true;
    stop();
    thread_.quit();
    thread_.wait();
}

bool JobRunner::start(std::function<void(JobContext&)> work,
                      std::function<void(const JobResult&)> done) {
    if (down_ || running_ || (admit && !admit())) return false;
    auto job = std::make_shared<detail::Job>();
    job->work = std::move(work);
    job->done = std::move(done);
    job->status = feedback_.status;
    job->log = feedback_.log;
    job->gui = gui_.get();
    job->ended = [this, raw = job.get()](const JobResult& r) {
        // The job keeps itself alive through the queued call that carries this.
        if (job_ && job_.get() == raw) ended(job_, r);
    };
    job_ = job;
    running_ = true;
    link_.StopReq = false;
    worker_->queue(job);
    if (in_done_)
        start_deferred_ = true;
    else
        emit jobStarted();
    return true;
}

void JobRunner::stop() {
    if (!job_) return;
    job_->stop = true;
    link_.StopReq = true;
}

void JobRunner::ended(const std::shared_ptr<detail::Job>& job_in, const JobResult& r) {
    const std::shared_ptr<detail::Job> job = job_in;  // job_ is reset below
    job_.reset();
    running_ = false;
    if (r.failed && feedback_.error) feedback_.error(r.error);
    if (job->done) {
        in_done_ = true;
        try {
            job->done(r);
        } catch (const std::exception& e) {
            if (feedback_.error) feedback_.error(ExceptionText(e.what()));
        } catch (...) {
            // Whatever done throws, the job has ended: the finished signal still comes.
            if (feedback_.error) feedback_.error(UnknownExceptionText());
        }
        in_done_ = false;
    }
    emit jobFinished();
    if (start_deferred_) {
        start_deferred_ = false;
        emit jobStarted();
    }
    if (running_) return;  // done went on with the next job of its chain
    if (idle) idle();
}

}  // namespace app
