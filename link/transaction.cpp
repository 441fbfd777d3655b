#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string_view>

#include "atomic_file.h"
#include "cp1251.h"
#include "ecr_link.h"
#include "result_codes.h"

namespace ecr {
namespace {

// How often a wait for the register looks at the stop request.
constexpr auto kStopPoll = std::chrono::milliseconds(25);

// Data bytes of a packet of count bytes: the head and the CRC are not data.
int dataBytes(int count) {
    return count > 6 ? count - 6 : 0;
}

}  // namespace

bool EcrLink::CheckReady() {
    if (!PortOpened) {
        if (PortReady) CmdResult.clear();
        LastErr = 305;
        return false;
    }
    // A running exchange owns CmdResult.
    if (!PortReady) {
        LastErr = 308;
        return false;
    }
    CmdResult.clear();
    LastErr = 0;
    return true;
}

bool EcrLink::takeReady() {
    bool expected = true;
    return PortReady.compare_exchange_strong(expected, false);
}

int32_t EcrLink::lineRead(ByteSource& line, uint8_t* buf, int32_t n) {
    const auto deadline = LineClock::now() + line.readTimeout();
    int32_t got = 0;
    while (got < n && !stopDue()) {
        const auto slice = std::min(deadline, LineClock::now() + kStopPoll);
        const int32_t r = line.read(buf + got, n - got, slice);
        if (r < 0) return got > 0 ? got : r;
        got += r;
        if (LineClock::now() >= deadline) break;
    }
    return got;
}

int EcrLink::readPacket(ByteSource& line) {
    const int n = lineRead(line, RxBuf, 4);
    // A header cut short means the line went quiet mid-packet: its length byte is
    // not to be trusted.
    if (n < 4) return n >= 0 && stopDue() ? kStopped : kHeaderLost;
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
    const int r = lineRead(line, RxBuf + have, need);
    // A truncated body would be taken for a whole packet and shift the line.
    if (r < need) return r >= 0 && stopDue() ? kStopped : kBodyLost;
    return have + r;
}

std::chrono::milliseconds EcrLink::stopGrace() const {
    using std::chrono::milliseconds;
    const milliseconds bytes(PortCfg.Time3000 * 20 / 3000);
    const milliseconds quiet = std::clamp(bytes, milliseconds(50), milliseconds(1000));
    return std::max(5 * quiet, milliseconds(250));
}

bool EcrLink::stopDue() {
    if (!stopAsked()) return false;
    const auto now = std::chrono::steady_clock::now();
    if (!grace_started_) {
        grace_started_ = true;
        grace_end_ = now + stopGrace();
    }
    return now >= grace_end_;
}

void EcrLink::drainLine(ByteSource& line) {
    using std::chrono::milliseconds;
    // Quiet for longer than a few bytes' wire time: the register has stopped talking (a
    // partial packet left unacknowledged is its last). Bounded, for a register that keeps
    // sending its wait packets.
    const milliseconds bytes(PortCfg.Time3000 * 20 / 3000);
    const milliseconds quiet = std::clamp(bytes, milliseconds(50), milliseconds(1000));
    const auto end = LineClock::now() + stopGrace();
    uint8_t scratch[256];
    for (;;) {
        const auto now = LineClock::now();
        if (now >= end) break;
        if (line.read(scratch, sizeof scratch, std::min(end, now + quiet)) <= 0) break;
    }
    line.flush();
}

bool EcrLink::writeReplyFile(const std::string& name) {
    std::string reason;
    const std::string_view data(reinterpret_cast<const char*>(RcvData.data()), RcvData.size());
    if (WriteFileAtomic(name, data, &reason)) return true;
    if (hooks.msg_put) hooks.msg_put(ErrCodeToStr(312) + " " + Utf8ToCp1251(name) + ": " + reason);
    return false;
}

void EcrLink::removeStaleReplyFile(const std::string& name) {
    // A folder of that name is no reply file: unlink leaves it alone.
    if (!name.empty()) ::unlink(name.c_str());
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

// The register's code is the first data byte. A refusal without one, or with code 0, is no
// answer the register may send, and must never pass for success (nor take the code of an
// earlier packet left in RxBuf).
int32_t EcrLink::refusalCode(int count) const {
    return dataBytes(count) > 0 && RxBuf[4] != 0 ? RxBuf[4] : 304;
}

bool EcrLink::loseLine(const std::shared_ptr<ByteSource>& line, bool bulk) {
    // Someone else may have closed (and even reopened) the port meanwhile: only our own line
    // is closed.
    if (currentLine() != line) return false;
    CloseCom();
    if (bulk && hooks.disconnect) hooks.disconnect();
    return true;
}

EcrLink::Step EcrLink::RcvPacket(ByteSource& line, int count, int32_t& code) {
    const int data = dataBytes(count);
    switch (RxBuf[0]) {
        case 0x06:
            if (RxBuf[3] != 0x18) appendData(data);
            CmdOk = true;
            return Step::Stop;
        case 0x1D:
            appendData(data);
            line.write(AckFrame, 4);
            return Step::Go;
        case 0x16:
            return Step::Go;
        case 0x15:
            code = refusalCode(count);
            DevErr = true;
            CmdOk = false;
            return Step::Stop;
        case 0x04:
            beep(300, 50);
            code = refusalCode(count);
            DevErr = true;
            return Step::Stop;
        default:
            code = 301;
            CmdOk = false;
            NoSave = false;
            DevErr = true;
            RcvData.clear();
            // The exchange closes the port once its end steps are done.
            return Step::Lost;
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

BulkResult EcrLink::Bulk(const BulkRequest& request) {
    BulkResult out;
    bulk_request_ = &request;
    bulk_admitted_ = false;
    out.code = exchange(true);
    bulk_request_ = nullptr;
    // Turned away, the state belongs to the exchange that runs.
    if (!bulk_admitted_) return out;
    out.received = RcvCount;
    out.aborted = BulkAborted;
    out.fileWritten = out.received > 0 && out.code == 0 && !request.replyFile.empty();
    if (request.keepData && out.received > 0) out.data.swap(RcvData);
    // A journal answer runs to megabytes: the link keeps none of it.
    if (RcvData.capacity() > 65536)
        RcvData = Bytes();
    else
        RcvData.clear();
    return out;
}

// The text transaction and the bulk transfer are twins: they differ in their flags, in
// what a packet does to the status bar, and in how a lost line is reported. The result is
// kept here and reaches LastErr once, at the end.
int32_t EcrLink::exchange(bool bulk) {
    bool& aborted = bulk ? BulkAborted : DevErr;
    const BulkRequest* req = bulk ? bulk_request_ : nullptr;
    bool request_no_save = req && req->replyFile.empty();
    bool& no_save = req ? request_no_save : bulk ? BulkNoSave : NoSave;
    const std::string& save_name = req ? req->replyFile : SaveFileName;
    bool keep = false;  // read once the exchange is ours: until then the switches are another's
    auto setOk = [&](bool ok) {
        if (bulk)
            OkFlag = ok;
        else
            CmdOk = ok;
    };
    auto begin = [&] {
        bulk_admitted_ = true;
        CmdResult.clear();
        RcvCount = 0;
        setOk(false);
        aborted = false;
    };
    // Turned away: the state belongs to the exchange that runs, and nothing of it changes.
    if (!PortOpened) {
        // A port closed under a running exchange: that exchange is ending on its own.
        if (!takeReady()) return 305;
        begin();
        LastErr = 305;
        PortReady = true;
        return 305;
    }
    if (!takeReady()) return 308;
    begin();
    keep = req ? req->keepData : KeepData == 'm';
    // A Bulk call's frame: built once the exchange is ours, so a refused call leaves TxBuf to
    // the exchange that runs.
    if (req) {
        std::string payload;
        payload.reserve(req->prefix.size() + req->entry.size());
        payload += req->prefix;
        payload += req->entry;
        MkCmdFrame(payload);
    }
    const std::shared_ptr<ByteSource> line = currentLine();
    if (!PortOpened || !line) {
        LastErr = 305;
        PortReady = true;
        return 305;
    }

    int32_t rc = 0;
    bool lose = false;  // the line failed: the port is closed at the end
    bool stopped = false;
    if (TxLen == 0) {
        // The frame builder refused an oversized payload: nothing goes out.
        rc = 302;
    } else if (stopAsked()) {
        stopped = true;  // nothing goes out
    } else {
        line->flush();
        const int32_t w = line->write(TxBuf, TxLen);
        if (w < 0) {
            rc = 301;
            // A device that is gone is closed, so that the next open finds it anew.
            lose = w == ByteSource::kGone;
        } else {
            sleepMs(50);
            RcvData.clear();
            int packets = 0;
            char sign = '-';
            // The frame is out: from here a stop waits out its grace for the closing packet.
            grace_started_ = false;
            while (!stopped) {
                const int count = readPacket(*line);
                if (count == kStopped) {
                    stopped = true;
                    break;
                }
                if (count < 0) {
                    aborted = true;
                    if (count == kBodyLost) beep(200, 50);
                    lose = true;
                    rc = 301;
                    break;
                }
                // A stop ends a long answer at its partial packet (left unacknowledged, so
                // the register stops sending) and a wait once the grace is over; a closing
                // packet is taken, so what the register confirmed counts.
                if ((stopAsked() && RxBuf[0] == 0x1D) || (RxBuf[0] == 0x16 && stopDue())) {
                    stopped = true;
                    break;
                }
                const Step step = bulk ? BulkRcvPacket(*line, count, packets, sign, rc)
                                       : RcvPacket(*line, count, rc);
                if (step == Step::Lost) lose = true;
                if (step != Step::Go) break;
            }
            if (stopped) {
                drainLine(*line);
            } else if (rc == 301) {
                // The line failed or the answer was unreadable: no data, no file.
            } else if (!RcvData.empty()) {
                if (aborted && hooks.msg_put) hooks.msg_put(ErrCodeToStr(rc));
                rc = 0;
                setOk(true);
                RcvCount = RcvData.size();
                if (!no_save) {
                    if (bulk) CurFileName = save_name;
                    if (!writeReplyFile(save_name)) {
                        rc = 312;
                        setOk(false);
                    }
                }
                if (!keep) RcvData.clear();
            } else if (!aborted) {
                setOk(true);
                rc = 0;
                // No data: an old reply file must not pass for this text answer. Bulk
                // callers run queues of transfers and decide for themselves.
                if (!bulk && !no_save) removeStaleReplyFile(SaveFileName);
            }
        }
    }
    if (stopped) {
        RcvData.clear();
        setOk(false);
        aborted = true;
        rc = 314;
        // An old file of the name must not pass for the stopped text answer.
        if (!bulk && !no_save) removeStaleReplyFile(SaveFileName);
    }
    LastErr = rc;
    no_save = false;
    // CloseCom frees the line as well.
    if (!(lose && loseLine(line, bulk))) PortReady = true;
    return rc;
}

}  // namespace ecr
