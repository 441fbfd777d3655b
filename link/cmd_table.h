// The table of command names with their dispatcher switches, and how the dispatcher takes a
// command line apart. Whatever must judge a line as the dispatcher will (the password masking)
// uses these, so the two cannot disagree on which command a line runs.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace ecr {

struct CmdEntry {
    const char* name;
    bool has_handler;  // false: one of the listed names without a handler
    bool check;        // CheckReady first
    bool prefix;       // the result code goes in front
};

inline constexpr int kCmdCount = 82;
extern const CmdEntry CmdNames[kCmdCount];

// Every byte up to 0x20 (blanks and control bytes) off both ends.
std::string_view TrimCmd(std::string_view text);
// Where TrimCmd(text) lies in text.
struct CmdSpan {
    std::size_t begin = 0, end = 0;
};
CmdSpan TrimCmdSpan(std::string_view text);
// The items of a line: separated by ";" (not "\;"), CR, LF or CR LF; inner empty items are
// kept, a trailing separator gives no empty item. Spans into line, "\;" still in them.
std::vector<CmdSpan> CmdItems(std::string_view line);
// The position (1..kCmdCount) of the entry the name selects, the last that matches; 0 for none.
int FindCmd(std::string_view name);
}  // namespace ecr
