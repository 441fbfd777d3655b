// File work off the GUI thread, so that reading or writing a large goods file never freezes the
// window: the work runs as a job on the window's one job runner with what it was given by
// value, like a transfer (the register controls rest meanwhile and the stop button is at hand),
// and its result comes back to the GUI thread. No event loop waits for it.
#pragma once

#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "page_jobs.h"

namespace goods {

// work() runs on the runner's worker; then, on the GUI thread, done(result) runs, or
// failed(what) when work threw. Nothing runs when owner is gone by then. While another job
// runs nothing starts: the busy report is shown and the result is false.
template <class Work, class Done>
bool RunFileWork(app::PageHost& host, QObject* owner, Work work, Done done,
                 std::function<void(const std::string&)> failed) {
    using R = std::invoke_result_t<Work&>;
    struct Outcome {
        std::optional<R> value;
        std::string error;
    };
    auto out = std::make_shared<Outcome>();
    // Held by pointer: what the work carries need not be copyable.
    auto w = std::make_shared<Work>(std::move(work));
    auto d = std::make_shared<Done>(std::move(done));
    QPointer<QObject> guard(owner);
    return app::RunJob(
        host,
        [w, out](app::JobContext&) {
            try {
                out->value.emplace((*w)());
            } catch (const std::exception& e) {
                out->error = e.what();
            } catch (...) {
                out->error = "?";
            }
        },
        [guard, out, d, failed = std::move(failed)](const app::JobResult&) {
            if (!guard) return;
            if (out->value)
                (*d)(*out->value);
            else if (failed)
                failed(out->error);
        });
}

}  // namespace goods
