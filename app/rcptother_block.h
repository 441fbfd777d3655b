// Body of the receipt page's receipt-properties block: the limit of a receipt's sum (table 44),
// the spacing between receipts (14), the ban on receipt copies (18) and small print for copies
// from the electronic journal (19).
#pragma once

#include <QWidget>

#include "block_run.h"

class QCheckBox;
class QLineEdit;

namespace app {

class BlockPage;

class RcptOtherBlock : public QWidget {
    Q_OBJECT

  public:
    explicit RcptOtherBlock(BlockPage& page, QWidget* parent = nullptr);

    void bt_rcptotherClick();  // read
    void bt_rcptothwrClick();  // write

    BlockWork prepareRead();
    BlockWork prepareWrite();

  private:
    BlockPage& page_;
    QLineEdit* limit_ = nullptr;
    QLineEdit* interval_ = nullptr;
    QCheckBox* nocopy_ = nullptr;
    QCheckBox* smallfont_ = nullptr;
};

}  // namespace app
