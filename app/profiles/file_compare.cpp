/*
 * Compares two files byte by byte and writes the outcome to the log. Trouble with reading travels
 * as a filesystem_error carrying the file's path, which the report turns into a message, so an
 * unreadable file is never taken for a different one.
 */
#include "file_compare.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "profile_archive.h"

namespace profiles {

namespace fs = std::filesystem;
using texts::WMsg;

namespace {

[[noreturn]] void readFailed(const fs::path& p, int err) {
    throw fs::filesystem_error("read", p, std::error_code(err, std::generic_category()));
}

}  // namespace

bool Are2FilesEqual(const fs::path& file1, const fs::path& file2) {
    std::ifstream a(file1, std::ios::binary), b(file2, std::ios::binary);
    // errno may be 0 after a failed stream open; ENOENT then stands in, so the error never carries
    // a success code.
    if (!a) readFailed(file1, errno ? errno : ENOENT);
    if (!b) readFailed(file2, errno ? errno : ENOENT);
    const uintmax_t size1 = fs::file_size(file1), size2 = fs::file_size(file2);
    if (size1 != size2) return false;
    std::vector<char> x(65536), y(65536);
    for (;;) {
        a.read(x.data(), static_cast<std::streamsize>(x.size()));
        b.read(y.data(), static_cast<std::streamsize>(y.size()));
        // The last block is usually short, which sets the stream's fail state, so the counts
        // decide. Two equal files of 100000 bytes give 65536, 34464 and then 0, which ends in
        // true.
        const std::streamsize n = a.gcount(), m = b.gcount();
        if (a.bad()) readFailed(file1, EIO);
        if (b.bad()) readFailed(file2, EIO);
        if (n != m || std::memcmp(x.data(), y.data(), static_cast<size_t>(n)) != 0) return false;
        if (n == 0) return true;
    }
}

// Three outcomes: true for equal, false for different, nullopt when a file could not be read.
std::optional<bool> CompareFilesReport(const fs::path& file1, const fs::path& file2, Feedback& fb) {
    fb.Log("");
    fb.Log(" " + T(WMsg::CmpFilesToCompare) + ":");
    fb.Log("");
    fb.Log(" " + file1.string());
    fb.Log(" " + file2.string());
    fb.Log("");
    bool equal = false;
    try {
        equal = Are2FilesEqual(file1, file2);
    } catch (const fs::filesystem_error& e) {
        ReportFailure(Fill(WMsg::PrfReadError, {e.path1().string(), e.code().message()}), fb);
        return std::nullopt;
    }
    fb.Log(T(equal ? WMsg::CmpIdentical : WMsg::CmpDifferent));
    return equal;
}

std::string CompareDialogTitle(int n) {
    return T(WMsg::PrfChooseFile) + " " + std::to_string(n) + " " + T(WMsg::CmpForComparison);
}

std::string CompareCancelledText(int n) {
    return T(WMsg::CmpOpen) + " File" + std::to_string(n) + " " + T(WMsg::CmpCancelled) + "\r\n" +
           T(WMsg::CmpNothingDone);
}

}  // namespace profiles
