// A page's batch read or send: the ticked blocks' operations in the page's order, with a
// status text before each, run as one job. Every block reports its own failures; the batch
// ends with one report that names the first failure, and a lost port line ends it at once.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "block_op.h"

namespace app {

struct BatchStep {
    QString status;  // status-bar panel 1 before the operation; empty: left as it is
    std::function<BlockOp()> prepare;
};

struct BatchOptions {
    bool resetCode = false;  // a send starts from code 0; a read from the link's last code
};

// Runs steps (already filtered to the ticked blocks). Clears the status bar; a closed port
// gets the 305 dialog and nothing runs. Every step is prepared before anything is sent: a
// refusal goes to the error dialog and the batch sends nothing.
void RunBatch(TForm1* form, std::vector<BatchStep> steps, BatchOptions options = {});

}  // namespace app
