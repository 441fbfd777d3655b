/*
 * Runs one text command line from start to finish: the line is trimmed and cut into items, the
 * first item is matched against CmdNames, and the handler at that position is called with the
 * link. Handlers leave their outcome in LastErr, LastMsg and CmdResult, which ExecCmd then
 * prefixes, masks and copies to the caller. The exchange lock is held throughout, since these
 * fields are shared state of the link. The splitting and matching functions keep no state.
 */
#include <array>
#include <cctype>
#include <cstring>

#include "cmd_table.h"
#include "codecs.h"
#include "ecr_link.h"
#include "handlers.h"
#include "messages.h"
#include "secret_mask.h"

namespace ecr {
namespace {

bool isBlankOrControl(unsigned char c) {
    // The byte must come in unsigned: as a negative char, every code from 0x80 up would pass for a
    // blank.
    return c <= 0x20;
}

using HandlerFn = void (*)(EcrLink&);

// The handler of each position, gathered once from the families that have built them.
const std::array<HandlerFn, kCmdCount>& handlerTable() {
    // Built on the first call; the language makes this one-time set-up thread-safe. strcmp wants
    // the exact spelling of CmdNames, unlike FindCmd. A listed name not found there is passed
    // over, a name listed twice keeps the later function, and a position nobody fills stays null,
    // which ExecCmd tests for.
    static const std::array<HandlerFn, kCmdCount> table = [] {
        std::array<HandlerFn, kCmdCount> t{};
        for (auto family : kHandlerFamilies) {
            HandlerList list = family();
            for (size_t i = 0; i < list.count; ++i) {
                for (int pos = 0; pos < kCmdCount; ++pos) {
                    if (std::strcmp(CmdNames[pos].name, list.defs[i].name) == 0)
                        t[pos] = list.defs[i].fn;
                }
            }
        }
        return t;
    }();
    return table;
}

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

CmdSpan TrimCmdSpan(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlankOrControl(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && isBlankOrControl(static_cast<unsigned char>(text[end - 1]))) --end;
    return {begin, end};
}

std::string_view TrimCmd(std::string_view text) {
    const CmdSpan s = TrimCmdSpan(text);
    return text.substr(s.begin, s.end - s.begin);
}

// Gives offsets into line and leaves "\;" for the caller to replace. "a;;b;" gives {0,1}, {2,2}
// and {3,4}: an empty item in the middle counts, a closing separator adds none.
std::vector<CmdSpan> CmdItems(std::string_view line) {
    std::vector<CmdSpan> out;
    size_t begin = 0;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size() && line[i + 1] == ';') {
            i += 2;
        } else if (c == ';' || c == '\r' || c == '\n') {
            out.push_back({begin, i});
            i += (c == '\r' && i + 1 < line.size() && line[i + 1] == '\n') ? 2 : 1;
            begin = i;
        } else {
            ++i;
        }
    }
    if (begin < line.size()) out.push_back({begin, line.size()});
    return out;
}

int FindCmd(std::string_view name) {
    int pos = 0;
    for (int i = 0; i < kCmdCount; ++i) {
        // There is no early exit, so with several matching patterns the last row wins. The result
        // is the row plus one, which leaves 0 free for "not found".
        if (WildMatch(name, CmdNames[i].name)) pos = i + 1;
    }
    return pos;
}

void SplitStr(std::string_view sep, std::string_view text, TStringDynArray& items) {
    items.clear();
    std::string cur;
    bool pending = false;  // an item has started (text or a separator was seen)
    size_t i = 0;
    while (i < text.size()) {
        // The separator is tried before the line breaks. An empty one would match everywhere
        // without moving i on, so then only line breaks split.
        if (!sep.empty() && text.compare(i, sep.size(), sep) == 0) {
            items.push_back(cur);
            cur.clear();
            pending = false;
            i += sep.size();
        } else if (text[i] == '\r' || text[i] == '\n') {
            items.push_back(cur);
            cur.clear();
            pending = false;
            i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        } else {
            cur += text[i];
            pending = true;
            ++i;
        }
    }
    if (pending) items.push_back(cur);
}

void SplitResult(std::string_view text, TStringDynArray& items) {
    items.clear();
    std::string cur;
    bool pending = false;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Undoes the escaping of result fields: "a\;b;c" gives "a;b" and "c". A backslash before
        // any other character is kept as text.
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == ';' || text[i + 1] == '\\')) {
            cur += text[i + 1];
            pending = true;
            i += 2;
        } else if (c == ';' || c == '\r' || c == '\n') {
            items.push_back(cur);
            cur.clear();
            pending = false;
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        } else {
            cur += c;
            pending = true;
            ++i;
        }
    }
    if (pending) items.push_back(cur);
}

bool WildMatch(std::string_view text, std::string_view pattern) {
    const size_t n = std::min(text.size(), pattern.size());
    for (size_t i = 0; i < n; ++i) {
        const char p = upper(pattern[i]);
        if (p == '*') return true;
        if (p != '?' && p != upper(text[i])) return false;
    }
    if (text.size() > pattern.size()) return false;
    // The text ran out first, so only wildcards may remain: "AB" matches "ab?" and "ab*" but not
    // "abc".
    for (size_t i = n; i < pattern.size(); ++i) {
        if (pattern[i] != '*' && pattern[i] != '?') return false;
    }
    return true;
}

void EcrLink::PrefixResult() {
    if (PrefixOn) CmdResult = std::to_string(LastErr.load()) + ";" + CmdResult;
}

void EcrLink::SetCountError() {
    LastErr = 303;
    LastMsg = std::string(texts::Text(texts::Msg::IncorrectParamCount)) + " ";
}

void EcrLink::SetParamError(const std::string& param) {
    LastErr = 302;
    LastMsg = std::string(texts::Text(texts::Msg::WrongParameters)) + " " + param;
}

int32_t EcrLink::ExecCmd(std::string& reply) {
    reply.clear();
    auto exchange = TryLockExchange();
    if (!exchange || !PortReady) {
        // Another thread's job or exchange owns the link state, LastErr included: refuse
        // without touching it.
        if (PrefixOn) reply = "308;";
        return 308;
    }
    CmdResult.clear();
    const std::string line(TrimCmd(CmdLine));
    if (hooks.command) hooks.command(line);
    // "\;" inside an item stays one character: "##" there, and ";" in the parameters.
    ParamList.clear();
    for (const CmdSpan& s : CmdItems(line)) {
        std::string item = line.substr(s.begin, s.end - s.begin);
        ReplaceAll(item, "\\;", "##");
        // The list is still empty while the name item is handled, which is how that item alone
        // keeps "##".
        if (!ParamList.empty()) ReplaceAll(item, "##", ";");
        ParamList.push_back(std::move(item));
    }
    if (ParamList.empty()) {
        LastErr = 306;
        return 306;
    }
    // last_event must find the message left by the command before it, so only other lines
    // overwrite it.
    if (ParamList[0] != "last_event") LastMsg = line;
    const std::string name(TrimCmd(ParamList[0]));
    const int pos = FindCmd(name);
    if (pos == 0) {
        LastErr = 300;
        CmdResult = "300;";
    } else {
        const CmdEntry& e = CmdNames[pos - 1];
        HandlerFn fn = handlerTable()[pos - 1];
        if (!e.has_handler || fn == nullptr) {
            // Names without a handler still probe the register, as the register expects.
            LastMsg = name;
            std::string n = "-1;";
            if (CheckReady()) QueryGM(n);
            LastErr = 300;
            CmdResult = "300;" + n;
        } else {
            // When check is set and CheckReady fails, the handler is skipped, but the prefix step
            // still runs.
            if (!e.check || CheckReady()) fn(*this);
            if (e.prefix) PrefixResult();
        }
    }
    // last_event shows LastMsg: a password of the line never stays in it.
    LastMsg = MaskSecretMsg(LastMsg, line);
    reply = CmdResult;
    return LastErr;
}

}  // namespace ecr
