// The reports page on the light host: Repssheet with its toolbar Panel28 built as the window
// builds it, without the main window, its save dialog and popups scripted as in PageFixture.
// For the page's own work that needs neither the register nor the window's status block.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>
#include <QtTest>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "light_host.h"
#include "messages.h"
#include "reports_page.h"

namespace testing_reports {

class LightPageFixture : public testing_host::LightHost {
  public:
    LightPageFixture() : LightHost(false) {}

    // Builds the page with its dialogs scripted and the report block selected.
    reports::ReportsPage& openPage() {
        auto* reps = new QWidget;
        reps->setObjectName("Repssheet");
        auto* v = new QVBoxLayout(reps);
        auto* bar = new QFrame;
        bar->setObjectName("Panel28");
        new QHBoxLayout(bar);
        v->addWidget(bar);
        page = new reports::ReportsPage(*this, reps);
        show(reps);
        onClearReportGrid = [this] { page->bt_clrRepClick(); };
        auto& h = page->hooks();
        h.saveFile = [this](QWidget*, const QString& filter,
                            const QString& proposed) -> std::optional<QString> {
            saveCalls.push_back({filter, proposed});
            if (saveAnswers.empty()) return std::nullopt;
            const QString a = saveAnswers.front();
            saveAnswers.pop_front();
            if (a.isEmpty()) return std::nullopt;
            return a;
        };
        h.popup = [this](QMenu& menu) { popups << menu.objectName(); };
        child<QCheckBox>("cb_Reprt")->setChecked(true);
        return *page;
    }

    platform::ScriptedDesktop& desktop = scripted();
    LightPageFixture* form = this;  // the host the page stands on, as the window fixture names it
    reports::ReportsPage* page = nullptr;
    std::vector<std::pair<QString, QString>> saveCalls;  // filter, proposed name
    std::deque<QString> saveAnswers;  // the files chosen in turn; "" (or none left) cancels
    QStringList popups;
};

}  // namespace testing_reports
