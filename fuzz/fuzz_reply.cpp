// Arbitrary bytes as the register's answer, to a transaction and to a bulk transfer.
// The exchange must always end, never read past a buffer, and leave the link idle.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "ecr_link.h"

namespace {

struct Line {
    int master = -1;
    std::string slave;
    Line() {
        int s = -1;
        char name[256];
        if (openpty(&master, &s, name, nullptr, nullptr) != 0) std::abort();
        struct termios t;
        tcgetattr(s, &t);
        cfmakeraw(&t);
        tcsetattr(s, TCSANOW, &t);
        slave = name;
        // Keeping our own slave descriptor open keeps the master readable between opens.
        fcntl(master, F_SETFL, O_NONBLOCK);
    }
    void drain() const {
        char buf[4096];
        while (read(master, buf, sizeof buf) > 0) {
        }
    }
};

ecr::EcrLink& link(const Line& line) {
    static ecr::EcrLink l;
    static bool init = false;
    if (!init) {
        init = true;
        l.sio.setResolver([path = line.slave](int) { return path; });
        l.hooks.beep = [](int, int) {};
        l.hooks.sleep = [](int) {};
        l.PortCfg.PortNo = 1;
        ecr::SetBaudIdx(l.PortCfg, 16);
        ecr::SetDataBitsIdx(l.PortCfg, 3);
    }
    return l;
}

bool ensureOpen(ecr::EcrLink& l) {
    if (!l.PortOpened && !l.OpenCom()) return false;
    // Short deadlines keep every run quick; the logic does not depend on their length.
    l.sio.sio_SetReadTimeouts(1, 10, 0);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Line line;
    if (size < 1 || size > 3000) return 0;
    ecr::EcrLink& l = link(line);
    for (int bulk = 0; bulk < 2; ++bulk) {
        if (!ensureOpen(l)) std::abort();
        line.drain();
        l.MkCmdFrame(std::string_view("GS"));
        l.KeepData = 'm';
        l.NoSave = true;
        l.BulkNoSave = true;
        // The link drops stale input before it writes, so the answer goes out once the
        // frame has arrived.
        std::thread answer([&] {
            struct pollfd p {
                line.master, POLLIN, 0
            };
            poll(&p, 1, 1000);
            size_t off = 0;
            while (off < size) {
                ssize_t n = write(line.master, data + off, size - off);
                if (n <= 0) break;
                off += static_cast<size_t>(n);
            }
        });
        const int32_t rc = bulk ? l.BulkSendRcv() : l.SendRcv();
        answer.join();
        if (!l.PortReady) std::abort();
        if (rc != l.LastErr) std::abort();
        if (l.RcvData.size() > size) std::abort();
    }
    return 0;
}
