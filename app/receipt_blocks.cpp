#include "receipt_blocks.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "block_page.h"
#include "comment_block.h"
#include "footer_block.h"
#include "header_block.h"
#include "rcptother_block.h"

namespace app {

namespace {

// Puts the contents into the body of the block of checkBox.
template <class T>
T* into(BlockPage& page, const char* checkBox) {
    // The name must be that of a block already made on this page, as the body is used as parent
    // and layout owner straight away.
    QGroupBox* body = page.body(checkBox);
    auto* content = new T(page, body);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(content);
    return content;
}

}  // namespace

ReceiptBlocks::ReceiptBlocks(BlockPage& page)
    : QObject(&page),
      header_(into<HeaderBlock>(page, "cb_prhead")),
      footer_(into<FooterBlock>(page, "cb_prbottom")),
      other_(into<RcptOtherBlock>(page, "cb_rcptother")),
      comment_(into<CommentBlock>(page, "cb_comment")) {
    setObjectName("ReceiptBlocks");
    HeaderBlock* h = header_;
    FooterBlock* f = footer_;
    RcptOtherBlock* o = other_;
    CommentBlock* c = comment_;
    page.setOp("bt_gtHeadClick", [h] { return h->prepareRead(); });
    page.setOp("bt_putHeadClick", [h] { return h->prepareWrite(); });
    page.setOp("bt_gtActMsgClick", [f] { return f->prepareActMsgRead(); });
    page.setOp("bt_gtBottomClick", [f] { return f->prepareBottomRead(); });
    page.setOp("bt_putBottomClick", [f] { return f->prepareBottomWrite(); });
    page.setOp("bt_putActMsgClick", [f] { return f->prepareActMsgWrite(); });
    page.setOp("bt_rcptotherClick", [o] { return o->prepareRead(); });
    page.setOp("bt_rcptothwrClick", [o] { return o->prepareWrite(); });
    page.setOp("bt_defcommentrdClick", [c] { return c->prepareRead(); });
    page.setOp("bt_defcommentwrClick", [c] { return c->prepareWrite(); });
    // A send refuses a block whose boxes have nothing chosen before it sends any of it.
    page.setCheck("cb_prhead", [h] { return h->check(); });
    page.setCheck("cb_prbottom", [f] { return f->check(); });
    page.setCheck("cb_comment", [c] { return c->check(); });
}

}  // namespace app
