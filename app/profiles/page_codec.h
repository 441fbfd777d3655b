// A page's values to its file and back, by the page's layout. Values are UTF-8 texts in layout
// order: text, date and time as the control shows them, flags "1"/"0", list positions and
// integers in decimal, passwords in clear (the file holds them protected).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "page_layouts.h"
#include "password_vault.h"

namespace profiles {

// The file's bytes: the header, then one line a value. values must have one entry per layout
// line (std::invalid_argument otherwise). False with a message when a password cannot be
// protected (no key can be had).
bool BuildPageFile(const PageLayout& layout, const std::vector<std::string>& values,
                   PasswordVault& vault, std::string* bytes, std::string* message);

struct ParsedPage {
    // One entry per layout line. Flags come back as "1" (tick) or "0" (untick) by the line's
    // rule, list positions and integers as checked decimals, passwords in clear. An empty
    // entry is a password that could not be opened: its control keeps what it shows.
    std::vector<std::optional<std::string>> values;
    bool other_key = false;   // a password sealed on another machine
    bool damaged = false;     // a protected password altered or cut
    std::string key_problem;  // this machine's key could not be used: the user's message
};

// All or nothing: a file with fewer lines than the layout, or a list position or integer that
// is no number, gives false and a message, and nothing is to be set. Lines past the layout
// are ignored; the header is never looked at.
bool ParsePageFile(const PageLayout& layout, std::string_view bytes, const PasswordVault& vault,
                   ParsedPage* page, std::string* message);

// The nineteen fields of the status record for page C; a record not yet filled gives empty
// fields.
std::vector<std::string> StatusRecordValues(const std::vector<std::string>& infstatus);

}  // namespace profiles
