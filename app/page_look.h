// The look every page shares: the page colour, and a group switched on or off.
#pragma once

#include <QColor>

class QWidget;

namespace app {

struct PageLook {
    // Every page and every greyed group: $00DCDCDC.
    static const QColor kColor;

    // Background of a group or a field: the window colour (the palette's Base, the colour
    // fields are filled with) when on, the page colour when off.
    static QColor Fill(const QWidget* w, bool on);
    // A group on: the window colour and the window text colour; off: the page colour and
    // grey text. Its background is painted.
    static void PaintGroup(QWidget* w, bool on);
    // Only the text: the window text colour when on, grey when off.
    static void PaintText(QWidget* w, bool on);
    // Only the background: the base colour of a line edit, the window colour of others.
    static void PaintFill(QWidget* w, const QColor& colour);
    // A page or the window: the page colour.
    static void PaintPage(QWidget* w);
};

}  // namespace app
