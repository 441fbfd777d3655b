// Page E, "rcptsheet": the receipt header and footer lines, the receipt properties and the
// comment. This class holds the page's toolbar, blocks and batches; each block's editors go into
// its body and its operations are plugged in with setOp under their handler names.
#pragma once

#include "block_page.h"

namespace app {

class ReceiptPage : public BlockPage {
    Q_OBJECT

  public:
    explicit ReceiptPage(PageHost& form, QWidget* parent = nullptr);

    // --- toolbar ---
    void bt_getp3Click();
    void bt_putp3Click();
    void bt_seldeselallp3Click();

    // --- block check boxes ---
    void cb_prheadClick();
    void cb_prbottomClick();
    void cb_rcptotherClick();
    void cb_commentClick();
};

}  // namespace app
