// The contents of the receipt page's four blocks, put into the page's block bodies, with their
// operations plugged into the page's registry under their handler names.
#pragma once

#include <QObject>

namespace app {

class BlockPage;
class HeaderBlock;
class FooterBlock;
class RcptOtherBlock;
class CommentBlock;

class ReceiptBlocks : public QObject {
    Q_OBJECT

  public:
    explicit ReceiptBlocks(BlockPage& page);

    HeaderBlock* header() const { return header_; }
    FooterBlock* footer() const { return footer_; }
    RcptOtherBlock* rcptOther() const { return other_; }
    CommentBlock* comment() const { return comment_; }

  private:
    HeaderBlock* header_;
    FooterBlock* footer_;
    RcptOtherBlock* other_;
    CommentBlock* comment_;
};

}  // namespace app
