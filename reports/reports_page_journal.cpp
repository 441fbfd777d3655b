// The reports page's share of the electronic journal and the fiscal memory: their views built
// into the page's panels, writing into the page's report grid.
#include <QAbstractItemModel>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <memory>

#include "fiscal_panel.h"
#include "journal_view.h"
#include "reports_page.h"

namespace reports {

void ReportsPage::buildJournalViews() {
    GridHost host;
    host.grid = &model_->grid();
    // A reset of the grid that is not the journal's own (a report read, the grid tools) ends
    // a journal still being rendered.
    auto own = std::make_shared<bool>(false);
    host.changed = [this, own](Fit fit) {
        *own = true;
        model_->changed();
        *own = false;
        switch (fit) {
            case Fit::None:
                break;
            case Fit::Autosize:
                bt_AutosizeClick();
                break;
            case Fit::All:
                CBoxSG1->setChecked(true);
                autosize(true);
                break;
        }
    };
    host.claim = [this] { journal_->stopRendering(); };
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this, own] {
        if (!*own && journal_) journal_->stopRendering();
    });

    // gtEJ ("X10") in the "Отримати" column of the report panel, on the row of X10.
    journal_ = new JournalView(form_, host, pan_reports);
    journal_->setPopup([this](QMenu& menu) { hooks_.popup(menu); });
    if (auto* grid = qobject_cast<QGridLayout*>(pan_reports->layout()->itemAt(0)->layout()))
        grid->addWidget(journal_->gtEJ(), 8, 0);
    // The journal's stop sits on the row of the panel switch, where a running job leaves it
    // usable.
    if (auto* radios = qobject_cast<QBoxLayout*>(GroupBox15->layout()->itemAt(0)->layout()))
        radios->addWidget(journal_->stopButton());

    fiscal_ = new FiscalPanel(form_, host, Pan_fiscreports);
    fiscal_->setCommandSent([this](const std::string& line) {
        if (hooks_.commandSent) hooks_.commandSent(line);
    });
    Pan_fiscreports->layout()->addWidget(fiscal_);
}

}  // namespace reports
