#include "file_work.h"

#include <QThreadPool>
#include <deque>
#include <mutex>

namespace goods::detail {
namespace {

// One lock for every hand-off: made before any thread starts, so both sides see the same one.
std::mutex& handOff() {
    static std::mutex m;
    return m;
}

// Jobs given to the pool and not yet picked up; each pool task takes one.
std::deque<std::shared_ptr<FileJob>>& waiting() {
    static std::deque<std::shared_ptr<FileJob>> q;
    return q;
}

// Lives on the owner's thread as its child, so that it goes with the owner.
class FileJobReceiver : public QObject {
    Q_OBJECT

  public:
    FileJobReceiver(QObject* owner, std::shared_ptr<FileJob> job)
        : QObject(owner), job_(std::move(job)) {}
    ~FileJobReceiver() override {
        std::lock_guard lock(handOff());
        if (job_) job_->receiver = nullptr;
    }

  private:
    Q_INVOKABLE void finish() {
        std::shared_ptr<FileJob> job;
        {
            std::lock_guard lock(handOff());
            job = std::move(job_);
            if (job) job->receiver = nullptr;
        }
        deleteLater();
        if (job && job->finish) job->finish();
    }

    std::shared_ptr<FileJob> job_;
};

}  // namespace

void StartFileJob(QObject* owner, std::shared_ptr<FileJob> job) {
    auto* receiver = new FileJobReceiver(owner, job);
    {
        std::lock_guard lock(handOff());
        job->receiver = receiver;
        waiting().push_back(std::move(job));
    }
    QThreadPool::globalInstance()->start([] {
        std::shared_ptr<FileJob> job;
        {
            std::lock_guard lock(handOff());
            job = std::move(waiting().front());
            waiting().pop_front();
        }
        job->run();
        std::lock_guard lock(handOff());
        if (job->receiver) QMetaObject::invokeMethod(job->receiver, "finish", Qt::QueuedConnection);
    });
}

}  // namespace goods::detail

#include "file_work.moc"
