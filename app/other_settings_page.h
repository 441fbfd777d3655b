// Page G, "othersettsheet": the additional settings. This class holds the page's toolbar, its
// one block and the block's batch; the editors go into the block's body and the operations
// "bt_rdslctdETCClick" and "bt_wrslctdETCClick" are plugged in with setOp.
#pragma once

#include "block_page.h"

namespace app {

class OtherSettingsPage : public BlockPage {
    Q_OBJECT

  public:
    explicit OtherSettingsPage(PageHost& form, QWidget* parent = nullptr);

    void bt_getp7Click();
    void bt_putp7Click();
    void Button16Click();
    void cb_othersettingClick();
};

}  // namespace app
