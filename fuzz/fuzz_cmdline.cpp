// Arbitrary command lines through the dispatcher, with the port closed and with the
// simulated register on the line. No crash, no hang, and a result line that carries a code
// starts with it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cmd_table.h"
#include "ecr_link.h"
#include "simulator.h"

namespace {

void quiet(ecr::EcrLink& l) {
    l.hooks.beep = [](int, int) {};
    l.hooks.sleep = [](int) {};
}

void checkReply(const ecr::EcrLink& l, const std::string& reply) {
    if (reply.empty() || !l.PrefixOn) return;
    // Every result that carries a code has it in front.
    const std::string code = std::to_string(l.LastErr.load()) + ";";
    const bool coded = reply.compare(0, code.size(), code) == 0;
    const bool unknown = reply.compare(0, 4, "300;") == 0;
    if (!coded && !unknown) {
        // Commands without the code in front hand back their own text.
        std::string name = l.ParamList.empty() ? "" : l.ParamList[0];
        while (!name.empty() && static_cast<unsigned char>(name.back()) <= 0x20) name.pop_back();
        while (!name.empty() && static_cast<unsigned char>(name.front()) <= 0x20) name.erase(0, 1);
        for (const auto& e : ecr::CmdNames) {
            if (ecr::WildMatch(name, e.name) && !e.prefix) return;
        }
        std::abort();
    }
}

struct World {
    std::filesystem::path dir;
    sim::Simulator simulator;
    ecr::EcrLink closed;
    ecr::EcrLink open;
    World()
        : dir(std::filesystem::temp_directory_path() /
              ("talvexio-fuzz-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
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
    std::string line(reinterpret_cast<const char*>(data), size);
    // Keep the run inside its own folder: no folder changes, no paths in file names.
    if (line.find('/') != std::string::npos) return 0;
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("set_dir") != std::string::npos) return 0;

    for (ecr::EcrLink* l : {&w.closed, &w.open}) {
        if (l == &w.open) {
            if (!l->PortOpened && !l->OpenCom()) std::abort();
            l->sio.sio_SetReadTimeouts(1, 100, 0);
        }
        l->CmdLine = line;
        std::string reply;
        try {
            l->ExecCmd(reply);
        } catch (const std::exception&) {
            // Only a reply file that cannot be written may leave the dispatcher.
            reply = l->CmdResult;
        }
        if (!l->PortReady) std::abort();
        checkReply(*l, reply);
        l->PrefixOn = true;
    }
    return 0;
}
