#include "cmd_text.h"

#include "page_host.h"

namespace app {

std::string CmdText(const QString& text, std::size_t max_bytes) {
    std::string bytes = ToAnsi(text);
    // The limit counts bytes before escaping: with max_bytes 3, "a;bc" is cut to "a;b" and
    // returned as "a\;b".
    if (bytes.size() > max_bytes) bytes.resize(max_bytes);
    std::string out;
    out.reserve(bytes.size() + 4);
    for (const char c : bytes) {
        if (c == ';') out += '\\';
        out += c;
    }
    if (!out.empty() && out.back() == '\\') out += ' ';
    return out;
}

std::string CmdTextOrBlank(const QString& text, std::size_t max_bytes) {
    return text.isEmpty() ? std::string(" ") : CmdText(text, max_bytes);
}

}  // namespace app
