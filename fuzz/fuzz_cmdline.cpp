// Arbitrary command lines through the dispatcher, with the port closed and with the
// simulated register on the line. No crash, no exception, no hang; a result line that carries
// a code starts with it, and only the commands that hand back their own text (or a blank
// line, or a switched-off code) may answer with an empty line.
//
// An input that starts with 0xFF is grown past 1 MiB: the bytes up to the next 0xFF, then the
// rest repeated ("#" when there is none), so long lines are tried in every run.
// Everything happens in a folder of the run's own: lines with a "/" are skipped, and set_dir
// may enter the folders there but never leave ("..").
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cmd_table.h"
#include "ecr_link.h"
#include "simulator.h"

namespace {

constexpr size_t kLong = (size_t{1} << 20) + 1;

void quiet(ecr::EcrLink& l) {
    l.hooks.beep = [](int, int) {};
    l.hooks.sleep = [](int) {};
}

std::string trimmed(std::string s) {
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20) s.pop_back();
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= 0x20) ++i;
    return s.substr(i);
}

// The command answers with its own text, without the code in front.
bool ownText(const ecr::EcrLink& l) {
    const std::string name = l.ParamList.empty() ? "" : trimmed(l.ParamList[0]);
    int pos = -1;
    for (int i = 0; i < ecr::kCmdCount; ++i) {
        if (ecr::WildMatch(name, ecr::CmdNames[i].name)) pos = i;
    }
    return pos >= 0 && !ecr::CmdNames[pos].prefix;
}

void checkReply(const ecr::EcrLink& l, const std::string& reply) {
    if (!l.PrefixOn || l.ParamList.empty()) return;
    if (reply.empty()) {
        if (!ownText(l)) std::abort();
        return;
    }
    // Every result that carries a code has it in front.
    const std::string code = std::to_string(l.LastErr.load()) + ";";
    const bool coded = reply.compare(0, code.size(), code) == 0;
    const bool unknown = reply.compare(0, 4, "300;") == 0;
    if (!coded && !unknown && !ownText(l)) std::abort();
}

std::string lineOf(const uint8_t* data, size_t size) {
    std::string in(reinterpret_cast<const char*>(data), size);
    if (in.empty() || static_cast<unsigned char>(in[0]) != 0xFF) return in;
    const size_t mark = in.find('\xFF', 1);
    std::string line = in.substr(1, mark == std::string::npos ? std::string::npos : mark - 1);
    std::string unit = mark == std::string::npos ? "" : in.substr(mark + 1);
    if (unit.empty()) unit = "#";
    line.reserve(kLong + unit.size());
    while (line.size() < kLong) line += unit;
    return line;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct World {
    std::filesystem::path dir;
    sim::Simulator simulator;
    ecr::EcrLink closed;
    ecr::EcrLink open;
    World()
        : dir(std::filesystem::temp_directory_path() /
              ("talvexio-fuzz-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir / "sub");
        simulator.start();
        quiet(closed);
        quiet(open);
        const std::string path = simulator.slavePath();
        open.sio.setResolver([path](int n) { return n == 1 ? path : std::string(); });
        open.PortCfg.PortNo = 1;
        ecr::SetBaudIdx(open.PortCfg, 16);
        ecr::SetDataBitsIdx(open.PortCfg, 3);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World w;
    const std::string line = lineOf(data, size);
    if (line.find('/') != std::string::npos) return 0;
    if (line.find("..") != std::string::npos && lower(line).find("set_dir") != std::string::npos)
        return 0;

    for (ecr::EcrLink* l : {&w.closed, &w.open}) {
        std::filesystem::current_path(w.dir);
        l->WorkDir = w.dir.string();
        if (l == &w.open) {
            if (!l->PortOpened && !l->OpenCom()) std::abort();
            l->sio.sio_SetReadTimeouts(1, 100, 0);
        }
        l->CmdLine = line;
        std::string reply;
        l->ExecCmd(reply);
        if (!l->PortReady) std::abort();
        checkReply(*l, reply);
        l->PrefixOn = true;
    }
    return 0;
}
