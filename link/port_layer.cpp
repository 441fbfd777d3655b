#include "port_layer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "custom_baud.h"

namespace ecr {
namespace {

constexpr int kRates[20] = {50,   75,   110,  134,   150,   300,   600,    1200,   1800,   2400,
                            4800, 7200, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};

speed_t speedConst(int rate) {
    switch (rate) {
        case 50:
            return B50;
        case 75:
            return B75;
        case 110:
            return B110;
        case 134:
            return B134;
        case 150:
            return B150;
        case 300:
            return B300;
        case 600:
            return B600;
        case 1200:
            return B1200;
        case 1800:
            return B1800;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        case 460800:
            return B460800;
        case 921600:
            return B921600;
        default:
            return 0;
    }
}

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// A device without modem lines (a pseudo-terminal) answers these requests so.
bool noModemLines(int err) {
    return err == ENOTTY || err == EINVAL;
}

}  // namespace

SioPorts::SioPorts() = default;

SioPorts::~SioPorts() {
    for (auto& [no, p] : ports_) {
        if (p.fd >= 0) ::close(p.fd);
    }
}

void SioPorts::setResolver(PortResolver r) {
    resolver_ = std::move(r);
}

std::string SioPorts::devicePath(int port) const {
    return resolver_ ? resolver_(port) : std::string();
}

int SioPorts::baudRate(int code) {
    return code >= 0 && code < 20 ? kRates[code] : 0;
}

SioPorts::Port* SioPorts::find(int port) {
    auto it = ports_.find(port);
    return it == ports_.end() || it->second.fd < 0 ? nullptr : &it->second;
}

const SioPorts::Port* SioPorts::find(int port) const {
    auto it = ports_.find(port);
    return it == ports_.end() || it->second.fd < 0 ? nullptr : &it->second;
}

bool SioPorts::isOpen(int port) const {
    return find(port) != nullptr;
}

int32_t SioPorts::readTimeout(int port) const {
    const Port* p = find(port);
    return p ? p->read_timeout_ms : -1;
}

int SioPorts::nativeHandle(int port) const {
    const Port* p = find(port);
    return p ? p->fd : -1;
}

void SioPorts::setError(const std::string& what, int err) {
    std::lock_guard<std::mutex> lock(error_mutex_);
    last_error_ = what + ": " + std::strerror(err);
}

std::string SioPorts::lastOsError() const {
    std::lock_guard<std::mutex> lock(error_mutex_);
    return last_error_;
}

int32_t SioPorts::sio_open(int port) {
    if (find(port)) {
        setError("COM" + std::to_string(port), EBUSY);
        return -1;
    }
    std::string path = devicePath(port);
    if (path.empty()) {
        setError("COM" + std::to_string(port), ENOENT);
        return -1;
    }
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        setError(path, errno);
        return -1;
    }
    // The line is ours alone, as on the system the program comes from.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        setError(path, errno == EWOULDBLOCK ? EBUSY : errno);
        ::close(fd);
        return -1;
    }
    struct termios tio;
    if (::tcgetattr(fd, &tio) != 0) {
        setError(path, errno);
        ::close(fd);
        return -1;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        setError(path, errno);
        ::close(fd);
        return -1;
    }
    ::ioctl(fd, TIOCEXCL);
    ::tcflush(fd, TCIOFLUSH);
    Port p;
    p.fd = fd;
    int bits = 0;
    p.has_modem_lines = ::ioctl(fd, TIOCMGET, &bits) == 0;
    ports_[port] = p;
    return 0;
}

int32_t SioPorts::sio_close(int port) {
    auto it = ports_.find(port);
    if (it == ports_.end()) return -1;
    if (it->second.fd >= 0) {
        ::tcflush(it->second.fd, TCIOFLUSH);
        // The device may stay open elsewhere (a simulator keeps its side open): give up
        // the exclusive claim, or the next open by a normal user would be refused.
        ::ioctl(it->second.fd, TIOCNXCL);
        ::close(it->second.fd);
    }
    ports_.erase(it);
    return 0;
}

int32_t SioPorts::sio_ioctl(int port, int baud, int mode) {
    Port* p = find(port);
    int rate = baudRate(baud);
    if (!p || rate == 0) return -1;
    struct termios tio;
    if (::tcgetattr(p->fd, &tio) != 0) {
        setError("tcgetattr", errno);
        return -1;
    }
    tio.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR);
    static constexpr tcflag_t kSizes[4] = {CS5, CS6, CS7, CS8};
    tio.c_cflag |= kSizes[mode & 3];
    if (mode & 4) tio.c_cflag |= CSTOPB;
    switch (mode & 0x38) {
        case 0x00:
            break;
        case 0x08:
            tio.c_cflag |= PARENB | PARODD;
            break;
        case 0x18:
            tio.c_cflag |= PARENB;
            break;
        case 0x28:
            tio.c_cflag |= PARENB | CMSPAR | PARODD;
            break;
        case 0x38:
            tio.c_cflag |= PARENB | CMSPAR;
            break;
        default:
            return -1;
    }
    if (mode & ~0x3F) return -1;
    tio.c_iflag &= ~(INPCK | PARMRK | ISTRIP);
    speed_t sp = speedConst(rate);
    if (sp != 0) {
        ::cfsetispeed(&tio, sp);
        ::cfsetospeed(&tio, sp);
    }
    if (::tcsetattr(p->fd, TCSANOW, &tio) != 0) {
        setError("tcsetattr", errno);
        return -1;
    }
    if (sp == 0 && setCustomBaud(p->fd, rate) != 0) {
        setError("baud " + std::to_string(rate), errno);
        return -1;
    }
    return 0;
}

int32_t SioPorts::sio_flowctrl(int port, int mode) {
    Port* p = find(port);
    if (!p || (mode & ~15)) return -1;
    struct termios tio;
    if (::tcgetattr(p->fd, &tio) != 0) return -1;
    tio.c_cflag &= ~CRTSCTS;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (mode & 3) tio.c_cflag |= CRTSCTS;
    if (mode & 12) {
        tio.c_iflag |= IXON | IXOFF;
        tio.c_cc[VSTART] = 0x11;
        tio.c_cc[VSTOP] = 0x13;
    }
    if (::tcsetattr(p->fd, TCSANOW, &tio) != 0) {
        setError("tcsetattr", errno);
        return -1;
    }
    return 0;
}

int32_t SioPorts::modemLine(int port, int bit, int on) {
    Port* p = find(port);
    if (!p) return -1;
    if (!p->has_modem_lines) return 0;
    int bits = bit;
    if (::ioctl(p->fd, on ? TIOCMBIS : TIOCMBIC, &bits) != 0) {
        if (noModemLines(errno)) return 0;
        setError("modem line", errno);
        return -1;
    }
    return 0;
}

int32_t SioPorts::sio_DTR(int port, int on) {
    return modemLine(port, TIOCM_DTR, on);
}

int32_t SioPorts::sio_RTS(int port, int on) {
    return modemLine(port, TIOCM_RTS, on);
}

int32_t SioPorts::sio_SetReadTimeouts(int port, int32_t total_ms, int32_t /*interval_ms*/) {
    Port* p = find(port);
    if (!p || total_ms < 0) return -1;
    p->read_timeout_ms = total_ms;
    return 0;
}

int32_t SioPorts::sio_write(int port, const uint8_t* buf, int32_t len) {
    Port* p = find(port);
    if (!p || len < 0) return -1;
    auto deadline = Clock::now() + std::chrono::milliseconds(write_timeout_ms_);
    int32_t done = 0;
    while (done < len) {
        ssize_t n = ::write(p->fd, buf + done, static_cast<size_t>(len - done));
        if (n > 0) {
            done += static_cast<int32_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            setError("write", errno);
            return -1;
        }
        int left = msLeft(deadline);
        if (left == 0) {
            setError("write", ETIMEDOUT);
            return -1;
        }
        struct pollfd pfd {
            p->fd, POLLOUT, 0
        };
        if (::poll(&pfd, 1, left) < 0 && errno != EINTR) {
            setError("poll", errno);
            return -1;
        }
    }
    return done;
}

int32_t SioPorts::sio_read(int port, uint8_t* buf, int32_t len) {
    Port* p = find(port);
    if (!p || len < 0) return -1;
    auto deadline = Clock::now() + std::chrono::milliseconds(p->read_timeout_ms);
    int32_t got = 0;
    while (got < len) {
        ssize_t n = ::read(p->fd, buf + got, static_cast<size_t>(len - got));
        if (n > 0) {
            got += static_cast<int32_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            setError("read", errno);
            return got > 0 ? got : -1;
        }
        int left = msLeft(deadline);
        if (left == 0) break;
        struct pollfd pfd {
            p->fd, POLLIN, 0
        };
        int r = ::poll(&pfd, 1, left);
        if (r < 0 && errno != EINTR) {
            setError("poll", errno);
            return got > 0 ? got : -1;
        }
        if (r > 0 && (pfd.revents & (POLLERR | POLLNVAL))) {
            setError("read", EIO);
            return got > 0 ? got : -1;
        }
        // A hung-up line with nothing to read: nothing more will come.
        if (r > 0 && (pfd.revents & POLLHUP) && !(pfd.revents & POLLIN)) {
            setError("read", EIO);
            return got > 0 ? got : -1;
        }
    }
    return got;
}

void SioPorts::flushInput(int port) {
    if (Port* p = find(port)) ::tcflush(p->fd, TCIFLUSH);
}

}  // namespace ecr
