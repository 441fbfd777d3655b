// Window text: the build's window messages, and code page 1251 both ways.
#pragma once

#include <QString>
#include <string>

#include "window_messages.h"

namespace app {

// A window message as window text, and window text as code page 1251 bytes.
QString W(texts::WMsg id);
std::string ToAnsi(const QString& text);
QString FromAnsi(const std::string& text);

}  // namespace app
