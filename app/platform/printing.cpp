#include "printing.h"

#include <QFontMetrics>
#include <QPainter>

namespace platform {

bool PrintLines(QPrinter& printer, const QStringList& lines, int copies) {
    // The copies are separate jobs, so the printer itself must not multiply them again.
    printer.setCopyCount(1);
    for (int copy = 0; copy < copies; ++copy) {
        QPainter painter;
        if (!painter.begin(&printer)) return false;
        const QFontMetrics fm(painter.font());
        const QRect page = painter.viewport();
        int y = fm.ascent();
        for (const QString& line : lines) {
            if (y + fm.descent() > page.height()) {
                printer.newPage();
                y = fm.ascent();
            }
            painter.drawText(0, y, line);
            y += fm.lineSpacing();
        }
        painter.end();
    }
    return true;
}

}  // namespace platform
