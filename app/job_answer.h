// The one answer a job's command gives: the result line split (item 0 the code), read with
// checks, and the text of its code. The exceptions that end a page's job early live here too.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "ecr_link.h"

namespace app {

// Ends the running job with text as an error message: a field the job needs is missing or
// does not convert.
struct BlockError {
    QString text;
};

// Ends the job quietly: the port closed under one of its commands, so every command after it
// would only fail again.
struct PortGone {};

// Ends the job between two commands: a stop was asked.
struct JobStopped {};

// One result line, split: item 0 the code.
class Answer {
  public:
    Answer(int32_t code, ecr::TStringDynArray fields);
    int32_t code() const { return code_; }
    bool ok() const { return fields_[0] == "0"; }
    size_t size() const { return fields_.size(); }
    // Item i as the register sent it (code page 1251); a missing item is a BlockError.
    const std::string& raw(size_t i) const;
    // Item i as window text.
    QString text(size_t i) const;
    // Item i as a whole number; a text that does not convert is a BlockError.
    int toInt(size_t i) const;
    // The text of the code, as the error dialog shows it (code page 1251).
    std::string message() const;
    const ecr::TStringDynArray& fields() const { return fields_; }

  private:
    int32_t code_;
    ecr::TStringDynArray fields_;
};

}  // namespace app
