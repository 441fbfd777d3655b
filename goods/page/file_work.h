// File work off the GUI thread, so that reading or writing a large goods file never freezes the
// window: the work runs on Qt's thread pool with what it was given by value, and its result
// comes back to the GUI thread. No event loop waits for it.
#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace goods {

namespace detail {
// One piece of file work, handed between the threads under a lock of its own rather than
// through Qt's queues, so that ThreadSanitizer sees the hand-off.
struct FileJob {
    std::function<void()> run;     // pool thread: fills in what finish reads
    std::function<void()> finish;  // owner's thread, once run has returned
    QObject* receiver = nullptr;   // guarded by the hand-off lock; null once the owner is gone
};
void StartFileJob(QObject* owner, std::shared_ptr<FileJob> job);
}  // namespace detail

// work() runs on a pool thread; then, on owner's thread, done(result) runs, or failed(what)
// when work threw. Nothing runs when owner is gone by then.
template <class Work, class Done>
void RunFileWork(QObject* owner, Work work, Done done,
                 std::function<void(const std::string&)> failed) {
    using R = std::invoke_result_t<Work&>;
    struct Outcome {
        std::optional<R> value;
        std::string error;
    };
    auto out = std::make_shared<Outcome>();
    auto job = std::make_shared<detail::FileJob>();
    job->run = [work = std::move(work), out]() mutable {
        try {
            out->value.emplace(work());
        } catch (const std::exception& e) {
            out->error = e.what();
        } catch (...) {
            out->error = "?";
        }
    };
    job->finish = [out, done = std::move(done), failed = std::move(failed)]() mutable {
        if (out->value)
            done(*out->value);
        else if (failed)
            failed(out->error);
    };
    detail::StartFileJob(owner, std::move(job));
}

}  // namespace goods
