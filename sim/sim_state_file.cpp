/*
 * Turns sections of key and value pairs into text and back. formatState passes each value through
 * escapeValue; parseState takes the text line by line, undoes the escapes with unescapeValue and
 * adds each pair to the section opened last. Entries stay in the order they were added, and
 * lookups scan them from the front. Bad input throws std::runtime_error, to which parseState adds
 * the line number.
 */
#include "sim_state_file.h"

#include <charconv>
#include <stdexcept>

namespace sim {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Returns -1 for other characters, so unescapeValue can test before it converts.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void StateSection::add(std::string key, std::string value) {
    entries_.emplace_back(std::move(key), std::move(value));
}

std::optional<std::string> StateSection::get(std::string_view key) const {
    for (const auto& [k, v] : entries_)
        if (k == key) return v;
    return std::nullopt;
}

std::vector<std::string> StateSection::all(std::string_view key) const {
    std::vector<std::string> out;
    for (const auto& [k, v] : entries_)
        if (k == key) out.push_back(v);
    return out;
}

long long StateSection::getInt(std::string_view key, long long fallback, long long lo,
                               long long hi) const {
    const auto v = get(key);
    if (!v) return fallback;
    long long n = 0;
    const char* end = v->data() + v->size();
    const auto [p, ec] = std::from_chars(v->data(), end, n);
    // from_chars skips no blanks and takes no plus sign, so " 5", "+5" and "5x" fail, as does a
    // number too big for long long. lo and hi are themselves allowed; fallback is returned above
    // without a range check.
    if (ec != std::errc() || p != end || v->empty() || n < lo || n > hi)
        throw std::runtime_error("[" + name + "] " + std::string(key) + ": bad number \"" + *v +
                                 "\"");
    return n;
}

void StateSection::requireKnown(std::initializer_list<std::string_view> keys) const {
    for (const auto& e : entries_) {
        bool known = false;
        for (auto k : keys) known = known || e.first == k;
        if (!known) throw std::runtime_error("[" + name + "] unknown key " + e.first);
    }
}

std::string escapeValue(std::string_view raw) {
    static const char* hex = "0123456789ABCDEF";
    // Trailing blanks are escaped too: editors like to strip them.
    std::size_t keep = raw.size();
    while (keep > 0 && raw[keep - 1] == ' ') --keep;
    std::string out;
    // keep is the length without trailing blanks: for "ab" and two blanks it is 2, and the text
    // becomes ab\x20\x20.
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char ch = raw[i];
        // As a signed char, bytes from 0x80 up would be negative and index outside hex.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c >= 0x7F || i >= keep) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string unescapeValue(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
            continue;
        }
        // The escape takes four characters, so i + 3 must still lie inside the text; \x41 gives 4
        // * 16 + 1 = 65.
        if (i + 3 < text.size() && text[i + 1] == 'x' && hexDigit(text[i + 2]) >= 0 &&
            hexDigit(text[i + 3]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 2]) * 16 + hexDigit(text[i + 3]));
            i += 3;
            continue;
        }
        throw std::runtime_error("bad escape in \"" + std::string(text) + "\"");
    }
    return out;
}

std::string formatState(const std::vector<StateSection>& sections) {
    std::string out = "# simulated register state\n";
    for (const auto& s : sections) {
        out += "\n[" + s.name + "]\n";
        for (const auto& [k, v] : s.entries()) out += k + "=" + escapeValue(v) + "\n";
    }
    return out;
}

std::vector<StateSection> parseState(std::string_view text) {
    std::vector<StateSection> sections;
    std::size_t lineNo = 0;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        // On a last line without a newline nl is npos, and substr takes all that is left.
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        // Loses no data: escapeValue writes a carriage return within a value as \x0D.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto where = [&] { return "line " + std::to_string(lineNo) + ": "; };
        const auto t = trim(line);
        if (t.empty() || t.front() == '#' || t.front() == ';') continue;
        if (t.front() == '[') {
            // A lone "[" fails here too, so t has at least two characters and size() - 2 cannot
            // wrap.
            if (t.back() != ']') throw std::runtime_error(where() + "unterminated section");
            StateSection s;
            s.name = std::string(trim(t.substr(1, t.size() - 2)));
            for (const auto& other : sections)
                if (other.name == s.name)
                    throw std::runtime_error(where() + "section [" + s.name + "] twice");
            sections.push_back(std::move(s));
            continue;
        }
        // Only the first '=' splits: a=b=c gives key a and value b=c.
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) throw std::runtime_error(where() + "no '='");
        if (sections.empty()) throw std::runtime_error(where() + "value outside a section");
        const auto key = trim(line.substr(0, eq));
        if (key.empty()) throw std::runtime_error(where() + "empty key");
        try {
            // The value is taken as it stands: blanks at either end are part of register texts.
            sections.back().add(std::string(key), unescapeValue(line.substr(eq + 1)));
        } catch (const std::runtime_error& e) {
            // unescapeValue knows only the value, so the line number is put in front here.
            throw std::runtime_error(where() + e.what());
        }
    }
    return sections;
}

}  // namespace sim
