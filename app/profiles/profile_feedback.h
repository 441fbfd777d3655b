// Where the profile operations put what the user sees: lines for the message log and texts
// for an error dialog with an OK button. Texts are UTF-8; the window narrows them itself.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "text_format.h"
#include "window_messages.h"

namespace profiles {

class Feedback {
  public:
    virtual ~Feedback() = default;
    virtual void Log(const std::string& line) = 0;          // msg_put
    virtual void ErrorDialog(const std::string& text) = 0;  // error dialog, OK button
};

// A window message of the active table as a string.
std::string T(texts::WMsg id);

// The template with "%1", "%2", ... replaced by the arguments in order (texts::Format).
inline std::string Fill(std::string_view tmpl, std::initializer_list<std::string_view> args) {
    return texts::Format(tmpl, args);
}
inline std::string Fill(texts::WMsg id, std::initializer_list<std::string_view> args) {
    return texts::Format(texts::WText(id), args);
}

}  // namespace profiles
