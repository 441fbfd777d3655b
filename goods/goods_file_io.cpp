/*
 * Loads a file's bytes unchanged into a string and, on failure, fills the optional error with the
 * path and the system's reason.
 */
#include "goods_file_io.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "goods_file_text.h"
#include "window_messages.h"

namespace goods::files {

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string* error) {
    std::error_code ec;
    // Refused before the open, since on some systems a stream opens on a directory without
    // complaint.
    if (std::filesystem::is_directory(path, ec)) {
        if (error)
            *error = Format(texts::WText(texts::WMsg::GfReadError),
                            {path.string(), std::strerror(EISDIR)});
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // errno is copied at once, because building the message may change it; ENOENT stands in
        // when it is zero.
        const int err = errno;
        if (error)
            *error = Format(texts::WText(texts::WMsg::GfReadError),
                            {path.string(), std::strerror(err ? err : ENOENT)});
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) {
        if (error)
            *error =
                Format(texts::WText(texts::WMsg::GfReadError), {path.string(), std::strerror(EIO)});
        return false;
    }
    return true;
}

std::string ShownName(const std::filesystem::path& path) {
    return path.filename().string();
}

}  // namespace goods::files
