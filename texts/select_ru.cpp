// Makes the Russian table the active one (the Russian build).
#include "text_table.h"

namespace texts {

Lang ActiveLang() {
    return Lang::Ru;
}

const detail::Table& detail::ActiveTable() {
    return kTableRu;
}

}  // namespace texts
