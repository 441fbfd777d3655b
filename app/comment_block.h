// Body of the receipt page's comment block: the register's default comment (table 29) and
// the switch for a comment with service cash-in and cash-out (table 34).
#pragma once

#include <QWidget>

#include "block_op.h"

class QCheckBox;
class QLineEdit;

namespace app {

class CommentBlock : public QWidget {
    Q_OBJECT

  public:
    explicit CommentBlock(TForm1* form, QWidget* parent = nullptr);

    void bt_defcommentrdClick();  // read
    void bt_defcommentwrClick();  // write, only while the block is ticked

    BlockOp prepareRead();
    BlockOp prepareWrite();

  private:
    TForm1* form_;
    QLineEdit* comment_ = nullptr;
    QCheckBox* inout_ = nullptr;
};

}  // namespace app
