// The journal and fiscal-memory views on a test window: the report grid they write, what the
// grid's view was told, and helpers for the simulated register's journal.
#pragma once

#include <QLayout>
#include <QWidget>
#include <QtTest>
#include <string>
#include <vector>

#include "fiscal_panel.h"
#include "form_fixture.h"
#include "journal_view.h"
#include "reg_journal.h"
#include "report_grid.h"

namespace testing_reports {

struct Views {
    reports::ReportGrid grid;
    std::vector<reports::Fit> fits;  // what the grid's view was told, in order
    reports::JournalView* journal = nullptr;
    reports::FiscalPanel* fiscal = nullptr;

    explicit Views(app::TForm1& form) {
        QWidget* page = form.findChild<QWidget*>(QStringLiteral("Repssheet"));
        reports::GridHost host;
        host.grid = &grid;
        host.changed = [this](reports::Fit fit) { fits.push_back(fit); };
        // As the page does: whoever takes the grid ends a journal still being rendered.
        host.claim = [this] { journal->stopRendering(); };
        journal = new reports::JournalView(form, host, page);
        fiscal = new reports::FiscalPanel(form, host, page);
        page->layout()->addWidget(fiscal);
    }

    // Column c of every row from `from` on, up to the grid's empty last row.
    std::vector<std::string> column(int c, int from = 1) const {
        std::vector<std::string> out;
        for (int r = from; r < grid.rowCount() - 1; ++r) out.emplace_back(grid.cell(c, r));
        return out;
    }
};

// A receipt (opened, one sale with name and barcode) and a report record outside it.
inline void smallJournal(sim::Register& reg) {
    sim::journalAppend(reg, {0xFA, 0, 5, true, {5, 0}});
    sim::Bytes sale = {1, 0, 0xDC, 0x05, 0, 0, 2, 0x01, 0x02, 0x03, 0x04, 0xE2, 0x04, 0, 0, 3};
    for (int i = 0; i < 8; ++i) sale.push_back(i == 0 ? 7 : 0);  // barcode 7
    for (char c : std::string("Bread       ")) sale.push_back(static_cast<uint8_t>(c));
    sim::journalAppend(reg, {0xF0, 0, 5, true, sale});
    sim::journalAppend(reg, {0xF5, 0, 0, false, sim::Bytes(10, 0)});
}

inline std::string str(const sim::Bytes& b) {
    return std::string(b.begin(), b.end());
}

}  // namespace testing_reports
