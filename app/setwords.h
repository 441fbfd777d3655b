// The start-up texts: which control properties setwords gives the build's message-table texts.
#pragma once

#include <QString>
#include <vector>

#include "control_tables.h"

namespace app {

struct StartupTarget {
    QString name;  // the control's (or menu item's) object name
    StartupProp prop;
    QString text;  // the text of the active build
};

// Every start-up text of the control tables, in the order setwords applies them.
std::vector<StartupTarget> StartupTextTargets();

}  // namespace app
