// The contents of the receipt page's four blocks and the page's batch read and send. The
// blocks' check boxes and bodies belong to the page; they are found by name.
#pragma once

#include <QObject>

class QWidget;

namespace app {

class TForm1;
class HeaderBlock;
class FooterBlock;
class RcptOtherBlock;
class CommentBlock;

class ReceiptBlocks : public QObject {
    Q_OBJECT

  public:
    // The four block contents are made children of parent until the page takes them.
    ReceiptBlocks(TForm1* form, QWidget* parent);

    HeaderBlock* header() const { return header_; }
    FooterBlock* footer() const { return footer_; }
    RcptOtherBlock* rcptOther() const { return other_; }
    CommentBlock* comment() const { return comment_; }

    void bt_getp3Click();  // read the ticked blocks
    void bt_putp3Click();  // send the ticked blocks

  private:
    bool ticked(const char* box) const;

    TForm1* form_;
    HeaderBlock* header_;
    FooterBlock* footer_;
    RcptOtherBlock* other_;
    CommentBlock* comment_;
};

}  // namespace app
