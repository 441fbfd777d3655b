// Arbitrary bytes as the register's answer, to a transaction and to a bulk transfer, over a
// real pseudo-terminal (end to end, slower than fuzz_reply). The exchange must always end,
// never read past a buffer, leave the link idle, and never succeed where the packet rules
// say it must not (a slow line may only turn an answer into 301).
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
#include "reply_oracle.h"

namespace {

struct Line {
    int master = -1;
    int own_slave = -1;  // kept open: it keeps the master readable between opens
    std::string slave;
    Line() {
        char name[256];
        if (openpty(&master, &own_slave, name, nullptr, nullptr) != 0) std::abort();
        struct termios t;
        tcgetattr(own_slave, &t);
        cfmakeraw(&t);
        tcsetattr(own_slave, TCSANOW, &t);
        slave = name;
        fcntl(master, F_SETFL, O_NONBLOCK);
    }
    // Drops what the link wrote.
    void drainMaster() const {
        char buf[4096];
        while (read(master, buf, sizeof buf) > 0) {
        }
    }
    // Drops what the link wrote, and what of the last answer it left unread (a pty hands
    // bytes on a little later than the write returns), so no input sees another's bytes.
    void drain() const {
        drainMaster();
        char buf[4096];
        for (;;) {
            struct pollfd p {
                own_slave, POLLIN, 0
            };
            if (poll(&p, 1, 2) <= 0 || read(own_slave, buf, sizeof buf) <= 0) break;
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
    const fuzzing::Outcome want = fuzzing::expectedOutcome(data, size);
    for (int bulk = 0; bulk < 2; ++bulk) {
        if (!ensureOpen(l)) std::abort();
        line.drainMaster();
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
        line.drain();
        if (!l.PortReady) std::abort();
        if (rc != l.LastErr) std::abort();
        if (l.RcvData.size() > size) std::abort();
        if (rc != want.code && rc != 301) std::abort();
        if (rc == 0 && l.RcvData != want.data) std::abort();
    }
    return 0;
}
