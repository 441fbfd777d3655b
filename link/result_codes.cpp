/*
 * The returning overload goes through the filling one, which overwrites the caller's string, so
 * both give the same text.
 */
#include "result_codes.h"

#include "cp1251.h"
#include "messages.h"

namespace ecr {

void ErrCodeToStr(int32_t code, std::string& text) {
    text = std::to_string(code);
    text += '-';
    text += Utf8ToCp1251(texts::ErrText(code));
}

std::string ErrCodeToStr(int32_t code) {
    std::string text;
    ErrCodeToStr(code, text);
    return text;
}

}  // namespace ecr
