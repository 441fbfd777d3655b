/*
 * Turns message ids into QString, and converts QString to and from code page 1251 through UTF-8.
 */
#include "window_text.h"

#include "cp1251.h"
#include "qt_text.h"

namespace app {

QString W(texts::WMsg id) {
    return U(texts::WText(id));
}

std::string ToAnsi(const QString& text) {
    // toStdString yields UTF-8, whatever the system locale.
    return ecr::Utf8ToCp1251(text.toStdString());
}

QString FromAnsi(const std::string& text) {
    return QString::fromStdString(ecr::Cp1251ToUtf8(text));
}

}  // namespace app
