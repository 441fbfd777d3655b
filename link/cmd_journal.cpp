// Journal and control-tape commands: the electronic journal into a reply file, the control
// tape into "KSEF.xml", and the control tape's status record as fields.
#include <string>

#include "codecs.h"
#include "cp1251.h"
#include "ecr_link.h"
#include "handlers.h"

namespace ecr {
namespace {

constexpr const char* kJournalFile = "ej.bin";
constexpr size_t kTapeStatusSize = 80;

void DoGetEJ(EcrLink& l) {
    l.EjFrom = 0;
    l.EjTo = 0;
    const size_t n = l.ParamList.size() - 1;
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
        l.EjFrom = from;
        if (!ParseInt(l.ParamList[3], to)) return l.SetParamError(l.ParamList[3]);
        l.EjTo = to;
        file = l.ParamList[4];
    } else {
        l.LastErr = 302;
        return;
    }
    if (file.empty()) file = kJournalFile;
    // No data from the register removes an old file of this name (see SendRcv).
    l.NoSave = false;
    l.KeepData = 'm';
    l.SaveFileName = Cp1251ToUtf8(file);
    std::string payload = "58";
    payload += static_cast<char>(flags);
    payload += IntToBin(l.EjFrom) + IntToBin(l.EjTo);
    l.MkCmdFrame(payload);
    l.SendRcv();
}

void DoGetKSEF(EcrLink& l) {
    if (l.ParamCountBad(3)) return l.SetCountError();
    int16_t first = 0;
    int32_t second = 0;
    int32_t third = 0;
    if (!ParseSmall(l.ParamList[1], first)) return l.SetParamError(l.ParamList[1]);
    if (!ParseInt(l.ParamList[2], second)) return l.SetParamError(l.ParamList[2]);
    if (!ParseInt(l.ParamList[3], third)) return l.SetParamError(l.ParamList[3]);
    l.NoSave = false;
    l.SaveFileName = "KSEF.xml";
    l.KeepData = 'm';
    std::string payload = "62";
    payload += WordToBin(static_cast<uint16_t>(first));
    payload += IntToBin(second) + IntToBin(third);
    l.MkCmdFrame(payload);
    l.SendRcv();
}

void DoGetKSEFStatus(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    l.NoSave = true;
    l.KeepData = 'm';
    l.MkCmdFrame(std::string_view("63"));
    if (l.SendRcv() != 0) return;
    const Bytes& d = l.RcvData;
    if (d.size() != kTapeStatusSize) {
        l.LastErr = 304;
        l.CmdResult.clear();
        return;
    }
    const uint8_t* p = d.data();
    std::string out;
    const auto i32 = [&](size_t off) { out += std::to_string(LeToInt32(p + off, 4)) + ";"; };
    const auto stamp = [&](size_t off) {
        out += PackDateToStr(LeToWord(p + off, 2)) + ";";
        out += PackTimeToStr(LeToWord(p + off + 2, 2)) + ";";
    };
    i32(0);
    stamp(4);
    i32(8);
    stamp(12);
    for (size_t off = 16; off <= 40; off += 4) i32(off);
    stamp(44);
    i32(48);
    stamp(52);
    i32(56);
    stamp(60);
    i32(64);
    stamp(68);
    out += std::to_string(BinToInt64(p + 72, 8)) + ";";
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
