#include "block_parts.h"

#include <QComboBox>
#include <QPushButton>

#include "page_host.h"

namespace app::block {

QString FromReg(const std::string& text) {
    std::string bytes;
    // Zero bytes go before the conversion, so "A\0B" becomes "AB" and not a text with a gap.
    bytes.reserve(text.size());
    for (char c : text)
        if (c != '\0') bytes += c;
    return FromAnsi(bytes);
}

QString TrimBlanks(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == QLatin1Char(' ')) ++b;
    while (e > b && text[e - 1] == QLatin1Char(' ')) --e;
    return text.mid(b, e - b);
}

void FillPrintSizes(QComboBox* box) {
    for (const char* s : {"Нормальний 1X", "Виділений 1X", "Нормальний 2X", "Виділений 2X"})
        box->addItem(QString::fromUtf8(s));
}

QPushButton* HiddenButton(QWidget* parent, const char* name, const char* caption) {
    // The parent owns the button; the object name lets other code find it.
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    b->setVisible(false);
    return b;
}

}  // namespace app::block
