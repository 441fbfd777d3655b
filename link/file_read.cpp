/*
 * Reads up to a given number of bytes from a file in one call and sorts failures into missing and
 * unreadable, with no partial data handed back.
 */
#include "file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace ecr {

FileBytes ReadFileBytes(const std::filesystem::path& file, std::size_t limit) {
    FileBytes out;
    std::error_code ec;
    const auto kind = std::filesystem::status(file, ec).type();
    if (kind == std::filesystem::file_type::not_found) {
        out.status = FileBytes::Status::Missing;
        out.error = ENOENT;
        return out;
    }
    // fopen takes a folder on Linux and fails only at the first read: said here instead.
    if (kind == std::filesystem::file_type::directory) {
        out.status = FileBytes::Status::Unreadable;
        out.error = EISDIR;
        return out;
    }
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        out.error = errno ? errno : EIO;
        out.status =
            out.error == ENOENT ? FileBytes::Status::Missing : FileBytes::Status::Unreadable;
        return out;
    }
    char buf[65536];
    while (out.data.size() < limit) {
        // With a limit of 100000 the rounds ask for 65536 and then 34464 bytes, so data never
        // passes the limit.
        const std::size_t want = std::min(sizeof buf, limit - out.data.size());
        const std::size_t got = std::fread(buf, 1, want, f);
        out.data.append(buf, got);
        if (got < want) break;
    }
    const bool failed = std::ferror(f) != 0;
    // Taken before fclose, which may change errno.
    const int err = errno;
    std::fclose(f);
    if (failed) {
        out.status = FileBytes::Status::Unreadable;
        out.error = err ? err : EIO;
        out.data.clear();
        return out;
    }
    out.size = std::filesystem::file_size(file, ec);
    // The file may have shrunk since the read, or its size may be unavailable; size then falls
    // back to the count of bytes read.
    if (ec || out.size < out.data.size()) out.size = out.data.size();
    return out;
}

}  // namespace ecr
