#include "page_jobs.h"

#include <QAction>
#include <QPushButton>
#include <QWidget>

#include "job_runner.h"
#include "page_host.h"
#include "result_codes.h"

namespace app {

JobProgress StatusProgress(JobContext& ctx, PageHost& host) {
    PageHost* h = &host;
    return [&ctx, h](size_t done, size_t total) {
        const QString text =
            total ? QString("%1 / %2").arg(done).arg(total) : QString::number(done);
        ctx.gui([h, text] { h->putSts(0, text); });
    };
}

void ReportBusy(PageHost& host) {
    host.ShowerrWind(ecr::ErrCodeToStr(308));
}

bool RunJob(PageHost& host, JobWork work, JobDone done, std::function<void()> busy) {
    if (host.startJob(std::move(work), std::move(done))) return true;
    if (busy)
        busy();
    else
        ReportBusy(host);
    return false;
}

void StepFailed(PageHost& host, int32_t code, bool stopped) {
    if (stopped && code == 314)
        host.msg_put(ecr::ErrCodeToStr(code));
    else
        host.ShowerrWind(ecr::ErrCodeToStr(code));
}

void StepFailed(JobContext& ctx, PageHost& host, int32_t code) {
    const bool stopped = ctx.stopped();
    PageHost* h = &host;
    ctx.gui([h, code, stopped] { StepFailed(*h, code, stopped); });
}

JobControls::JobControls(JobRunner& jobs, QObject* parent) : QObject(parent), jobs_(jobs) {
    connect(&jobs_, &JobRunner::jobStarted, this, &JobControls::update);
    connect(&jobs_, &JobRunner::jobFinished, this, &JobControls::update);
}

void JobControls::add(QWidget* w) {
    widgets_.emplace_back(w);
}

void JobControls::add(QAction* a) {
    actions_.emplace_back(a);
}

void JobControls::addStop(QWidget* w) {
    stops_.emplace_back(w);
}

void JobControls::watch(std::function<void(bool)> fn) {
    watchers_.push_back(std::move(fn));
}

bool JobControls::idle() const {
    return !jobs_.running();
}

void JobControls::update() {
    // The runner's state, not the signal: a done callback that starts the next job of its
    // chain leaves the controls resting.
    const bool on = idle();
    for (const QPointer<QWidget>& w : widgets_)
        if (w) w->setEnabled(on);
    for (const QPointer<QAction>& a : actions_)
        if (a) a->setEnabled(on);
    for (const QPointer<QWidget>& w : stops_)
        if (w) w->setEnabled(!on);
    for (const auto& fn : watchers_) fn(on);
}

QPushButton* MakeStopButton(PageHost& host, const char* name, const QString& caption,
                            const QString& tip, QWidget* parent, std::function<void()> stop) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setEnabled(false);
    PageHost* h = &host;
    QObject::connect(b, &QPushButton::clicked, b, [h, stop = std::move(stop)] {
        if (stop)
            stop();
        else
            h->stopJob();
    });
    return b;
}

}  // namespace app
