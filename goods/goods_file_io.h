// Reading a whole goods file and writing an export, with the build's message when that fails.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace goods::files {

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string* error);
// The message of a goods file that could not be written: the file and the reason.
std::string WriteFailedText(const std::filesystem::path& path, std::string_view reason);
// Where every goods export ends: the bytes put in place atomically, or false with the
// message in *error and the old file (if any) as it was.
bool WriteGoodsFile(const std::filesystem::path& path, std::string_view bytes, std::string* error);
// The file's name without its folder, for messages.
std::string ShownName(const std::filesystem::path& path);

}  // namespace goods::files
