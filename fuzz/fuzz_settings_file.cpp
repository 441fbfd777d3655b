// Arbitrary bytes as the settings file, with a section, a key and a value taken from the input.
// Reading a section and reading its keys one by one agree; a write makes the key read back as
// written and leaves every other key as it read before; writing a key's own value back changes
// no read; nothing is read past the end.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ini_file.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool blank(char c) {
    return c == ' ' || c == '\t';
}

// A text the file can hold as it is: one line, no blank at either end; names also without
// the characters that end them.
bool storable(const std::string& s, bool name) {
    if (s.find_first_of(name ? "\r\n[]=;" : "\r\n") != std::string::npos) return false;
    if (!s.empty() && (blank(s.front()) || blank(s.back()))) return false;
    if (name) return !s.empty();
    // A value in a pair of quotes is read without them.
    return !(s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front());
}

// Every section name the text has, and every key read through them.
// Section and key (in lower case) to the value read.
using Reads = std::map<std::pair<std::string, std::string>, std::string>;
Reads allReads(const std::string& text, const std::vector<std::string>& sections) {
    Reads out;
    for (const std::string& s : sections)
        for (const auto& [k, v] : app::IniSection(text, s)) {
            check(app::IniRead(text, s, k) == v);
            out.emplace(std::make_pair(lower(s), lower(k)), v);
        }
    return out;
}

std::vector<std::string> sectionNames(const std::string& text) {
    std::vector<std::string> names;
    size_t at = 0;
    while ((at = text.find('[', at)) != std::string::npos) {
        const size_t close = text.find(']', at);
        if (close == std::string::npos) break;
        std::string name = text.substr(at + 1, close - at - 1);
        while (!name.empty() && blank(name.front())) name.erase(0, 1);
        while (!name.empty() && blank(name.back())) name.pop_back();
        names.push_back(name);
        at = close;
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeRandomLengthString(16);
    const std::string key = in.ConsumeRandomLengthString(16);
    const std::string value = in.ConsumeRandomLengthString(32);
    const std::string text = in.ConsumeRemainingBytesAsString();

    std::vector<std::string> sections = sectionNames(text);
    sections.push_back(section);
    const Reads before = allReads(text, sections);

    // Writing a key's own value back changes no read.
    for (const auto& [sk, v] : before) {
        if (!storable(v, false) || !storable(sk.first, true) || !storable(sk.second, true))
            continue;
        const std::string same = app::IniWrite(text, sk.first, sk.second, v);
        check(allReads(same, sections) == before);
        break;
    }

    if (!storable(section, true) || !storable(key, true) || !storable(value, false)) return 0;
    const std::string written = app::IniWrite(text, section, key, value);
    check(app::IniRead(written, section, key, "<none>") == value);
    sections.push_back(section);
    for (const auto& [sk, v] : allReads(written, sections)) {
        if (sk == std::make_pair(lower(section), lower(key))) {
            check(v == value);
            continue;
        }
        for (const auto& [bk, bv] : before)
            if (bk == sk) check(bv == v);
    }
    // Nothing that read before is lost.
    for (const auto& [bk, bv] : before) {
        if (bk == std::make_pair(lower(section), lower(key))) continue;
        check(app::IniRead(written, bk.first, bk.second, "<none>") == bv);
    }
    return 0;
}
