// Makes the Ukrainian table the active one (the Ukrainian build).
#include "text_table.h"

namespace texts {

Lang ActiveLang() {
    return Lang::Ua;
}

const detail::Table& detail::ActiveTable() {
    return kTableUa;
}

}  // namespace texts
