// Inside the texts libraries: how the window's message tables are stored.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "window_messages.h"

namespace texts::detail {

inline constexpr size_t kWMsgCount = static_cast<size_t>(WMsg::kCount);

using WTable = std::array<std::string_view, kWMsgCount>;

struct WEntry {
    WMsg id;
    std::string_view text;
};

// An identifier listed twice stops the build; one not listed reads as "".
template <size_t N>
consteval WTable MakeWTable(const WEntry (&entries)[N]) {
    WTable table{};
    std::array<bool, kWMsgCount> seen{};
    for (const WEntry& e : entries) {
        const auto i = static_cast<size_t>(e.id);
        if (i >= kWMsgCount || seen[i]) throw "window message listed twice or out of range";
        seen[i] = true;
        table[i] = e.text;
    }
    return table;
}

extern const WTable kWTableRu;
extern const WTable kWTableUa;

}  // namespace texts::detail
