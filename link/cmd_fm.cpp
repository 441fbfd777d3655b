// The fiscal memory: its record tables, its counters and the fiscal-memory report.
#include <filesystem>
#include <string>

#include "codecs.h"
#include "cp1251.h"
#include "ecr_link.h"
#include "fm_fields.h"
#include "handlers.h"
#include "table_fields.h"

namespace ecr {
namespace {

using namespace fields;
using namespace steps;

constexpr uint8_t kFmReportSelector = 15;
// The fiscal memory keeps at most 14 registrations and 18 tax-rate records.
constexpr int32_t kLastRegistrationIndex = 13;
// Both limits are zero-based, one below the record counts: tax record 18 gives index 17 and
// passes, while record 19 gives 18 and is refused.
constexpr int32_t kLastTaxIndex = 17;

// Strips spaces only, so tabs stay; text made only of spaces comes back empty.
std::string trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// The extension (from the last "." on) replaced by ".bin".
std::string withBinExtension(const std::string& name) {
    // Only the last dot counts: "a.b.c" becomes "a.b.bin", and a name without a dot just gains
    // ".bin".
    const size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".bin";
}

// Table 3 numbers its file by record, table 4 by the zero-based index. With an empty param and
// record 5 they give "fmtbl33_5.bin" and "fmtbl44.bin".
std::string fileName(int32_t table, const std::string& param, int32_t record, int32_t index) {
    switch (table) {
        case 3:
            return trimBlanks(param.empty() ? "fmtbl3" : param) + "3_" + std::to_string(record) +
                   ".bin";
        case 4:
            return withBinExtension((param.empty() ? "fmtbl" : param) + "4" +
                                    std::to_string(index));
        default:
            return trimBlanks(param.empty() ? "personalization" : param) + ".bin";
    }
}

// False: the reply has the wrong length.
bool decode(EcrLink& l, int32_t table, std::string& out) {
    const Bytes& d = l.RcvData;
    const char ds = l.DateSep;
    switch (table) {
        case 0:
            if (d.size() != fm::kManufactureRecord) return false;
            out = num(i32(d, 0)) + fmDate(d, 4, ds) + ";" + fieldText(text(d, 8, 12)) + ";";
            return true;
        case 1:
            // No data is a success with an empty result here, as for tables 3 and 5; tables 0 and
            // 2 refuse an empty reply.
            if (d.empty()) return true;
            if (d.size() != fm::kRegistrationRecord) return false;
            // Byte 8 picks the label in front of the text at offset 9. The label is a UTF-8
            // literal, so it is converted to match the code page 1251 text around it.
            out = num(i32(d, 0)) + fmDate(d, 4, ds) + ";" + num(d[8]) +
                  Utf8ToCp1251(d[8] == 0 ? "ПН " : "ІД ") + fieldText(text(d, 9, 12)) + ";" +
                  fieldText(text(d, 21, 10)) + ";";
            return true;
        case 2:
            // The empty test is needed on its own, because 0 % kTaxRecord is 0 and would pass the
            // length check.
            if (d.empty() || d.size() % fm::kTaxRecord != 0) return false;
            for (size_t off = 0; off < d.size(); off += fm::kTaxRecord)
                out += fm::taxRecordText(d, off, ds);
            return true;
        case 3:
            if (d.empty()) return true;
            // Any whole number of records passes, but the fields below are taken from the first
            // one.
            if (d.size() % fm::kDailyRecord != 0) return false;
            out = num(i32(d, 0)) + fmDate(d, 4, ds) + ";";
            // Thirty 8-byte sums fill offsets 8 to 247, which is why the next two numbers are read
            // at 248 and 252.
            for (size_t i = 0; i < 30; ++i) out += SumToStr(i64(d, 8 + 8 * i)) + ";";
            out += num(i32(d, 248)) + num(i32(d, 252));
            if (l.ModelIdx == 2) out += num(d[256]) + num(d[257]) + timeText(l, u16(d, 258)) + ";";
            return true;
        case 4:
            // The handler lets table 4 through only with a file name, so its data stays in the
            // file and the result is empty whatever the reply length.
            return true;
        default:
            if (d.empty()) return true;
            if (d.size() != fm::kPersonalizationRecord) return false;
            out = num(i32(d, 0)) + fmDate(d, 4, ds) + ";" + fieldText(trimBoth(text(d, 8, 10))) +
                  ";" + dateText(l, u16(d, 18)) + ";" + timeText(l, u16(d, 20)) + ";";
            return true;
    }
}

// A third parameter selects the file form. Both forms send the same "04" request and pass through
// decode, so a reply of the wrong length fails either way.
void cmd_read_fm_table(EcrLink& l) {
    const size_t params = paramCount(l);
    if (params < 2 || params > 3) return l.SetCountError();
    int32_t table = 0;
    int32_t record = 0;
    if (!ParseInt(l.ParamList[1], table)) return l.SetParamError(l.ParamList[1]);
    if (!ParseInt(l.ParamList[2], record)) return l.SetParamError(l.ParamList[2]);
    // A number outside 0 to 5 gives error 307, while text that is no number was already reported
    // as a bad parameter. Table 5 has no case of its own and takes the default branches.
    if (table < 0 || table > 5) {
        l.LastErr = 307;
        return;
    }
    // Anything below 1 ends as index -1, the request for the latest record: records 0 and -7 both
    // give -1, record 1 gives 0.
    if (record < 1) record = 0;
    int32_t index = record - 1;
    bool file = params == 3;
    switch (table) {
        case 0:
        case 1:
        case 2:
            if (file) return l.SetCountError();
            // A record the memory cannot hold is an error, not a request for the latest one.
            if ((table == 1 && index > kLastRegistrationIndex) ||
                (table == 2 && index > kLastTaxIndex))
                return l.SetParamError(l.ParamList[2]);
            break;
        case 3:
            // Without a file only index -1 or 0 passes, so record 2 is refused.
            if (!file && index > 0) return l.SetParamError(l.ParamList[2]);
            // The file form addresses the daily records by their number.
            if (file) index = record;
            break;
        case 4:
            if (!file) return l.SetCountError();
            break;
        default:
            break;
    }
    const std::string payload = "04" + IntToBin(table) + IntToBin(index);
    int32_t rc = 0;
    if (file) {
        // The base (code page 1251, blanks aside) and the name made of it must both name a
        // file in the current folder.
        const std::string& base = l.ParamList[3];
        const std::string bare = trimBlanks(base);
        const std::string name = fileName(table, base, record, index);
        // A blank base skips the first check, but the name built from it is still tested. Both
        // checks come before FmFileName is set and before anything is sent, so a refused name
        // changes neither.
        if ((!bare.empty() && !checkFileName(l, bare, base)) || !checkFileName(l, name, base))
            return;
        l.FmFileName = name;
        rc = sendToFile(l, payload, name);
    } else {
        rc = l.SendCmd(payload);
    }
    if (!succeeded(l, rc)) return;
    std::string out;
    if (!decode(l, table, out)) {
        wrongAnswer(l);
        // A file of a wrong answer would later be read as good records.
        if (file) {
            // The error_code overload keeps a failed removal from throwing; the wrong answer is
            // reported in either case.
            std::error_code ec;
            std::filesystem::remove(std::filesystem::path(l.SaveFileName), ec);
        }
        return;
    }
    l.CmdResult = out;
    // This must follow decode, which reads RcvData. Tables 1, 4 and 5 leave the reply in place.
    if (table == 0 || table == 2 || table == 3) l.RcvData.clear();
    l.LastErr = 0;
}

void cmd_Get_FM_status(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    // A longer reply is accepted; only its first kCounters 4-byte values are read.
    if (!askAtLeast(l, "03", 4 * fm::kCounters)) return;
    const Bytes& d = l.RcvData;
    std::string out;
    for (size_t i = 0; i < fm::kCounters; ++i) out += num(i32(d, 4 * i));
    l.CmdResult = out;
}

void cmd_Execute_fiscal_memory_report(EcrLink& l) {
    if (l.ParamCountBad(4)) return l.SetCountError();
    uint8_t kind = 0;
    int32_t password = 0;
    if (!ParseByte(l.ParamList[1], kind)) return l.SetParamError(l.ParamList[1]);
    if (!ParseInt(l.ParamList[2], password)) return l.SetParamError(l.ParamList[2]);
    const std::string& start = l.ParamList[3];
    const std::string& end = l.ParamList[4];
    std::string payload = "OC";
    payload += static_cast<char>(kFmReportSelector);
    payload += static_cast<char>(kind);
    payload += IntToBin(password);
    // Bit 0 of the kind decides how the range is read: odd kinds take two dates packed into 16
    // bits each, even kinds two 32-bit numbers. The kind byte goes out ahead of the range, so the
    // two must agree.
    if (kind & 1) {
        uint16_t first = 0;
        uint16_t last = 0;
        if (!StrToPackDate(start, first, l.DateSep)) return l.SetParamError(start);
        if (!StrToPackDate(end, last, l.DateSep)) return l.SetParamError(end);
        payload += WordToBin(first) + WordToBin(last);
    } else {
        int32_t first = 0;
        int32_t last = 0;
        if (!ParseInt(start, first)) return l.SetParamError(start);
        if (!ParseInt(end, last)) return l.SetParamError(end);
        payload += IntToBin(first) + IntToBin(last);
    }
    l.SendCmd(payload);
}

const HandlerDef kDefs[] = {
    {"read_fm_table", cmd_read_fm_table},
    {"Get_FM_status", cmd_Get_FM_status},
    {"Execute_fiscal_memory_report", cmd_Execute_fiscal_memory_report},
};

}  // namespace

// The array has static storage, so a list that refers to it stays valid for the whole run.
HandlerList fmHandlers() {
    return {kDefs, std::size(kDefs)};
}

}  // namespace ecr
