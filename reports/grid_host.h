// What the journal and fiscal-memory views of the reports page write into: the page's report
// grid, and the call that tells the grid's view what changed.
#pragma once

#include <functional>

#include "report_grid.h"
#include "report_readers.h"

namespace reports {

struct GridHost {
    ReportGrid* grid = nullptr;
    // Called on the GUI thread after every change of the grid (rows added, grid cleared and
    // filled anew); fit says how the page sizes the columns afterwards.
    std::function<void(Fit fit)> changed;

    void notify(Fit fit) const {
        if (changed) changed(fit);
    }
};

}  // namespace reports
