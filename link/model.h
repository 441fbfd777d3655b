// The known register models, matched in this order (blanks belong to the rows).
#pragma once

namespace ecr {
inline constexpr const char* ModelPatterns[4] = {
    "KOVA-R 735QX  7351-1",
    "KOVA-R 735QX  7351-2",
    "KOVA-R 735QX -73-51",
    "KOVA-R58      8351-1",
};
}  // namespace ecr
