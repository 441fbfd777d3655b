// Report commands: printing X, Z and fiscal-memory reports, reading report data into the
// reply files "x1.bin" ... "x6.bin", clearing report counters, printing the settings.
#include <string>
#include <string_view>

#include "codecs.h"
#include "ecr_link.h"
#include "handler_steps.h"
#include "handlers.h"
#include "messages.h"

namespace ecr {
namespace {

using namespace steps;

// Gives the shared message text as a std::string, so that callers can append the offending values
// to it.
std::string wrongParams() {
    return std::string(texts::Text(texts::Msg::WrongParameters));
}

// Goods codes of the report ranges: 0..999999; the code parser alone lets negatives through.
bool parseGoodsCode(std::string_view text, int32_t& value) {
    return ParseCode(text, value) && value >= 0;
}

// Decides both how many parameters a report takes and what follows the password in the frame. None
// means two parameters, the name and the password; the other kinds need four, the last two being
// the ends of the range.
enum class Range {
    None,   // the password (or access code) only
    Codes,  // goods codes, 4 bytes each, last >= first
    Int,    // 32-bit numbers, end >= start
    Word,   // 16-bit numbers, no order check
};

struct ReportName {
    const char* name;
    // Sent as one raw byte right after "OC"; it is the register's number for the report, not a
    // position in the table.
    uint8_t selector;
    Range range;
};

// The lookup goes by name and takes the first match, so names must stay unique even when case is
// ignored. DoExecuteXReport and DoExecuteZReport use selectors 0, 1 and 9 from this list directly,
// so a changed selector has to be changed there as well.
constexpr ReportName kReports[] = {
    {"x1", 0, Range::None},   {"z1", 1, Range::None},   {"x2", 2, Range::None},
    {"z2", 3, Range::None},   {"x5", 4, Range::None},   {"z5", 5, Range::None},
    {"x6", 6, Range::None},   {"z6", 7, Range::None},   {"x10", 8, Range::None},
    {"z10", 9, Range::None},  {"x3", 10, Range::Codes}, {"z3", 11, Range::Codes},
    {"x4", 12, Range::Codes}, {"z4", 13, Range::Codes}, {"x9", 14, Range::Int},
    {"701", 15, Range::None}, {"702", 16, Range::Word}, {"703", 17, Range::Word},
    {"704", 18, Range::Int},  {"705", 19, Range::Int},
};

// The result points into the constant table and stays valid; nullptr means that the name is
// unknown.
const ReportName* findReport(std::string_view name) {
    for (const auto& r : kReports) {
        if (sameNoCase(name, r.name)) return &r;
    }
    return nullptr;
}

void DoExecuteReport(EcrLink& l) {
    const size_t n = paramCount(l);
    // This is only the outer limit that makes items 1 and 2 readable. The exact count depends on
    // the report and is checked in the switch.
    if (n < 2 || n > 6) return l.SetCountError();
    const std::string& name = l.ParamList[1];
    const ReportName* rep = findReport(name);
    int32_t password = 0;
    // The password is parsed before the unknown name is reported, so when both are wrong the
    // parameter error wins.
    if (!ParseInt(l.ParamList[2], password)) return l.SetParamError(l.ParamList[2]);
    if (rep == nullptr) {
        l.LastErr = 302;
        l.LastMsg = wrongParams() + " " + l.ParamList[0] + " " + name;
        return;
    }
    std::string payload = "OC";
    payload += static_cast<char>(rep->selector);
    payload += IntToBin(password);
    // Each case checks its count before it reads items 3 and 4, and adds its range to the payload
    // only after both ends have been accepted. Every refusal returns, so the SendCmd below sees
    // complete frames only.
    switch (rep->range) {
        case Range::None:
            if (n != 2) return l.SetCountError();
            break;
        case Range::Codes: {
            if (n != 4) return l.SetCountError();
            int32_t first = 0;
            int32_t last = 0;
            if (!parseGoodsCode(l.ParamList[3], first) || !parseGoodsCode(l.ParamList[4], last) ||
                last < first) {
                l.LastErr = 302;
                return;
            }
            // For "z3" with codes 100 and 200 the frame is "OC", the byte 11, the password, 100
            // and 200. Equal ends are allowed and select a single code.
            payload += IntToBin(first) + IntToBin(last);
            break;
        }
        case Range::Int: {
            if (n != 4) return l.SetCountError();
            int32_t start = 0;
            int32_t end = 0;
            // The error code is stored ahead of the checks, so the three early returns below
            // differ only in their message.
            l.LastErr = 302;
            if (!ParseInt(l.ParamList[3], start)) {
                l.LastMsg = wrongParams();
                return;
            }
            if (!ParseInt(l.ParamList[4], end)) {
                l.LastMsg = wrongParams() + " " + l.ParamList[4];
                return;
            }
            if (end < start) {
                l.LastMsg = wrongParams();
                return;
            }
            payload += IntToBin(start) + IntToBin(end);
            break;
        }
        case Range::Word: {
            if (n != 4) return l.SetCountError();
            uint16_t start = 0;
            uint16_t end = 0;
            if (!ParseWord(l.ParamList[3], start) || !ParseWord(l.ParamList[4], end)) {
                l.LastErr = 302;
                l.LastMsg = wrongParams();
                return;
            }
            // The ends take two bytes each here, against four in the other ranges; the selector
            // tells which width applies.
            payload += WordToBin(start) + WordToBin(end);
            break;
        }
    }
    l.SendCmd(payload);
}

// Builds the frame of a report without a range: "OC", the selector and a 4-byte value. It matches
// what DoExecuteReport sends for Range::None.
std::string reportFrame(uint8_t selector, int32_t value) {
    std::string payload = "OC";
    payload += static_cast<char>(selector);
    return payload + IntToBin(value);
}

void DoExecuteXReport(EcrLink& l) {
    if (l.ParamCountBad(1)) return l.SetCountError();
    int32_t value = 0;
    if (!ParseInt(l.ParamList[1], value)) return l.SetParamError(l.ParamList[1]);
    l.SendCmd(reportFrame(0, value));
}

// The Z10 report, then the Z1 report with the same value (the password the register checks).
void DoExecuteZReport(EcrLink& l) {
    if (l.ParamCountBad(1)) {
        l.LastErr = 303;
        return;
    }
    int32_t value = 0;
    if (!ParseInt(l.ParamList[1], value)) {
        l.LastErr = 302;
        return;
    }
    // Selector 9 is "z10" and selector 1 is "z1" in kReports. If the first report fails, the
    // second is not started and the error of the first stays in place.
    if (l.SendCmd(reportFrame(9, value)) != 0) return;
    l.sleepMs(500);
    l.SendCmd(reportFrame(1, value));
}

struct ReportFile {
    uint8_t number;
    const char* file;
};

// DoGetReport uses the number as an index into this table, so entry n must stay at position n, and
// its limit of 5 must follow any change in length.
constexpr ReportFile kReportFiles[] = {
    {0, "x1.bin"}, {1, "x1s.bin"}, {2, "x2.bin"}, {3, "x3.bin"}, {4, "x5.bin"}, {5, "x6.bin"},
};

void DoGetReport(EcrLink& l) {
    // A missing or empty parameter means report 0, which goes to "x1.bin". The size test comes
    // first because item 1 may not exist.
    const std::string item =
        l.ParamList.size() > 1 && !l.ParamList[1].empty() ? l.ParamList[1] : "0";
    uint8_t number = 0;
    if (!ParseByte(item, number)) return l.SetParamError(item);
    if (number > 5) {
        l.LastErr = 302;
        l.LastMsg = wrongParams() + " " + l.ParamList[0] + " " + item;
        return;
    }
    std::string payload = "70";
    payload += static_cast<char>(number);
    // Report 3 is the only one with further fields: a flags byte and a range of goods codes. The
    // count is checked for this report alone.
    if (number == 3) {
        if (l.ParamCountBad(4)) return l.SetCountError();
        uint8_t flags = 0;
        if (!ParseByte(l.ParamList[2], flags)) return l.SetParamError(l.ParamList[2]);
        l.LastMsg = l.ParamList[0];
        for (size_t i = 1; i < 5; ++i) l.LastMsg += " " + l.ParamList[i];
        const std::string first_text = l.ParamList[3].empty() ? "1" : l.ParamList[3];
        // An empty end takes the text of the start, and an empty start is "1". With both empty the
        // range is 1 to 1; with start "50" and no end it is 50 to 50, a single code.
        const std::string last_text = l.ParamList[4].empty() ? first_text : l.ParamList[4];
        int32_t first = 0;
        int32_t last = 0;
        if (!parseGoodsCode(first_text, first)) return l.SetParamError(first_text);
        if (!parseGoodsCode(last_text, last)) return l.SetParamError(last_text);
        payload += static_cast<char>(flags);
        payload += IntToBin(first) + IntToBin(last);
    }
    // The transaction writes the data into the file, or removes an old one when the
    // register has none, so no earlier report passes for this one.
    sendToFile(l, payload, kReportFiles[number].file);
}

struct Counter {
    const char* name;
    uint8_t selector;
};

// Entry "all" has the selector that DoZeroAllReports sends, so "clear_report" with "all" and
// "zero_all_reports" produce the same frame.
constexpr Counter kCounters[] = {{"x2", 0}, {"x3", 1}, {"x5", 2}, {"x6", 3}, {"all", 4}};

void DoClearReport(EcrLink& l) {
    const size_t n = paramCount(l);
    if (n < 1) return l.SetCountError();
    const std::string& name = l.ParamList[1];
    const Counter* counter = nullptr;
    // The loop does not stop at a match, which makes no difference as long as the names are
    // distinct.
    for (const auto& c : kCounters) {
        if (sameNoCase(name, c.name)) counter = &c;
    }
    if (counter == nullptr) {
        l.LastErr = 302;
        return;
    }
    std::string payload = "71";
    payload += static_cast<char>(counter->selector);
    // Selector 1 is "x3", the counter kept by goods code. It needs the two ends of a range, while
    // the others accept the name alone.
    if (counter->selector == 1) {
        if (n != 3) return l.SetCountError();
        int32_t first = 0;
        int32_t last = 0;
        if (!parseGoodsCode(l.ParamList[2], first)) return l.SetParamError(l.ParamList[2]);
        if (!parseGoodsCode(l.ParamList[3], last)) return l.SetParamError(l.ParamList[3]);
        if (last < first) {
            l.LastErr = 302;
            l.LastMsg = wrongParams() + " " + l.ParamList[2] + " " + l.ParamList[3];
            return;
        }
        payload += IntToBin(first) + IntToBin(last);
    } else {
        if (n != 1) return l.SetCountError();
        l.LastMsg = l.ParamList[0] + " " + name;
    }
    l.SendCmd(payload);
}

void DoZeroAllReports(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    std::string payload = "71";
    // The cast matters: the selector is the byte 0x04, not the character "4".
    payload += static_cast<char>(4);
    l.SendCmd(payload);
}

void DoPrintSettings(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    l.LastMsg = l.ParamList[0];
    l.SendCmd("OG");
}

const HandlerDef kDefs[] = {
    {"Execute_report", DoExecuteReport},    {"Execute_X_report", DoExecuteXReport},
    {"Execute_Z_report", DoExecuteZReport}, {"get_report", DoGetReport},
    {"clear_report", DoClearReport},        {"zero_all_reports", DoZeroAllReports},
    {"print_settings", DoPrintSettings},
};

}  // namespace

// The table has static storage, so the pointer in the returned list stays valid after the call.
HandlerList reportsHandlers() {
    return {kDefs, std::size(kDefs)};
}

}  // namespace ecr
