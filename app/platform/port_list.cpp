/*
 * Lists serial ports from the device folder and tests whether a given one can be taken now. The
 * scan first reads the console names to leave out, then takes the by-id links and notes their
 * targets, and last walks the plain entries, skipping those noted. That order keeps an adapter
 * from being listed twice.
 */
#include "port_list.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A file that is missing or empty gives an empty string, which callers read as no consoles or no
// UART type.
std::string firstLine(const fs::path& p) {
    std::ifstream in(p);
    std::string line;
    std::getline(in, line);
    return line;
}

std::set<std::string> consoles(const PortScanRoots& roots) {
    std::set<std::string> out;
    std::istringstream words(firstLine(fs::path(roots.sys) / "console" / "active"));
    for (std::string w; words >> w;) out.insert(w);
    return out;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

std::vector<std::string> FindSerialDevices(const PortScanRoots& roots) {
    std::error_code ec;
    const std::set<std::string> console = consoles(roots);
    std::set<std::string> covered;  // devices already offered through a by-id link
    std::vector<std::string> out;

    const fs::path by_id = fs::path(roots.dev) / "serial" / "by-id";
    // With the error code passed, a missing by-id folder gives an empty loop instead of an
    // exception.
    for (const auto& e : fs::directory_iterator(by_id, ec)) {
        // Resolves the link to its device, say /dev/ttyUSB0. The second scan compares this as text
        // with its own paths, so roots.dev must itself be a path without links.
        const fs::path target = fs::weakly_canonical(e.path(), ec);
        if (ec || console.count(target.filename().string())) continue;
        covered.insert(target.string());
        out.push_back(e.path().string());
    }
    for (const auto& e : fs::directory_iterator(roots.dev, ec)) {
        const std::string name = e.path().filename().string();
        if (console.count(name) || covered.count(e.path().string())) continue;
        if (startsWith(name, "ttyUSB") || startsWith(name, "ttyACM")) {
            out.push_back(e.path().string());
        } else if (startsWith(name, "ttyS")) {
            // Most ttyS entries are placeholders without a UART (type 0).
            const std::string type = firstLine(fs::path(roots.sys) / name / "type");
            if (!type.empty() && type != "0") out.push_back(e.path().string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool IsComPortFree(const std::string& path) {
    if (path.empty() || ::access(path.c_str(), F_OK) != 0) return false;
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the port from
    // becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

}  // namespace platform
