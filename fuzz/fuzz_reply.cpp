// Arbitrary bytes as the register's answer, to a transaction and to a bulk transfer, on a line
// in memory (fast). The first byte steers the line: a stop request after some reads, reads
// that fail once the answer is used up, writes that fail. Every exchange ends, leaves the
// link idle, and comes to what the packet rules say; an answer without data and without a
// success packet never gives 0; after a stop the next exchange gets its own answer.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ecr_link.h"
#include "reply_oracle.h"

namespace {

// Counts the link's reads and asks for a stop after a given number of them.
class SteeredLine : public ecr::MemoryLine {
  public:
    int32_t read(uint8_t* buf, int32_t n, ecr::LineClock::time_point deadline) override {
        if (stop_after >= 0 && reads++ == stop_after) link->StopReq = true;
        return MemoryLine::read(buf, n, deadline);
    }
    ecr::EcrLink* link = nullptr;
    int stop_after = -1;
    int reads = 0;
};

struct World {
    ecr::EcrLink link;
    std::shared_ptr<SteeredLine> line = std::make_shared<SteeredLine>();
    World() {
        link.hooks.beep = [](int, int) {};
        link.hooks.sleep = [](int) {};
        line->link = &link;
        link.MkCmdFrame(std::string_view("GS"));
    }
};

void check(bool ok) {
    if (!ok) std::abort();
}

// One exchange (0 text, 1 bulk, 2 one Bulk call); the answer goes out once the frame has. A
// Bulk call's data end up in RcvData here, so every kind is checked alike.
int32_t run(World& w, int kind, const std::vector<uint8_t>& answer) {
    ecr::EcrLink& l = w.link;
    if (!l.PortOpened) l.OpenLine(w.line);
    w.line->clearWritten();
    w.line->answerNextFrame(answer);
    int32_t rc;
    if (kind == 2) {
        // Switches that would lose the data or write a file, were the call to follow them.
        l.KeepData = 'x';
        l.BulkNoSave = false;
        l.SaveFileName = "/nonexistent-folder/reply.bin";
        ecr::BulkRequest request;
        request.prefix = "G";
        request.entry = "S";
        request.keepData = true;
        ecr::BulkResult out = l.Bulk(request);
        rc = out.code;
        check(l.RcvData.empty());
        check(!l.BulkNoSave && l.KeepData == 'x');
        check(out.data.size() == out.received);
        check(!out.fileWritten);
        l.RcvData = std::move(out.data);
    } else {
        l.KeepData = 'm';
        l.NoSave = true;
        l.BulkNoSave = true;
        rc = kind == 1 ? l.BulkSendRcv() : l.SendRcv();
        check(!(kind == 1 ? l.BulkNoSave : l.NoSave));
    }
    check(l.PortReady);
    check(rc == l.LastErr);
    return rc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World w;
    if (size < 1) return 0;
    const uint8_t steer = data[0];
    const std::vector<uint8_t> answer(data + 1, data + size);
    const fuzzing::Outcome want = fuzzing::expectedOutcome(answer.data(), answer.size());
    const bool stop = steer & 0x10;
    const bool fail_reads = steer & 0x20;
    const int32_t fail_writes =
        (steer & 0x40) ? (steer & 0x80 ? ecr::ByteSource::kGone : ecr::ByteSource::kFailed) : 0;
    ecr::EcrLink& l = w.link;
    for (int kind = 0; kind < 3; ++kind) {
        const bool bulk = kind != 0;
        w.line->stop_after = stop ? steer & 0x0F : -1;
        w.line->reads = 0;
        w.line->failWhenEmpty(fail_reads ? ecr::ByteSource::kGone : 0);
        w.line->failWrites(fail_writes);
        l.StopReq = false;
        const int32_t rc = run(w, kind, answer);
        if (fail_writes) {
            check(rc == 301);
            check(w.line->written().empty());
            check(bool(l.PortOpened) == (fail_writes == ecr::ByteSource::kFailed));
        } else if (stop && rc == 314) {
            check(l.RcvData.empty());
            check(l.PortOpened);
            check(w.line->pending() == 0);
        } else {
            check(rc == want.code);
            // No data and no success packet: never a success.
            check(rc != 0 || !want.data.empty() || want.acked);
            if (rc == 0) check(l.RcvData == want.data);
            check(bool(l.PortOpened) == !(bulk ? want.closes_bulk : want.closes_text));
        }

        // Whatever came before, the next exchange gets its own answer.
        w.line->stop_after = -1;
        w.line->failWhenEmpty(0);
        w.line->failWrites(0);
        l.StopReq = false;
        static const std::vector<uint8_t> good = {0x06, 0x05, 0x00, 0x00, 'o', 'k', '!', 0, 0};
        check(run(w, kind, good) == 0);
        check(l.RcvData == std::vector<uint8_t>({'o', 'k', '!'}));
    }
    return 0;
}
