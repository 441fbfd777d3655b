// Body of the receipt page's header block: twelve header lines, each with its text, print
// size and print switch, read with get_header and written line by line with set_header.
#pragma once

#include <QWidget>

#include "block_op.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace app {

class HeaderBlock : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kLines = 12;

    explicit HeaderBlock(TForm1* form, QWidget* parent = nullptr);

    void bt_gtHeadClick();   // read the twelve lines
    void bt_putHeadClick();  // write lines 1 to 12, up to the first refused one

    BlockOp prepareRead();
    BlockOp prepareWrite();

  private:
    TForm1* form_;
    QLineEdit* text_[kLines] = {};
    QComboBox* size_[kLines] = {};
    QCheckBox* print_[kLines] = {};
};

}  // namespace app
