// One read or write operation of a settings block, in two halves: prepared from the block's
// controls on the GUI thread, then run on the window's worker. A batch prepares every ticked
// block first and runs them in one job, so nothing else reaches the register in between.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "ecr_link.h"
#include "link_worker.h"

class QComboBox;
class QPushButton;
class QWidget;

namespace app {

class TForm1;

struct BlockOp {
    // Not empty: the controls cannot be sent as they stand; shown before anything is sent.
    QString refusal;
    // Runs the block's command lines; returns 0, or the code of the block's first failure
    // (already reported by the block). Empty: the operation has nothing to do.
    std::function<int32_t(JobContext&)> run;
};

// Runs one prepared operation as a job of its own: the refusal, or 308 when a job runs,
// goes to the error dialog.
void RunBlockOp(TForm1* form, BlockOp op);

namespace block {

// Window text of register text: code page 1251, zero bytes dropped.
QString FromReg(const std::string& text);
// Blanks trimmed at both ends (other white space is kept, as the register keeps it).
QString TrimBlanks(const QString& text);
// Item i of a result line; a short line ends the operation with the range error.
const std::string& Item(const ecr::TStringDynArray& f, size_t i);
// Item i as an integer; a text that is no integer ends the operation with the conversion error.
int ItemInt(const ecr::TStringDynArray& f, size_t i);

// Runs one line of a block. True when the register took it ("0"); otherwise the failure goes
// to the error dialog (a stop only to the log), code holds it and the result is false.
bool Step(JobContext& ctx, TForm1* form, const std::string& line, ecr::TStringDynArray& f,
          int32_t& code);

// The four print sizes of the receipt lines, index sent to the register.
void FillPrintSizes(QComboBox* box);
// The small hidden "R" or "W" button of a block body, bound to its operation.
QPushButton* HiddenButton(QWidget* parent, const char* name, const char* caption);

}  // namespace block
}  // namespace app
