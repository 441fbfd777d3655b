/*
 * Drives serial lines through termios, non-blocking descriptors and poll. sio_open claims a
 * device, sets it to raw mode and enters a Port in the ports_ table; the other calls look it up by
 * number under ports_mutex_ and work on a shared pointer. A port closed by one thread therefore
 * stays a valid object for another that is still reading from it: sio_close only removes and
 * releases it, and the descriptor is closed when the last holder lets go. Failures are mostly
 * recorded as text in one error log that all ports share.
 */
#include "port_layer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "custom_baud.h"

namespace ecr {
namespace {

// The index is the caller's baud code, so the order must not change: code 12 is 9600, code 16 is
// 115200.
constexpr int kRates[20] = {50,   75,   110,  134,   150,   300,   600,    1200,   1800,   2400,
                            4800, 7200, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};

// Of the rates in kRates only 7200 has no constant here. It gives 0, which sends sio_ioctl to
// setCustomBaud.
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

using Clock = LineClock;

// Never negative, because poll takes a negative timeout as "wait forever". Parts of a millisecond
// are cut off, so 0.7 ms left already counts as expired.
int msLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// A device without modem lines (a pseudo-terminal) answers these requests so.
bool noModemLines(int err) {
    return err == ENOTTY || err == EINVAL;
}

// What the system says when the device has gone away under an open descriptor.
bool deviceGone(int err) {
    return err == EIO || err == ENXIO || err == ENODEV || err == EBADF;
}

// A line held by flow control must not block the caller forever.
constexpr int kWriteTimeoutMs = 10000;

}  // namespace

// Held by shared pointer from SioPorts and from each Port, so a port that outlives the table can
// still log. The mutex is needed because readers, writers and openers may report from different
// threads.
struct SioPorts::ErrorLog {
    std::mutex mutex;
    std::string text;
    void set(const std::string& what, int err) {
        std::lock_guard<std::mutex> lock(mutex);
        text = what + ": " + std::strerror(err);
    }
};

// One open line. closed_ and timeout_ms are atomic because other threads touch them; the
// read-ahead fields have no lock, so read and flush must not run at the same time.
class SioPorts::Port final : public ByteSource {
  public:
    Port(int fd, bool modem_lines, std::shared_ptr<ErrorLog> log)
        : has_modem_lines(modem_lines), fd_(fd), log_(std::move(log)) {}
    // The descriptor is closed here and not in release: while a reader still holds the port, its
    // number cannot be reused for another file that the reader would then read from.
    ~Port() override { ::close(fd_); }
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    int32_t read(uint8_t* buf, int32_t n, LineClock::time_point deadline) override;
    int32_t write(const uint8_t* buf, int32_t n) override;
    void flush() override;
    std::chrono::milliseconds readTimeout() const override {
        return std::chrono::milliseconds(timeout_ms.load());
    }

    // The port leaves the table: the device is let go at once (another open may follow), and
    // a reader still holding the port sees kGone at its next step.
    void release();
    int fd() const { return fd_; }

    std::atomic<int32_t> timeout_ms{0};
    const bool has_modem_lines;

  private:
    // Bytes already received win over the error: the caller gets their count now and, if the fault
    // lasts, the error code on the next call. The error is logged in both cases.
    int32_t fail(const char* what, int err, int32_t got) {
        log_->set(what, err);
        if (got > 0) return got;
        return deviceGone(err) ? kGone : kFailed;
    }
    // Copies what the read-ahead can give, which may be less than want or nothing.
    size_t take(uint8_t* buf, size_t want) {
        const size_t k = std::min(want, ahead_end_ - ahead_pos_);
        std::memcpy(buf, ahead_ + ahead_pos_, k);
        ahead_pos_ += k;
        return k;
    }

    const int fd_;
    std::atomic<bool> closed_{false};
    std::shared_ptr<ErrorLog> log_;
    // Read-ahead of the one reader: a read takes whatever the line holds, up to two whole
    // packets, so a packet's header and body mostly come in with one system call. What is
    // left over belongs to the same answer; flush() drops it with the device's queue.
    uint8_t ahead_[512];
    size_t ahead_pos_ = 0;
    size_t ahead_end_ = 0;
    // The last read emptied the device's queue: wait for more before reading again.
    bool drained_ = true;
};

// Returns n bytes, or fewer when the deadline passes, so a timeout shows as a short count or 0 and
// not as an error. Bytes in the read-ahead are served even after the deadline. kGone and kFailed
// come back only when nothing was received, or for a negative n.
int32_t SioPorts::Port::read(uint8_t* buf, int32_t n, LineClock::time_point deadline) {
    if (n <= 0) return n < 0 ? kFailed : 0;
    const size_t want = static_cast<size_t>(n);
    size_t got = take(buf, want);
    while (got < want) {
        if (closed_) return got > 0 ? static_cast<int32_t>(got) : kGone;
        if (!drained_) {
            // The read-ahead is empty here: everything in it went to the caller.
            const ssize_t r = ::read(fd_, ahead_, sizeof ahead_);
            if (r > 0) {
                ahead_pos_ = 0;
                ahead_end_ = static_cast<size_t>(r);
                // A read that did not fill the buffer has emptied the queue, so poll comes next; a
                // full one may have left more. If 8 bytes are wanted and 40 are waiting, all 40
                // are fetched and the other 32 serve later calls without a system call.
                drained_ = ahead_end_ < sizeof ahead_;
                got += take(buf + got, want - got);
                continue;
            }
            if (r < 0 && errno != EAGAIN && errno != EINTR)
                return fail("read", errno, static_cast<int32_t>(got));
            // Reached when the device had nothing to give or a signal broke in. Going on to poll
            // is right for both, as poll returns at once if data is there.
            drained_ = true;
        }
        const int left = msLeft(deadline);
        if (left == 0) break;
        struct pollfd pfd {
            fd_, POLLIN, 0
        };
        const int r = ::poll(&pfd, 1, left);
        // An interrupted wait goes round again with the time left worked out anew, so signals do
        // not stretch the deadline.
        if (r < 0 && errno != EINTR) return fail("poll", errno, static_cast<int32_t>(got));
        if (r > 0) {
            // A hung-up line with nothing to read: nothing more will come.
            if ((pfd.revents & (POLLERR | POLLNVAL)) ||
                ((pfd.revents & POLLHUP) && !(pfd.revents & POLLIN)))
                return fail("read", EIO, static_cast<int32_t>(got));
            drained_ = false;
        }
    }
    return static_cast<int32_t>(got);
}

// Returns n when everything was handed to the system, otherwise an error code: a partly sent
// buffer is not reported as a count. The ten seconds cover the whole call, not each piece.
int32_t SioPorts::Port::write(const uint8_t* buf, int32_t n) {
    if (n < 0) return kFailed;
    if (closed_) return kGone;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
    int32_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd_, buf + done, static_cast<size_t>(n - done));
        if (w > 0) {
            done += static_cast<int32_t>(w);
            continue;
        }
        // A full output queue (EAGAIN) is not a failure; the code below waits for room within the
        // deadline.
        if (w < 0 && errno != EAGAIN && errno != EINTR) return fail("write", errno, 0);
        const int left = msLeft(deadline);
        if (left == 0) return fail("write", ETIMEDOUT, 0);
        struct pollfd pfd {
            fd_, POLLOUT, 0
        };
        const int r = ::poll(&pfd, 1, left);
        if (r < 0 && errno != EINTR) return fail("poll", errno, 0);
        if (r > 0 && (pfd.revents & (POLLERR | POLLHUP | POLLNVAL))) return fail("write", EIO, 0);
        // The port may have been released during the wait; without this test the rest would be
        // written to a line already given up.
        if (closed_) return kGone;
    }
    return done;
}

void SioPorts::Port::flush() {
    // Both places must be emptied: bytes left in the read-ahead would otherwise be taken for the
    // start of the next answer. Output still waiting to be sent is kept.
    ahead_pos_ = ahead_end_ = 0;
    drained_ = true;
    if (!closed_) ::tcflush(fd_, TCIFLUSH);
}

void SioPorts::Port::release() {
    // The exchange lets only the first caller through. It also sets the flag before the queues are
    // dropped, so readers and writers stop at their next check.
    if (closed_.exchange(true)) return;
    ::tcflush(fd_, TCIOFLUSH);
    // The device may stay open elsewhere (a simulator keeps its side open): give up the
    // exclusive claims, or the next open would be refused.
    ::ioctl(fd_, TIOCNXCL);
    ::flock(fd_, LOCK_UN);
}

SioPorts::SioPorts() : errors_(std::make_shared<ErrorLog>()) {}

SioPorts::~SioPorts() {
    std::lock_guard<std::mutex> lock(ports_mutex_);
    // Readers may still hold some of these ports. Releasing marks them closed, while the objects
    // live on until those readers let go.
    for (auto& [no, p] : ports_) p->release();
    ports_.clear();
}

void SioPorts::setResolver(PortResolver r) {
    // Set this before other threads open ports, as devicePath reads resolver_ without a lock.
    resolver_ = std::move(r);
}

std::string SioPorts::devicePath(int port) const {
    return resolver_ ? resolver_(port) : std::string();
}

int SioPorts::baudRate(int code) {
    // A code outside 0..19 gives 0, which sio_ioctl turns into a refusal.
    return code >= 0 && code < 20 ? kRates[code] : 0;
}

std::shared_ptr<SioPorts::Port> SioPorts::find(int port) const {
    // The lock covers only the lookup. The returned pointer keeps the Port alive after that, even
    // if sio_close removes it meanwhile.
    std::lock_guard<std::mutex> lock(ports_mutex_);
    auto it = ports_.find(port);
    return it == ports_.end() ? nullptr : it->second;
}

std::shared_ptr<ByteSource> SioPorts::line(int port) const {
    return find(port);
}

bool SioPorts::isOpen(int port) const {
    return find(port) != nullptr;
}

int32_t SioPorts::readTimeout(int port) const {
    const auto p = find(port);
    // -1 means the port is not open; 0 is a valid timeout.
    return p ? p->timeout_ms.load() : -1;
}

int SioPorts::nativeHandle(int port) const {
    const auto p = find(port);
    // The descriptor still belongs to the port: the caller must not close it or rely on it after
    // sio_close.
    return p ? p->fd() : -1;
}

void SioPorts::setError(const std::string& what, int err) {
    errors_->set(what, err);
}

std::string SioPorts::lastOsError() const {
    std::lock_guard<std::mutex> lock(errors_->mutex);
    return errors_->text;
}

int32_t SioPorts::sio_open(int port) {
    // An early refusal that saves touching the device; the test that decides is made again under
    // the lock before the port is entered.
    if (find(port)) {
        setError("COM" + std::to_string(port), EBUSY);
        return -1;
    }
    std::string path = devicePath(port);
    if (path.empty()) {
        setError("COM" + std::to_string(port), ENOENT);
        return -1;
    }
    // O_NONBLOCK keeps open from waiting for a carrier, and the read and write loops rely on it.
    // O_NOCTTY keeps the line from becoming the controlling terminal, and O_CLOEXEC keeps it out
    // of programs started later.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        setError(path, errno);
        return -1;
    }
    // The line is ours alone, as on the system the program comes from.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The error is recorded before close, which may change errno. A lock held elsewhere is
        // reported as "busy" and not as "try again".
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
    // CLOCAL ignores the carrier line, so a device that does not drive it still works; CREAD turns
    // the receiver on.
    tio.c_cflag |= CLOCAL | CREAD;
    // With both values at 0 a read returns at once with whatever is there. All waiting is done by
    // poll against the caller's deadline.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        setError(path, errno);
        ::close(fd);
        return -1;
    }
    ::ioctl(fd, TIOCEXCL);
    ::tcflush(fd, TCIOFLUSH);
    int bits = 0;
    // The bits themselves are not used; the request only shows whether the device has modem lines,
    // which modemLine checks later.
    const bool modem_lines = ::ioctl(fd, TIOCMGET, &bits) == 0;
    // From here on the Port owns fd, so the refusal below needs no close of its own.
    auto p = std::make_shared<Port>(fd, modem_lines, errors_);
    std::lock_guard<std::mutex> lock(ports_mutex_);
    if (ports_.count(port)) {
        // Another thread opened the same number meanwhile.
        p->release();
        setError("COM" + std::to_string(port), EBUSY);
        return -1;
    }
    ports_[port] = std::move(p);
    return 0;
}

int32_t SioPorts::sio_close(int port) {
    std::shared_ptr<Port> p;
    {
        // Only the removal is done under the lock. Of two threads closing the same port one finds
        // it and the other gets -1, and the device calls in release do not hold up lookups of
        // other ports.
        std::lock_guard<std::mutex> lock(ports_mutex_);
        auto it = ports_.find(port);
        if (it == ports_.end()) return -1;
        p = std::move(it->second);
        ports_.erase(it);
    }
    p->release();
    return 0;
}

// Bits 0-1 of mode choose 5 to 8 data bits, bit 2 a second stop bit and bits 3-5 the parity: 0x03
// is 8 bits without parity, 0x1B is 8 bits with even parity. A refused mode leaves the line as it
// was, since changes gather in tio until tcsetattr.
int32_t SioPorts::sio_ioctl(int port, int baud, int mode) {
    const auto p = find(port);
    int rate = baudRate(baud);
    if (!p || rate == 0) return -1;
    struct termios tio;
    if (::tcgetattr(p->fd(), &tio) != 0) {
        setError("tcgetattr", errno);
        return -1;
    }
    tio.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR);
    static constexpr tcflag_t kSizes[4] = {CS5, CS6, CS7, CS8};
    tio.c_cflag |= kSizes[mode & 3];
    if (mode & 4) tio.c_cflag |= CSTOPB;
    // In order: none, odd, even, mark and space parity. CMSPAR makes the parity bit constant, and
    // PARODD then picks mark. Other patterns, such as 0x10, are refused.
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
    // These flags would alter the data: ISTRIP cuts the eighth bit, and PARMRK can insert marker
    // bytes.
    tio.c_iflag &= ~(INPCK | PARMRK | ISTRIP);
    speed_t sp = speedConst(rate);
    if (sp != 0) {
        ::cfsetispeed(&tio, sp);
        ::cfsetospeed(&tio, sp);
    }
    if (::tcsetattr(p->fd(), TCSANOW, &tio) != 0) {
        setError("tcsetattr", errno);
        return -1;
    }
    // The frame settings are already in force here, so a failure at this point leaves them changed
    // and only the rate unset.
    if (sp == 0 && setCustomBaud(p->fd(), rate) != 0) {
        setError("baud " + std::to_string(rate), errno);
        return -1;
    }
    return 0;
}

int32_t SioPorts::sio_flowctrl(int port, int mode) {
    const auto p = find(port);
    if (!p || (mode & ~15)) return -1;
    struct termios tio;
    if (::tcgetattr(p->fd(), &tio) != 0) return -1;
    tio.c_cflag &= ~CRTSCTS;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // Either of the two low bits turns on RTS/CTS, and either of the next two turns on XON/XOFF in
    // both directions. Mode 0 turns both off.
    if (mode & 3) tio.c_cflag |= CRTSCTS;
    if (mode & 12) {
        tio.c_iflag |= IXON | IXOFF;
        // While software flow control is on, the driver acts on these two codes and does not pass
        // them to the reader, so it does not suit binary data that may contain them.
        tio.c_cc[VSTART] = 0x11;
        tio.c_cc[VSTOP] = 0x13;
    }
    if (::tcsetattr(p->fd(), TCSANOW, &tio) != 0) {
        setError("tcsetattr", errno);
        return -1;
    }
    return 0;
}

int32_t SioPorts::modemLine(int port, int bit, int on) {
    const auto p = find(port);
    if (!p) return -1;
    // A device without modem lines reports success, so callers can set DTR and RTS on a
    // pseudo-terminal as on a real port.
    if (!p->has_modem_lines) return 0;
    int bits = bit;
    // These requests set or clear only the line named in bits and leave the others as they are.
    if (::ioctl(p->fd(), on ? TIOCMBIS : TIOCMBIC, &bits) != 0) {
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
    const auto p = find(port);
    if (!p || total_ms < 0) return -1;
    // Only stored here, for readTimeout to hand out; read itself goes by the deadline its caller
    // passes.
    p->timeout_ms = total_ms;
    return 0;
}

}  // namespace ecr
