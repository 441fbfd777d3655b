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
    // Called before a view clears the grid for content of its own, so the page can end
    // whatever else is still filling it (a journal being rendered).
    std::function<void()> claim;

    void notify(Fit fit) const {
        if (changed) changed(fit);
    }
    void take() const {
        if (claim) claim();
    }
};

}  // namespace reports
