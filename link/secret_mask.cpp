/*
 * Hides passwords in command lines and in the messages made from them. itemsOf splits the line
 * into offset ranges, and firstSecret tells from the command name, and for table writes the table
 * number, where the passwords start; that item and all after it count as secret. MaskSecrets
 * rebuilds the line around those ranges, while MaskSecretMsg looks for one of the items at the end
 * of a message.
 */
#include "secret_mask.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "codecs.h"

namespace ecr {
namespace {

// Half-open range [begin, end) of the line. Offsets instead of copies let MaskSecrets keep the
// separators exactly as they were.
struct Item {
    size_t begin, end;
};

// Items of a command line as the dispatcher sees them: "\;" does not separate.
std::vector<Item> itemsOf(std::string_view line) {
    std::vector<Item> out;
    size_t begin = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == ';') {
            ++i;
            continue;
        }
        if (line[i] == ';') {
            out.push_back({begin, i});
            begin = i + 1;
        }
    }
    // A closing ";" adds no empty item, but "a;;b" has one in the middle.
    if (begin < line.size()) out.push_back({begin, line.size()});
    return out;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The search goes on after the inserted text, so a replacement is never replaced again. from must
// not be empty, or the loop would not end.
void replaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Index of the first password item of the line, or 0 when the line carries none.
size_t firstSecret(std::string_view line, const std::vector<Item>& items) {
    if (items.empty()) return 0;
    auto text = [&](size_t i) {
        return line.substr(items[i].begin, items[i].end - items[i].begin);
    };
    const std::string_view name = trimmed(text(0));
    // Item 0 is the command name, so 0 is free to mean no password. In
    // "Cashier_registration;1;1234" item 2 is the first one to hide.
    if (sameName(name, "Cashier_registration")) return 2;
    if (sameName(name, "write_table") && items.size() > 1) {
        int32_t table = 0;
        if (ParseInt(trimmed(text(1)), table) && (table == 2 || table == 5 || table == 33))
            return 3;
    }
    return 0;
}

}  // namespace

std::string MaskSecrets(std::string_view line) {
    const std::vector<Item> items = itemsOf(line);
    const size_t first = firstSecret(line, items);
    if (first == 0) return std::string(line);
    std::string out;
    size_t pos = 0;
    // pos is the end of the part already copied: "write_table;2;5;1234;" becomes
    // "write_table;2;5;***;", with the last ";" added after the loop.
    for (size_t i = first; i < items.size(); ++i) {
        if (items[i].begin == items[i].end) continue;
        out.append(line.substr(pos, items[i].begin - pos));
        out.append(kSecretMask);
        pos = items[i].end;
    }
    out.append(line.substr(pos));
    return out;
}

std::string MaskSecretMsg(std::string_view msg, std::string_view line) {
    const std::vector<Item> items = itemsOf(line);
    const size_t first = firstSecret(line, items);
    if (first == 0) return std::string(msg);
    if (msg == line) return MaskSecrets(line);
    for (size_t i = first; i < items.size(); ++i) {
        std::string_view secret = line.substr(items[i].begin, items[i].end - items[i].begin);
        if (secret.empty() || msg.size() <= secret.size()) continue;
        // A parameter error names the item as the dispatcher passed it on: "\\;" and "##"
        // both become ";" there.
        std::string item(secret);
        replaceAll(item, "\\;", "##");
        replaceAll(item, "##", ";");
        // Both spellings are tried, as typed and as passed on: 12\;34 is also looked for as 12;34.
        // The space required before it keeps a short password from matching the tail of a longer
        // word.
        for (const std::string& s : {std::string(secret), item}) {
            if (msg.size() > s.size() && msg.substr(msg.size() - s.size()) == s &&
                msg[msg.size() - s.size() - 1] == ' ')
                return std::string(msg.substr(0, msg.size() - s.size())) + std::string(kSecretMask);
        }
    }
    return std::string(msg);
}

}  // namespace ecr
