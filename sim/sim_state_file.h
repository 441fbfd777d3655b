// The register's state as a text file: [section] lines and key=value lines.
// Values are byte strings; bytes outside printable ASCII and the backslash are written as \xNN,
// so register texts in code page 1251 survive any editor.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

class StateSection {
  public:
    // Keys may repeat (one line per record); their order is kept.
    void add(std::string key, std::string value);
    void addInt(std::string key, long long value) { add(std::move(key), std::to_string(value)); }

    std::optional<std::string> get(std::string_view key) const;  // the first value of key
    std::vector<std::string> all(std::string_view key) const;
    // The first value of key as a whole decimal number in [lo, hi]; fallback when absent.
    long long getInt(std::string_view key, long long fallback, long long lo, long long hi) const;
    // Throws for a key that is not in the list, so a misspelt key is not silently ignored.
    void requireKnown(std::initializer_list<std::string_view> keys) const;

    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
    std::string name;

  private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

std::string escapeValue(std::string_view raw);
std::string unescapeValue(std::string_view text);  // throws std::runtime_error on a bad escape

std::string formatState(const std::vector<StateSection>& sections);
// Throws std::runtime_error naming the line for anything it cannot read.
std::vector<StateSection> parseState(std::string_view text);

}  // namespace sim
