// The register's clock: read it, set its date, set its time.
#include <ctime>
#include <string>

#include "codecs.h"
#include "cp1251.h"
#include "ecr_link.h"
#include "handlers.h"
#include "table_fields.h"

namespace ecr {
namespace {

using namespace fields;
using namespace steps;

// Five single bytes (seconds, minutes, hours, day, month) and a year of two bytes at offset 5. The
// handlers index the reply without further checks and rely on this minimum.
constexpr size_t kClockReply = 7;

// Pads to two digits: 7 gives "07".
std::string two(uint8_t v) {
    return PadZeroLeft(std::to_string(v), 2);
}

// Reads the clock; false (and 304 or the transaction's code) without a whole reply.
bool readClock(EcrLink& l) {
    if (l.ParamCountBad(0)) {
        l.SetCountError();
        return false;
    }
    return askAtLeast(l, "91", kClockReply);
}

// The reply runs from seconds up to the year, so the indexes go backwards within each half. With
// '.' and ':' as separators, 5, 30, 14, 9, 3 and the year 2024 give "09.03.2024;14:30:05;".
void cmd_Get_date_time(EcrLink& l) {
    if (!readClock(l)) return;
    const Bytes& d = l.RcvData;
    const char ds = l.DateSep;
    const char ts = l.TimeSep;
    l.CmdResult = two(d[3]) + ds + two(d[4]) + ds + std::to_string(u16(d, 5)) + ";" + two(d[2]) +
                  ts + two(d[1]) + ts + two(d[0]) + ";";
}

// Same reply and order, but each of the six values is a field of its own, whatever separators are
// set.
void cmd_Get_date_time_Sep(EcrLink& l) {
    if (!readClock(l)) return;
    const Bytes& d = l.RcvData;
    l.CmdResult = two(d[3]) + ";" + two(d[4]) + ";" + std::to_string(u16(d, 5)) + ";" + two(d[2]) +
                  ";" + two(d[1]) + ";" + two(d[0]) + ";";
}

void cmd_set_date(EcrLink& l) {
    if (l.ParamCountBad(3)) return l.SetCountError();
    uint8_t day = 0;
    uint8_t month = 0;
    int16_t year = 0;
    // Only the widths are checked: the register judges the date.
    if (!ParseByte(l.ParamList[1], day)) return l.SetParamError(l.ParamList[1]);
    if (!ParseByte(l.ParamList[2], month)) return l.SetParamError(l.ParamList[2]);
    if (!ParseSmall(l.ParamList[3], year)) return l.SetParamError(l.ParamList[3]);
    // The values follow the command as raw bytes, not as digits. A std::string carries its length,
    // so a zero byte does not cut the payload short.
    std::string payload = "92";
    payload += static_cast<char>(day);
    payload += static_cast<char>(month);
    payload += WordToBin2(static_cast<uint16_t>(year));
    l.SendCmd(payload);
}

// The PC's time as hours, minutes and seconds, split at the time separator.
bool pcTime(EcrLink& l, std::string (&parts)[3]) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    const std::string text = two(static_cast<uint8_t>(tm.tm_hour)) + l.TimeSep +
                             two(static_cast<uint8_t>(tm.tm_min)) + l.TimeSep +
                             two(static_cast<uint8_t>(tm.tm_sec));
    const TSepRec rec = SplitSep(Cp1251ToUtf16(text), static_cast<char16_t>(l.TimeSep));
    // The parts are counted from 1 in rec.Rec. A separator that also occurs in the digits would
    // give another count, and the caller then reports 302.
    if (rec.Max != 3) return false;
    for (int i = 0; i < 3; ++i) parts[i] = Utf16ToCp1251(rec.Rec[i + 1]);
    return true;
}

// Without parameters the PC's time is sent; with three, the given hours, minutes and seconds. Both
// ways fill parts, so they share the same checks and the same payload.
void cmd_set_time(EcrLink& l) {
    const size_t params = paramCount(l);
    std::string parts[3];
    if (params == 0) {
        if (!pcTime(l, parts)) {
            l.LastErr = 302;
            return;
        }
    } else if (params == 3) {
        for (int i = 0; i < 3; ++i) parts[i] = l.ParamList[i + 1];
        // Only the seconds may be left empty; empty hours or minutes go on to ParseByte as they
        // are.
        if (parts[2].empty()) parts[2] = "0";
    } else {
        return l.SetCountError();
    }
    // Exclusive upper bounds in the order of parts: 59 minutes pass, 60 are refused.
    static constexpr uint8_t kBelow[] = {25, 60, 60};
    uint8_t v[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!ParseByte(parts[i], v[i]) || v[i] >= kBelow[i]) {
            // Name the item of the command line (an empty seconds item stays empty).
            return l.SetParamError(params == 3 ? l.ParamList[i + 1] : parts[i]);
        }
    }
    std::string payload = "90";
    // Sent in reverse of the order typed, matching the clock's reply: 14, 30, 5 goes out as 5, 30,
    // 14.
    payload += static_cast<char>(v[2]);
    payload += static_cast<char>(v[1]);
    payload += static_cast<char>(v[0]);
    l.SendCmd(payload);
}

const HandlerDef kDefs[] = {
    {"Get_date_time", cmd_Get_date_time},
    {"Get_date_time_Sep", cmd_Get_date_time_Sep},
    {"set_date", cmd_set_date},
    {"set_time", cmd_set_time},
};

}  // namespace

// kDefs has static storage, so the pointer handed out stays valid after the return.
HandlerList datetimeHandlers() {
    return {kDefs, std::size(kDefs)};
}

}  // namespace ecr
