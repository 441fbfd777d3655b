// The .xls reader: freexl runs in a helper process (talvexio-xls) under limits on memory, CPU
// time and files, killed when it overstays; its cells come back over a pipe. A crash, a limit
// or a timeout of the helper is a damaged file. Also the choice of reader by a file's first
// bytes.
#include <fcntl.h>
#include <freexl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>

#include "goods_file_io.h"
#include "goods_file_text.h"
#include "sheet_readers.h"
#include "window_messages.h"
#include "xls_pipe.h"
#include "xls_reply.h"

namespace goods::files {

namespace {

using texts::WMsg;
using texts::WText;

// The codes shown for faults of the helper itself (freexl's own codes are negative).
constexpr int kHelperFailed = 1001;  // crashed, or ended by a limit
constexpr int kHelperTimedOut = 1002;
// Also shown when the pipe, /dev/null or the new process could not be had.
constexpr int kHelperMissing = 1003;
// The helper ended with status 0, but its output does not decode.
constexpr int kHelperBadAnswer = 1004;

constexpr const char* kHelperName = "talvexio-xls";

// Guards the two settings below. Readers copy them under the lock and run the helper without
// holding it, so a long read does not block SetXlsHelper.
std::mutex helper_mutex;
std::filesystem::path helper_path;
std::chrono::milliseconds helper_wall{0};

// A cursor over the answer's bytes. Each read first checks what is left and moves nothing when it
// fails. at_ never passes the end, so the subtraction in those checks cannot wrap.
class Reader {
  public:
    explicit Reader(std::string_view b) : b_(b) {}
    bool u8(unsigned& v) {
        if (b_.size() - at_ < 1) return false;
        v = static_cast<unsigned char>(b_[at_++]);
        return true;
    }
    bool u16(uint32_t& v) { return uint(2, v); }
    bool u32(uint32_t& v) { return uint(4, v); }
    bool f64(double& d) {
        if (b_.size() - at_ < 8) return false;
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b_[at_ + i]);
        at_ += 8;
        std::memcpy(&d, &v, sizeof d);
        return true;
    }
    // The view points into the answer itself, so it is good only while those bytes live; text to
    // be kept must be copied.
    bool bytes(uint32_t n, std::string_view& out) {
        if (b_.size() - at_ < n) return false;
        out = b_.substr(at_, n);
        at_ += n;
        return true;
    }
    bool atEnd() const { return at_ == b_.size(); }

  private:
    // Builds the value from the highest byte down: for 2C 01, v becomes 1 and then 1 * 256 + 44 =
    // 300.
    bool uint(int n, uint32_t& v) {
        if (b_.size() - at_ < static_cast<std::size_t>(n)) return false;
        v = 0;
        for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b_[at_ + i]);
        at_ += static_cast<std::size_t>(n);
        return true;
    }
    std::string_view b_;
    std::size_t at_ = 0;
};

void PutUint(std::string& out, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// What became of one run of the helper.
struct HelperRun {
    // Ok means only that the helper ended with status 0; its answer may still report a failure.
    // NoStart is the initial value, so the early returns of RunHelper report it without setting
    // anything.
    enum class Outcome { Ok, Failed, TimedOut, TooLarge, NoStart, Stopped };
    Outcome outcome = Outcome::NoStart;
    std::string out;
};

void SetLimit(int resource, rlim_t soft, rlim_t hard) {
    const struct rlimit r = {soft, hard};
    ::setrlimit(resource, &r);
}

HelperRun RunHelper(const std::filesystem::path& helper, const std::filesystem::path& file,
                    std::string_view sheet, std::chrono::milliseconds wall,
                    const FileStop& stop) {
    HelperRun run;
    // Everything the child needs is made before the fork: after it, only calls that are safe
    // in a copy of a threaded process.
    const std::string prog = helper.string(), path = file.string(), name(sheet);
    // execve wants pointers to non-const characters but does not change the strings, so the casts
    // only satisfy its type.
    char* argv[] = {const_cast<char*>(prog.c_str()), const_cast<char*>(path.c_str()),
                    const_cast<char*>(name.c_str()), nullptr};
    // The helper starts with an empty environment, so no variable set for the window reaches it.
    char* envp[] = {nullptr};
    int fds[2];
    // Close-on-exec keeps both ends out of programs that other threads may start meanwhile. The
    // copies dup2 makes in the child do not carry the flag, so they survive execve.
    if (::pipe2(fds, O_CLOEXEC) != 0) return run;
    const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null_fd < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return run;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The copies are numbered 3 or above. If the program was started with a standard
        // descriptor closed, fds[1] may itself be 0, 1 or 2, and the dup2 calls would overwrite it
        // before it was used.
        const int out = ::fcntl(fds[1], F_DUPFD, 3);
        const int nul = ::fcntl(null_fd, F_DUPFD, 3);
        if (out < 0 || nul < 0 || ::dup2(nul, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(nul, 2) < 0)
            ::_exit(127);
        // Nothing but the pipe and /dev/null goes with it.
        if (::close_range(3, ~0U, 0) != 0)
            for (int fd = 3; fd < 65536; ++fd) ::close(fd);
        // Set in the child, so the window itself is not limited; limits carry over through execve.
        // Equal soft and hard values leave the helper no room to raise its own.
        SetLimit(RLIMIT_AS, TALVEXIO_XLS_HELPER_MEMORY, TALVEXIO_XLS_HELPER_MEMORY);
        // One second lies between the two: at 20 CPU seconds the system sends SIGXCPU, at 21 it
        // kills.
        SetLimit(RLIMIT_CPU, TALVEXIO_XLS_HELPER_CPU_SECONDS, TALVEXIO_XLS_HELPER_CPU_SECONDS + 1);
        SetLimit(RLIMIT_NOFILE, TALVEXIO_XLS_HELPER_FILES, TALVEXIO_XLS_HELPER_FILES);
        // No regular file can be given any content; the pipe is not subject to this limit.
        SetLimit(RLIMIT_FSIZE, 0, 0);
        SetLimit(RLIMIT_CORE, 0, 0);
        ::execve(argv[0], argv, envp);
        ::_exit(127);
    }
    ::close(fds[1]);
    ::close(null_fd);
    if (pid < 0) {
        ::close(fds[0]);
        return run;
    }
    run.outcome = HelperRun::Outcome::Ok;
    // A steady clock, so setting the system time neither shortens nor extends the wait.
    const auto deadline = std::chrono::steady_clock::now() + wall;
    char buf[65536];
    for (;;) {
        // Worked out afresh on each turn, so a helper that keeps sending a little at a time still
        // meets the same deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            run.outcome = HelperRun::Outcome::TimedOut;
            break;
        }
        if (stop && stop()) {
            run.outcome = HelperRun::Outcome::Stopped;
            break;
        }
        // With a stop to heed, it is asked a few times a second.
        struct pollfd p = {fds[0], POLLIN, 0};
        // The wait is never longer than the time left: with 40 ms to go it is 40, otherwise 100
        // with a stop and 1000 without. A wait that ends with nothing to read goes round again to
        // check the deadline and the stop.
        const int r =
            ::poll(&p, 1, static_cast<int>(std::min<long long>(left, stop ? 100 : 1000)));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            run.outcome = HelperRun::Outcome::Failed;
            break;
        }
        if (r == 0) continue;
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the write end is closed everywhere. That is why the parent closes its own
        // copy right after the fork: with it open, the end would never be seen and the loop would
        // run to the deadline.
        if (n <= 0) break;
        // Checked before the append, so the collected answer never exceeds the bound and the
        // subtraction cannot wrap.
        if (static_cast<std::size_t>(n) > kSheetMaxBytes - run.out.size()) {
            run.outcome = HelperRun::Outcome::TooLarge;
            break;
        }
        run.out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    // Must come before waitpid, which would otherwise wait for a helper that is still running,
    // perhaps blocked on a full pipe.
    if (run.outcome != HelperRun::Outcome::Ok) ::kill(pid, SIGKILL);
    int status = 0;
    // Reached on each way out of the loop, so no zombie process is left; a signal only repeats the
    // wait.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal or a nonzero status overrides whatever arrived, even if it looks complete.
    if (run.outcome == HelperRun::Outcome::Ok && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        run.outcome = HelperRun::Outcome::Failed;
    return run;
}

}  // namespace

// Reads tag by tag and checks the order as it goes: the magic, then a lone 'F' or 'N', or rows
// with their cells closed by 'E'. For example 'R' 0, 't' 0 1 "A", 'E' 1 is row number 1 with one
// text cell. Bytes after the closing part, or a missing one, make the answer malformed.
XlsReply DecodeXlsReply(std::string_view bytes, const ColumnFilter& keep) {
    XlsReply reply;
    // Clears what was collected, so a refused answer never hands on half a table. It moves reply
    // out, so it is used only in a return.
    const auto malformed = [&reply](XlsReply::Kind kind = XlsReply::Kind::Malformed) {
        reply.kind = kind;
        reply.table.clear();
        return std::move(reply);
    };
    if (!bytes.starts_with(XLS_PIPE_MAGIC)) return malformed();
    Reader in(bytes.substr(4));
    SheetBuilder builder(reply.table, keep);
    bool in_row = false;
    // Starting at -1 lets row 0 and column 0 pass the ascending checks. The signed 64-bit type
    // holds any uint32 value beside -1. last_row also tells whether a row has been seen, after
    // which 'F' and 'N' are refused.
    int64_t last_row = -1, last_col = -1;
    uint32_t cells = 0;
    for (;;) {
        unsigned tag = 0;
        if (!in.u8(tag)) return malformed();
        if (tag == XLS_PIPE_FAILED) {
            uint32_t code = 0;
            if (!in.u32(code) || !in.atEnd() || last_row >= 0) return malformed();
            reply.kind = XlsReply::Kind::Failed;
            // The sign comes back through the cast: FE FF FF FF is read as 4294967294 and becomes
            // -2.
            reply.code = static_cast<int32_t>(code);
            return reply;
        }
        if (tag == XLS_PIPE_NO_SHEET) {
            if (!in.atEnd() || last_row >= 0) return malformed();
            reply.kind = XlsReply::Kind::NoSheet;
            return reply;
        }
        if (tag == XLS_PIPE_END) {
            uint32_t count = 0;
            // cells counts the cells received, including those of dropped columns, because the
            // helper knows nothing of the filter.
            if (!in.u32(count) || !in.atEnd() || count != cells) return malformed();
            if (in_row) builder.endRow();
            reply.kind = XlsReply::Kind::Table;
            return reply;
        }
        if (tag == XLS_PIPE_ROW) {
            uint32_t row = 0;
            // A sheet has at most 1 048 576 rows.
            if (!in.u32(row) || row >= (1u << 20) || static_cast<int64_t>(row) <= last_row)
                return malformed();
            // The previous row ends only when the next begins. Without this call the builder would
            // not learn that its header is complete and would take the second row for a header
            // too.
            if (in_row) builder.endRow();
            // The pipe counts rows from 0, SheetRow from 1.
            builder.startRow(static_cast<int>(row) + 1);
            in_row = true;
            last_row = row;
            last_col = -1;
            continue;
        }
        if (tag != XLS_PIPE_NUMBER && tag != XLS_PIPE_TEXT) return malformed();
        uint32_t col = 0;
        if (!in_row || !in.u16(col) || static_cast<int64_t>(col) <= last_col) return malformed();
        last_col = col;
        SheetCell cell;
        cell.col = col;
        if (tag == XLS_PIPE_NUMBER) {
            if (!in.f64(cell.number) || !std::isfinite(cell.number)) return malformed();
            cell.kind = SheetCell::Kind::Number;
        } else {
            uint32_t n = 0;
            std::string_view text;
            if (!in.u32(n) || !in.bytes(n, text)) return malformed();
            cell.kind = SheetCell::Kind::Text;
            // The text is stored before the builder gets the cell, since in the header row add()
            // looks it up to choose the column. For a dropped column the text is skipped and
            // cell.text stays 0, which does no harm as add() drops the cell as well.
            if (builder.keeps(col) && !reply.table.addText(text, cell.text))
                return malformed(XlsReply::Kind::TooManyTexts);
        }
        ++cells;
        if (!builder.add(cell)) return malformed(XlsReply::Kind::TooManyCells);
    }
}

// The counterpart of DecodeXlsReply, in the form the helper writes. Kinds other than Failed and
// NoSheet are written as a table, so an empty one gives the magic, 'E' and a zero count. Cells
// that are not Text go out as numbers.
std::string EncodeXlsReply(const XlsReply& reply) {
    std::string out = XLS_PIPE_MAGIC;
    if (reply.kind == XlsReply::Kind::Failed) {
        out += XLS_PIPE_FAILED;
        PutUint(out, static_cast<uint32_t>(reply.code), 4);
        return out;
    }
    if (reply.kind == XlsReply::Kind::NoSheet) return out + XLS_PIPE_NO_SHEET;
    uint32_t cells = 0;
    for (const SheetRow& row : reply.table.rows) {
        out += XLS_PIPE_ROW;
        PutUint(out, static_cast<uint32_t>(row.number - 1), 4);
        for (const SheetCell& cell : reply.table.cellsOf(row)) {
            ++cells;
            if (cell.kind == SheetCell::Kind::Text) {
                const std::string_view text = reply.table.text(cell);
                out += XLS_PIPE_TEXT;
                PutUint(out, cell.col, 2);
                PutUint(out, static_cast<uint32_t>(text.size()), 4);
                out += text;
            } else {
                uint64_t v = 0;
                std::memcpy(&v, &cell.number, sizeof v);
                out += XLS_PIPE_NUMBER;
                PutUint(out, cell.col, 2);
                // Low half first, which gives the eight bytes in the order f64() reads them.
                PutUint(out, static_cast<uint32_t>(v), 4);
                PutUint(out, static_cast<uint32_t>(v >> 32), 4);
            }
        }
    }
    out += XLS_PIPE_END;
    PutUint(out, cells, 4);
    return out;
}

// Both settings are replaced together: a call that leaves out the time also puts the default limit
// back.
void SetXlsHelper(std::filesystem::path helper, std::chrono::milliseconds wall) {
    const std::lock_guard lock(helper_mutex);
    helper_path = std::move(helper);
    helper_wall = wall;
}

std::filesystem::path XlsHelper() {
    {
        const std::lock_guard lock(helper_mutex);
        // A path that was set is returned without checking that it can be run; ReadXlsSheet checks
        // that.
        if (!helper_path.empty()) return helper_path;
    }
    std::error_code ec;
    const auto beside =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / kHelperName;
    if (!ec && ::access(beside.c_str(), X_OK) == 0) return beside;
#ifdef TALVEXIO_XLS_HELPER_BUILT
    // The test programs run from the build tree, where the helper is built.
    if (::access(TALVEXIO_XLS_HELPER_BUILT, X_OK) == 0) return TALVEXIO_XLS_HELPER_BUILT;
#endif
    // Returned even if nothing runnable is there, so the caller's own check fails and reports the
    // helper as missing.
    return beside;
}

SheetRead ReadXlsSheet(const std::filesystem::path& path, std::string_view sheet,
                       const ColumnFilter& keep, const FileStop& stop) {
    SheetRead result;
    // Like malformed above: fills in the refusal, empties the table and moves result out, so it
    // too belongs only in a return.
    auto damaged = [&](const std::string& reason) {
        result.failure = GoodsImport::Failure::WrongKind;
        result.error = Format(WText(WMsg::GfDamaged), {ShownName(path), reason});
        result.table.clear();
        return std::move(result);
    };
    auto code = [](int c) { return Format(WText(WMsg::GfXlsError), {std::to_string(c)}); };
    {
        // The helper could say only that it failed: ask the system why the file cannot be read.
        std::ifstream probe(path, std::ios::binary);
        if (!probe) {
            // Saved at once, before later calls can change it. If the stream left errno at 0, the
            // message falls back to "no such file".
            const int err = errno;
            result.failure = GoodsImport::Failure::Unreadable;
            result.error = Format(WText(WMsg::GfReadError),
                                  {path.string(), std::strerror(err ? err : ENOENT)});
            return result;
        }
    }
    const std::filesystem::path helper = XlsHelper();
    if (::access(helper.c_str(), X_OK) != 0) return damaged(code(kHelperMissing));
    std::chrono::milliseconds wall = std::chrono::seconds(TALVEXIO_XLS_HELPER_WALL_SECONDS);
    {
        const std::lock_guard lock(helper_mutex);
        // Zero, the initial value, keeps the standard 30 seconds.
        if (helper_wall.count() > 0) wall = helper_wall;
    }
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(path, ec);
    HelperRun run = RunHelper(helper, ec ? path : whole, sheet, wall, stop);
    switch (run.outcome) {
        case HelperRun::Outcome::Ok:
            break;
        case HelperRun::Outcome::Stopped:
            // The helper was killed and reaped.
            throw FileStopped();
        case HelperRun::Outcome::TooLarge:
            return damaged(Format(WText(WMsg::GfTooManyBytes), {std::to_string(kSheetMaxBytes)}));
        case HelperRun::Outcome::TimedOut:
            return damaged(code(kHelperTimedOut));
        case HelperRun::Outcome::NoStart:
            return damaged(code(kHelperMissing));
        case HelperRun::Outcome::Failed:
            return damaged(code(kHelperFailed));
    }
    // Decoding starts only once the helper has ended well, so no partial output is ever decoded.
    XlsReply reply = DecodeXlsReply(run.out, keep);
    // Frees the raw answer, which may be up to 256 MiB. The table holds its own copies of the
    // texts, so nothing points into these bytes any more.
    run.out = std::string();
    switch (reply.kind) {
        case XlsReply::Kind::Table:
            result.table = std::move(reply.table);
            return result;
        case XlsReply::Kind::Failed:
            // These codes say that the file is not an Excel workbook at all, so the message
            // differs from that for a damaged one.
            if (reply.code == FREEXL_INVALID_CFBF_HEADER ||
                reply.code == FREEXL_CFBF_INVALID_SIGNATURE ||
                reply.code == FREEXL_BIFF_WORKBOOK_NOT_FOUND) {
                result.failure = GoodsImport::Failure::WrongKind;
                result.error = Format(WText(WMsg::GfNotSpreadsheet), {ShownName(path)});
                return result;
            }
            return damaged(code(reply.code));
        case XlsReply::Kind::NoSheet:
            result.failure = GoodsImport::Failure::NoSheet;
            result.error = std::string(WText(WMsg::GfQueryFailed)) + "SELECT * FROM [" +
                           std::string(sheet) + "$]!";
            return result;
        case XlsReply::Kind::TooManyCells:
            return damaged(Format(WText(WMsg::GfTooManyCells), {std::to_string(kSheetMaxCells)}));
        case XlsReply::Kind::TooManyTexts:
            return damaged(Format(WText(WMsg::GfTooManyTexts), {std::to_string(kSheetMaxStrings)}));
        case XlsReply::Kind::Malformed:
            break;
    }
    return damaged(code(kHelperBadAnswer));
}

SheetRead ReadSpreadsheetSheet(const std::filesystem::path& path, std::string_view sheet,
                               const ColumnFilter& keep, const FileStop& stop) {
    char head[8] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int err = errno;
        SheetRead result;
        result.failure = GoodsImport::Failure::Unreadable;
        result.error =
            Format(WText(WMsg::GfReadError), {path.string(), std::strerror(err ? err : ENOENT)});
        return result;
    }
    in.read(head, sizeof head);
    // A file shorter than eight bytes gives a shorter view; an empty one matches no signature and
    // is refused below as not a spreadsheet.
    const std::string_view got(head, static_cast<std::size_t>(in.gcount()));
    // The second signature is that of an archive with no entries; it too goes to the .xlsx reader,
    // which words the refusal.
    if (got.starts_with("PK\x03\x04") || got.starts_with("PK\x05\x06"))
        return ReadXlsxSheet(path, sheet, keep, stop);
    if (got == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return ReadXlsSheet(path, sheet, keep, stop);
    SheetRead result;
    result.failure = GoodsImport::Failure::WrongKind;
    result.error = Format(WText(WMsg::GfNotSpreadsheet), {ShownName(path)});
    return result;
}

}  // namespace goods::files
