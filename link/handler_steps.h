// The steps the command handlers share: reading parameters, naming reply files, running the
// exchange and checking its answer, and writing register text into result fields. The
// record layouts of the answers are in table_fields.h and fm_fields.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ecr_link.h"

namespace ecr::steps {

// --- parameters ---

inline size_t paramCount(const EcrLink& l) {
    return l.ParamList.size() - 1;
}

inline std::string orZero(const std::string& text) {
    return text.empty() ? "0" : text;
}

// The first count items of the command line (the name first) joined by blanks.
std::string joined(const EcrLink& l, size_t count = SIZE_MAX);

// A sum sent as a signed 40-bit field: ParseSum, and the value must fit the field (a wider
// one would go out with another sign). False with 302 naming item otherwise.
bool parseSum40(EcrLink& l, const std::string& item, int64_t& value);

// --- texts ---

// Blanks and control characters (codes up to 32) removed at both ends, or at the end only.
std::string trimBoth(std::string_view s);
std::string trimEnd(std::string_view s);

// Equal but for the case of ASCII letters (names of reports, counters, "all").
bool sameNoCase(std::string_view a, std::string_view b);

// Text for one result field: ";" written as "\;" and "\" as "\\", so that SplitResult reads
// the field back whole whatever bytes the register (or the file system) put in it.
std::string fieldText(std::string_view text);

// Packed dates and times of answers, with the PC's separators.
std::string dateText(const EcrLink& l, uint16_t packed);
std::string timeText(const EcrLink& l, uint16_t packed);

// --- reply files ---

// A file name from the command line (code page 1251): true when it names a file in the
// current folder: not empty, "." or "..", and without "/" or "\" (a folder part or an
// absolute path) or a NUL byte (which would cut the name short).
bool plainFileName(std::string_view name);
// plainFileName, or 302 naming item.
bool checkFileName(EcrLink& l, std::string_view name, const std::string& item);

// Sets the reply-file switches for name (code page 1251, kept as the file system's UTF-8
// name): the transaction writes the answer's data to that file, and with no data removes an
// old file of that name.
void replyTo(EcrLink& l, std::string_view name);
// replyTo, then the exchange; returns the transaction's code.
int32_t sendToFile(EcrLink& l, std::string_view payload, std::string_view name);

// --- exchange and answer ---

// True when the transaction that returned rc succeeded with CmdOk set; otherwise false,
// LastErr holding the transaction's code (304 when it gave 0 without success).
bool succeeded(EcrLink& l, int32_t rc);
// Sends payload with no reply file (EcrLink::SendCmd); succeeded.
bool ask(EcrLink& l, std::string_view payload);
// As ask, and the answer must hold exactly (askExact) or at least (askAtLeast) size bytes;
// otherwise false with 304 and an empty result.
bool askExact(EcrLink& l, std::string_view payload, size_t size);
bool askAtLeast(EcrLink& l, std::string_view payload, size_t size);

// The answer cannot be decoded: 304, no fields.
void wrongAnswer(EcrLink& l);

}  // namespace ecr::steps
