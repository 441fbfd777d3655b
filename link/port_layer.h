// Serial-port layer: the nine sio_ operations over POSIX termios.
// Ports are named by number; a resolver maps a number to a device path.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "byte_source.h"

namespace ecr {

// Maps a port number to a device path ("" when the number names nothing).
using PortResolver = std::function<std::string(int port)>;

class SioPorts {
  public:
    SioPorts();
    ~SioPorts();
    SioPorts(const SioPorts&) = delete;
    SioPorts& operator=(const SioPorts&) = delete;

    void setResolver(PortResolver r);
    std::string devicePath(int port) const;

    int32_t sio_open(int port);
    int32_t sio_close(int port);
    int32_t sio_ioctl(int port, int baud, int mode);
    int32_t sio_flowctrl(int port, int mode);
    int32_t sio_DTR(int port, int on);
    int32_t sio_RTS(int port, int on);
    int32_t sio_SetReadTimeouts(int port, int32_t total_ms, int32_t interval_ms);
    // The open port as a line for the packet reader (nullptr when it is not open). The line
    // stays valid after the port is closed; it then reports kGone.
    std::shared_ptr<ByteSource> line(int port) const;
    bool isOpen(int port) const;
    // For diagnostics and tests: the read time-out in force and the descriptor (-1 if closed).
    int32_t readTimeout(int port) const;
    int nativeHandle(int port) const;
    // What the system said about the last failure of this object (for the message log).
    std::string lastOsError() const;

    // The line speed in bits per second for a baud code 0..19, 0 for a bad code.
    static int baudRate(int code);

    struct ErrorLog;
    class Port;

  private:
    // Ports are shared with the readers that use them, so a close from another thread never
    // pulls a descriptor from under a running read; the last user closes the descriptor.
    std::shared_ptr<Port> find(int port) const;
    void setError(const std::string& what, int err);
    int32_t modemLine(int port, int bit, int on);

    PortResolver resolver_;
    mutable std::mutex ports_mutex_;
    std::map<int, std::shared_ptr<Port>> ports_;
    std::shared_ptr<ErrorLog> errors_;
};

}  // namespace ecr
