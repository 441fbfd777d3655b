/*
 * Turns message ids into strings and fills numbered placeholders in one pass, so inserted text is
 * not searched again.
 */
#include "profile_feedback.h"

namespace profiles {

std::string T(texts::WMsg id) {
    return std::string(texts::WText(id));
}

std::string Fill(std::string_view tmpl, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(tmpl.size() + 32);
    for (size_t i = 0; i < tmpl.size(); ++i) {
        const char c = tmpl[i];
        // One digit only: with the single argument "a", "%12" gives "a2", while "%2", having no
        // argument, stays as written.
        if (c == '%' && i + 1 < tmpl.size() && tmpl[i + 1] >= '1' && tmpl[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(tmpl[i + 1] - '1');
            if (n < args.size()) {
                out += *(args.begin() + n);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace profiles
