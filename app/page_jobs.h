// How a page runs its register work on the window's one job runner: the job started or turned
// away with the busy code, the controls that rest while any job runs, the stop button, the
// report of a failed step and the progress callback.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "link_worker.h"

class QAction;
class QPushButton;
class QWidget;

namespace app {

class JobRunner;
class PageHost;

// Progress of a long job: done of total units; total 0 when the total is not known.
using JobProgress = std::function<void(size_t done, size_t total)>;

// The progress of a job in status panel 0: "done / total", or done alone while the total is
// not known. Called on the worker; the text goes through the job's queued calls.
JobProgress StatusProgress(JobContext& ctx, PageHost& host);

using JobWork = std::function<void(JobContext&)>;
using JobDone = std::function<void(const JobResult&)>;

// A job turned away because another runs (or the window takes no new one): the error dialog
// of code 308.
void ReportBusy(PageHost& host);

// Starts work on the host's runner. While another job runs it changes nothing, reports it
// (busy, or the error dialog of 308 when busy is empty) and returns false.
bool RunJob(PageHost& host, JobWork work, JobDone done = {}, std::function<void()> busy = {});

// A step that the register refused or that failed: the error dialog of its code, or only the
// code's line in the message log when a stop ended it (314).
void StepFailed(PageHost& host, int32_t code, bool stopped);
// The same from the worker, queued after the job's earlier calls.
void StepFailed(JobContext& ctx, PageHost& host, int32_t code);

// Controls that rest while any job of the runner runs: disabled when a job starts, enabled
// when it has ended. A control's own rule (watch) hears idle instead. The first change comes
// with the next job.
class JobControls : public QObject {
    Q_OBJECT

  public:
    JobControls(JobRunner& jobs, QObject* parent);
    void add(QWidget* w);
    void add(QAction* a);
    // Enabled only while a job runs (a stop button).
    void addStop(QWidget* w);
    // fn(idle) on each start and end of a job.
    void watch(std::function<void(bool idle)> fn);
    bool idle() const;

  private:
    void update();

    JobRunner& jobs_;
    std::vector<QPointer<QWidget>> widgets_;
    std::vector<QPointer<QAction>> actions_;
    std::vector<QPointer<QWidget>> stops_;
    std::vector<std::function<void(bool)>> watchers_;
};

// The stop button of a page: disabled at first; a click runs stop (the host's running job
// asked to stop between packets when stop is empty).
QPushButton* MakeStopButton(PageHost& host, const char* name, const QString& caption,
                            const QString& tip, QWidget* parent = nullptr,
                            std::function<void()> stop = {});

}  // namespace app
