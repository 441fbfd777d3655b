#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "codecs.h"
#include "cp1251.h"
#include "ecr_link.h"
#include "handler_steps.h"
#include "handlers.h"
#include "result_codes.h"

#ifndef TALVEXIO_VERSION
#define TALVEXIO_VERSION "0.0.0.0"
#endif

namespace ecr {
namespace {

void cmd_show_error_flags(EcrLink& l) {
    if (l.ParamCountBad(1)) return l.SetCountError();
    int32_t v = 0;
    if (!ParseInt(l.ParamList[1], v)) return l.SetParamError(l.ParamList[1]);
    l.PrefixOn = v != 0;
}

void cmd_wof(EcrLink&) {}

void cmd_empty_cmd(EcrLink& l) {
    for (size_t i = 1; i < l.ParamList.size(); ++i) l.CmdResult += l.ParamList[i] + " _ ";
    l.LastErr = 0;
}

void cmd_last_event(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    l.CmdResult = l.LastMsg;
}

void cmd_get_last_error(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    const int32_t code = l.LastErr;
    l.CmdResult = std::to_string(code) + ";" + ErrCodeToStr(code);
}

void cmd_execute_file(EcrLink& l) {
    if (l.ParamCountBad(1)) return l.SetCountError();
    l.LastErr = 307;
}

// Four numbers, as a file version resource gives them.
std::string fileVersion() {
    std::string v = TALVEXIO_VERSION;
    int dots = 0;
    for (char c : v) dots += c == '.';
    for (; dots < 3; ++dots) v += ".0";
    return v;
}

void cmd_get_lib_version(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    std::error_code ec;
    std::string path = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    l.CmdResult = steps::fieldText(Utf8ToCp1251(path)) + ";" + fileVersion() + ";";
    l.LastErr = 0;
}

// The folder is code page 1251 text, made the file system's UTF-8 name; any folder the
// process may enter is taken, a relative one from the current folder.
void cmd_set_dir(EcrLink& l) {
    if (l.ParamCountBad(1)) return l.SetCountError();
    const std::string& dir = l.ParamList[1];
    const std::string path = Cp1251ToUtf8(dir);
    // A NUL byte would cut the name short: another folder than the one named.
    if (!dir.empty() && dir.find('\0') == std::string::npos && ::chdir(path.c_str()) == 0) {
        l.WorkDir = path;
        l.LastMsg = l.ParamList[0] + " " + dir;
        l.LastErr = 0;
    } else {
        // The working folder stays the current folder, so the two never disagree.
        l.LastMsg = "Err " + l.ParamList[0] + " " + dir;
        l.LastErr = 302;
    }
}

void cmd_get_dir(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    std::error_code ec;
    l.CmdResult = steps::fieldText(Utf8ToCp1251(std::filesystem::current_path(ec).string()));
    l.LastErr = 0;
}

const HandlerDef kDefs[] = {
    {"show_error_flags", cmd_show_error_flags},
    {"wof", cmd_wof},
    {"empty_cmd", cmd_empty_cmd},
    {"last_event", cmd_last_event},
    {"execute_file", cmd_execute_file},
    {"get_last_error", cmd_get_last_error},
    {"get_lib_version", cmd_get_lib_version},
    {"set_dir", cmd_set_dir},
    {"get_dir", cmd_get_dir},
};

}  // namespace

HandlerList localHandlers() {
    return {kDefs, std::size(kDefs)};
}

}  // namespace ecr
