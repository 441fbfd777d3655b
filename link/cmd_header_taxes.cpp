// Header lines (table 8), the number of cashiers, and the tax rates of the fiscal memory.
#include <string>

#include "codecs.h"
#include "ecr_link.h"
#include "fm_fields.h"
#include "handlers.h"
#include "messages.h"
#include "table_fields.h"

namespace ecr {
namespace {

using namespace fields;
using namespace steps;

constexpr size_t kHeaderRecord = 34;
constexpr int32_t kHeaderRecords = 36;
constexpr int kHeaderLinesShown = 12;
// The table the settings page keeps the number of cashiers in.
constexpr int32_t kCashiersNumberTable = 4;

void cmd_get_header(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    if (!ask(l, "01" + IntToBin(8) + IntToBin(kHeaderRecords))) return;
    const Bytes& d = l.RcvData;
    // Anything but the whole table is a wrong answer, not an empty header.
    if (d.size() != kHeaderRecord * kHeaderRecords) return wrongAnswer(l);
    std::string out;
    for (int i = 0; i < kHeaderLinesShown; ++i) {
        const size_t off = i * kHeaderRecord;
        // "##" goes back to ";" when the line is written again. Leading blanks centre a
        // line, so only the end is cut.
        std::string t = text(d, off, 32);
        ReplaceAll(t, ";", "##");
        out += fieldText(trimEnd(t)) + ";" + std::to_string(d[off + 32]) + ";" +
               std::to_string(d[off + 33]) + ";";
    }
    l.CmdResult = out;
}

void cmd_set_header(EcrLink& l) {
    if (l.ParamCountBad(4)) return l.SetCountError();
    int32_t line = 0;
    if (!ParseInt(l.ParamList[1], line) || line < 1 || line > kHeaderRecords)
        return l.SetParamError(l.ParamList[1]);
    std::string field;
    if (!FixField(32, l.ParamList[2], field)) return l.SetParamError(l.ParamList[2]);
    uint8_t size = 0;
    uint8_t flag = 0;
    const std::string& size_text = l.ParamList[3];
    const std::string& flag_text = l.ParamList[4];
    if (!ParseByte(size_text.empty() ? "0" : size_text, size)) return l.SetParamError(size_text);
    if (!ParseByte(flag_text.empty() ? "0" : flag_text, flag)) return l.SetParamError(flag_text);
    l.SendCmd("00" + IntToBin(8) + IntToBin(line - 1) + field + static_cast<char>(size) +
              static_cast<char>(flag));
}

void cmd_set_cashiers_number(EcrLink& l) {
    l.CmdResult.clear();
    if (l.ParamCountBad(1)) return l.SetCountError();
    l.LastMsg.clear();
    uint8_t n = 0;
    if (!ParseByte(l.ParamList[1], n)) return l.SetParamError(l.ParamList[1]);
    if (n > 30) {
        l.LastErr = 302;
        l.LastMsg = std::string(texts::Text(texts::Msg::WrongParameters));
        return;
    }
    // Table 3 holds the cashiers' names: a one-byte write there would clobber the first.
    l.SendCmd("00" + IntToBin(kCashiersNumberTable) + IntToBin(0) + static_cast<char>(n));
}

void cmd_set_taxes(EcrLink& l) {
    if (l.ParamCountBad(13)) return l.SetCountError();
    uint8_t flags = 0;
    if (!ParseByte(l.ParamList[1], flags)) return l.SetParamError(l.ParamList[1]);
    std::string payload = "10";
    payload += static_cast<char>(flags);
    for (size_t g = 0; g < 4; ++g) {
        const size_t p = 2 + 3 * g;
        int16_t vat = 0;
        int16_t levy = 0;
        if (!ParseRate(l.ParamList[p], vat)) return l.SetParamError(l.ParamList[p]);
        if (!ParseRate(l.ParamList[p + 1], levy)) return l.SetParamError(l.ParamList[p + 1]);
        // The command line is code page 1251 already.
        payload += WordToBin(static_cast<uint16_t>(vat)) + WordToBin(static_cast<uint16_t>(levy)) +
                   StrToField16(l.ParamList[p + 2]);
    }
    l.SendCmd(payload);
}

void cmd_get_taxes(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    l.LastMsg = l.ParamList[0];
    if (!ask(l, "04" + IntToBin(2) + IntToBin(-1))) return;
    if (l.RcvData.size() != fm::kTaxRecord) return wrongAnswer(l);
    l.CmdResult = fm::taxRecordText(l.RcvData, 0, l.DateSep);
}

const HandlerDef kDefs[] = {
    {"get_header", cmd_get_header},
    {"set_header", cmd_set_header},
    {"set_cashiers_number", cmd_set_cashiers_number},
    {"set_taxes", cmd_set_taxes},
    {"get_taxes", cmd_get_taxes},
};

}  // namespace

HandlerList header_taxesHandlers() {
    return {kDefs, std::size(kDefs)};
}

}  // namespace ecr
