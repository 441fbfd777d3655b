// File work off the GUI thread, so that reading or writing a large goods file never freezes the
// window: the work runs on Qt's thread pool with what it was given by value, and its result
// comes back to the GUI thread. No event loop waits for it.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace goods {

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
    auto* watcher = new QFutureWatcher<Outcome>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner,
                     [watcher, done = std::move(done), failed = std::move(failed)]() mutable {
                         watcher->deleteLater();
                         Outcome o = watcher->future().takeResult();
                         if (o.value)
                             done(*o.value);
                         else if (failed)
                             failed(o.error);
                     });
    watcher->setFuture(QtConcurrent::run([work = std::move(work)]() mutable {
        Outcome o;
        try {
            o.value.emplace(work());
        } catch (const std::exception& e) {
            o.error = e.what();
        } catch (...) {
            o.error = "?";
        }
        return o;
    }));
}

}  // namespace goods
