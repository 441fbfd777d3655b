#include "page_look.h"

#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QWidget>

namespace app {

const QColor PageLook::kColor(0xDC, 0xDC, 0xDC);

QColor PageLook::Fill(const QWidget* w, bool on) {
    return on ? w->style()->standardPalette().color(QPalette::Base) : kColor;
}

void PageLook::PaintGroup(QWidget* w, bool on) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Fill(w, on));
    w->setPalette(p);
    w->setAutoFillBackground(true);
    PaintText(w, on);
}

void PageLook::PaintText(QWidget* w, bool on) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText,
               on ? w->style()->standardPalette().color(QPalette::Active, QPalette::WindowText)
                  : QColor(Qt::gray));
    w->setPalette(p);
}

void PageLook::PaintFill(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(qobject_cast<QLineEdit*>(w) ? QPalette::Base : QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void PageLook::PaintPage(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, kColor);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace app
