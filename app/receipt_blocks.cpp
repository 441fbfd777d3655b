#include "receipt_blocks.h"

#include <QCheckBox>

#include "block_batch.h"
#include "comment_block.h"
#include "footer_block.h"
#include "header_block.h"
#include "main_form.h"
#include "rcptother_block.h"

namespace app {

using texts::WMsg;

ReceiptBlocks::ReceiptBlocks(TForm1* form, QWidget* parent)
    : QObject(parent),
      form_(form),
      header_(new HeaderBlock(form, parent)),
      footer_(new FooterBlock(form, parent)),
      other_(new RcptOtherBlock(form, parent)),
      comment_(new CommentBlock(form, parent)) {
    setObjectName("ReceiptBlocks");
}

bool ReceiptBlocks::ticked(const char* box) const {
    auto* b = form_->findChild<QCheckBox*>(QString::fromLatin1(box));
    return b && b->isChecked();
}

void ReceiptBlocks::bt_getp3Click() {
    std::vector<BatchStep> steps;
    if (ticked("cb_prhead"))
        steps.push_back({W(WMsg::RcHeadLines), [this] { return header_->prepareRead(); }});
    if (ticked("cb_prbottom")) {
        // The active message first, then the messages and their sizes.
        steps.push_back({W(WMsg::RcBottomLines), [this] { return footer_->prepareActMsgRead(); }});
        steps.push_back({QString(), [this] { return footer_->prepareBottomRead(); }});
    }
    if (ticked("cb_rcptother"))
        steps.push_back({W(WMsg::RcRcptOther), [this] { return other_->prepareRead(); }});
    if (ticked("cb_comment"))
        steps.push_back({W(WMsg::RcComment), [this] { return comment_->prepareRead(); }});
    RunBatch(form_, std::move(steps));
}

void ReceiptBlocks::bt_putp3Click() {
    std::vector<BatchStep> steps;
    if (ticked("cb_prhead"))
        steps.push_back({W(WMsg::RcHeadLines), [this] { return header_->prepareWrite(); }});
    if (ticked("cb_prbottom")) {
        steps.push_back({W(WMsg::RcBottomLines), [this] { return footer_->prepareBottomWrite(); }});
        steps.push_back({QString(), [this] { return footer_->prepareActMsgWrite(); }});
    }
    if (ticked("cb_rcptother"))
        steps.push_back({W(WMsg::RcRcptOther), [this] { return other_->prepareWrite(); }});
    if (ticked("cb_comment"))
        steps.push_back({W(WMsg::RcComment), [this] { return comment_->prepareWrite(); }});
    BatchOptions o;
    o.resetCode = true;
    RunBatch(form_, std::move(steps), o);
}

}  // namespace app
