// The goods transfers against the simulated register over a pseudo-terminal: the read, both
// write modes, quantity changes and the deletion, with refusals, a lost line and a stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "codecs.h"
#include "cp1251.h"
#include "file_bytes.h"
#include "good_rec.h"
#include "goods_fixture.h"
#include "goods_packets.h"
#include "goods_prepare.h"
#include "goods_read.h"
#include "goods_transfer.h"
#include "reg_goods.h"
#include "result_codes.h"
#include "sim_fixture.h"
#include "switches_left.h"
#include "work_dir.h"

namespace {

using goods::GoodsTransfer;
using goods::ReadOutcome;
using testing_support::readFile;
using testing_support::WorkDir;
using testing_support::writeFile;

// Expected lines are typed here as UTF-8, while the transfer reports in CP1251, so a literal
// compared with the log goes through this conversion first. Without it the Cyrillic texts would
// differ byte for byte.
std::string Cp(const std::string& utf8) {
    return ecr::Utf8ToCp1251(utf8);
}

// Lets a test name the result code it expects and compare the text the library gives for it, so a
// changed wording does not break the expectations.
std::string Err(int code) {
    return ecr::ErrCodeToStr(code);
}

// What a transfer told the window.
struct Feedback {
    // Receives both plain lines and errors, in the order they came. A test that compares the whole
    // log therefore has to list the error texts too.
    std::vector<std::string> log;
    std::vector<std::string> errors;
    std::vector<std::string> status;
    std::vector<std::pair<size_t, size_t>> progress;
    // Left empty, it means that nobody asks for a stop; a test sets it to end a transfer from the
    // window's side.
    std::function<bool()> stop;
    // Runs on the thread that does the transfer, right after a progress notice. Tests use it to
    // change the line or the link at an exact packet.
    std::function<void(size_t)> afterPacket;

    // The lambdas hold the address of this object, not a copy, so it must outlive the transfer
    // using the sink. Assigning a new Feedback to the same variable keeps the address and only
    // empties the contents.
    goods::TransferSink sink() {
        goods::TransferSink s;
        s.log = [this](const std::string& t) { log.push_back(t); };
        s.error = [this](const std::string& t) {
            errors.push_back(t);
            log.push_back(t);
        };
        s.status = [this](int, const std::string& t) { status.push_back(t); };
        s.progress = [this](size_t done, size_t total) {
            // Stored before the hook runs, so a hook or stop condition that looks at the progress
            // list already finds the current packet in it.
            progress.emplace_back(done, total);
            if (afterPacket) afterPacket(done);
        };
        // The test for an empty function comes first because calling an empty std::function
        // throws.
        s.stopped = [this] { return stop && stop(); };
        return s;
    }
};

// Price and barcode are derived from the code, so a record can be recognised by its contents. Code
// 1234 gives price 1334, shown later as 13,34, and barcode 4820000001234. The quantity is in
// thousandths: 1500 is shown as 1.500.
ecr::GoodRec Rec(int32_t code, int32_t qty = 0) {
    ecr::GoodRec r;
    r.Code = code;
    r.Addinf = 1;
    r.Deptmnt = 2;
    r.Price = 100 + code;
    r.Barcode = 4820000000000 + code;
    ecr::SetGoodName(r, "Goods " + std::to_string(code));
    r.Qty = qty;
    return r;
}

// Gives the 70-byte binary form of each record, in the order of the codes, ready to be put behind
// a packet prefix.
std::vector<std::string> Records(std::initializer_list<int32_t> codes) {
    std::vector<std::string> v;
    for (int32_t c : codes) v.push_back(ecr::GoodRecToBin(Rec(c)));
    return v;
}

// Joins the simulated link with a work folder and the recorded feedback. What must last from one
// transfer to the next within a test lives in the link, the simulator and these members, since the
// transfer object itself is made anew for each call.
class GoodsTransferTest : public testing_support::SimLinkTest {
  protected:
    // Builds a new transfer with a new sink each time, but all of them report into the same fb. A
    // test that wants only the lines of its next transfer has to reset fb before the call.
    GoodsTransfer transfer() { return GoodsTransfer(*link, fb.sink()); }

    // Copies the codes inside locked() and returns them by value, so no reference into the
    // register's base outlives the call. The order is that of the base, which lets tests check
    // positions as well as presence.
    std::vector<int32_t> registerCodes() {
        return simulator->reg().locked([](sim::Register& r) {
            std::vector<int32_t> codes;
            for (const sim::Good& g : r.state<sim::GoodsState>().base) codes.push_back(g.code);
            return codes;
        });
    }

    WorkDir dir;
    Feedback fb;
};

// --- reading ---

TEST_F(GoodsTransferTest, ThreeGoodsReadIntoA210BytePluBinAndTheTableFill) {
    sim::fillGoods(simulator->reg(), 3);
    // Set to a nonzero value on purpose: the check for 0 after the read then proves that the read
    // resets the mode, not that it was 0 all along.
    link->GdsSelMode = 31;
    const ReadOutcome r = transfer().GetPLU("1", "999999", "plu.bin");
    EXPECT_EQ(r.status, ReadOutcome::Status::Done);
    EXPECT_EQ(r.records, 3u);
    EXPECT_FALSE(r.incomplete);
    EXPECT_EQ(link->GdsSelMode, 0);
    ASSERT_EQ(payloads().size(), 1u);
    // The request is the prefix 57 followed by the two bounds in binary, lower bound first.
    EXPECT_EQ(payloads()[0], "57" + ecr::IntToBin(1) + ecr::IntToBin(999999));
    // Three records of 70 bytes each make 210, so the file holds the records alone, with no header
    // or trailer.
    EXPECT_EQ(readFile("plu.bin").size(), 210u);
    EXPECT_EQ(fb.log,
              std::vector<std::string>{Cp("Получить данные из ЭККА. Коды-диапазон: 1 - 999999")});
    EXPECT_TRUE(fb.errors.empty());
    ASSERT_FALSE(fb.progress.empty());
    // The last progress notice counts records, not bytes: 3 for the 210 bytes read.
    EXPECT_EQ(fb.progress.back().first, 3u);

    goods::PluFill fill;
    ASSERT_TRUE(goods::LoadPluFile("plu.bin", ',', fill));
    ASSERT_EQ(fill.records.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const goods::GoodsRecord& g = fill.records[i];
        EXPECT_EQ(g.Code(), static_cast<int64_t>(i + 1));
        EXPECT_FALSE(g.X());
        EXPECT_EQ(g.ChQty(), 0.0);
        // Follows the pattern in which fillGoods fills the register. The first record has i = 0,
        // so its tax is 1 % 5 + 1 = 2 and its department is 2.
        EXPECT_EQ(g.Tax(), static_cast<int>((i + 1) % 5 + 1));
        EXPECT_EQ(g.Dep(), static_cast<int>(i + 2));
    }
    // Only the first line is compared in full, cut at its CRLF. Counting the line feeds afterwards
    // shows that there are three rows and that the last one is terminated too.
    EXPECT_EQ(fill.pluTxt.substr(0, fill.pluTxt.find("\r\n")),
              "False\t1\tGoods 1\t1,01\t2\t2\t1\tFalse\t4820000000001\tFalse\tFalse\tFalse\t0\t");
    EXPECT_EQ(std::count(fill.pluTxt.begin(), fill.pluTxt.end(), '\n'), 3);
}

// A read that brings nothing, fails or is stopped never leaves the earlier plu.bin behind.
TEST_F(GoodsTransferTest, NoOldFilePassesForTheAnswer) {
    struct Case {
        const char* what;
        // Prepares the one thing that differs in a case: a fault on the simulator, a stop request
        // in the feedback, or nothing at all for an empty register.
        std::function<void(sim::Simulator&, Feedback&)> arrange;
        ReadOutcome::Status status;
        // Number of frames this case alone may send. A stop requested before the start must give
        // 0, while the empty answer and the refusal each take one request.
        size_t frames;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"empty answer", [](sim::Simulator&, Feedback&) {}, ReadOutcome::Status::NoData, 1, {}},
        {"refusal",
         [](sim::Simulator& s, Feedback&) { s.setFault(sim::Fault::nak(5)); },
         ReadOutcome::Status::Failed,
         1,
         {Err(5)}},
        {"stopped before it began",
         [](sim::Simulator&, Feedback& f) { f.stop = [] { return true; }; },
         ReadOutcome::Status::Stopped,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fault set by the refusal case would otherwise still be in force when the next case
        // runs.
        simulator->clearFault();
        // The payload list grows through the whole test, so each case counts from the length it
        // found.
        const size_t before = payloads().size();
        // Clears the lines of the previous case and also drops its stop hook, which would end the
        // next read at once.
        fb = Feedback{};
        c.arrange(*simulator, fb);
        // The stale file is exactly one record long. If it were left behind, a later load could
        // take it for a valid answer holding one good.
        writeFile("plu.bin", std::string(70, 'x'));
        const ReadOutcome r = transfer().GetPLU("1", "999999", "plu.bin");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(payloads().size() - before, c.frames);
        EXPECT_FALSE(WorkDir::exists("plu.bin"));
        EXPECT_EQ(fb.errors, c.errors);
    }
}

TEST_F(GoodsTransferTest, CutAnswerIsReportedIncompleteWithItsRecordCount) {
    sim::fillGoods(simulator->reg(), 8);
    // The simulator sends its data first and then refuses with code 39. The read keeps what
    // arrived, so the status is Done and only the incomplete flag tells this apart from a full
    // answer.
    simulator->setFault(sim::Fault::dataThenNak(39));
    const ReadOutcome r = transfer().GetPLU("1", "999999", "plu.bin");
    EXPECT_EQ(r.status, ReadOutcome::Status::Done);
    EXPECT_TRUE(r.incomplete);
    EXPECT_EQ(r.records, 8u);
    // All eight records arrived before the refusal, so the file has 8 * 70 = 560 bytes.
    EXPECT_EQ(readFile("plu.bin").size(), 8u * 70);
    ASSERT_FALSE(fb.log.empty());
    EXPECT_EQ(fb.log.back(), Cp("Данные получены не полностью: 8 записей"));
    // The register's own code reached the log through the link.
    EXPECT_NE(std::find(record.log.begin(), record.log.end(), Err(39)), record.log.end());
}

TEST_F(GoodsTransferTest, BoundsThatAreNoGoodsCodesSendNothing) {
    // One value above the upper limit of 999999, one that is not a number, zero, an empty text and
    // a negative number. Each is tried as the lower and then as the upper bound, beside a valid
    // partner.
    for (const char* bound : {"1000000", "abc", "0", "", "-5"}) {
        SCOPED_TRACE(bound);
        fb = Feedback{};
        EXPECT_EQ(transfer().GetPLU(bound, "10", "plu.bin").status, ReadOutcome::Status::BadRange);
        // The refused bound is logged just as it was typed, so for the empty one the line ends
        // after the colon and space.
        EXPECT_EQ(fb.log, std::vector<std::string>{Cp("Неправильный параметр: ") + bound});
        fb = Feedback{};
        EXPECT_EQ(transfer().GetPLU("1", bound, "plu.bin").status, ReadOutcome::Status::BadRange);
        EXPECT_EQ(fb.log, std::vector<std::string>{Cp("Неправильный параметр: ") + bound});
    }
    EXPECT_TRUE(payloads().empty());
}

// --- writing ---

TEST_F(GoodsTransferTest, AddModeSendsOne30FramePerRecord) {
    const goods::SendOutcome o = transfer().StartPutPLU(Records({101, 102, 103}), true, 0);
    const std::vector<std::string> p = payloads();
    ASSERT_EQ(p.size(), 3u);
    for (const std::string& f : p) {
        // Two characters of prefix and 70 bytes of record give 72. This mode has no mode byte and
        // no header frame, hence three frames for three records.
        EXPECT_EQ(f.size(), 72u);
        EXPECT_EQ(f.substr(0, 2), "30");
    }
    EXPECT_EQ(p[1].substr(2), ecr::GoodRecToBin(Rec(102)));
    EXPECT_EQ(o.taken, 3u);
    EXPECT_EQ(o.failed, 0u);
    const std::vector<std::string> log = {Cp("Добавить/Обновить PLU"), Cp("Количество товаров: 3"),
                                          Cp("пакетов отправлено: 3")};
    EXPECT_EQ(fb.log, log);
    EXPECT_EQ(fb.status, (std::vector<std::string>{"#1", "#2", "#3"}));
    EXPECT_EQ(fb.progress.back(), std::make_pair(size_t{3}, size_t{3}));
    EXPECT_EQ(registerCodes(), (std::vector<int32_t>{101, 102, 103}));
}

TEST_F(GoodsTransferTest, RefusedSecondPacketIsNamedTheRestStillGoesAndIsCountedApart) {
    // The scripted answer applies to a frame that begins with these bytes, the prefix and the code
    // 102 at the start of the record. The frames for 101 and 103 get the simulator's normal
    // handling.
    simulator->script("30" + ecr::IntToBin(102), sim::Answer::nak(22));
    const goods::SendOutcome o = transfer().StartPutPLU(Records({101, 102, 103}), true, 0);
    EXPECT_EQ(payloads().size(), 3u);
    EXPECT_EQ(o.taken, 2u);
    EXPECT_EQ(o.failed, 1u);
    EXPECT_EQ(o.failedNames, std::vector<std::string>{"102"});
    // The refusal is logged where it happened, before the totals. The two closing lines then count
    // separately: 2 taken, and 1 refused followed by its code.
    const std::vector<std::string> log = {Cp("Добавить/Обновить PLU"), Cp("Количество товаров: 3"),
                                          Cp("Код товара: 102 Ошибка ") + Err(22),
                                          Cp("пакетов отправлено: 2"),
                                          Cp("пакетов не принято: 1 - 102")};
    EXPECT_EQ(fb.log, log);
    EXPECT_EQ(registerCodes(), (std::vector<int32_t>{101, 103}));
}

TEST_F(GoodsTransferTest, WholeBaseWriteSendsTheHeaderForItsStartPositionFirst) {
    sim::fillGoods(simulator->reg(), 20);
    const goods::SendOutcome o = transfer().StartPutPLU(Records({501, 502}), false, 15);
    const std::vector<std::string> p = payloads();
    ASSERT_EQ(p.size(), 3u);
    // Prefix 32, mode byte 2 and the start position 15 as a little-endian 32-bit number. The
    // length 7 is given explicitly because a plain literal would end at the first zero byte.
    EXPECT_EQ(p[0], std::string("32\x02\x0F\x00\x00\x00", 7));
    for (size_t i = 1; i < 3; ++i) {
        // Two characters of prefix, a zero mode byte and the 70-byte record make 73. The zero byte
        // is what distinguishes a record frame from the header, which carries 2 there.
        EXPECT_EQ(p[i].size(), 73u);
        EXPECT_EQ(p[i].substr(0, 3), std::string("32\0", 3));
    }
    EXPECT_EQ(p[2].substr(3), ecr::GoodRecToBin(Rec(502)));
    EXPECT_EQ(o.taken, 2u);
    EXPECT_EQ(fb.log.front(), Cp("Записать PLU"));
    // Positions 15 on were overwritten.
    std::vector<int32_t> want;
    // Goods 1 to 14 stay, 501 and 502 take positions 15 and 16, and the old goods 17 to 20 are
    // gone, so a whole-base write also shortens the base to its last record.
    for (int32_t c = 1; c <= 14; ++c) want.push_back(c);
    want.push_back(501);
    want.push_back(502);
    EXPECT_EQ(registerCodes(), want);
}

TEST_F(GoodsTransferTest, RefusedWholeBaseHeaderSendsNoRecord) {
    simulator->script(std::string("32\x02", 3), sim::Answer::nak(22));
    const goods::SendOutcome o = transfer().StartPutPLU(Records({1, 2}), false, 0);
    EXPECT_EQ(payloads().size(), 1u);
    // The header is the gate of this mode: when it is refused, the outcome says that the write
    // never started, and the refusal is reported as an error instead of being counted as a failed
    // record.
    EXPECT_FALSE(o.started);
    EXPECT_EQ(fb.errors, std::vector<std::string>{Err(22)});
}

// A failed whole-base record names only the error, as the register has no goods code to blame
// in the line; the closing line names it by its code.
TEST_F(GoodsTransferTest, RefusedWholeBaseRecordLogsTheErrorAlone) {
    simulator->script(std::string("32\0", 3) + ecr::IntToBin(2), sim::Answer::nak(39));
    const goods::SendOutcome o = transfer().StartPutPLU(Records({1, 2, 3}), false, 1);
    EXPECT_EQ(o.taken, 2u);
    EXPECT_NE(std::find(fb.log.begin(), fb.log.end(), Cp("Ошибка ") + Err(39)), fb.log.end());
    EXPECT_EQ(fb.log.back(), Cp("пакетов не принято: 1 - 2"));
}

TEST_F(GoodsTransferTest, LineGoneMidWriteEndsWithTheClosedPortAndNoClosingLine) {
    fb.afterPacket = [this](size_t done) {
        // Silence begins after packet 1 was confirmed, so packet 2 is the first one to go
        // unanswered.
        if (done == 1) simulator->setFault(sim::Fault::silence());
    };
    const goods::SendOutcome o = transfer().StartPutPLU(Records({1, 2, 3}), true, 0);
    EXPECT_TRUE(o.portLost);
    EXPECT_EQ(o.taken, 1u);
    // The unanswered packet counts as failed, while packet 3 is not tried at all: taken and failed
    // add up to 2 of 3, matching the two frames the simulator saw.
    EXPECT_EQ(o.failed, 1u);
    EXPECT_FALSE(link->PortOpened);
    EXPECT_EQ(record.disconnects, 1);
    EXPECT_EQ(payloads().size(), 2u);
    EXPECT_EQ(fb.errors, std::vector<std::string>{Err(305)});
    // Code 301 belongs to the packet and goes only into the log line with its goods code; 305
    // reports the lost port and goes to the errors too. No totals follow.
    const std::vector<std::string> log = {Cp("Добавить/Обновить PLU"), Cp("Количество товаров: 3"),
                                          Cp("Код товара: 2 Ошибка ") + Err(301), Err(305)};
    EXPECT_EQ(fb.log, log);
}

TEST_F(GoodsTransferTest, StopEndsTheWriteBetweenPackets) {
    // Becomes true once two packets have reported progress. The write then ends before the third,
    // which leaves 5 - 2 = 3 unsent in the closing line.
    fb.stop = [this] { return fb.progress.size() >= 2; };
    const goods::SendOutcome o = transfer().StartPutPLU(Records({1, 2, 3, 4, 5}), true, 0);
    EXPECT_TRUE(o.stopped);
    EXPECT_EQ(o.taken, 2u);
    EXPECT_EQ(payloads().size(), 2u);
    const std::vector<std::string> tail = {Err(314), Cp("пакетов отправлено: 2"),
                                           Cp("пакетов не отправлено: 3")};
    // The comparison below steps back three lines from the end, which would be undefined on a
    // shorter log, so the test must end here if lines are missing.
    ASSERT_GE(fb.log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(fb.log.end() - 3, fb.log.end()), tail);
    EXPECT_TRUE(fb.errors.empty());
}

TEST_F(GoodsTransferTest, LinksStopRequestEndsTheWriteToo) {
    fb.afterPacket = [this](size_t done) {
        // This uses the link's own flag instead of the sink's callback; the write has to obey
        // either of them.
        if (done == 1) link->StopReq = true;
    };
    // Calls the sending step directly, without the heading lines that StartPutPLU logs, as the
    // stop is handled at this level.
    const goods::SendOutcome o = transfer().SendPackets(goods::kAddPrefix, Records({1, 2, 3}));
    EXPECT_TRUE(o.stopped);
    EXPECT_EQ(payloads().size(), 1u);
}

TEST_F(GoodsTransferTest, PortClosedBeforeTheWriteSendsNothing) {
    link->CloseCom();
    const goods::SendOutcome o = transfer().StartPutPLU(Records({1}), true, 0);
    EXPECT_FALSE(o.started);
    EXPECT_EQ(fb.errors, std::vector<std::string>{Err(305)});
    EXPECT_TRUE(payloads().empty());
}

// While a write runs, a command from another thread is turned away at once.
TEST_F(GoodsTransferTest, OtherCommandsGet308WhileAWriteRuns) {
    // Makes the link's waits take real time, so the write lasts long enough for the other command
    // to arrive while it is still running.
    link->hooks.sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    // Written by the writer thread and polled by the test thread, hence atomic.
    std::atomic<size_t> done{0};
    fb.afterPacket = [&](size_t n) { done = n; };
    goods::SendOutcome o;
    // The outcome is filled in on the writer thread, so it is read only after join().
    std::thread writer([&] { o = transfer().StartPutPLU(Records({1, 2, 3, 4, 5, 6}), true, 0); });
    while (done < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    link->CmdLine = "get_status;";
    std::string reply;
    const int32_t rc = link->ExecCmd(reply);
    writer.join();
    EXPECT_EQ(rc, 308);
    EXPECT_EQ(reply, "308;");
    EXPECT_EQ(o.taken, 6u);
    // No other prefix appears among the frames, which proves that the rejected command was turned
    // away before anything of it went out on the line.
    for (const std::string& p : payloads()) EXPECT_EQ(p.substr(0, 2), "30");
}

// Exactly 5120 prepared goods go out in whole-base mode and the register holds them all; the
// 5121st never reaches it.
TEST_F(GoodsTransferTest, Exactly5120GoodsAreWrittenThe5121stIsRefused) {
    for (int n : {5120, 5121}) {
        SCOPED_TRACE(n);
        goods::GoodsTable t;
        std::vector<goods::GoodsRecord> rows;
        // The codes run from 1, so a good's code equals its position. The last code in the
        // register then tells directly where the write ended.
        for (int c = 1; c <= n; ++c)
            rows.push_back(
                goods_test::Make({false, std::to_string(c), "G", "1", "1", "1", "1", false,
                                  std::nullopt, false, false, false, std::nullopt}));
        t.AppendRecords(std::move(rows));
        const goods::PreparedGoods p = goods::MkECRGoodsDB(t, dir.path());
        EXPECT_EQ(p.limitReached, n > 5120);
        fb = Feedback{};
        const goods::SendOutcome o = transfer().StartPutPLU(p.records, false, 1);
        // The same numbers are expected for both sizes. The good over the limit was dropped during
        // preparation, so the transfer neither sends it nor counts it as failed.
        EXPECT_EQ(o.taken, 5120u);
        EXPECT_EQ(o.failed, 0u);
        const std::vector<int32_t> codes = registerCodes();
        ASSERT_EQ(codes.size(), 5120u);
        EXPECT_EQ(codes.back(), 5120);
    }
}

// --- quantities ---

TEST_F(GoodsTransferTest, QuantityPacketsSetTheRegistersStockAndNameARefusedCode) {
    sim::fillGoods(simulator->reg(), 3);
    goods::GoodsTable t;
    t.AppendRecords({goods_test::Make({false, "1", "a", "1", "1", "1", "1", false, std::nullopt,
                                       false, false, false, "1.5"}),
                     goods_test::Make({false, "99", "b", "1", "1", "1", "1", false, std::nullopt,
                                       false, false, false, "7"}),
                     goods_test::Make({false, "3", "c", "1", "1", "1", "1", false, std::nullopt,
                                       false, false, false, "2"})});
    // The dot is the decimal separator of the quantities in the table. Each becomes thousandths:
    // "1.5" turns into 1500 and "2" into 2000.
    const goods::QtyBuild b = goods::MkQtyPackets(t, '.');
    const goods::SendOutcome o = transfer().SendPackets(goods::kQtyPrefix, b.entries);
    const std::vector<std::string> p = payloads();
    ASSERT_EQ(p.size(), 3u);
    // In this packet the quantity comes before the goods code.
    EXPECT_EQ(p[0], "33" + ecr::IntToBin(1500) + ecr::IntToBin(1));
    EXPECT_EQ(p[2], "33" + ecr::IntToBin(2000) + ecr::IntToBin(3));
    EXPECT_EQ(o.taken, 2u);
    // The register holds only codes 1 to 3, so 99 is refused by its own check, with no scripted
    // answer needed. The packet after it still goes out.
    EXPECT_NE(std::find(fb.log.begin(), fb.log.end(),
                        Cp("Код товара: 99 Ошибка ") + Err(sim::code::kGoodsCode)),
              fb.log.end());
    EXPECT_EQ(fb.log.back(), Cp("пакетов не принято: 1 - 99"));
    // findGood gives a pointer into the register, so the quantity is read inside locked(). Code 3
    // was filled in above, so the pointer is not null.
    const int32_t qty3 =
        simulator->reg().locked([](sim::Register& r) { return sim::findGood(r, 3)->qty; });
    EXPECT_EQ(qty3, 2000);
}

// --- deletion ---

TEST_F(GoodsTransferTest, RangeDeletionShowsOneLinePerGoodsOfThe15ByteAnswer) {
    ASSERT_EQ(transfer().SendPackets(goods::kAddPrefix, Records({5, 10, 15, 20, 25})).taken, 5u);
    const size_t before = payloads().size();
    fb = Feedback{};
    // An older answer under the same name must be replaced, not appended to: the file is expected
    // to be exactly 15 bytes afterwards.
    writeFile("dltdplu3.bin", "old");
    const goods::DeleteOutcome o = transfer().DeleteGoods(3, "", 0, 10, 20, dir.path());
    EXPECT_TRUE(o.sent);
    EXPECT_EQ(o.entries, 3u);
    ASSERT_EQ(payloads().size(), before + 1);
    EXPECT_EQ(payloads().back(), std::string("31\x03", 3) + ecr::IntToBin(10) + ecr::IntToBin(20));
    // Five bytes for each deleted good, and the range 10 to 20 covers three of the five goods.
    EXPECT_EQ(readFile("dltdplu3.bin").size(), 15u);
    const std::vector<std::string> log = {Cp("Удаление товаров"), Cp("Код товара 10 - ") + Err(0),
                                          Cp("Код товара 15 - ") + Err(0),
                                          Cp("Код товара 20 - ") + Err(0)};
    EXPECT_EQ(fb.log, log);
    EXPECT_EQ(registerCodes(), (std::vector<int32_t>{5, 25}));
}

TEST_F(GoodsTransferTest, DeletionAnswerOf7BytesIsRefusedWith304) {
    // Seven bytes cannot be split into entries of five, so the answer is refused as a whole and no
    // entry is shown.
    simulator->script(std::string("31\x03", 3), sim::Answer::ok(sim::Bytes(7, 1)));
    const goods::DeleteOutcome o = transfer().DeleteGoods(3, "", 0, 1, 9, dir.path());
    EXPECT_EQ(o.code, 304);
    EXPECT_EQ(fb.errors, std::vector<std::string>{Err(304)});
    EXPECT_EQ(fb.log, std::vector<std::string>{Err(304)});
}

TEST_F(GoodsTransferTest, WholeBaseDeletionWithoutDataSaysSoDespiteAnOldFile) {
    // Ten bytes would pass for two deletion entries, so a leftover file read by mistake would show
    // up as two log lines.
    writeFile("dltdplu.bin", std::string(10, '\0'));
    const goods::DeleteOutcome o = transfer().DeleteGoods(2, "", 0, 0, 0, dir.path());
    EXPECT_TRUE(o.noData);
    EXPECT_EQ(payloads(), std::vector<std::string>{std::string("31\x02", 3)});
    EXPECT_EQ(fb.log, std::vector<std::string>{Cp("Нет данных")});
    EXPECT_FALSE(WorkDir::exists("dltdplu.bin"));
}

TEST_F(GoodsTransferTest, SingleDeletionsByBarcodeAndByCode) {
    sim::fillGoods(simulator->reg(), 8);
    struct Case {
        int mode;
        const char* barcode;
        int32_t code;
        // Empty when the request is refused before anything is sent, as for a barcode that is not
        // a number, a zero barcode or mode 0.
        std::vector<std::string> payloads;
        std::vector<std::string> log;
        std::vector<std::string> errors;
    };
    // The order matters. The second deletion of code 7 is refused with 27 just because the case
    // before it removed that good. The barcode case shows that surrounding spaces are dropped for
    // the packet but kept in the log line.
    const Case cases[] = {
        {1,
         " 4820000000003 ",
         0,
         {std::string("31\x01", 3) + ecr::Int64ToBin(4820000000003)},
         {Cp("Штрих-код  4820000000003  удален")},
         {}},
        {4, "", 7, {std::string("31\x00", 3) + ecr::IntToBin(7)}, {Cp("Код товара 7 удален")}, {}},
        {4, "", 7, {std::string("31\x00", 3) + ecr::IntToBin(7)}, {Err(27)}, {Err(27)}},
        {1, "abc", 0, {}, {Err(302)}, {Err(302)}},
        {1, "0", 0, {}, {Err(302)}, {Err(302)}},
        {0, "", 0, {}, {Err(302)}, {Err(302)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const size_t before = payloads().size();
        fb = Feedback{};
        transfer().DeleteGoods(c.mode, c.barcode, c.code, 0, 0, dir.path());
        const std::vector<std::string> p = payloads();
        // Cuts off the frames of earlier cases, so only those sent by this one are compared.
        EXPECT_EQ(std::vector<std::string>(p.begin() + static_cast<long>(before), p.end()),
                  c.payloads);
        EXPECT_EQ(fb.log, c.log);
        EXPECT_EQ(fb.errors, c.errors);
    }
}

}  // namespace

namespace {

// "Get PLU": the read into GoodsECR.bin, then GoodsECR.csv beside it.
TEST_F(GoodsTransferTest, GetPluWritesGoodsEcrCsv) {
    ASSERT_EQ(transfer().SendPackets(goods::kAddPrefix, Records({1234})).taken, 1u);
    fb = Feedback{};
    const ReadOutcome r = transfer().GetPLU("1", "999999", dir.path() / "GoodsECR.bin");
    ASSERT_EQ(r.status, ReadOutcome::Status::Done);
    std::string log;
    ASSERT_TRUE(goods::WriteGoodsEcrCsv(dir.path(), ',', log));
    EXPECT_EQ(log, Cp("1 записей"));
    // The stored price 1334 is written as 13,34 with the separator passed in, and the zero
    // quantity keeps its three decimals.
    EXPECT_EQ(readFile("GoodsECR.csv"), "1234;1;3;13,34;4820000001234;Goods 1234;0,000;\r\n");

    // With the binary file gone the export must fail and name the missing file, even though a CSV
    // from the earlier call is still there.
    std::remove("GoodsECR.bin");
    std::string error;
    EXPECT_FALSE(goods::WriteGoodsEcrCsv(dir.path(), ',', log, &error));
    EXPECT_EQ(error, Cp("Файл не найден - GoodsECR.bin"));
}

// Every goods transfer names its own reply file, whatever the command before left in the link's
// switches: a read and a deletion write theirs in full, a write packet's answer goes to no file
// (least of all the one the command before named).
TEST_F(GoodsTransferTest, EachTransferKeepsItsFileWhateverTheCommandBeforeLeft) {
    const auto befores = testing_support::switchesLeftBy(
        [this](const std::string& line) { exec(line); }, *link);
    sim::fillGoods(simulator->reg(), 4);
    // A register that answers a write packet with data.
    simulator->script(std::string(goods::kAddPrefix), sim::Answer::ok(sim::Bytes(12, 0x33)));
    for (const testing_support::SwitchesLeft& b : befores) {
        SCOPED_TRACE(b.what);
        writeFile("x1.bin", "report");
        b.run();
        const std::string report = readFile("x1.bin");

        fb = Feedback{};
        const ReadOutcome r = transfer().GetPLU("1", "999999", "plu.bin");
        EXPECT_EQ(r.status, ReadOutcome::Status::Done);
        EXPECT_EQ(r.records, 4u);
        EXPECT_EQ(readFile("plu.bin").size(), 4u * ecr::kGoodRecSize);
        EXPECT_FALSE(fb.progress.empty());

        b.run();
        fb = Feedback{};
        const goods::SendOutcome w = transfer().SendPackets(goods::kAddPrefix, Records({7}));
        EXPECT_EQ(w.taken, 1u);
        EXPECT_EQ(readFile("x1.bin"), report);

        b.run();
        fb = Feedback{};
        const goods::DeleteOutcome d = transfer().DeleteGoods(3, "", 0, 1, 2, dir.path());
        EXPECT_TRUE(d.sent);
        EXPECT_EQ(d.entries, 2u);
        EXPECT_EQ(readFile("dltdplu3.bin").size(), 10u);
        EXPECT_EQ(readFile("x1.bin"), report);
        sim::fillGoods(simulator->reg(), 4);
    }
}

TEST(GoodsBinView, A140ByteFileShowsTwoNumberedRowsAndAnEmptyOne) {
    WorkDir dir;
    writeFile("Goods.bin", ecr::GoodRecToBin(Rec(5)) + ecr::GoodRecToBin(Rec(6, 1500)));
    std::vector<ecr::GoodRec> recs;
    // Starts at a value that cannot be right, so the check for 0 shows that the reader sets it
    // even when nothing is left over.
    size_t rest = 9;
    ASSERT_TRUE(goods::ReadGoodRecs("Goods.bin", recs, rest));
    EXPECT_EQ(rest, 0u);
    const auto grid = goods::GoodsBinGrid(recs);
    // A heading row, two records and the empty row at the end.
    ASSERT_EQ(grid.size(), 4u);
    EXPECT_EQ(grid[0][1], " Code");
    EXPECT_EQ(grid[1][0], "1");
    EXPECT_EQ(grid[2][0], "2");
    EXPECT_EQ(grid[2][1], "6");
    EXPECT_EQ(grid[2][6], "Goods 6");
    EXPECT_EQ(grid[2][7], "1.500");
    EXPECT_EQ(grid[3], (std::array<std::string, 9>{}));
    // A cut record at the end is counted, never shown as a record.
    writeFile("Goods.bin", ecr::GoodRecToBin(Rec(5)) + "abc");
    ASSERT_TRUE(goods::ReadGoodRecs("Goods.bin", recs, rest));
    // The vector held two records from the first read, so a size of 1 also shows that reading
    // replaces its contents. The file has 70 + 3 bytes: one record and a rest of 3.
    EXPECT_EQ(recs.size(), 1u);
    EXPECT_EQ(rest, 3u);
}

}  // namespace
