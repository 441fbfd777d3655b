/*
 * Builds the write commands for the accounting lock and the unsellable code range, and turns the
 * split result fields back into typed replies. Both parsers start from a Refused reply and leave
 * it only when item 0 reads "0".
 */
#include "base_params.h"

#include "codecs.h"
#include "goods_text.h"
#include "window_messages.h"

namespace goods {
namespace {

std::string NotInteger(std::string_view text) {
    return Format(texts::WText(texts::WMsg::NotAnInteger), {text});
}

}  // namespace

std::string GdbpWriteLockLine(bool locked) {
    return locked ? "write_table;15;0;1;" : "write_table;15;0;0";
}

std::string GdbpWriteRangeLine(int64_t lowest, int64_t highest) {
    return "write_table;26;1;" + std::to_string(lowest) + ";" + std::to_string(highest) + ";";
}

GdbpLockReply ParseGdbpLockReply(const std::vector<std::string>& fields) {
    GdbpLockReply r;
    if (fields.empty() || fields[0] != "0") return r;
    if (fields.size() < 2) {
        r.status = GdbpStatus::BadReply;
        r.error = NotInteger("");
        return r;
    }
    r.status = GdbpStatus::Ok;
    r.locked = fields[1] != "0";
    return r;
}

// Items are stored as they are read, so {"0", "5", "x"} ends as BadReply with lowest already 5;
// the bounds count only when status is Ok.
GdbpRangeReply ParseGdbpRangeReply(const std::vector<std::string>& fields) {
    GdbpRangeReply r;
    if (fields.empty() || fields[0] != "0") return r;
    for (size_t i = 1; i <= 2; ++i) {
        const std::string text = i < fields.size() ? fields[i] : std::string();
        int32_t v = 0;
        if (!ecr::ParseInt(text, v)) {
            r.status = GdbpStatus::BadReply;
            r.error = NotInteger(text);
            return r;
        }
        (i == 1 ? r.lowest : r.highest) = v;
    }
    r.status = GdbpStatus::Ok;
    return r;
}

}  // namespace goods
