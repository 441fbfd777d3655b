// The table of command names with their dispatcher switches.
#pragma once

namespace ecr {

struct CmdEntry {
    const char* name;
    bool has_handler;  // false: one of the listed names without a handler
    bool check;        // CheckReady first
    bool prefix;       // the result code goes in front
};

inline constexpr int kCmdCount = 82;
extern const CmdEntry CmdNames[kCmdCount];
}  // namespace ecr
