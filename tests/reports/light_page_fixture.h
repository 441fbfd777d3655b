// The reports page on the light host: Repssheet with its toolbar Panel28 built as the window
// builds it, without the main window, its save dialog and popups scripted as in PageFixture.
// For the page's own work that needs neither the register nor the window's status block.
#pragma once

#include <QCheckBox>
#include <QtTest>
#include <utility>
#include <vector>

#include "light_host.h"
#include "messages.h"
#include "page_script.h"
#include "reports_page.h"

namespace testing_reports {

class LightPageFixture : public testing_host::LightHost, public PageScript {
  public:
    LightPageFixture() : LightHost(false) {}

    // Builds the page with its dialogs scripted and the report block selected.
    reports::ReportsPage& openPage() {
        QWidget* reps = newRepssheet();
        page = new reports::ReportsPage(*this, reps);
        show(reps);
        onClearReportGrid = [this] { page->bt_clrRepClick(); };
        auto& h = page->hooks();
        scriptSaveAndPopups(h);
        child<QCheckBox>("cb_Reprt")->setChecked(true);
        return *page;
    }

    platform::ScriptedDesktop& desktop = scripted();
    LightPageFixture* form = this;  // the host the page stands on, as the window fixture names it
    reports::ReportsPage* page = nullptr;
};

}  // namespace testing_reports
