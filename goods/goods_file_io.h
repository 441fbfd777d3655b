// Reading a whole goods file, with the build's message when it cannot be read.
#pragma once

#include <filesystem>
#include <string>

namespace goods::files {

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string* error);
// The file's name without its folder, for messages.
std::string ShownName(const std::filesystem::path& path);

}  // namespace goods::files
