// Command lines that carry a password: writes of the cashier passwords (table 2), the service
// password (table 5) and the admin password (table 33), and the cashier registration. Whatever
// keeps or shows such a line (the message log, LastMsg and last_event) keeps it masked. A line
// is judged as the dispatcher judges it: the same trimming, items and name matching.
#pragma once

#include <string>
#include <string_view>

namespace ecr {

inline constexpr std::string_view kSecretMask = "***";

// The line with each non-empty password item replaced by kSecretMask; any other line comes
// back unchanged.
std::string MaskSecrets(std::string_view line);

// A message that a command left about its line: the line itself, or a parameter error that
// ends with a password item, comes back masked; any other message unchanged.
std::string MaskSecretMsg(std::string_view msg, std::string_view line);

}  // namespace ecr
