#include "link_worker.h"

#include <exception>
#include <new>

#include "messages.h"
#include "qt_text.h"
#include "window_text.h"

namespace app {

QString UnknownExceptionText() {
    return U(texts::Text(texts::Msg::UnknownError));
}

QString ExceptionText(const char* what) {
    const QByteArray bytes(what ? what : "");
    const QString utf8 = QString::fromUtf8(bytes);
    // Text that is not UTF-8 comes from register data or old files: code page 1251.
    if (utf8.toUtf8() == bytes) return utf8;
    return FromAnsi(bytes.toStdString());
}

// --- the GUI queue ---

GuiQueue::GuiQueue(QObject* context, std::function<void(const QString&)> onError)
    : on_error_(std::move(onError)) {
    moveToThread(context->thread());
}

void GuiQueue::post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(fn));
    if (posted_) return;
    posted_ = true;
    QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
}

void GuiQueue::drain() {
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard lock(mutex_);
            if (calls_.empty()) {
                posted_ = false;
                return;
            }
            fn = std::move(calls_.front());
            calls_.pop_front();
        }
        try {
            fn();
        } catch (const std::bad_alloc&) {
            if (on_error_) on_error_(W(texts::WMsg::OutOfMemory));
        } catch (const std::exception& e) {
            if (on_error_) on_error_(ExceptionText(e.what()));
        } catch (...) {
            if (on_error_) on_error_(UnknownExceptionText());
        }
    }
}

// --- what a job sees ---

bool JobContext::stopped() const {
    return job_.stop.load();
}

int32_t JobContext::exec(const std::string& line, ecr::TStringDynArray& fields) {
    fields.clear();
    if (stopped()) {
        // Callers read item 0 as the code, so a stopped job gets the same shape of answer as a
        // command that ran.
        fields.push_back("314");
        return 314;
    }
    link.CmdLine = line;
    std::string reply;
    const int32_t code = link.ExecCmd(reply);
    ecr::SplitResult(reply, fields);
    if (fields.empty()) fields.push_back(std::to_string(code));
    return code;
}

Answer JobContext::ask(const std::string& line) {
    ecr::TStringDynArray fields;
    const int32_t code = exec(line, fields);
    return Answer(code, std::move(fields));
}

void JobContext::gui(std::function<void()> fn) {
    job_.gui->post(std::move(fn));
}

void JobContext::status(int panel, const QString& text) {
    if (job_.status) gui([f = job_.status, panel, text] { f(panel, text); });
}

void JobContext::log(const QString& text) {
    if (job_.log) gui([f = job_.log, text] { f(text); });
}

// --- the worker ---

LinkWorker::~LinkWorker() {
    // The worker thread has ended; taking the lock it took last orders its work before this.
    std::lock_guard lock(mutex_);
}

void LinkWorker::queue(std::shared_ptr<detail::Job> job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    QMetaObject::invokeMethod(this, "runNext", Qt::QueuedConnection);
}

void LinkWorker::runNext() {
    std::shared_ptr<detail::Job> job;
    {
        std::lock_guard lock(mutex_);
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
    }
    run(job);
    job.reset();
    std::lock_guard lock(mutex_);
}

void LinkWorker::run(const std::shared_ptr<detail::Job>& job) {
    JobContext ctx(link_, *job);
    JobResult r;
    try {
        if (job->work) job->work(ctx);
    } catch (const std::bad_alloc&) {
        // What the job held is freed by now: the message can be made.
        r.failed = true;
        r.error = W(texts::WMsg::OutOfMemory);
    } catch (const std::exception& e) {
        r.failed = true;
        r.error = ExceptionText(e.what());
    } catch (...) {
        r.failed = true;
        r.error = UnknownExceptionText();
    }
    r.stopped = job->stop.load();
    job->gui->post([job, r] { job->ended(r); });
}

}  // namespace app
