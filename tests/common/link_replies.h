// Table requests as the link sends them and result lines split into their fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codecs.h"
#include "ecr_link.h"

namespace testing_support {

// A table command: its code, then the table and the record index.
inline std::string req(const char* code, std::int32_t table, std::int32_t index) {
    return code + ecr::IntToBin(table) + ecr::IntToBin(index);
}

// The fields of a result line, the result code first.
inline std::vector<std::string> items(const std::string& reply) {
    ecr::TStringDynArray v;
    ecr::SplitStr(";", reply, v);
    return v;
}

}  // namespace testing_support
