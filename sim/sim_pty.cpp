/*
 * Opens a pseudo-terminal master, then its slave, sets the slave raw and leaves the master
 * non-blocking, so reads and writes there return at once with EAGAIN when they would have to wait.
 */
#include "sim_pty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace sim {

namespace {

// Reads errno, so nothing may run between the failed call and this one.
[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

Pty::Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) fail("posix_openpt");
    try {
        if (grantpt(master_) != 0) fail("grantpt");
        if (unlockpt(master_) != 0) fail("unlockpt");
        char name[128];
        if (ptsname_r(master_, name, sizeof name) != 0) fail("ptsname_r");
        slavePath_ = name;
        slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0) fail("open pty slave");
        termios t{};
        if (tcgetattr(slave_, &t) != 0) fail("tcgetattr");
        cfmakeraw(&t);
        if (tcsetattr(slave_, TCSANOW, &t) != 0) fail("tcsetattr");
        const int flags = fcntl(master_, F_GETFL);
        if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) fail("fcntl");
    } catch (...) {
        // No destructor runs when the constructor throws; slave_ is still -1 if its open failed or
        // was not reached.
        if (slave_ >= 0) ::close(slave_);
        ::close(master_);
        throw;
    }
}

Pty::~Pty() {
    ::close(slave_);
    ::close(master_);
}

}  // namespace sim
