// The journal and fiscal-memory views of the reports page on a test window, and helpers for
// the simulated register's journal.
#pragma once

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QMenu>
#include <QStringList>
#include <QWidget>
#include <QtTest>
#include <mutex>
#include <string>
#include <vector>

#include "fiscal_panel.h"
#include "form_fixture.h"
#include "journal_view.h"
#include "reg_journal.h"
#include "report_grid.h"
#include "reports_page.h"

namespace testing_reports {

// The reports page's journal view and fiscal-memory panel, the page's grid, and what the
// page was asked: popups opened, command lines sent, grid resets.
struct Views {
    reports::ReportsPage& page;
    reports::JournalView* journal;
    reports::FiscalPanel* fiscal;
    reports::ReportGrid& grid;
    int resets = 0;  // the grid's view shown anew
    QStringList popups;

    explicit Views(app::TForm1& form)
        : page(*form.reportsPage()),
          journal(page.journalView()),
          fiscal(page.fiscalPanel()),
          grid(page.grid()) {
        QObject::connect(page.gridModel(), &QAbstractItemModel::modelReset, page.gridModel(),
                         [this] { ++resets; });
        page.hooks().popup = [this](QMenu& menu) { popups << menu.objectName(); };
        page.hooks().commandSent = [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        };
        // The report block selected, as the user does first.
        form.findChild<QCheckBox*>(QStringLiteral("cb_Reprt"))->setChecked(true);
    }

    // The command lines the panel's jobs sent since the last call.
    std::vector<std::string> sent() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        out.swap(lines_);
        return out;
    }

    // Column c of every row from `from` on, up to the grid's empty last row.
    std::vector<std::string> column(int c, int from = 1) const {
        std::vector<std::string> out;
        for (int r = from; r < grid.rowCount() - 1; ++r) out.emplace_back(grid.cell(c, r));
        return out;
    }

    // The column was sized to its texts.
    bool fitted(int c) const { return grid.colWidth(c) > reports::ReportGrid::kDefaultColWidth; }

  private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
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
