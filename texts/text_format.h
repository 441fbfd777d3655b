// Message templates: "%1".."%9" replaced by the arguments.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace texts {

// A "%N" without its argument stays as it stands, so a call short of an argument shows in the
// text instead of losing a word; any other "%" stays as it is too.
inline std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < args.size()) {
                out += *(args.begin() + n);
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace texts
