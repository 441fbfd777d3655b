#include "job_answer.h"

#include "codecs.h"
#include "result_codes.h"
#include "window_text.h"

namespace app {

using texts::WMsg;

Answer::Answer(int32_t code, ecr::TStringDynArray fields)
    : code_(code), fields_(std::move(fields)) {
    if (fields_.empty()) fields_.push_back(std::to_string(code));
}

const std::string& Answer::raw(size_t i) const {
    if (i >= fields_.size()) throw BlockError{W(WMsg::SetRangeError)};
    return fields_[i];
}

QString Answer::text(size_t i) const {
    return FromAnsi(raw(i));
}

int Answer::toInt(size_t i) const {
    int32_t v = 0;
    if (!ecr::ParseInt(raw(i), v)) throw BlockError{W(WMsg::NotAnInteger).arg(text(i))};
    return v;
}

std::string Answer::message() const {
    return ecr::ErrCodeToStr(code_);
}

}  // namespace app
