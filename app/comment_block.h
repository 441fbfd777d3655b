// Body of the receipt page's comment block: the register's default comment (table 29) and
// the switch for a comment with service cash-in and cash-out (table 34).
#pragma once

#include <QWidget>

#include "block_run.h"

class QCheckBox;
class QLineEdit;

namespace app {

class BlockPage;

class CommentBlock : public QWidget {
    Q_OBJECT

  public:
    explicit CommentBlock(BlockPage& page, QWidget* parent = nullptr);

    void bt_defcommentrdClick();  // read
    void bt_defcommentwrClick();  // write, only while the block is ticked

    BlockWork prepareRead();
    BlockWork prepareWrite();
    // The name of the value the write would refuse (an empty comment), or nothing.
    QString check() const;

  private:
    BlockPage& page_;
    QLineEdit* comment_ = nullptr;
    QCheckBox* inout_ = nullptr;
};

}  // namespace app
