// The goods-base parameters block: the command lines for the quantity-accounting lock (settings
// table 15) and the range of codes the keyboard cannot sell (table 26), and the reading of their
// result fields. The block runs them through the link; these only build and parse.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace goods {

inline constexpr std::string_view kGdbpReadLockLine = "read_table;15;1";
inline constexpr std::string_view kGdbpReadRangeLine = "read_table;26;1";

// "write_table;15;0;1;" when accounting is locked, "write_table;15;0;0" otherwise (record 0:
// the link sends the index -1).
std::string GdbpWriteLockLine(bool locked);
// "write_table;26;1;<lowest>;<highest>;".
std::string GdbpWriteRangeLine(int64_t lowest, int64_t highest);

enum class GdbpStatus {
    Ok,
    Refused,   // item 0 is not "0": show the text of the link's LastErr
    BadReply,  // a missing or non-integer item: error holds the message
};

struct GdbpLockReply {
    GdbpStatus status = GdbpStatus::Refused;
    bool locked = false;  // item 1 is not "0"
    std::string error;
};
struct GdbpRangeReply {
    GdbpStatus status = GdbpStatus::Refused;
    int32_t lowest = 0, highest = 0;  // items 1 and 2
    std::string error;
};

// fields: the result line split with ecr::SplitResult (item 0 the code).
GdbpLockReply ParseGdbpLockReply(const std::vector<std::string>& fields);
GdbpRangeReply ParseGdbpRangeReply(const std::vector<std::string>& fields);

}  // namespace goods
