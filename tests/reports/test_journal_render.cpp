/*
 * Checks how the bytes of a register journal become text lines and how the renderer ends on good,
 * cut and unrecognised input. Small helpers build a journal as one flags byte followed by records,
 * each a two-byte type and a payload. render() runs such bytes through RenderJournal and gathers
 * the lines, the final status and the number of beeps. A table covers the record kinds, and
 * separate tests cover the large FF record, the two limits on unknown records, payload sizes,
 * rendering in chunks and the numbered rows. The expected messages are Russian, so a test that
 * switches the language must switch it back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codecs.h"
#include "ecr_link.h"
#include "journal_render.h"
#include "messages.h"
#include "window_messages.h"

using reports::JournalEnd;
using reports::JournalLines;
using reports::JournalOptions;
using reports::JournalStatus;

namespace {

// Low byte first, as in the two helpers below; the payload layouts in the tests rely on these
// widths of 2, 4 and 8 bytes.
std::string le16(uint16_t v) {
    return ecr::WordToBin(v);
}
std::string le32(int32_t v) {
    return ecr::IntToBin(v);
}
std::string le64(int64_t v) {
    return ecr::Int64ToBin(v);
}
// A record: type (variant, then kind) and payload.
std::string rec(uint8_t kind, uint8_t variant, const std::string& payload = {}) {
    // The variant comes first in the file though the rendered line prints the kind first:
    // rec(0xF9, 0x7F, ...) gives "F9;7F;...".
    return std::string{static_cast<char>(variant), static_cast<char>(kind)} + payload;
}
// Sets the exact length: a longer string is cut, a shorter one filled.
std::string pad(std::string s, size_t n, char fill = '\0') {
    s.resize(n, fill);
    return s;
}
std::string flags(uint8_t f) {
    return std::string(1, static_cast<char>(f));
}

// Begins with the separator, so it is joined straight to the variant: "12;0" + kUnknown.
const std::string kUnknown = std::string(";-?- ") + "Запись невозможно идентифицировать;";

// Sale payload base: u16 1, qty 1.500, u8 2, bytes 7..10 = 01 02 03 04, sum 12.50, u8 3.
const std::string kSaleBase =
    le16(1) + le32(1500) + "\x02" + std::string("\x01\x02\x03\x04", 4) + le32(1250) + "\x03";
// Bytes 7 to 10 of the base show as two numbers: 01 02 03 read low byte first is 197121, and 04
// stands alone. The whole base is 2 + 4 + 1 + 4 + 4 + 1 = 16 bytes.
const std::string kSaleLine = "1;1.500;2;197121;4;12.50;3;";

struct Rendered {
    std::vector<std::string> lines;
    JournalStatus status;
    int beeps = 0;
};

// Checks each beep's arguments as it comes and counts it. A fault expected to stay silent thus
// shows up as a count other than zero.
Rendered render(const std::string& bytes, bool testMode = false) {
    Rendered r;
    JournalOptions o;
    o.testMode = testMode;
    JournalLines lines;
    r.status = reports::RenderJournal(std::vector<uint8_t>(bytes.begin(), bytes.end()), o, lines,
                                      [&r](int f, int ms) {
                                          EXPECT_EQ(f, 150);
                                          EXPECT_EQ(ms, 30);
                                          ++r.beeps;
                                      });
    // Copied into strings because `lines` ends with this function.
    for (size_t i = 0; i < lines.size(); ++i) r.lines.emplace_back(lines[i]);
    return r;
}

struct Case {
    const char* name;
    std::string bytes;
    // In test mode a title line precedes the line of each known record.
    bool testMode;
    // The line for the flags byte is included, so a non-empty file gives at least one line even if
    // its first record is cut.
    std::vector<std::string> lines;
    JournalEnd end;
    int beeps;
};

// Dates pack as days + 31 * months + 372 * years from 01.01.2000: 4712 = 12 * 372 + 8 * 31 is
// 01.09.2012. Times count two-second steps, so 30 is 00:01:00 and 43200 is 24:00:00. The 5-byte
// sums are unsigned (five FF bytes give 10995116277.75), while the 4-byte ones carry a sign (-5
// gives -0.05). The 32 bytes of EE print in decimal with nothing between them: 01 0A FF becomes
// "110255".
std::vector<Case> cases() {
    // Names are fixed-width fields in code page 1251; in the line they appear as UTF-8 with the
    // filling removed.
    const std::string name12 = pad("\xD5\xEB\xE5\xE1", 12, ' ');  // "Хлеб" in code page 1251
    return {
        {"single byte 60", flags(0x60), false, {"60; Flags(Hex)"}, JournalEnd::Complete, 0},
        {"F9 variant 7F",
         flags(0) + rec(0xF9, 0x7F, le16(5)),
         false,
         {"0; Flags(Hex)", "F9;7F;5;"},
         JournalEnd::Complete,
         0},
        {"F9 variant 7F, test mode",
         flags(0) + rec(0xF9, 0x7F, le16(5)),
         true,
         {"0; Flags(Hex)", "Открытие расходного чека (Deleted)", "F9;7F;5;"},
         JournalEnd::Complete,
         0},
        {"FA variant 7F, test mode",
         flags(0) + rec(0xFA, 0x7F, le16(6)) + rec(0xFA, 0, le16(7)),
         true,
         {"0; Flags(Hex)", "Открытие чека (deleted)", "FA;7F;6;", "Открытие чека", "FA;0;7;"},
         JournalEnd::Complete,
         0},
        // The F4 after the sale shows how many bytes the sale took.
        {"F0 with flags 0 takes 16 bytes",
         flags(0) + rec(0xF0, 0, kSaleBase) + rec(0xF4, 0),
         false,
         {"0; Flags(Hex)", "F0;0;" + kSaleLine, "F4;0;"},
         JournalEnd::Complete,
         0},
        {"F0 with flags 60h takes 36 bytes, barcode before name",
         flags(0x60) + rec(0xF0, 0xFE, kSaleBase + le64(4820000000001) + name12) + rec(0xF4, 0),
         false,
         {"60; Flags(Hex)", "F0;FE;" + kSaleLine + "4820000000001;Хлеб;", "F4;0;"},
         JournalEnd::Complete,
         0},
        {"F1 with names only",
         flags(0x40) + rec(0xF1, 0, kSaleBase + pad("AB", 24)) + rec(0xF3, 0),
         false,
         {"40; Flags(Hex)", "F1;0;" + kSaleLine + "AB;", "F3;0;"},
         JournalEnd::Complete,
         0},
        {"FC with barcodes only",
         flags(0x20) + rec(0xFC, 0x7E, kSaleBase + le64(-1)),
         false,
         {"20; Flags(Hex)", "FC;7E;" + kSaleLine + "-1;"},
         JournalEnd::Complete,
         0},
        {"FA variant 7E is unknown; the next type two bytes on",
         flags(0) + rec(0xFA, 0x7E) + rec(0xF3, 0),
         false,
         {"0; Flags(Hex)", "FA;7E" + kUnknown, "F3;0;"},
         JournalEnd::Complete,
         1},
        {"unknown kinds beep once per file",
         flags(0) + rec(0x12, 0x00) + rec(0xF0, 0x01) + rec(0xF4, 0xFF) + rec(0xEB, 0x7E),
         false,
         {"0; Flags(Hex)", "12;0" + kUnknown, "F0;1" + kUnknown, "F4;FF;", "EB;7E" + kUnknown},
         JournalEnd::Complete,
         1},
        {"F3 and F4 carry no fields",
         flags(0) + rec(0xF3, 0x7E) + rec(0xF4, 0xFF),
         true,
         {"0; Flags(Hex)", "Маркер снятия отчета архива", "F3;7E;", "Пустая запись", "F4;FF;"},
         JournalEnd::Complete,
         0},
        {"cp1251 comment, no closing separator",
         flags(0) + rec(0xF2, 0, le16(3) + "\x01" + pad("\xC0\xE1\xE2", 28, ' ') + "X"),
         false,
         {"0; Flags(Hex)", "F2;0;3;1;Абв"},
         JournalEnd::Complete,
         0},
        {"dates carry a blank, times do not",
         flags(0) + rec(0xEC, 0, le16(1) + le16(2) + le16(4712) + le16(43200) + "zz") +
             rec(0xED, 0xFF, le16(1) + le16(2) + le16(4712) + le16(0) + le16(9)),
         false,
         {"0; Flags(Hex)", "EC;0;1;2; 01.09.2012;24:00:00;", "ED;FF;1;2; 01.09.2012;00:00:00;9;"},
         JournalEnd::Complete,
         0},
        {"EE runs its 32 bytes together",
         flags(0) + rec(0xEE, 0, le16(7) + std::string("\x01\x0A\xFF", 3) + std::string(29, '\0')),
         false,
         {"0; Flags(Hex)", "EE;0;7;110255" + std::string(29, '0') + ";"},
         JournalEnd::Complete,
         0},
        {"money of 5 and 4 bytes",
         flags(0) + rec(0xF6, 0x7F, le16(1) + "\x02" + std::string(5, '\xFF')) +
             rec(0xFB, 0, le16(1) + "\x01" + pad("\x10\x27", 5) + le32(-5) + pad("\x01", 5) + "x") +
             rec(0xF8, 0,
                 le16(1) + le16(2) + le16(0) + le16(30) + le32(-7) + pad("\x64", 5) + "x") +
             rec(0xFE, 0, le16(1) + le16(2) + le16(31) + le16(1) + "\x01" + pad("\x05", 5)) +
             rec(0xEF, 0, le16(1) + le16(2) + le16(372) + le16(1) + le32(8) + le32(-9)) +
             rec(0xF5, 0, le16(1) + le16(2) + le16(0) + le16(0) + "\x05" + "x") +
             rec(0xF7, 0, le16(1) + le16(2) + le16(0) + le16(0)) +
             rec(0xFD, 0, le16(4) + le16(5) + le16(0) + le16(0)),
         false,
         {"0; Flags(Hex)", "F6;7F;1;2;10995116277.75;", "FB;0;1;1;100.00;-0.05;0.01;",
          "F8;0;1;2; 01.01.2000;00:01:00;-7;1.00;", "FE;0;1;2; 01.02.2000;00:00:02;1;0.05;",
          "EF;0;1;2; 01.01.2001;00:00:02;8;-9;", "F5;0;1;2; 01.01.2000;00:00:00;5;",
          "F7;0;1;2; 01.01.2000;00:00:00;", "FD;0;4;5; 01.01.2000;00:00:00;"},
         JournalEnd::Complete,
         0},
        {"a payload past the end keeps the whole records before it",
         flags(0) + rec(0xF9, 0, le16(5)) + rec(0xF8, 0, "\x01\x02\x03\x04\x05"),
         true,
         {"0; Flags(Hex)", "Открытие расходного чека", "F9;0;5;"},
         JournalEnd::Truncated,
         0},
        {"a type cut short",
         flags(0) + rec(0xF4, 0) + "\xF0",
         false,
         {"0; Flags(Hex)", "F4;0;"},
         JournalEnd::Truncated,
         0},
        {"an F0 whose name the flags add runs past the end",
         flags(0x40) + rec(0xF0, 0, kSaleBase),
         false,
         {"40; Flags(Hex)"},
         JournalEnd::Truncated,
         0},
        {"an empty file", "", false, {}, JournalEnd::Empty, 0},
    };
}

// A known record after the one under test often closes the bytes. It renders properly only if the
// earlier payload was taken at its exact length, so a wrong size shows up as wrong lines.
TEST(JournalRender, RecordKindsAndFaults) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Rendered r = render(c.bytes, c.testMode);
        EXPECT_EQ(r.lines, c.lines);
        EXPECT_EQ(r.status.end, c.end);
        // However many unknown records a file holds, it beeps once; a cut or empty file doesn't
        // beep.
        EXPECT_EQ(r.beeps, c.beeps);
        EXPECT_EQ(r.status.lines, c.lines.size());
        // A cut file and an empty one share code 304; `end` and the message tell them apart.
        EXPECT_EQ(r.status.code(), c.end == JournalEnd::Complete ? 0 : 304);
        EXPECT_EQ(r.status.message.empty(), c.end == JournalEnd::Complete);
    }
}

TEST(JournalRender, TruncationNamesWhereTheCutRecordStarts) {
    const Rendered r = render(flags(0) + rec(0xF9, 0, le16(5)) + rec(0xF8, 0, "\x01"));
    // One flags byte and a whole F9 of 2 + 2 bytes put the cut record at 5. The offset is where
    // its type starts, not where the data runs out.
    EXPECT_EQ(r.status.offset, 5u);
    EXPECT_EQ(r.status.message,
              "Журнал оборван: запись со смещения 5 неполная, показаны записи до нее");
    const Rendered empty = render("");
    EXPECT_EQ(empty.status.message, "Файл журнала пуст");
}

TEST(JournalRender, FFRecordFieldsSitAtTheirOffsets) {
    std::string p(500, '\0');
    // Overwrites in place, so the payload keeps its 500 bytes as long as each field ends inside
    // it.
    auto put = [&p](size_t at, const std::string& bytes) { p.replace(at, bytes.size(), bytes); };
    put(0, le32(-3));
    put(4, le16(9));
    put(6, le64(101));            // first of the 26 sums
    // 26 sums of 8 bytes from offset 6 end at 214, where the four 32-bit fields begin. First and
    // last are set to tell a shifted start from a wrong count.
    put(6 + 25 * 8, le64(-202));  // last of them
    for (int i = 0; i < 4; ++i) put(214 + 4 * i, le32(11 + i));
    put(230, le64(303));
    // The last of 20 sums: 230 + 20 * 8 = 390, the next field's offset.
    put(230 + 19 * 8, le64(404));
    put(390, le16(42));
    put(392, le16(4712));
    // Four groups of 20 bytes: two 16-bit sums and a 16-byte name. They end at 474.
    for (int g = 0; g < 4; ++g) {
        put(394 + 20 * g, le16(static_cast<uint16_t>(2000 + g)));
        put(396 + 20 * g, le16(static_cast<uint16_t>(150 + g)));
        put(398 + 20 * g, " \xC0\xC1  ");
    }
    put(474, le32(21));
    put(478, le32(22));
    put(482, le16(31));
    put(484, le16(1800));
    put(486, le16(62));
    put(488, le16(3600));
    put(490, le16(23));
    put(492, le16(24));
    put(494, le32(25));
    put(498, le16(0xBEEF));
    const Rendered r = render(flags(0) + rec(0xFF, 0x7E, p) + rec(0xF4, 0));
    ASSERT_EQ(r.lines.size(), 3u);
    // F4 is recognised here only if the FF record took exactly 500 bytes.
    EXPECT_EQ(r.lines[2], "F4;0;");
    std::vector<std::string> f;
    ecr::SplitStr(";", r.lines[1], f);
    // Two for the type, 2 + 26 + 4 + 20 + 2 for the fields up to the date, 12 for the groups and
    // 10 after them. The closing separator adds no empty field.
    ASSERT_EQ(f.size(), 78u);
    EXPECT_EQ(f[0], "FF");
    EXPECT_EQ(f[1], "7E");
    EXPECT_EQ(f[2], "-3");
    EXPECT_EQ(f[3], "9");
    EXPECT_EQ(f[4], "1.01");
    // The sums are signed 64-bit values in hundredths.
    EXPECT_EQ(f[29], "-2.02");
    EXPECT_EQ(f[30], "11");  // the 32-bit fields at 214, not the record's first field
    EXPECT_EQ(f[31], "12");
    EXPECT_EQ(f[32], "13");
    EXPECT_EQ(f[33], "14");
    EXPECT_EQ(f[34], "3.03");
    EXPECT_EQ(f[53], "4.04");
    EXPECT_EQ(f[54], "#42#");
    EXPECT_EQ(f[55], "01.09.2012");  // no leading blank
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(f[56 + 3 * g], ecr::SumToStr(2000 + g));
        EXPECT_EQ(f[57 + 3 * g], ecr::SumToStr(150 + g));
        // The blanks before and after the two letters and the zero bytes behind them are gone.
        EXPECT_EQ(f[58 + 3 * g], "АБ");
    }
    EXPECT_EQ(f[68], "21");
    EXPECT_EQ(f[69], "22");
    // 31 is the first day of the second month and 62 of the third; 1800 steps of two seconds make
    // one hour.
    EXPECT_EQ(f[70], "01.02.2000");
    EXPECT_EQ(f[71], "01:00:00");
    EXPECT_EQ(f[72], "01.03.2000");
    EXPECT_EQ(f[73], "02:00:00");
    EXPECT_EQ(f[74], "23");
    EXPECT_EQ(f[75], "24");
    EXPECT_EQ(f[76], "25");
    // The word prints in decimal: 0xBEEF is 48879.
    EXPECT_EQ(f[77], "crc16=48879");
    EXPECT_EQ(r.lines[1].back(), ';');
}

TEST(JournalRender, RunOfUnknownTypesStopsWithOneBeep) {
    std::string bytes = flags(0) + rec(0xF4, 0);
    // A hundred is far past the limit, so the 16 lines below show that the renderer stopped by
    // itself and not at the end of the data.
    for (int i = 0; i < 100; ++i) bytes += rec(0x01, 0x01);
    const Rendered r = render(bytes);
    EXPECT_EQ(r.status.end, JournalEnd::UnknownRun);
    EXPECT_EQ(r.beeps, 1);
    // The flags line, F4 and the 16 unknown records, the last of which is still rendered before
    // the stop.
    EXPECT_EQ(r.lines.size(), 2u + 16u);
    // Where the run began, after the flags byte and the 2-byte F4, not where the rendering
    // stopped.
    EXPECT_EQ(r.status.offset, 3u);
    EXPECT_EQ(r.status.message,
              "Разбор журнала остановлен: 16 неопознанных записей подряд со смещения 3");
    // A known record ends a run: fifteen unknown, one known, fifteen unknown render to the end.
    std::string mixed = flags(0);
    for (int i = 0; i < 15; ++i) mixed += rec(0x01, 0x01);
    mixed += rec(0xF3, 0);
    for (int i = 0; i < 15; ++i) mixed += rec(0x01, 0x01);
    const Rendered m = render(mixed);
    EXPECT_EQ(m.status.end, JournalEnd::Complete);
    EXPECT_EQ(m.beeps, 1);
    // The total goes on across runs; it is the run counter that the known record resets.
    EXPECT_EQ(m.status.unknown, 30u);
}

// Fifteen unknown types and one known 2-byte record, over and over, never make a run of
// sixteen: the share of unknown records among the last 64 ends such a file instead.
TEST(JournalRender, MostlyUnknownRecordsStopWithoutARun) {
    // A pattern is 16 records of 2 bytes, and the known one at its end resets the run counter at
    // fifteen.
    std::string pattern;
    for (int i = 0; i < 15; ++i) pattern += rec(0x01, 0x01);
    pattern += rec(0xF4, 0);
    std::string bytes = flags(0);
    bytes.reserve(32u << 20);
    while (bytes.size() < (32u << 20)) bytes += pattern;
    JournalLines lines;
    const JournalStatus s =
        reports::RenderJournal(std::vector<uint8_t>(bytes.begin(), bytes.end()), {}, lines);
    // The limit is a plain count of more than 32, so it can trip before 64 records have been read,
    // as it does here at the 35th.
    EXPECT_EQ(s.end, JournalEnd::UnknownShare);
    EXPECT_EQ(s.code(), 304);
    // The 33rd unknown of the window is record 35, at 1 + 2 * 34.
    EXPECT_EQ(lines.size(), 1u + 35u);
    EXPECT_EQ(s.unknown, 33u);
    EXPECT_EQ(s.offset, 69u);
    // The input is 32 MiB but rendering ends after 35 records, so the lines must stay small.
    EXPECT_LT(lines.memoryBytes(), size_t{1} << 20);
    EXPECT_EQ(s.message,
              "Разбор журнала остановлен: 33 из последних 64 записей неопознаны, смещение 69");

    // Half of the window unknown is not yet more than half: such a file renders to its end.
    std::string half = flags(0);
    // Alternating records put 32 unknown ones in a full window, exactly the limit and not over it.
    for (int i = 0; i < 500; ++i) half += rec(0x01, 0x01) + rec(0xF3, 0);
    const Rendered h = render(half);
    EXPECT_EQ(h.status.end, JournalEnd::Complete);
    EXPECT_EQ(h.status.unknown, 500u);
    // Unknown records spread over a long good journal do not add up across windows.
    std::string sparse = flags(0);
    // One in three gives at most 22 in a window of 64, though the total of 667 is far above the
    // limit.
    for (int i = 0; i < 2000; ++i) sparse += (i % 3 == 0 ? rec(0x01, 0x01) : rec(0xF4, 0));
    EXPECT_EQ(render(sparse).status.end, JournalEnd::Complete);
}

// The separators change inside the date and time; the blank before the date stays. A time of 1 is
// two seconds.
TEST(JournalRender, DateAndTimeSeparatorsComeFromTheOptions) {
    const std::string bytes = flags(0) + rec(0xF7, 0, le16(1) + le16(2) + le16(4712) + le16(1));
    JournalOptions o;
    o.dateSep = '/';
    o.timeSep = '-';
    JournalLines lines;
    reports::RenderJournal(std::vector<uint8_t>(bytes.begin(), bytes.end()), o, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "F7;0;1;2; 01/09/2012;00-00-02;");
}

// The flags add fields to the sale kinds: 20h a barcode of 8 bytes, 40h a name of 12 for F0, 24
// for F1 and 48 for FC. So F0 with 60h is 16 + 8 + 12 = 36. FF ignores the flags, and -1 marks a
// type that is not known, which may depend on the variant: F5 with 7F is unknown, while the table
// above renders F5 with 0.
TEST(JournalRender, PayloadSizesFollowTheFlags) {
    EXPECT_EQ(reports::JournalPayloadSize(0xF0, 0, 0), 16);
    EXPECT_EQ(reports::JournalPayloadSize(0xF0, 0, 0x60), 36);
    EXPECT_EQ(reports::JournalPayloadSize(0xF1, 0, 0x60), 48);
    EXPECT_EQ(reports::JournalPayloadSize(0xFC, 0xFF, 0x40), 64);
    EXPECT_EQ(reports::JournalPayloadSize(0xFF, 0, 0x60), 500);
    EXPECT_EQ(reports::JournalPayloadSize(0xFA, 0x7E, 0), -1);
    EXPECT_EQ(reports::JournalPayloadSize(0xF6, 0x7F, 0), 8);
    EXPECT_EQ(reports::JournalPayloadSize(0xF5, 0x7F, 0), -1);
    EXPECT_EQ(reports::JournalPayloadSize(0xEB, 0, 0), -1);
}

// A journal of many records, rendered in chunks: the first chunk arrives long before the end,
// the chunks together are the whole rendering, and a stop ends it between chunks.
TEST(JournalRender, ChunksHandOverTheFirstScreenEarly) {
    // Each sale takes 2 + 36 = 38 bytes. The cut record at the end lets the test compare the final
    // status of both ways of rendering as well as the lines.
    std::string bytes = flags(0x60);
    for (int i = 0; i < 5000; ++i)
        bytes += rec(0xF0, 0, kSaleBase + le64(i) + pad("N" + std::to_string(i), 12));
    bytes += rec(0xF8, 0, "\x01");  // cut short
    const std::vector<uint8_t> data(bytes.begin(), bytes.end());

    JournalLines whole;
    const JournalStatus all = reports::RenderJournal(data, {}, whole);
    ASSERT_EQ(all.end, JournalEnd::Truncated);

    std::vector<std::string> joined;
    std::vector<size_t> progress;
    const JournalStatus chunked = reports::RenderJournalChunks(
        data, {},
        [&](JournalLines& lines, size_t done, size_t total) {
            EXPECT_EQ(total, data.size());
            progress.push_back(done);
            for (size_t i = 0; i < lines.size(); ++i) joined.emplace_back(lines[i]);
            // Takes the contents away, so the renderer must be able to start its next chunk from a
            // moved-from object.
            JournalLines taken = std::move(lines);  // the handler may keep the chunk
            return true;
        },
        {}, 100);
    EXPECT_EQ(chunked.end, JournalEnd::Truncated);
    ASSERT_EQ(joined.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(joined[i], whole[i]);
    // 5001 lines in chunks of 100 make 51 calls, well over the bound.
    ASSERT_GT(progress.size(), 40u);
    // The first hundred lines use about 3800 of some 190000 bytes, under the 4750 allowed here.
    // Rendering everything before the first call would fail this.
    EXPECT_LT(progress.front(), data.size() / 40);

    size_t chunks = 0;
    const JournalStatus stopped = reports::RenderJournalChunks(
        data, {}, [&](JournalLines&, size_t, size_t) { return ++chunks < 3; }, {}, 100);
    EXPECT_EQ(chunks, 3u);
    EXPECT_EQ(stopped.end, JournalEnd::Stopped);
    EXPECT_EQ(stopped.code(), 314);
    // The chunk whose handler asked for the stop counts as delivered: 3 * 100.
    EXPECT_EQ(stopped.lines, 300u);
}

TEST(JournalRender, RowsNumberTheLinesUnderTheTitles) {
    JournalLines lines;
    lines.add("a");
    lines.add("b;c;");
    std::vector<std::vector<std::string>> rows;
    reports::RowFn sink(
        [&rows](reports::Cells cells) { rows.emplace_back(cells.begin(), cells.end()); });
    // The second argument is the number of the first row. A line goes whole into one cell and is
    // not split at its separators, as "b;c;" shows.
    reports::JournalRows(lines, 1, sink);
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"1", "a"}, {"2", "b;c;"}}));
    texts::SetActiveLang(texts::Lang::Ua);
    EXPECT_EQ(reports::JournalTitles(),
              (std::vector<std::string>{" #", "Код; статус; запис рядка операції;"}));
    // Back to Russian, which the messages expected by the other tests need.
    texts::SetActiveLang(texts::Lang::Ru);
    EXPECT_EQ(reports::JournalTitles(),
              (std::vector<std::string>{" #", "Код; статус; запись строки операции;"}));
}

}  // namespace
