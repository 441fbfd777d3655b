// The reports page's goods panel on the light host: the goods page with its transfers and the
// reports page (Repssheet with its toolbar Panel28) built side by side as the window builds
// them, the goods panel between them, the report block on and the goods panel chosen. The
// simulated register on COM1 is connected on request; there is no main window.
#pragma once

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "goods_page.h"
#include "goods_panel.h"
#include "goods_transfers.h"
#include "light_host.h"
#include "messages.h"
#include "page_script.h"
#include "reports_page.h"

namespace testing_reports {

class GoodsPanelHost : public testing_host::LightHost {
  public:
    explicit GoodsPanelHost(bool with_register = true, int baud = 0)
        : LightHost(with_register, baud) {
        auto* both = new QWidget;
        auto* row = new QHBoxLayout(both);
        goods_ = new goods::GoodsPage(*this);
        transfers_ = new goods::GoodsTransfers(*this, *goods_);
        QWidget* reps = newRepssheet();
        reports_ = new reports::ReportsPage(*this, reps);
        panel_ = new reports::GoodsPanel(*this, *reports_, *transfers_);
        row->addWidget(goods_);
        row->addWidget(reps, 1);
        show(both);
        onClearReportGrid = [this] { reports_->bt_clrRepClick(); };
        onGoodsSendEnabled = [this](bool on) { panel_->bt_sndGds->setEnabled(on); };
        child<QCheckBox>("cb_Reprt")->setChecked(true);
        child<QRadioButton>("rb_goods_rep")->click();
    }

    goods::GoodsPage* goodsPage() const { return goods_; }
    goods::GoodsTransfers* goodsTransfers() const { return transfers_; }
    reports::ReportsPage* reportsPage() const { return reports_; }
    reports::GoodsPanel* goodsPanel() const { return panel_; }

    platform::ScriptedDesktop& desktop = scripted();

  private:
    goods::GoodsPage* goods_ = nullptr;
    goods::GoodsTransfers* transfers_ = nullptr;
    reports::ReportsPage* reports_ = nullptr;
    reports::GoodsPanel* panel_ = nullptr;
};

}  // namespace testing_reports
