/*
 * Connects the link to a numbered serial port or to a ready-made ByteSource, and takes it down
 * again. OpenCom opens the port, sets its parameters and time-out, and only then publishes the
 * line; a step that fails closes the port. line_ and line_is_port_ change together under
 * line_mutex_, and currentLine hands out a shared copy, so a reader can keep its line across
 * CloseCom.
 */
#include <chrono>
#include <thread>

#include "ecr_link.h"

namespace ecr {

EcrLink::EcrLink() = default;

EcrLink::~EcrLink() {
    if (PortOpened) sio.sio_close(opened_port_);
}

void EcrLink::beep(int freq_hz, int ms) {
    if (hooks.beep)
        hooks.beep(freq_hz, ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void EcrLink::sleepMs(int ms) {
    if (hooks.sleep)
        hooks.sleep(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool EcrLink::OpenCom() {
    if (PortOpened) {
        LastErr = 0;
        return true;
    }
    const int port = PortCfg.PortNo;
    if (sio.sio_open(port) != 0) {
        LastErr = 301;
        return false;
    }
    if (!SetComParams()) {
        sio.sio_close(port);
        LastErr = 301;
        return false;
    }
    const int32_t t = PortCfg.Time3000;
    // For 9600 baud Time3000 is 3420, so a whole read may take 4 * (3420 + 1710) = 20520 ms.
    if (sio.sio_SetReadTimeouts(port, 4 * (t + t / 2), 0) < 0) {
        CloseCom();
        LastErr = 301;
        return false;
    }
    opened_port_ = port;
    {
        std::lock_guard<std::mutex> lock(line_mutex_);
        line_ = sio.line(port);
        line_is_port_ = true;
    }
    PortOpened = true;
    PortReady = true;
    return true;
}

void EcrLink::OpenLine(std::shared_ptr<ByteSource> line) {
    if (PortOpened) CloseCom();
    {
        std::lock_guard<std::mutex> lock(line_mutex_);
        line_ = std::move(line);
        line_is_port_ = false;
    }
    PortOpened = true;
    PortReady = true;
}

std::shared_ptr<ByteSource> EcrLink::currentLine() {
    std::lock_guard<std::mutex> lock(line_mutex_);
    return line_;
}

bool EcrLink::SetComParams() {
    const TPortCfg& c = PortCfg;
    const int port = ioPort();
    // With RTS/CTS on, the driver moves RTS itself, so RtsOn is applied only without it.
    bool ok =
        sio.sio_ioctl(port, c.BaudConst, c.ParityConst | c.DataBitsConst | c.StopBitsConst) == 0 &&
        sio.sio_flowctrl(port, (c.RtsCts ? 3 : 0) | (c.XonXoff ? 12 : 0)) == 0 &&
        sio.sio_DTR(port, c.DtrOn ? 1 : 0) == 0 &&
        (c.RtsCts || sio.sio_RTS(port, c.RtsOn ? 1 : 0) == 0);
    if (!ok) LastErr = 301;
    return ok;
}

void EcrLink::CloseCom() {
    std::shared_ptr<ByteSource> old;
    bool port = true;
    {
        std::lock_guard<std::mutex> lock(line_mutex_);
        old = std::move(line_);
        line_.reset();
        // An empty line_ counts as a port: OpenCom comes here when the time-out step fails, before
        // line_ is set.
        port = line_is_port_ || !old;
        line_is_port_ = false;
    }
    if (port) sio.sio_close(ioPort());
    PortOpened = false;
    PortReady = true;
    EcrModel.clear();
    // An armed whole-base write belongs to this connection only.
    WrPluMode = -1;
    WrPluHead.clear();
}

}  // namespace ecr
