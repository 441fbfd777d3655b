/*
 * Copies the looked-up window text, so callers can append to it.
 */
#include "profile_feedback.h"

namespace profiles {

std::string T(texts::WMsg id) {
    return std::string(texts::WText(id));
}

}  // namespace profiles
