// The open-file dialog of the journal and fiscal-memory views: a file dialog shown through the
// window's desktop, so it is modal like every other box of the window and tests can answer it.
#pragma once

#include <QString>
#include <optional>

namespace app {
class PageHost;
}

namespace reports {

struct OpenFileAsk {
    const char* objectName = "";
    QString title;
    QString filter;    // Qt's form: "text (patterns);;text (patterns)"
    QString folder;    // where the dialog starts
    QString proposal;  // the file name it proposes
};

// The chosen file (it exists), or nothing when the dialog was cancelled.
std::optional<QString> AskOpenFile(app::PageHost& form, const OpenFileAsk& ask);

}  // namespace reports
