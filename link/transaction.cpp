#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "ecr_link.h"
#include "result_codes.h"

namespace ecr {

bool EcrLink::CheckReady() {
    CmdResult.clear();
    if (!PortOpened) {
        LastErr = 305;
        return false;
    }
    if (!PortReady) {
        LastErr = 308;
        return false;
    }
    LastErr = 0;
    return true;
}

bool EcrLink::takeReady() {
    bool expected = true;
    return PortReady.compare_exchange_strong(expected, false);
}

int EcrLink::readPacket() {
    const int port = ioPort();
    int n = sio.sio_read(port, RxBuf, 4);
    // A header cut short means the line went quiet mid-packet: its length byte is
    // not to be trusted.
    if (n < 4) return -1;
    int need;
    int have;
    if (RxBuf[0] == 0) {
        RxBuf[0] = RxBuf[1];
        RxBuf[1] = RxBuf[2];
        RxBuf[2] = RxBuf[3];
        need = RxBuf[1] + 1;
        have = 3;
    } else {
        need = RxBuf[1];
        have = 4;
    }
    // A packet without a body is complete already.
    if (need == 0) return have;
    int r = sio.sio_read(port, RxBuf + have, need);
    // A truncated body would be taken for a whole packet and shift the line.
    if (r < need) return -2;
    return have + r;
}

void EcrLink::writeReplyFile(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path target(name);
    fs::path tmp = target;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(reinterpret_cast<const char*>(RcvData.data()),
                      static_cast<std::streamsize>(RcvData.size()));
        if (!out || !out.flush()) {
            std::error_code ec;
            fs::remove(tmp, ec);
            throw std::runtime_error("Cannot write file " + name);
        }
    }
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw std::runtime_error("Cannot write file " + name);
    }
}

void EcrLink::removeStaleReplyFile(const std::string& name) {
    if (name.empty()) return;
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(name), ec);
}

// Long answers (the journal runs to megabytes) grow the buffer by a quarter at a time:
// doubling would hold up to three times the answer while the old block is copied.
void EcrLink::appendData(int count) {
    if (count <= 0) return;
    const size_t need = RcvData.size() + static_cast<size_t>(count);
    if (need > RcvData.capacity())
        RcvData.reserve(std::max(need, RcvData.size() + RcvData.size() / 4 + 4096));
    RcvData.insert(RcvData.end(), RxBuf + 4, RxBuf + 4 + count);
}

EcrLink::Step EcrLink::RcvPacket(int count) {
    const int data = count > 6 ? count - 6 : 0;
    switch (RxBuf[0]) {
        case 0x06:
            if (RxBuf[3] != 0x18) appendData(data);
            CmdOk = true;
            return Step::Stop;
        case 0x1D:
            appendData(data);
            sio.sio_write(ioPort(), AckFrame, 4);
            return Step::Go;
        case 0x16:
            return Step::Go;
        case 0x15:
            LastErr = RxBuf[4];
            DevErr = true;
            CmdOk = false;
            return Step::Stop;
        case 0x04:
            beep(300, 50);
            LastErr = RxBuf[4];
            DevErr = true;
            return Step::Stop;
        default:
            LastErr = 301;
            CmdOk = false;
            NoSave = false;
            DevErr = true;
            CloseCom();
            RcvData.clear();
            return Step::Stop;
    }
}

int32_t EcrLink::SendRcv() {
    return exchange(false);
}

int32_t EcrLink::SendCmd(std::string_view payload) {
    KeepData = 'm';
    NoSave = true;
    MkCmdFrame(payload);
    return SendRcv();
}

int32_t EcrLink::BulkSendRcv() {
    return exchange(true);
}

// The text transaction and the bulk transfer are twins: they differ in their flags, in
// what a packet does to the status bar, and in how a lost line is reported.
int32_t EcrLink::exchange(bool bulk) {
    bool& aborted = bulk ? BulkAborted : DevErr;
    bool& no_save = bulk ? BulkNoSave : NoSave;
    auto setOk = [&](bool ok) {
        if (bulk)
            OkFlag = ok;
        else
            CmdOk = ok;
    };
    CmdResult.clear();
    setOk(false);
    aborted = false;
    if (!PortOpened) {
        LastErr = 305;
        return 305;
    }
    if (!takeReady()) {
        LastErr = 308;
        return 308;
    }
    const int port = ioPort();
    std::exception_ptr file_error;
    if (TxLen == 0) {
        // The frame builder refused an oversized payload: nothing goes out.
        LastErr = 302;
    } else {
        sio.flushInput(port);
        if (sio.sio_write(port, TxBuf, TxLen) < 0) {
            LastErr = 301;
        } else {
            sleepMs(50);
            RcvData.clear();
            int packets = 0;
            char sign = '-';
            for (;;) {
                const int count = readPacket();
                if (count < 0) {
                    aborted = true;
                    if (count == -2) beep(200, 50);
                    CloseCom();
                    if (bulk && hooks.disconnect) hooks.disconnect();
                    LastErr = 301;
                    no_save = false;
                    return 301;
                }
                const Step step = bulk ? BulkRcvPacket(count, packets, sign) : RcvPacket(count);
                if (step == Step::Stop) break;
            }
            if (!PortOpened) {
                // An unreadable packet closed the port; the transaction is over.
            } else if (!RcvData.empty()) {
                if (aborted && hooks.msg_put) hooks.msg_put(ErrCodeToStr(LastErr));
                setOk(true);
                if (!no_save) {
                    if (bulk) CurFileName = SaveFileName;
                    try {
                        writeReplyFile(SaveFileName);
                    } catch (...) {
                        file_error = std::current_exception();
                    }
                }
                if (KeepData != 'm') RcvData.clear();
                LastErr = 0;
            } else if (!aborted) {
                setOk(true);
                LastErr = 0;
                // No data: an old reply file must not pass for this text answer. Bulk
                // callers run queues of transfers and decide for themselves.
                if (!bulk && !no_save) removeStaleReplyFile(SaveFileName);
            }
        }
    }
    no_save = false;
    PortReady = true;
    if (file_error) std::rethrow_exception(file_error);
    return LastErr;
}

}  // namespace ecr
