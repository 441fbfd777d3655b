// The text of a page file: UTF-16 little-endian with the signature FF FE, every line ended by
// CR LF. Read back by its signature (UTF-16 either way round, UTF-8), or without one as code
// page 1251, the Windows tool's 8-bit files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace profiles {

// Lines in UTF-8. A CR or LF inside a line would shift every later line, so it becomes a blank.
std::string EncodePageFile(const std::vector<std::string>& lines);
// Lines in UTF-8, split at CR LF, CR or LF; a line end after the last line adds no line.
std::vector<std::string> DecodePageFile(std::string_view bytes);

}  // namespace profiles
