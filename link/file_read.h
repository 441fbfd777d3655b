// Reading a file the program shows or imports: the whole of it or only its first bytes, with
// what went wrong kept apart (missing, unreadable) so each reader words its own message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

namespace ecr {

struct FileBytes {
    enum class Status { Ok, Missing, Unreadable };
    Status status = Status::Ok;
    std::string data;         // at most the limit's bytes; empty unless Ok
    std::uintmax_t size = 0;  // of the file on disk, never less than data.size()
    int error = 0;            // Missing, Unreadable: the errno of the failure

    bool ok() const { return status == Status::Ok; }
};

// The file's first `limit` bytes (all of it by default). A folder is Unreadable (EISDIR).
FileBytes ReadFileBytes(const std::filesystem::path& file,
                        std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace ecr
