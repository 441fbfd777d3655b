// The text the user sees for a result code: the decimal code, "-" and the code's text
// from the build's message table, in code page 1251 ("305-Порт не открыт").
#pragma once

#include <cstdint>
#include <string>

namespace ecr {

void ErrCodeToStr(int32_t code, std::string& text);
std::string ErrCodeToStr(int32_t code);

}  // namespace ecr
