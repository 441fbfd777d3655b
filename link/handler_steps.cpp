/*
 * Gives command handlers the steps around one exchange: check the parameters, choose whether a
 * reply file is written, send the payload and judge the answer. ask, askExact and askAtLeast build
 * on succeeded, and when they return false the reason is already in LastErr, so a handler can
 * simply return. parseSum40 and checkFileName report failure the same way, through SetParamError.
 */
#include "handler_steps.h"

#include <cctype>

#include "codecs.h"
#include "cp1251.h"

namespace ecr::steps {
namespace {

bool blankOrControl(uint8_t c) {
    return c <= 0x20;
}

}  // namespace

std::string joined(const EcrLink& l, size_t count) {
    std::string s;
    for (size_t i = 0; i < count && i < l.ParamList.size(); ++i) {
        if (i) s += ' ';
        s += l.ParamList[i];
    }
    return s;
}

bool parseSum40(EcrLink& l, const std::string& item, int64_t& value) {
    if (!ParseSum(item, value) || value < kInt40Min || value > kInt40Max) {
        l.SetParamError(item);
        return false;
    }
    return true;
}

std::string trimBoth(std::string_view s) {
    while (!s.empty() && blankOrControl(static_cast<uint8_t>(s.front()))) s.remove_prefix(1);
    return trimEnd(s);
}

std::string trimEnd(std::string_view s) {
    while (!s.empty() && blankOrControl(static_cast<uint8_t>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

bool sameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string fieldText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ';' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string dateText(const EcrLink& l, uint16_t packed) {
    return PackDateToStr(packed, l.DateSep);
}

std::string timeText(const EcrLink& l, uint16_t packed) {
    return PackTimeToStr(packed, l.TimeSep);
}

bool plainFileName(std::string_view name) {
    // The explicit length 3 keeps the NUL in the set; a view made from the literal alone would end
    // before it.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool checkFileName(EcrLink& l, std::string_view name, const std::string& item) {
    if (plainFileName(name)) return true;
    l.SetParamError(item);
    return false;
}

void replyTo(EcrLink& l, std::string_view name) {
    l.SaveFileName = Cp1251ToUtf8(name);
    l.NoSave = false;
    l.KeepData = 'm';
}

int32_t sendToFile(EcrLink& l, std::string_view payload, std::string_view name) {
    replyTo(l, name);
    // The result needs no test: a payload that is too long leaves TxLen 0, and SendRcv then gives
    // 302.
    l.MkCmdFrame(payload);
    return l.SendRcv();
}

bool succeeded(EcrLink& l, int32_t rc) {
    // The transaction's own code stays in LastErr; only a zero code without CmdOk is turned into
    // 304 below.
    if (rc != 0) return false;
    if (l.CmdOk) return true;
    wrongAnswer(l);
    return false;
}

bool ask(EcrLink& l, std::string_view payload) {
    return succeeded(l, l.SendCmd(payload));
}

bool askExact(EcrLink& l, std::string_view payload, size_t size) {
    if (!ask(l, payload)) return false;
    if (l.RcvData.size() == size) return true;
    wrongAnswer(l);
    return false;
}

bool askAtLeast(EcrLink& l, std::string_view payload, size_t size) {
    if (!ask(l, payload)) return false;
    if (l.RcvData.size() >= size) return true;
    wrongAnswer(l);
    return false;
}

void wrongAnswer(EcrLink& l) {
    l.LastErr = 304;
    // Cleared so that fields a handler has already written do not go out with the error; with the
    // prefix on, the reply is "304;".
    l.CmdResult.clear();
}

}  // namespace ecr::steps
