/*
 * Turns text parameters into binary goods commands and sends them, covering single goods, ranges
 * of goods and complex goods. The add and write commands share one record parser and differ in the
 * order of its checks and in how empty fields are filled. Writing also keeps state between calls:
 * one mode stores a start position in the link, the next plain record write announces it first,
 * and a write with its own position drops it. Range reads go into a file, while a single record is
 * decoded from memory into result fields.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "codecs.h"
#include "ecr_link.h"
#include "good_rec.h"
#include "handler_steps.h"
#include "handlers.h"

namespace ecr {
namespace {

using namespace steps;

// The seven record fields from ParamList[first]: code, Addinf, department, price,
// barcode, name, quantity. dept_last: the department is checked after the quantity.
bool parseFields(EcrLink& l, size_t first, bool dept_last, GoodRec& rec) {
    // Field numbers are relative to first, so fail reports the caller's own parameter: with first
    // = 3, field 4 is ParamList[7].
    const auto p = [&](size_t i) -> const std::string& { return l.ParamList[first + i]; };
    auto fail = [&](size_t i) {
        l.SetParamError(p(i));
        return false;
    };
    // The record is packed: parse into aligned locals, then fill it.
    int32_t code = 0, price = 0, qty = 0;
    uint8_t addinf = 0, dept = 0;
    int64_t barcode = 0;
    if (!ParseCode(orZero(p(0)), code)) return fail(0);
    // Addinf and the department are parsed as given, without orZero; SendAddPLU fills them in
    // beforehand, the write command does not.
    if (!ParseByte(p(1), addinf)) return fail(1);
    if (!dept_last && !ParseDept(p(2), dept)) return fail(2);
    if (!ParsePrice(orZero(p(3)), price)) return fail(3);
    if (!ParseInt64(orZero(p(4)), barcode)) return fail(4);
    if (!ParseQty(orZero(p(6)), qty)) return fail(6);
    // The order decides which error is reported: if department and quantity are both bad, the
    // quantity is named here, the department when dept_last is false.
    if (dept_last && !ParseDept(p(2), dept)) return fail(2);
    GoodRec r;
    r.Code = code;
    r.Addinf = addinf;
    r.Deptmnt = dept;
    r.Price = price;
    r.Barcode = barcode;
    r.Qty = qty;
    SetGoodName(r, p(5));
    // The caller's record is assigned only after every field has parsed, so a failure leaves it
    // untouched.
    rec = r;
    return true;
}

bool ParseGoodRec(EcrLink& l, size_t first, GoodRec& rec) {
    return parseFields(l, first, true, rec);
}

// Mode and head are reset together; -1 fails the ">= 0" test that sends the announcement.
void disarm(EcrLink& l) {
    l.WrPluMode = -1;
    l.WrPluHead.clear();
}

// True means the command was sent, not that the register accepted it, since the result of SendCmd
// is not looked at.
bool SendAddPLU(EcrLink& l) {
    if (l.ParamCountBad(7)) {
        l.SetCountError();
        return false;
    }
    auto& p = l.ParamList;
    // Index 6, the name, is left out because it has its own default below. The parameters are
    // changed in place, so later error reports show the filled-in text.
    for (size_t i : {1, 2, 3, 4, 5, 7}) p[i] = orZero(p[i]);
    // This runs after the code was filled in, so the name gets the completed code and not an empty
    // one.
    if (p[6].empty()) p[6] = p[1];
    GoodRec rec;
    if (!parseFields(l, 1, false, rec)) return false;
    l.SendCmd("30" + GoodRecToBin(rec));
    return true;
}

void cmd_add_plu(EcrLink& l) {
    SendAddPLU(l);
}

// The offset is the number of parameters in front of the mode's own ones. With offset 1, mode 0
// needs 8 parameters, mode 1 needs 9 and mode 2 needs 2.
void SendWritePLU(EcrLink& l, size_t offset, uint8_t mode) {
    GoodRec rec;
    switch (mode) {
        case 0: {
            if (l.ParamCountBad(offset + 7)) return l.SetCountError();
            if (!ParseGoodRec(l, offset + 1, rec)) return;
            if (l.WrPluMode >= 0) {
                // The start announcement goes once, in front of the first record.
                const std::string head(l.WrPluHead.begin(), l.WrPluHead.end());
                // If the announcement fails, the record is not sent and the head stays armed, so
                // the next mode 0 call tries it again.
                if (l.SendCmd(std::string("32\x02", 3) + head) != 0) return;
                disarm(l);
                l.sleepMs(50);
            }
            // The explicit length 3 keeps the zero mode byte; built from the literal alone, the
            // string would end at "32".
            l.SendCmd(std::string("32\x00", 3) + GoodRecToBin(rec));
            return;
        }
        case 1: {
            if (l.ParamCountBad(offset + 8)) return l.SetCountError();
            if (!ParseGoodRec(l, offset + 2, rec)) return;
            disarm(l);
            int32_t pos = 0;
            if (!ParseCode(l.ParamList[offset + 1], pos))
                return l.SetParamError(l.ParamList[offset + 1]);
            // The position goes in front of the record, as it does in the parameters.
            l.SendCmd(std::string("32\x01", 3) + IntToBin(pos) + GoodRecToBin(rec));
            return;
        }
        case 2: {
            if (l.ParamCountBad(offset + 1)) return l.SetCountError();
            int32_t pos = 0;
            // A bad position leaves the armed state as it was (never armed without a head).
            if (!ParseCode(orZero(l.ParamList[offset + 1]), pos))
                return l.SetParamError(l.ParamList[offset + 1]);
            const std::string head = IntToBin(pos);
            // Mode 2 sends nothing. It only stores the position bytes for the next mode 0 call,
            // which is why error and result are set by hand below.
            l.WrPluHead.assign(head.begin(), head.end());
            l.WrPluMode = 2;
            l.LastErr = 0;
            l.CmdResult.clear();
            return;
        }
        default:
            break;
    }
}

void cmd_write_PLU(EcrLink& l) {
    if (l.ParamList.size() < 2) return l.SetCountError();
    uint8_t mode = 0;
    // Modes above 2 stop here, so the default branch of SendWritePLU is not reached from this
    // command.
    if (!ParseByte(l.ParamList[1], mode) || mode > 2) return l.SetParamError(l.ParamList[1]);
    l.LastMsg = mode == 1 ? joined(l) : joined(l, 2);
    SendWritePLU(l, 1, mode);
}

void cmd_get_plus(EcrLink& l) {
    if (l.ParamCountBad(3)) return l.SetCountError();
    const std::string first_text = orZero(l.ParamList[1]);
    // An empty end repeats the start, so "5" with nothing after it reads the range 5 to 5.
    const std::string last_text = l.ParamList[2].empty() ? first_text : l.ParamList[2];
    int32_t first = 0;
    int32_t last = 0;
    if (!ParseCode(first_text, first)) return l.SetParamError(l.ParamList[1]);
    if (!ParseCode(last_text, last)) return l.SetParamError(l.ParamList[2]);
    // A given name is code page 1251 text, cut to 16 characters.
    const std::string file = l.ParamList[3].empty() ? "plu.bin" : l.ParamList[3].substr(0, 16);
    // The shortened name is the one tested, because it is the one the file gets.
    if (!checkFileName(l, file, l.ParamList[3])) return;
    sendToFile(l, "57" + IntToBin(first) + IntToBin(last), file);
}

void cmd_Get_PLU_info(EcrLink& l) {
    if (l.ParamCountBad(1)) return l.SetCountError();
    int32_t code = 0;
    if (!ParseCode(orZero(l.ParamList[1]), code)) return l.SetParamError(l.ParamList[1]);
    l.LastMsg.clear();
    // A range with equal ends asks for one record, using the same "57" command as get_plus.
    if (!ask(l, "57" + IntToBin(code) + IntToBin(code))) return;
    // No data is not a wrong answer: the result is cleared and only LastMsg tells of it.
    if (l.RcvData.empty()) {
        l.LastMsg = "No data ";
        l.CmdResult.clear();
        return;
    }
    GoodRec rec;
    if (l.RcvData.size() != kGoodRecSize || !BinToGoodRec(l.RcvData.data(), l.RcvData.size(), rec))
        return wrongAnswer(l);
    // The department is stored from zero and shown from one: a stored 0 prints as 1.
    l.CmdResult = std::to_string(rec.Code) + ";" + std::to_string(rec.Addinf) + ";" +
                  std::to_string(rec.Deptmnt + 1) + ";" + SumToStr(rec.Price) + ";" +
                  std::to_string(rec.Barcode) + ";" + fieldText(trimBoth(GoodName(rec))) + ";" +
                  QtyToStr(rec.Qty) + ";";
}

void cmd_del_plu(EcrLink& l) {
    const size_t n = paramCount(l);
    if (n == 0) return l.SetCountError();
    l.LastMsg = joined(l);
    const std::string& mode_text = l.ParamList[1];
    uint8_t mode = 0;
    if (sameNoCase(mode_text, "all"))
        mode = 2;
    else if (!ParseByte(orZero(mode_text), mode) || mode > 3)
        return l.SetParamError(mode_text);
    // The counts include the mode itself: two for a code or a barcode, one for everything, three
    // for a range. The mode was limited to 3 above, which keeps the index inside the array.
    static constexpr size_t kCount[] = {2, 2, 1, 3};
    if (n != kCount[mode]) return l.SetCountError();
    std::string payload = std::string("31") + static_cast<char>(mode);
    switch (mode) {
        case 0: {
            int32_t code = 0;
            if (!ParseCode(l.ParamList[2], code)) return l.SetParamError(l.ParamList[2]);
            payload += IntToBin(code);
            break;
        }
        case 1: {
            int64_t barcode = 0;
            if (!ParseInt64(l.ParamList[2], barcode)) return l.SetParamError(l.ParamList[2]);
            payload += Int64ToBin(barcode);
            break;
        }
        case 3: {
            const std::string a = orZero(l.ParamList[2]);
            const std::string b = orZero(l.ParamList[3]);
            int32_t first = 0;
            int32_t last = 0;
            if (!ParseCode(a, first)) return l.SetParamError(l.ParamList[2]);
            if (!ParseCode(b, last)) return l.SetParamError(l.ParamList[3]);
            // Equal ends pass; a reversed range such as 9 to 5 is refused and reported as "9 - 5".
            if (last < first) return l.SetParamError(a + " - " + b);
            payload += IntToBin(first) + IntToBin(last);
            break;
        }
        default:
            break;
    }
    l.SendCmd(payload);
}

void cmd_change_qty(EcrLink& l) {
    if (l.ParamCountBad(2)) return l.SetCountError();
    int32_t qty = 0;
    // The quantity goes through orZero, the code below does not: it has to be given.
    if (!ParseQty(orZero(l.ParamList[1]), qty)) return l.SetParamError(l.ParamList[1]);
    const std::string& code_text = l.ParamList[2];
    int32_t code = 0;
    // Code 0 is no goods: refused however it is written ("0", "00").
    if (code_text.empty() || !ParseCode(code_text, code) || code == 0)
        return l.SetParamError(code_text);
    l.SendCmd("33" + IntToBin(qty) + IntToBin(code));
}

// The sample complex goods the register's maker uses for checking the complex-goods
// feature. It writes into the live goods base, so it is a test-mode command.
std::string sampleComplex() {
    struct Part {
        int32_t code, qty;
        uint16_t value;
    };
    static constexpr Part kParts[] = {
        {260026, 1000, 9901}, {190019, 3000, 9901}, {210020, 1000, 0},
        {210021, 1000, 2222}, {999901, 1000, 1111},
    };
    std::string s;
    // The count byte is taken from the array, so an added row keeps it correct, up to the 255 a
    // byte can hold.
    s += static_cast<char>(std::size(kParts));
    s += IntToBin(11118);
    s += Int64ToBin(1111711117);
    s += StrToName48("Guten Abend");
    // The fields are packed one by one, because copying the struct would add its padding: 10 bytes
    // of data usually take 12 in memory.
    for (const Part& p : kParts) s += IntToBin(p.code) + IntToBin(p.qty) + WordToBin(p.value);
    return s;
}

void cmd_add_renew_complex(EcrLink& l) {
    l.SendCmd("40" + sampleComplex());
}

void cmd_get_complex_info(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    l.LastMsg = "get_complex_info";
    // On failure LastMsg keeps the command name set above.
    if (sendToFile(l, "42", "complex_info.bin") != 0) return;
    if (l.RcvData.empty())
        l.LastMsg = "No Data";
    else
        l.RcvData.clear();
}

void cmd_del_complex(EcrLink& l) {
    const size_t n = paramCount(l);
    if (n != 1 && n != 2) return l.SetCountError();
    const std::string& mode_text = l.ParamList[1];
    uint8_t mode = 0;
    if (!ParseByte(orZero(mode_text), mode)) return l.SetParamError(mode_text);
    std::string payload = std::string("41") + static_cast<char>(mode);
    // With one parameter only mode 2 is valid; with two, mode 0 takes a code, mode 1 a barcode,
    // and any other mode is refused.
    if (n == 1) {
        if (mode != 2) return l.SetParamError(mode_text);
    } else if (mode == 0) {
        int32_t code = 0;
        if (!ParseCode(l.ParamList[2], code)) return l.SetParamError(l.ParamList[2]);
        payload += IntToBin(code);
    } else if (mode == 1) {
        int64_t barcode = 0;
        if (!ParseInt64(l.ParamList[2], barcode)) return l.SetParamError(l.ParamList[2]);
        payload += Int64ToBin(barcode);
    } else {
        return l.SetParamError(mode_text);
    }
    l.SendCmd(payload);
}

const HandlerDef kDefs[] = {
    {"add_plu", cmd_add_plu},
    {"del_plu", cmd_del_plu},
    {"get_plus", cmd_get_plus},
    {"change_qty", cmd_change_qty},
    {"Get_PLU_info", cmd_Get_PLU_info},
    {"write_PLU", cmd_write_PLU},
    {"add_renew_complex", cmd_add_renew_complex},
    {"get_complex_info", cmd_get_complex_info},
    {"del_complex", cmd_del_complex},
};

}  // namespace

HandlerList goodsHandlers() {
    return {kDefs, std::size(kDefs)};
}

}  // namespace ecr
