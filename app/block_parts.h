// Small parts the receipt and additional-settings blocks share: register text as window text,
// the print-size entries, the hidden "R"/"W" button of a block body.
#pragma once

#include <QString>
#include <string>

class QComboBox;
class QPushButton;
class QWidget;

namespace app::block {

// Window text of register text: code page 1251, zero bytes dropped.
QString FromReg(const std::string& text);
// Blanks trimmed at both ends (other white space is kept, as the register keeps it).
QString TrimBlanks(const QString& text);
// The four print sizes of the receipt lines, index sent to the register.
void FillPrintSizes(QComboBox* box);
// The small hidden button of a block body that runs one of its operations.
QPushButton* HiddenButton(QWidget* parent, const char* name, const char* caption);

}  // namespace app::block
