// What every reports page fixture shares: the Repssheet tab with its toolbar Panel28 as the
// window builds it, and the page's save dialog and popups scripted.
#pragma once

#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "reports_page.h"

namespace testing_reports {

// The Repssheet tab, empty but for its toolbar Panel28.
inline QWidget* newRepssheet() {
    auto* reps = new QWidget;
    reps->setObjectName("Repssheet");
    auto* v = new QVBoxLayout(reps);
    auto* bar = new QFrame;
    bar->setObjectName("Panel28");
    new QHBoxLayout(bar);
    v->addWidget(bar);
    return reps;
}

// The save dialog answered from saveAnswers, each call kept; the popups' names kept.
struct PageScript {
    void scriptSaveAndPopups(reports::ReportsPage::Hooks& h) {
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
    }

    std::vector<std::pair<QString, QString>> saveCalls;  // filter, proposed name
    std::deque<QString> saveAnswers;  // the files chosen in turn; "" (or none left) cancels
    QStringList popups;
};

}  // namespace testing_reports
