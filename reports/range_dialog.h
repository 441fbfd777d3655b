// How the reports page asks for a range. The window's range dialog (TForm3) answers through
// this one function: the page passes the mode and the preset texts, and takes back the
// confirmation, the two texts and what RangeMode holds afterwards (the X3 content mask after
// a confirmed "x3", which shows the name, barcode and stock boxes).
//
// TForm3 connects here: set ReportsPage::hooks().range to a function that sets RangeMode,
// RangeFrom and RangeTo, runs ViewBarRange and returns OkFlag, the texts and RangeMode.
// Until then StandInRangeDialog is used.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace reports {

struct RangeAnswer {
    bool ok = false;  // OkFlag 1
    QString from;     // RangeFrom: the start typed ("" after a cancel)
    QString to;       // RangeTo
    QString mode;     // RangeMode afterwards
};

using RangeDialogFn = std::function<RangeAnswer(QWidget* parent, const QString& mode,
                                                const QString& from, const QString& to)>;

// A plain modal box with the two edits (and the three X3 boxes in mode "x3"), used until
// TForm3 is connected.
RangeAnswer StandInRangeDialog(QWidget* parent, const QString& mode, const QString& from,
                               const QString& to);

}  // namespace reports
