// Arbitrary bytes as a journal file, a daily fiscal-memory records file and a range file.
// Rendering must never read past the data, must give the same lines in chunks as at once,
// beep at most once, stay within its run limit and its share of unknown records, and write
// the same texts as the codecs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "codecs.h"
#include "fm_daily.h"
#include "fm_range.h"
#include "journal_render.h"
#include "text_fmt.h"
#include "window_messages.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool validUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 9;
        if (n == 9 || s.size() - i <= n) return false;
        for (size_t k = 1; k <= n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n + 1;
    }
    return true;
}

// The renderer's own number and date texts against the link's codecs.
void checkFormats(const uint8_t* d, size_t n) {
    uint8_t b[8] = {};
    if (n != 0) std::memcpy(b, d, n < 8 ? n : 8);  // an empty file has no data pointer
    const int64_t v = reports::fmt::i64(b);
    std::string s;
    reports::fmt::sum(s, v);
    check(s == ecr::SumToStr(v));
    s.clear();
    reports::fmt::qty(s, reports::fmt::i32(b));
    check(s == ecr::QtyToStr(reports::fmt::i32(b)));
    s.clear();
    reports::fmt::packDate(s, reports::fmt::u16(b), '.');
    check(s == ecr::PackDateToStr(reports::fmt::u16(b), '.'));
    s.clear();
    reports::fmt::packTime(s, reports::fmt::u16(b + 2), ':');
    check(s == ecr::PackTimeToStr(reports::fmt::u16(b + 2), ':'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the options; the rest is the file.
    const uint8_t opt = data[0];
    const std::vector<uint8_t> file(data + 1, data + size);
    checkFormats(file.data(), file.size());

    reports::JournalOptions o;
    o.testMode = (opt & 1) != 0;
    o.unknownRunLimit = 1 + (opt >> 4);
    int beeps = 0;
    reports::JournalLines whole;
    const auto all = reports::RenderJournal(file, o, whole, [&beeps](int, int) { ++beeps; });
    check(beeps <= 1);
    check(all.end != reports::JournalEnd::Running && all.end != reports::JournalEnd::Stopped);
    check(all.lines == whole.size());
    check(all.offset <= file.size());
    check((all.end == reports::JournalEnd::Empty) == file.empty());
    check(all.message.empty() == (all.end == reports::JournalEnd::Complete));
    // At most one label a record, one line an unknown type, and the flags line.
    check(whole.size() <= 2 * all.records + all.unknown + 1);
    for (size_t i = 0; i < whole.size(); ++i) check(validUtf8(whole[i]));
    // Record lines hold ";" (labels do not); an unknown one ends with "-?- ", the text and
    // ";" (longer than any text field). Only the last record may tip the window past half
    // unknown or make a full run.
    {
        const std::string tail =
            ";-?- " + std::string(texts::WText(texts::WMsg::EjUnknownRecord)) + ";";
        uint64_t recent = 0;
        size_t unknownInWindow = 0;
        size_t run = 0;
        bool tipped = false;
        for (size_t i = 1; i < whole.size(); ++i) {
            if (whole[i].find(';') == std::string_view::npos) continue;
            check(!tipped);
            const bool unknown = whole[i].ends_with(tail);
            if ((recent >> 63) & 1u) --unknownInWindow;
            recent = (recent << 1) | (unknown ? 1u : 0u);
            if (unknown) ++unknownInWindow;
            run = unknown ? run + 1 : 0;
            tipped = unknownInWindow * 2 > o.unknownWindow || run >= o.unknownRunLimit;
        }
        check(tipped == (all.end == reports::JournalEnd::UnknownRun ||
                         all.end == reports::JournalEnd::UnknownShare));
    }

    const size_t chunkLines = 1 + ((opt >> 1) & 7);
    size_t at = 0;
    const auto chunked = reports::RenderJournalChunks(
        file, o,
        [&](reports::JournalLines& lines, size_t done, size_t total) {
            check(done <= total && total == file.size());
            check(lines.size() <= chunkLines + 1);
            for (size_t i = 0; i < lines.size(); ++i)
                check(at < whole.size() && lines[i] == whole[at++]);
            return true;
        },
        {}, chunkLines);
    check(at == whole.size());
    check(chunked.end == all.end && chunked.offset == all.offset && chunked.lines == all.lines);

    const auto daily = reports::ParseFmDaily(file, '.');
    check((daily.code == 0) == (file.size() % reports::kFmDailyRecordSize == 0));
    check(daily.code != 0 || daily.lines.size() == daily.records);
    size_t rows = 0;
    reports::RowFn sink([&rows](reports::Cells c) {
        check(c.size() == reports::kFmDailyColumns);
        ++rows;
    });
    reports::FmDailyRows(daily, sink);
    check(rows == daily.lines.size());

    const auto range = reports::ParseFmRange(file);
    check(range.records * reports::kFmRangeRecordSize + range.leftover == file.size());
    check((range.code == 0) == (range.records > 0 && range.leftover == 0));
    check(range.code != 0 || range.lines.size() == range.records);
    return 0;
}
