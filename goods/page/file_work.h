// File work off the GUI thread, so that reading or writing a large goods file never freezes the
// window: the work runs as a job on the window's one job runner with what it was given by
// value, like a transfer (the register controls rest meanwhile and the stop button is at hand),
// and its result comes back to the GUI thread. No event loop waits for it. A work that takes a
// files::FileStop is stopped like a transfer: the stop ends it with files::FileStopped between
// records, nothing it built is used, and the log shows the stop's line.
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

#include "file_stop.h"
#include "page_jobs.h"

namespace goods {

// For tests: runs on the worker before each file work begins.
struct FileWorkHooks {
    static inline std::function<void()> begins;
};

// work() or work(stop) runs on the runner's worker; then, on the GUI thread, done(result) runs,
// or failed(what) when work threw, or after a stop the code 314 line goes to the log and
// stopped runs. Nothing runs when owner is gone by then. While another job runs nothing
// starts: the busy report is shown and the result is false.
template <class Work, class Done>
bool RunFileWork(app::PageHost& host, QObject* owner, Work work, Done done,
                 std::function<void(const std::string&)> failed,
                 std::function<void()> stopped = {}) {
    constexpr bool kStops = std::is_invocable_v<Work&, const files::FileStop&>;
    using R = typename std::conditional_t<kStops, std::invoke_result<Work&, const files::FileStop&>,
                                 std::invoke_result<Work&>>::type;
    struct Outcome {
        std::optional<R> value;
        std::string error;
        bool stopped = false;
    };
    auto out = std::make_shared<Outcome>();
    // Held by pointer: what the work carries need not be copyable.
    auto w = std::make_shared<Work>(std::move(work));
    auto d = std::make_shared<Done>(std::move(done));
    QPointer<QObject> guard(owner);
    return app::RunJob(
        host,
        [w, out](app::JobContext& ctx) {
            try {
                if (FileWorkHooks::begins) FileWorkHooks::begins();
                if constexpr (kStops) {
                    const files::FileStop stop = [&ctx] { return ctx.stopped(); };
                    out->value.emplace((*w)(stop));
                } else {
                    out->value.emplace((*w)());
                }
            } catch (const files::FileStopped&) {
                out->stopped = true;
            } catch (const std::exception& e) {
                out->error = e.what();
            } catch (...) {
                out->error = "?";
            }
        },
        [&host, guard, out, d, failed = std::move(failed),
         stopped = std::move(stopped)](const app::JobResult&) {
            if (!guard) return;
            if (out->stopped) {
                app::StepFailed(host, 314, true);
                if (stopped) stopped();
            } else if (out->value)
                (*d)(*out->value);
            else if (failed)
                failed(out->error);
        });
}

}  // namespace goods
