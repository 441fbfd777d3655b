// The start-up texts: which control properties setwords gives the build's message-table texts.
#pragma once

#include <QString>
#include <vector>

namespace app {

enum class StartupProp { Caption, Hint, Placeholder };

struct StartupTarget {
    QString name;  // the control's (or menu item's) object name
    StartupProp prop;
    QString text;  // the text of the active build
};

// Every row of the start-up texts, in the order setwords applies them.
std::vector<StartupTarget> StartupTextTargets();

}  // namespace app
