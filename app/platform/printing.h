// Prints text lines on a printer, one print job per copy, in the printer's default font.
#pragma once

#include <QPrinter>
#include <QStringList>

namespace platform {

// False when the printer could not be started.
bool PrintLines(QPrinter& printer, const QStringList& lines, int copies);

}  // namespace platform
