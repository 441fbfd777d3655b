// Inside the texts libraries: how a message table is stored and which one is active.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "messages.h"

namespace texts::detail {

inline constexpr size_t kMsgCount = static_cast<size_t>(Msg::kCount);

using Table = std::array<std::string_view, kMsgCount>;

struct Entry {
    Msg id;
    std::string_view text;
};

// Builds the lookup array from a list of entries at compile time. An identifier listed
// twice stops the build; one not listed reads as "".
template <size_t N>
consteval Table MakeTable(const Entry (&entries)[N]) {
    Table table{};
    std::array<bool, kMsgCount> seen{};
    for (const Entry& e : entries) {
        const auto i = static_cast<size_t>(e.id);
        if (i >= kMsgCount || seen[i]) throw "message listed twice or out of range";
        seen[i] = true;
        table[i] = e.text;
    }
    return table;
}

extern const Table kTableRu;
extern const Table kTableUa;

// Defined by the selector of each library (Russian, Ukrainian, or switchable).
const Table& ActiveTable();

}  // namespace texts::detail
