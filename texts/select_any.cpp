// Both tables in one process, switched at run time: for tests that compare the builds.
#include <atomic>

#include "text_table.h"

namespace texts {
namespace {
std::atomic<Lang> g_lang{Lang::Ru};
}  // namespace

Lang ActiveLang() {
    return g_lang.load(std::memory_order_relaxed);
}

void SetActiveLang(Lang lang) {
    g_lang.store(lang, std::memory_order_relaxed);
}

const detail::Table& detail::ActiveTable() {
    return ActiveLang() == Lang::Ua ? kTableUa : kTableRu;
}

}  // namespace texts
