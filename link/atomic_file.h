// The one way the program writes a file that matters (reply files, the settings file, the
// goods table, archives): a crash or a full disk never leaves half a file behind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ecr {

// Writes data to a unique temporary file in path's folder, flushes it to disk and renames it
// over path (a link at path is replaced, never followed). False with the system's reason in
// *error (when given); path is then unchanged.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data,
                     std::string* error = nullptr);

}  // namespace ecr
