/*
 * Turns the receipt, payment and cash-drawer commands into binary frames for the register. The
 * usual handler checks the parameter count, parses the text parameters and only then joins a
 * two-character command code with the packed values for SendCmd, so a refused parameter means that
 * nothing was sent. The handlers share their state through EcrLink: ParamList is the input,
 * RcvData the raw answer, and LastErr, LastMsg and CmdResult carry the outcome. They return
 * nothing, so a caller has to look there. The command names are tied to the functions in one
 * table, which is handed out at the end.
 */
#include <cstdio>
#include <ctime>
#include <string>

#include "codecs.h"
#include "ecr_link.h"
#include "handler_steps.h"
#include "handlers.h"

namespace ecr {
namespace {

using namespace steps;

void cmd_open_receipt(EcrLink& l) {
    l.LastMsg = l.ParamList[0];
    if (l.ParamCountBad(1)) return l.SetCountError();
    uint8_t type = 0;
    if (!ParseByte(l.ParamList[1], type)) return l.SetParamError(l.ParamList[1]);
    // The type travels as one raw byte, not as digits: parameter "8" becomes the byte 0x08 behind
    // "O8".
    l.SendCmd(std::string("O8") + static_cast<char>(type));
}

void cmd_Sale_PLU(EcrLink& l) {
    // ParamList[0] is not part of the count: with three parameters the items are p[1] to p[3], and
    // p[4] may be read only when n is 4.
    const size_t n = paramCount(l);
    if (n != 3 && n != 4) return l.SetCountError();
    const auto& p = l.ParamList;
    uint8_t flags = 0;
    int32_t qty = 0;
    if (!ParseByte(orZero(p[1]), flags)) return l.SetParamError(p[1]);
    if (!ParseQty(orZero(p[2]), qty)) return l.SetParamError(p[2]);
    int32_t price = 0;
    // A given price of zero is refused however it is written ("0", "0.00").
    if (n == 4 && (p[4].empty() || !ParsePrice(p[4], price) || price == 0))
        return l.SetParamError(p[4]);
    std::string payload = std::string("O1") + static_cast<char>(flags) + IntToBin(qty);
    // Bit 1 of the flags decides how p[3] is read: flags 2 sends it as an 8-byte barcode, flags 1
    // as a 4-byte goods code. The two forms differ in length, so the flag and the field must stay
    // in step.
    if (flags & 0x02) {
        int64_t barcode = 0;
        if (!ParseInt64(p[3], barcode)) return l.SetParamError(p[3]);
        payload += Int64ToBin(barcode);
    } else {
        int32_t code = 0;
        if (!ParseCode(p[3], code)) return l.SetParamError(p[3]);
        payload += IntToBin(code);
    }
    // The price comes last and is left out entirely when it was not given; no zero is sent in its
    // place.
    if (n == 4) payload += IntToBin(price);
    if (l.SendCmd(payload) != 0) return;
    // The register has taken the sale whatever it answered: an answer of another length
    // only leaves the result empty, so that no caller sells again.
    if (!l.CmdOk || l.RcvData.size() != 9) return l.CmdResult.clear();
    // Byte 0 is printed as a plain number and bytes 1 to 8 as a sum, which is why only a 9-byte
    // answer is decoded.
    l.CmdResult =
        std::to_string(l.RcvData[0]) + ";" + SumToStr(BinToInt64(l.RcvData.data() + 1, 8)) + ";";
}

void cmd_discount_surcharge(EcrLink& l) {
    l.LastMsg = joined(l);
    if (l.ParamCountBad(2)) return l.SetCountError();
    uint8_t type = 0;
    int64_t value = 0;
    if (!ParseByte(l.ParamList[1], type)) return l.SetParamError(l.ParamList[1]);
    if (!parseSum40(l, l.ParamList[2], value)) return;
    ask(l, std::string("O3") + static_cast<char>(type) + Int40ToBin(value));
}

void cmd_comment(EcrLink& l) {
    l.LastMsg = joined(l);
    if (l.ParamCountBad(2)) return l.SetCountError();
    uint8_t flag = 0;
    if (!ParseByte(orZero(l.ParamList[1]), flag)) return l.SetParamError(l.ParamList[1]);
    // The command line is in the register's code page already.
    const std::string text = l.ParamList[2].substr(0, 240);
    if (text.empty()) return l.SetParamError(l.ParamList[2]);
    // The length has a single byte in front of the text. Cutting the text to 240 bytes keeps it
    // within that byte, and the refusal of empty text keeps it above zero.
    l.SendCmd(std::string("O5") + static_cast<char>(text.size()) + static_cast<char>(flag) + text);
}

void cmd_print_qrcode(EcrLink& l) {
    if (l.ParamCountBad(1)) return l.SetCountError();
    // An empty parameter is replaced by one blank rather than refused, so the length byte lies
    // between 1 and 240.
    std::string text = l.ParamList[1].empty() ? std::string(" ") : l.ParamList[1].substr(0, 240);
    l.SendCmd(std::string("QR") + static_cast<char>(text.size()) + '\0' + text);
}

void cmd_pay(EcrLink& l) {
    l.LastMsg = joined(l);
    if (l.ParamCountBad(2)) return l.SetCountError();
    uint8_t type = 0;
    int64_t amount = 0;
    // Types 0 to 7 are accepted. The range test runs after ParseByte has succeeded, and both
    // failures quote the parameter as it was given, not the orZero form.
    if (!ParseByte(orZero(l.ParamList[1]), type) || type > 7)
        return l.SetParamError(l.ParamList[1]);
    if (!parseSum40(l, l.ParamList[2], amount)) return;
    if (l.SendCmd(std::string("O2") + static_cast<char>(type) + Int40ToBin(amount)) != 0) return;
    // As for a sale: the payment is taken, an answer of another length leaves no result.
    if (!l.CmdOk || l.RcvData.size() != 8) return l.CmdResult.clear();
    l.CmdResult = SumToStr(BinToInt64(l.RcvData.data(), 8)) + ";";
}

void cmd_print_receipt_copy(EcrLink& l) {
    l.LastMsg = l.ParamList[0];
    if (l.ParamCountBad(0)) return l.SetCountError();
    l.SendCmd("OF");
}

void cmd_cancel_receipt(EcrLink& l) {
    l.LastMsg = l.ParamList[0];
    if (l.ParamCountBad(0)) return l.SetCountError();
    l.SendCmd("O4");
}

void cmd_in_out(EcrLink& l) {
    const size_t n = paramCount(l);
    if (n != 2 && n != 3) return l.SetCountError();
    uint8_t type = 0;
    int64_t amount = 0;
    if (!ParseByte(l.ParamList[1], type)) return l.SetParamError(l.ParamList[1]);
    if (!parseSum40(l, l.ParamList[2], amount)) return;
    std::string payload = std::string("O6") + static_cast<char>(type) + Int40ToBin(amount);
    if (n == 3) {
        static constexpr size_t kWidth[] = {0, 56, 112, 224};
        // Bits 5 and 6 of the type select the width of the text field: type 0x40 gives index 2 and
        // so 112 bytes, type 0x20 gives 56. With both bits clear the width is 0 and the text,
        // though it must not be empty, is not sent.
        const size_t width = kWidth[(type >> 5) & 3];
        const std::string& text = l.ParamList[3];
        if (text.empty()) return l.SetParamError(text);
        if (width) {
            std::string field = text.substr(0, width);
            // The field has a fixed width, so a shorter text is filled up with zero bytes after a
            // longer one has been cut.
            field.resize(width, '\0');
            payload += field;
        }
    }
    if (l.SendCmd(payload) == 0) l.CmdResult.clear();
}

void cmd_Open_cashbox(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    l.SendCmd("DO");
}

void cmd_Cashier_registration(EcrLink& l) {
    const size_t n = paramCount(l);
    std::string payload = "OB";
    if (n == 0) {
        // Without parameters the frame has the same layout as with two, with cashier 0 and
        // password 0. A single parameter is refused below.
        payload += '\0' + IntToBin(0);
    } else if (n == 2) {
        uint8_t cashier = 0;
        int32_t password = 0;
        if (!ParseByte(l.ParamList[1], cashier) || cashier > 8)
            return l.SetParamError(l.ParamList[1]);
        if (!ParseInt(l.ParamList[2], password)) return l.SetParamError(l.ParamList[2]);
        payload += static_cast<char>(cashier) + IntToBin(password);
    } else {
        return l.SetCountError();
    }
    if (l.SendCmd(payload) == 0) l.CmdResult.clear();
}

void cmd_Get_cashbox_sum(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    // The old result is dropped before asking, so a failed query does not leave earlier sums
    // behind.
    l.CmdResult.clear();
    if (!askExact(l, std::string("70\x01", 3), 64)) return;
    std::string out;
    // The 64 bytes are eight sums of 8 bytes each; sum i starts at byte 8 * i, the last one at 56.
    for (size_t i = 0; i < 8; ++i) out += SumToStr(BinToInt64(l.RcvData.data() + 8 * i, 8)) + ";";
    l.CmdResult = out;
}

void cmd_show_subtotal(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    if (!askExact(l, "PS", 8)) return;
    l.CmdResult = SumToStr(BinToInt64(l.RcvData.data(), 8)) + ";";
    l.LastErr = 0;
}

void cmd_print_empty_receipt(EcrLink& l) {
    if (l.SendCmd(std::string("O8\x00", 3)) != 0) return;
    l.sleepMs(300);
    // The six zero bytes are payment type 0 and a 5-byte amount of 0, the same layout as in
    // cmd_pay. The payment is sent only when opening the receipt succeeded, and after a pause of
    // 300 ms.
    l.SendCmd(std::string("O2") + std::string(6, '\0'));
}

// The identity record: 20 ASCII digits, two letters, 10 ASCII digits.
bool validIdentity(const std::string& id) {
    if (id.size() != 32) return false;
    auto digits = [&](size_t from, size_t count) {
        for (size_t i = from; i < from + count; ++i)
            if (id[i] < '0' || id[i] > '9') return false;
        return true;
    };
    auto letter = [](unsigned char c) {
        // Bytes from 0xC0 up count as letters too, so letters outside ASCII pass. The parameter is
        // unsigned because a signed char would make these bytes negative and fail the comparison.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0;
    };
    return digits(0, 20) && letter(static_cast<unsigned char>(id[20])) &&
           letter(static_cast<unsigned char>(id[21])) && digits(22, 10);
}

// The identity record is a setting of its own; without a well-formed one nothing is sent.
void cmd_mk_pers(EcrLink& l) {
    if (!validIdentity(l.PersIdentity)) {
        l.LastErr = 307;
        l.CmdResult.clear();
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char date[40];
    char time[40];
    std::snprintf(date, sizeof date, "%02d.%02d.%04d", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year + 1900);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    uint16_t packed_date = 0;
    uint16_t packed_time = 0;
    // Date and time both come from the one clock reading above, so they cannot fall on different
    // sides of midnight. They are written as text first because the packing functions take text.
    StrToPackDate(date, packed_date);
    StrToPackTime(time, packed_time);
    l.SendCmd("AU" + l.PersIdentity + WordToBin(packed_date) + WordToBin(packed_time) +
              std::string(32, '\0'));
}

const HandlerDef kDefs[] = {
    {"Sale_PLU", cmd_Sale_PLU},
    {"pay", cmd_pay},
    {"discount_surcharge", cmd_discount_surcharge},
    {"cancel_receipt", cmd_cancel_receipt},
    {"comment", cmd_comment},
    {"Get_cashbox_sum", cmd_Get_cashbox_sum},
    {"show_subtotal", cmd_show_subtotal},
    {"in_out", cmd_in_out},
    {"open_receipt", cmd_open_receipt},
    {"Cashier_registration", cmd_Cashier_registration},
    {"Open_cashbox", cmd_Open_cashbox},
    {"print_receipt_copy", cmd_print_receipt_copy},
    {"print_empty_receipt", cmd_print_empty_receipt},
    {"print_qrcode", cmd_print_qrcode},
    {"mk_pers", cmd_mk_pers},
};

}  // namespace

HandlerList receiptHandlers() {
    return {kDefs, std::size(kDefs)};
}

}  // namespace ecr
