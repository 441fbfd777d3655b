// Body of the receipt page's header block: twelve header lines, each with its text, print
// size and print switch, read with get_header and written line by line with set_header.
#pragma once

#include <QWidget>

#include "block_run.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace app {

class BlockPage;

class HeaderBlock : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kLines = 12;

    explicit HeaderBlock(BlockPage& page, QWidget* parent = nullptr);

    void bt_gtHeadClick();   // read the twelve lines
    void bt_putHeadClick();  // write lines 1 to 12, up to the first refused one

    BlockWork prepareRead();
    BlockWork prepareWrite();
    // What cannot be sent as the controls stand (a size box with nothing chosen), or empty.
    QString check() const;

  private:
    BlockPage& page_;
    QLineEdit* text_[kLines] = {};
    QComboBox* size_[kLines] = {};
    QCheckBox* print_[kLines] = {};
};

}  // namespace app
