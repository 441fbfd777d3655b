// Body of the receipt page's footer block: the ten closing messages, each a 64-character
// register record shown as two halves of 32 with its print size (tables 10 and 12), and the
// number of the message the register prints (the active message, table 11).
#pragma once

#include <QWidget>
#include <string>

#include "block_run.h"

class QComboBox;
class QLineEdit;

namespace app {

class BlockPage;

class FooterBlock : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kMessages = 10;

    explicit FooterBlock(BlockPage& page, QWidget* parent = nullptr);

    void bt_gtBottomClick();   // read the ten messages and their sizes
    void bt_putBottomClick();  // write messages 1 to 10, up to the first refused one
    void bt_gtActMsgClick();   // read the active message
    void bt_putActMsgClick();  // write the active message

    BlockWork prepareBottomRead();
    BlockWork prepareBottomWrite();
    BlockWork prepareActMsgRead();
    BlockWork prepareActMsgWrite();
    // What of the block's send cannot go out as the controls stand (no active message
    // chosen), or empty.
    QString check() const;

    // A message as the register holds it (characters 1 to 64) in its two halves.
    static void SplitBottomLine(const std::string& msg, std::string& first, std::string& second);
    // The record sent for two halves: the first padded with blanks to 32 characters, then the
    // second, trailing blanks removed; never empty.
    static std::string BottomText(const std::string& first, const std::string& second);

  private:
    BlockPage& page_;
    QLineEdit* first_[kMessages] = {};
    QLineEdit* second_[kMessages] = {};
    QComboBox* size_[kMessages] = {};
    QComboBox* active_ = nullptr;
};

}  // namespace app
