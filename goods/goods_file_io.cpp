#include "goods_file_io.h"

#include <cerrno>
#include <cstring>

#include "atomic_file.h"
#include "file_read.h"
#include "goods_file_text.h"
#include "window_messages.h"

namespace goods::files {

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string* error) {
    ecr::FileBytes f = ecr::ReadFileBytes(path);
    if (!f.ok()) {
        if (error)
            *error = Format(texts::WText(texts::WMsg::GfReadError),
                            {path.string(), std::strerror(f.error)});
        return false;
    }
    bytes = std::move(f.data);
    return true;
}

std::string WriteFailedText(const std::filesystem::path& path, std::string_view reason) {
    return Format(texts::WText(texts::WMsg::FileWriteError), {path.string(), reason});
}

bool WriteGoodsFile(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    std::string reason;
    if (ecr::WriteFileAtomic(path, bytes, &reason)) return true;
    if (error) *error = WriteFailedText(path, reason);
    return false;
}

std::string ShownName(const std::filesystem::path& path) {
    return path.filename().string();
}

}  // namespace goods::files
