#include "secret_mask.h"

#include <cstdint>
#include <vector>

#include "cmd_table.h"
#include "codecs.h"

namespace ecr {
namespace {

int posOf(std::string_view name) {
    for (int i = 0; i < kCmdCount; ++i) {
        if (name == CmdNames[i].name) return i + 1;
    }
    return 0;
}

// Index of the first password item of the line, or 0 when the line carries none. The line is
// judged as the dispatcher judges it: the same items and the same name matching.
size_t firstSecret(std::string_view line, const std::vector<CmdSpan>& items) {
    if (items.empty()) return 0;
    auto text = [&](size_t i) {
        return line.substr(items[i].begin, items[i].end - items[i].begin);
    };
    static const int registration = posOf("Cashier_registration");
    static const int writeTable = posOf("write_table");
    const int pos = FindCmd(TrimCmd(text(0)));
    if (pos == 0) return 0;
    if (pos == registration) return 2;
    if (pos == writeTable && items.size() > 1) {
        // A table item that is no number gets the line refused, but what follows it may
        // still be a password typed there: hide it too.
        int32_t table = 0;
        if (!ParseInt(TrimCmd(text(1)), table) || table == 2 || table == 5 || table == 33) return 3;
    }
    return 0;
}

}  // namespace

std::string MaskSecrets(std::string_view raw) {
    // The dispatcher trims the line before it splits it; the bytes around stay as they are.
    const CmdSpan span = TrimCmdSpan(raw);
    const std::string_view line = raw.substr(span.begin, span.end - span.begin);
    const std::vector<CmdSpan> items = CmdItems(line);
    const size_t first = firstSecret(line, items);
    if (first == 0) return std::string(raw);
    std::string out(raw.substr(0, span.begin));
    size_t pos = 0;
    for (size_t i = first; i < items.size(); ++i) {
        if (items[i].begin == items[i].end) continue;
        out.append(line.substr(pos, items[i].begin - pos));
        out.append(kSecretMask);
        pos = items[i].end;
    }
    out.append(line.substr(pos));
    out.append(raw.substr(span.end));
    return out;
}

std::string MaskSecretMsg(std::string_view msg, std::string_view raw) {
    const CmdSpan span = TrimCmdSpan(raw);
    const std::string_view line = raw.substr(span.begin, span.end - span.begin);
    const std::vector<CmdSpan> items = CmdItems(line);
    const size_t first = firstSecret(line, items);
    if (first == 0) return std::string(msg);
    if (msg == raw || msg == line) return MaskSecrets(msg);
    for (size_t i = first; i < items.size(); ++i) {
        std::string_view secret = line.substr(items[i].begin, items[i].end - items[i].begin);
        if (secret.empty() || msg.size() <= secret.size()) continue;
        // A parameter error names the item as the dispatcher passed it on: "\\;" and "##"
        // both become ";" there.
        std::string item(secret);
        ReplaceAll(item, "\\;", "##");
        ReplaceAll(item, "##", ";");
        for (const std::string& s : {std::string(secret), item}) {
            if (msg.size() > s.size() && msg.substr(msg.size() - s.size()) == s &&
                msg[msg.size() - s.size() - 1] == ' ')
                return std::string(msg.substr(0, msg.size() - s.size())) + std::string(kSecretMask);
        }
    }
    return std::string(msg);
}

}  // namespace ecr
