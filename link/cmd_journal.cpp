// Journal and control-tape commands: the electronic journal into a reply file, the control
// tape into "KSEF.xml", and the control tape's status record as fields.
#include <string>

#include "codecs.h"
#include "ecr_link.h"
#include "handler_steps.h"
#include "handlers.h"
#include "table_fields.h"

namespace ecr {
namespace {

using namespace fields;
using namespace steps;

constexpr const char* kJournalFile = "ej.bin";
constexpr size_t kTapeStatusSize = 80;

// Takes no parameters, a file name alone, or flags, two range numbers and a file name. The range
// is reset first, so the short forms ask for 0 to 0 and not for the range of an earlier call.
void DoGetEJ(EcrLink& l) {
    l.EjFrom = 0;
    l.EjTo = 0;
    const size_t n = paramCount(l);
    // The short forms send flags 1; only the four-parameter form can change them.
    uint8_t flags = 1;
    std::string file;
    if (n == 0) {
        file = kJournalFile;
    } else if (n == 1) {
        file = l.ParamList[1];
    } else if (n == 4) {
        int32_t from = 0;
        int32_t to = 0;
        if (!ParseByte(l.ParamList[1], flags)) return l.SetParamError(l.ParamList[1]);
        if (!ParseInt(l.ParamList[2], from)) return l.SetParamError(l.ParamList[2]);
        // Each bound is stored as soon as it parses, so a bad second bound leaves EjFrom set and
        // EjTo at 0.
        l.EjFrom = from;
        if (!ParseInt(l.ParamList[3], to)) return l.SetParamError(l.ParamList[3]);
        l.EjTo = to;
        file = l.ParamList[4];
    } else {
        l.LastErr = 302;
        return;
    }
    // The name is code page 1251 text and must name a file in the current folder.
    if (file.empty()) file = kJournalFile;
    if (!checkFileName(l, file, file)) return;
    std::string payload = "58";
    payload += static_cast<char>(flags);
    payload += IntToBin(l.EjFrom) + IntToBin(l.EjTo);
    sendToFile(l, payload, file);
}

void DoGetKSEF(EcrLink& l) {
    if (l.ParamCountBad(3)) return l.SetCountError();
    int16_t first = 0;
    int32_t second = 0;
    int32_t third = 0;
    if (!ParseSmall(l.ParamList[1], first)) return l.SetParamError(l.ParamList[1]);
    if (!ParseInt(l.ParamList[2], second)) return l.SetParamError(l.ParamList[2]);
    if (!ParseInt(l.ParamList[3], third)) return l.SetParamError(l.ParamList[3]);
    std::string payload = "62";
    // The cast keeps the bit pattern of a negative number: -1 goes out as 65535.
    payload += WordToBin(static_cast<uint16_t>(first));
    payload += IntToBin(second) + IntToBin(third);
    // The file name is fixed, so there is no name from the caller to check.
    sendToFile(l, payload, "KSEF.xml");
}

void DoGetKSEFStatus(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    // The exact length makes every offset below valid: the last value takes bytes 72 to 79 of the
    // 80.
    if (!askExact(l, "63", kTapeStatusSize)) return;
    const Bytes& d = l.RcvData;
    std::string out;
    const auto number = [&](size_t off) { out += std::to_string(i32(d, off)) + ";"; };
    // A stamp takes four bytes, a date word and then a time word, so the field after stamp(4)
    // starts at 8.
    const auto stamp = [&](size_t off) {
        out += dateText(l, u16(d, off)) + ";";
        out += timeText(l, u16(d, off + 2)) + ";";
    };
    number(0);
    stamp(4);
    number(8);
    stamp(12);
    // Seven numbers at offsets 16 to 40; the last ends at 43, just before the stamp at 44.
    for (size_t off = 16; off <= 40; off += 4) number(off);
    stamp(44);
    number(48);
    stamp(52);
    number(56);
    stamp(60);
    number(64);
    stamp(68);
    out += std::to_string(i64(d, 72)) + ";";
    l.CmdResult = out;
}

const HandlerDef kDefs[] = {
    {"get_ej", DoGetEJ},
    {"get_KSEF", DoGetKSEF},
    {"get_KSEF_status", DoGetKSEFStatus},
};

}  // namespace

HandlerList journalHandlers() {
    return {kDefs, std::size(kDefs)};
}

}  // namespace ecr
