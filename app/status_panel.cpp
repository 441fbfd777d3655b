/*
 * Draws a label's text shortened to the width at hand, while text() keeps the full string. The
 * tooltip depends on both text and width, so setPanelText and resizeEvent each end in updateTip; a
 * plain setText would leave the old tooltip in place. Both size hints report zero width and keep
 * the label's own height.
 */
#include "status_panel.h"

#include <QPainter>
#include <QStyle>

namespace app {

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent) {
    // The text never widens the window: the panel takes the width the bar gives it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

void StatusPanel::setPanelText(const QString& text) {
    setText(text);
    updateTip();
}

// A text exactly as wide as the panel still fits: 100 pixels in 100 is not cut, 101 is.
bool StatusPanel::isCut() const {
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

QSize StatusPanel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

QSize StatusPanel::sizeHint() const {
    return {0, QLabel::sizeHint().height()};
}

void StatusPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
    p.setPen(palette().color(foregroundRole()));
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void StatusPanel::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    updateTip();
}

void StatusPanel::updateTip() {
    setToolTip(isCut() ? text() : QString());
}

}  // namespace app
