// Window text as a parameter of a text command line.
#pragma once

#include <QString>
#include <cstddef>
#include <string>

namespace app {

// The text in code page 1251, cut to max_bytes, with every ";" written as "\;" so that it stays
// one parameter. A text that would end in "\" gets a blank behind it, or the "\" would join the
// parameter's closing ";" (the register's fields drop trailing blanks when read).
std::string CmdText(const QString& text, std::size_t max_bytes = std::string::npos);

// As CmdText, with an empty text sent as one blank (the register refuses empty text fields).
std::string CmdTextOrBlank(const QString& text, std::size_t max_bytes = std::string::npos);

}  // namespace app
