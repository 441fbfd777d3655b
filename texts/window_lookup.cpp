// The window's message lookup. Each library compiles this file with the table it links:
// WINDOW_TEXTS_RU or WINDOW_TEXTS_UA for the programs, neither for the tests' switchable one.
#include "messages.h"
#include "window_table.h"

namespace texts {
namespace {

const detail::WTable& activeWTable() {
#if defined(WINDOW_TEXTS_RU)
    return detail::kWTableRu;
#elif defined(WINDOW_TEXTS_UA)
    return detail::kWTableUa;
#else
    return ActiveLang() == Lang::Ua ? detail::kWTableUa : detail::kWTableRu;
#endif
}

}  // namespace

std::string_view WText(WMsg id) {
    const auto i = static_cast<size_t>(id);
    if (i >= detail::kWMsgCount) return {};
    return activeWTable()[i];
}

}  // namespace texts
