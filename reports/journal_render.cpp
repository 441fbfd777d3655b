/*
 * Turns the bytes of a journal into text lines, one record after another, driven by a table that
 * gives each record kind its accepted variants and payload length. JournalRenderer keeps the
 * bytes, the position and the counts of unknown types between calls, so renderSome() can be called
 * again and again and goes on where it left off. A record is checked against the bytes left before
 * anything of it is written, and the field writers rely on that check. The first end reached is
 * kept in the status, and later calls render nothing more. The functions after the class run the
 * renderer to its end in one go or chunk by chunk, number the lines for the grid and read the
 * file.
 */
#include "journal_render.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "messages.h"
#include "text_fmt.h"
#include "window_messages.h"

namespace reports {
namespace {

using namespace fmt;

// Variants a kind accepts, one bit each.
enum : uint8_t { V00 = 1, V7E = 2, V7F = 4, VFE = 8, VFF = 16 };
// 7F is left out here: a kind takes it only by adding V7F itself, as F6, F9, FA and FB do.
constexpr uint8_t kUsual = V00 | V7E | VFE | VFF;

// A variant not listed gives no bit, so the test in findKind() fails for every kind.
uint8_t variantBit(uint8_t variant) {
    switch (variant) {
        case 0x00:
            return V00;
        case 0x7E:
            return V7E;
        case 0x7F:
            return V7F;
        case 0xFE:
            return VFE;
        case 0xFF:
            return VFF;
        default:
            return 0;
    }
}

// payload counts the bytes after the two type bytes. It must cover the highest offset
// renderRecord() reads for the kind, and a wrong value also shifts every record that follows.
struct Kind {
    uint8_t variants = 0;  // 0: not a kind of the journal
    uint16_t payload = 0;  // without barcode and name
    uint8_t name = 0;      // name width of the sale records
    const char* label = nullptr;
    const char* label7F = nullptr;  // the label of variant 7F where it has one of its own
};

// The test-mode labels are the same in both builds.
constexpr std::array<Kind, 256> makeKinds() {
    std::array<Kind, 256> k{};
    k[0xEC] = {kUsual, 10, 0, "Запись о персонализации ", nullptr};
    k[0xED] = {kUsual, 10, 0, "Запись о подтверждении ", nullptr};
    k[0xEE] = {kUsual, 34, 0, "Служебные данные  ", nullptr};
    k[0xEF] = {kUsual, 16, 0, "Печать копии чека  ", nullptr};
    // F0, F1 and FC share one layout and differ in the name width: 12, 24 or 48 bytes, present
    // only when the names flag is set.
    k[0xF0] = {kUsual, 16, 12, "Продажа товара ($f000)", nullptr};
    k[0xF1] = {kUsual, 16, 24, "Продажа товара ($f100)", nullptr};
    k[0xF2] = {kUsual, 32, 0, "Комментарий", nullptr};
    k[0xF3] = {kUsual, 0, 0, "Маркер снятия отчета архива", nullptr};
    k[0xF4] = {kUsual, 0, 0, "Пустая запись", nullptr};
    k[0xF5] = {kUsual, 10, 0, "Запись об отчете ", nullptr};
    k[0xF6] = {kUsual | V7F, 8, 0, "Оплата ", nullptr};
    k[0xF7] = {kUsual, 8, 0, "Отмена чека", nullptr};
    k[0xF8] = {kUsual, 18, 0, "Закрытие чека", nullptr};
    k[0xF9] = {kUsual | V7F, 2, 0, "Открытие расходного чека",
               "Открытие расходного чека (Deleted)"};
    // The one kind that does not take variant 7E, hence its own list instead of kUsual.
    k[0xFA] = {V00 | V7F | VFE | VFF, 2, 0, "Открытие чека", "Открытие чека (deleted)"};
    k[0xFB] = {kUsual | V7F, 18, 0, "Запись о скидке/наценке ", nullptr};
    k[0xFC] = {kUsual, 16, 48, "Продажа товара ($fc00)", nullptr};
    k[0xFD] = {kUsual, 8, 0, "Регистрация кассира", nullptr};
    k[0xFE] = {kUsual, 14, 0, "Служебный внос/вынос денег", nullptr};
    k[0xFF] = {kUsual, 500, 0, "Запись с номером последнего чека ", nullptr};
    return k;
}

// Indexed by the whole byte, so no kind can fall outside. Entries not set in makeKinds() keep
// variants 0 and match nothing.
constexpr std::array<Kind, 256> kKinds = makeKinds();

// Null for an unlisted kind as well as for a listed kind with a variant it does not accept; both
// count as unknown records.
const Kind* findKind(uint8_t kind, uint8_t variant) {
    const Kind& k = kKinds[kind];
    return (k.variants & variantBit(variant)) != 0 ? &k : nullptr;
}

// Barcode and name lengthen only the sale records, told by a nonzero name width. With both flags,
// F0 takes 16 + 8 + 12 = 36 bytes and FC 16 + 8 + 48 = 72; F6 stays at 8.
size_t payloadOf(const Kind& k, bool barcodes, bool names) {
    size_t n = k.payload;
    if (k.name != 0) {
        if (barcodes) n += 8;
        if (names) n += k.name;
    }
    return n;
}

// Replaces the first occurrence only; a text without the placeholder comes back unchanged.
std::string replaceArg(std::string text, std::string_view arg, const std::string& value) {
    const size_t at = text.find(arg);
    if (at != std::string::npos) text.replace(at, arg.size(), value);
    return text;
}

std::string wtext(texts::WMsg id) {
    return std::string(texts::WText(id));
}

// One field writer per encoding; each field is followed by ";".
struct Line {
    // Offsets passed to the writers count from p, the first payload byte, and are not checked
    // here: the caller has made sure that the whole payload is there.
    std::string& out;
    const uint8_t* p;
    char dateSep;
    char timeSep;

    void end() { out.push_back(';'); }
    void u8(size_t at) {
        dec(out, uint32_t{p[at]});
        end();
    }
    void w16(size_t at) {
        dec(out, uint32_t{fmt::u16(p + at)});
        end();
    }
    void n32(size_t at) {
        dec(out, fmt::i32(p + at));
        end();
    }
    // A date of the kinds EC..FE carries a leading blank.
    void date(size_t at, bool blank = true) {
        if (blank) out.push_back(' ');
        packDate(out, fmt::u16(p + at), dateSep);
        end();
    }
    void time(size_t at) {
        packTime(out, fmt::u16(p + at), timeSep);
        end();
    }
    void sum32(size_t at) {
        sum(out, fmt::i32(p + at));
        end();
    }
    void qty(size_t at) {
        fmt::qty(out, fmt::i32(p + at));
        end();
    }
    void sum40(size_t at) {
        sum(out, fmt::u40(p + at));
        end();
    }
    void sum64(size_t at) {
        sum(out, fmt::i64(p + at));
        end();
    }
    // A 16-bit value written in the format of the sums.
    void rate16(size_t at) {
        sum(out, fmt::u16(p + at));
        end();
    }
    void text(size_t at, size_t n) {
        cp1251Text(out, p + at, n);
        end();
    }
    // The usual head of the dated kinds: two numbers, date, time.
    void head() {
        w16(0);
        w16(2);
        date(4);
        time(6);
    }
};

}  // namespace

// 0 also stands for a rendering still running, so it proves a whole journal only once done() is
// true. Every end not named here, GridFull included, gives 304.
int JournalStatus::code() const {
    switch (end) {
        case JournalEnd::Running:
        case JournalEnd::Complete:
            return 0;
        case JournalEnd::Stopped:
            return 314;
        default:
            return 304;
    }
}

// The two type bytes are not counted. 0 is a valid answer (F3 and F4 have no payload), so only -1
// means an unknown type.
int JournalPayloadSize(uint8_t kind, uint8_t variant, uint8_t flags) {
    const Kind* k = findKind(kind, variant);
    if (k == nullptr) return -1;
    return static_cast<int>(
        payloadOf(*k, (flags & kEjFlagBarcodes) != 0, (flags & kEjFlagNames) != 0));
}

JournalRenderer::JournalRenderer(std::vector<uint8_t> data, JournalOptions options, Beep beep)
    : data_(std::move(data)), options_(options), beep_(std::move(beep)) {
    if (options_.unknownRunLimit == 0) options_.unknownRunLimit = 1;
    // recent_ has 64 bits, one a record, so a wider window cannot be kept; a window of 0 would
    // make the shift by w - 1 in noteRecord() invalid.
    options_.unknownWindow = std::clamp<size_t>(options_.unknownWindow, 1, 64);
}

// Slides the window by one record and keeps recentUnknown_ equal to the number of set bits in it,
// so the share test needs no counting. Places not yet filled are 0 and count as known: with a
// window of 64, at least 33 unknown records must have come before the share can end the rendering.
void JournalRenderer::noteRecord(bool unknown) {
    const size_t w = options_.unknownWindow;
    const bool oldest = ((recent_ >> (w - 1)) & 1u) != 0;
    // The bit leaving the window must be taken off the count before the shift loses it.
    if (oldest) --recentUnknown_;
    recent_ = (recent_ << 1) | (unknown ? 1u : 0u);
    // At 64 the shift itself drops the oldest bit, and shifting a 64-bit one by 64 would be
    // undefined.
    if (w < 64) recent_ &= (uint64_t{1} << w) - 1;
    if (unknown) ++recentUnknown_;
}

// Setting end is what makes done() true. Complete and Stopped take the current position as offset;
// for the other ends with an offset to report, renderSome() sets it before the call.
void JournalRenderer::finish(JournalEnd end, std::string message) {
    status_.end = end;
    status_.message = std::move(message);
    if (end == JournalEnd::Complete || end == JournalEnd::Stopped) status_.offset = pos_;
}

// An end already reached is kept, so stopping after the last record still reports Complete.
void JournalRenderer::stop() {
    if (!done()) finish(JournalEnd::Stopped, std::string(texts::ErrText(314)));
}

void JournalRenderer::renderRecord(std::string& out, uint8_t kind, uint8_t variant,
                                   const uint8_t* p) {
    // The kind is written first, although the file stores the variant before it.
    hex(out, kind);
    out.push_back(';');
    hex(out, variant);
    out.push_back(';');
    Line l{out, p, options_.dateSep, options_.timeSep};
    switch (kind) {
        case 0xEC:
        case 0xF7:
        case 0xFD:
            l.head();
            break;
        case 0xED:
            l.head();
            l.w16(8);
            break;
        case 0xEE:
            l.w16(0);
            // The 32 bytes run together as decimal numbers with nothing between them, as one
            // field.
            for (size_t i = 2; i < 34; ++i) dec(out, uint32_t{p[i]});
            l.end();
            break;
        case 0xEF:
            l.head();
            l.n32(8);
            l.n32(12);
            break;
        case 0xF0:
        case 0xF1:
        case 0xFC: {
            l.w16(0);
            l.qty(2);
            l.u8(6);
            // A three-byte number at 7 to 9: four bytes are read and the mask drops the one at 10,
            // which is a field of its own on a later line.
            dec(out, fmt::u32(p + 7) & 0xFFFFFFu);
            l.end();
            l.u8(10);
            l.sum32(11);
            l.u8(15);
            size_t at = 16;
            if (barcodes_) {
                dec(out, fmt::i64(p + at));
                l.end();
                at += 8;
            }
            // The name starts at 24 after a barcode and at 16 without one; its width is the one
            // payloadOf() counted.
            if (names_) l.text(at, kKinds[kind].name);
            break;
        }
        case 0xF2:
            l.w16(0);
            l.u8(2);
            cp1251Text(out, p + 3, 28);  // the comment ends the line without ";"
            break;
        case 0xF3:
        case 0xF4:
            break;
        case 0xF5:
            l.head();
            l.u8(8);
            break;
        case 0xF6:
            l.w16(0);
            l.u8(2);
            l.sum40(3);
            break;
        case 0xF8:
            l.head();
            l.n32(8);
            l.sum40(12);
            break;
        case 0xF9:
        case 0xFA:
            l.w16(0);
            break;
        case 0xFB:
            l.w16(0);
            l.u8(2);
            l.sum40(3);
            l.sum32(8);
            l.sum40(12);
            break;
        case 0xFE:
            l.head();
            l.u8(8);
            l.sum40(9);
            break;
        case 0xFF: {
            l.n32(0);
            l.w16(4);
            // The blocks follow without a gap: 26 sums at 6 to 213, four numbers at 214 to 229, 20
            // sums at 230 to 389.
            for (size_t i = 0; i < 26; ++i) l.sum64(6 + 8 * i);
            for (size_t i = 0; i < 4; ++i) l.n32(214 + 4 * i);
            for (size_t i = 0; i < 20; ++i) l.sum64(230 + 8 * i);
            out.push_back('#');
            dec(out, uint32_t{fmt::u16(p + 390)});
            out.append("#;");
            l.date(392, false);
            // Four groups of 20 bytes at 394 to 473: two 16-bit values and a text of 16.
            for (size_t g = 0; g < 4; ++g) {
                const size_t at = 394 + 20 * g;
                l.rate16(at);
                l.rate16(at + 2);
                l.text(at + 4, 16);
            }
            l.n32(474);
            l.n32(478);
            l.date(482, false);
            l.time(484);
            l.date(486, false);
            l.time(488);
            l.w16(490);
            l.w16(492);
            l.n32(494);
            out.append("crc16=");
            // The stored value is printed as it is, not compared with the data.
            dec(out, uint32_t{fmt::u16(p + 498)});
            l.end();
            break;
        }
        default:
            break;
    }
}

// max_lines counts from what out already holds. A record is never split between calls, so in test
// mode, where a label and its record make two lines, out may end one line above the target.
bool JournalRenderer::renderSome(JournalLines& out, size_t max_lines) {
    if (done()) return false;
    // The sum is capped, since RenderJournal() passes the largest size_t and it would wrap.
    const size_t target = max_lines > std::numeric_limits<size_t>::max() - out.size()
                              ? std::numeric_limits<size_t>::max()
                              : out.size() + max_lines;
    std::string& text = out.text();
    const uint8_t* d = data_.data();
    const size_t size = data_.size();
    const size_t linesBefore = out.size();
    // Adds this call's lines to the status. Each way out after the flags line runs it once; a
    // second run would count the same lines twice.
    auto account = [&] { status_.lines += out.size() - linesBefore; };

    if (!started_) {
        started_ = true;
        if (size == 0) {
            finish(JournalEnd::Empty, wtext(texts::WMsg::EjEmptyFile));
            return false;
        }
        // The flags byte holds for the whole file: it settles the length of every sale record.
        const uint8_t flags = d[0];
        names_ = (flags & kEjFlagNames) != 0;
        barcodes_ = (flags & kEjFlagBarcodes) != 0;
        hex(text, flags);
        text.append("; Flags(Hex)");
        out.endLine();
        pos_ = 1;
    }

    while (out.size() < target) {
        if (pos_ == size) {
            account();
            finish(JournalEnd::Complete, {});
            return false;
        }
        // pos_ never passes size, so the subtraction cannot wrap; the test also makes the - 2 in
        // the payload check below valid.
        if (size - pos_ < 2) break;  // a type cut short
        const uint8_t variant = d[pos_];
        const uint8_t kind = d[pos_ + 1];
        const Kind* k = findKind(kind, variant);
        if (k == nullptr) {
            if (unknownRun_ == 0) runStart_ = pos_;
            ++unknownRun_;
            noteRecord(true);
            const size_t at = pos_;
            ++status_.unknown;
            hex(text, kind);
            text.push_back(';');
            hex(text, variant);
            text.append(";-?- ");
            text.append(texts::WText(texts::WMsg::EjUnknownRecord));
            text.push_back(';');
            out.endLine();
            // The length of an unknown record is not known, so only its type is skipped and the
            // next two bytes are tried as a type.
            pos_ += 2;
            if (!beeped_) {
                beeped_ = true;
                if (beep_) beep_(150, 30);
            }
            if (unknownRun_ >= options_.unknownRunLimit) {
                account();
                // The run is reported where it began, as the damage starts there, while pos_ is
                // already past it. With the limit of 16 and a first unknown type at 101, the
                // message gets 16 and 101 and pos_ is 133.
                status_.offset = runStart_;
                std::string msg = wtext(texts::WMsg::EjUnknownRun);
                msg = replaceArg(std::move(msg), "%1", std::to_string(unknownRun_));
                msg = replaceArg(std::move(msg), "%2", std::to_string(runStart_));
                finish(JournalEnd::UnknownRun, std::move(msg));
                return false;
            }
            // More than half: with a window of 64, 32 unknown records go on (64 > 64 is false) and
            // 33 stop.
            if (recentUnknown_ * 2 > options_.unknownWindow) {
                account();
                status_.offset = at;
                std::string msg = wtext(texts::WMsg::EjUnknownShare);
                msg = replaceArg(std::move(msg), "%1", std::to_string(recentUnknown_));
                msg = replaceArg(std::move(msg), "%2", std::to_string(options_.unknownWindow));
                msg = replaceArg(std::move(msg), "%3", std::to_string(at));
                finish(JournalEnd::UnknownShare, std::move(msg));
                return false;
            }
            continue;
        }
        const size_t payload = payloadOf(*k, barcodes_, names_);
        // Tested before any text is written and before pos_ moves, so a cut record leaves no
        // partial line and pos_ stays at its start.
        if (size - pos_ - 2 < payload) break;  // the payload runs past the end
        unknownRun_ = 0;
        noteRecord(false);
        if (options_.testMode) {
            // A kind that takes 7F without a label of its own for it, such as F6, shows its usual
            // one.
            text.append(variant == 0x7F && k->label7F ? k->label7F : k->label);
            out.endLine();
        }
        renderRecord(text, kind, variant, d + pos_ + 2);
        out.endLine();
        pos_ += 2 + payload;
        ++status_.records;
    }
    account();
    // Bytes left with the target reached means more to do. If the last record also filled the
    // target, Complete is reported at once, without another call that would add no lines.
    if (out.size() >= target && pos_ < size) return true;
    if (pos_ == size) {
        finish(JournalEnd::Complete, {});
        return false;
    }
    // Left here are the two breaks: the record at pos_ runs past the end of the file.
    status_.offset = pos_;
    finish(JournalEnd::Truncated,
           replaceArg(wtext(texts::WMsg::EjTruncated), "%1", std::to_string(pos_)));
    return false;
}

JournalStatus RenderJournal(std::vector<uint8_t> data, const JournalOptions& options,
                            JournalLines& out, JournalRenderer::Beep beep) {
    JournalRenderer r(std::move(data), options, std::move(beep));
    // One call is enough: the target cannot be reached, so it returns only at an end.
    r.renderSome(out, std::numeric_limits<size_t>::max());
    return r.status();
}

JournalStatus RenderJournalChunks(std::vector<uint8_t> data, const JournalOptions& options,
                                  const JournalChunk& chunk, JournalRenderer::Beep beep,
                                  size_t chunkLines) {
    // With 0 lines asked for, renderSome() would return true without moving on and the loop would
    // not end.
    if (chunkLines == 0) chunkLines = 1;
    JournalRenderer r(std::move(data), options, std::move(beep));
    const size_t total = r.size();
    JournalLines lines;
    // Each chunk reserves what the last one needed (and a little more), so chunks kept by
    // the handler carry little spare capacity.
    size_t textBytes = chunkLines * 48;
    for (;;) {
        // The handler may have moved the lines out or left them, so both cases start again from
        // empty; the reserve then gives back buffers that were moved away.
        lines.clear();
        // The two extra lines leave room for a label and record pair that goes past chunkLines.
        lines.reserve(chunkLines + 2, textBytes + textBytes / 16);
        const bool more = r.renderSome(lines, chunkLines);
        // Taken before the handler runs, since afterwards the text may be gone.
        textBytes = lines.text().size();
        // The last chunk is handed over too, even when rendering has just ended; an empty file
        // gives no lines and so no call.
        if (!lines.empty() && !chunk(lines, r.offset(), total)) {
            r.stop();
            break;
        }
        if (!more) break;
    }
    return r.status();
}

// The cells are views into number, which the next round overwrites, and into lines: they hold only
// during the row() call, so a sink that keeps a row must copy it.
void JournalRows(const JournalLines& lines, size_t firstNumber, RowSink& sink) {
    std::string number;
    for (size_t i = 0; i < lines.size(); ++i) {
        number.clear();
        dec(number, static_cast<uint64_t>(firstNumber + i));
        const std::string_view cells[2] = {number, lines[i]};
        sink.row(cells);
    }
}

std::vector<std::string> JournalTitles() {
    return {" #", wtext(texts::WMsg::EjGridTitle)};
}

// bytes is emptied first and holds nothing after any failure, so a part of a file is never taken
// for a journal. error is written only on failure.
bool LoadFileBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes,
                   std::string* error) {
    bytes.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The size only saves reallocations: if it cannot be had, or the file changes meanwhile, the
    // loop still reads up to the end.
    if (!ec) bytes.reserve(static_cast<size_t>(size));
    uint8_t buf[1 << 16];
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(buf, 1, sizeof buf, f);
        bytes.insert(bytes.end(), buf, buf + n);
        // A short read means the end of the file or an error, and only ferror() tells them apart.
        // A file of exactly 65536 bytes takes a second read that returns 0.
        if (n < sizeof buf) {
            if (std::ferror(f)) {
                ok = false;
                if (error) *error = std::strerror(errno);
            }
            break;
        }
    }
    std::fclose(f);
    if (!ok) bytes.clear();
    return ok;
}

}  // namespace reports
