#include "window_text.h"

#include "cp1251.h"

namespace app {

QString W(texts::WMsg id) {
    const std::string_view t = texts::WText(id);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

std::string ToAnsi(const QString& text) {
    return ecr::Utf8ToCp1251(text.toStdString());
}

QString FromAnsi(const std::string& text) {
    return QString::fromStdString(ecr::Cp1251ToUtf8(text));
}

}  // namespace app
