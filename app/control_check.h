// The control tables against the controls a builder made: every name a table gives is one
// control of the table's kind, switched by its block check box when the table names one.
#pragma once

#include <QStringList>

#include "control_tables.h"

class QWidget;

namespace app {

// What does not hold for the table under root, one text a problem naming the table and the
// control; empty when the builder made what the table says.
QStringList CheckControlTable(const QWidget& root, const controls::ControlTable& table);

// Every table under the window.
QStringList CheckControlTables(const QWidget& window);

}  // namespace app
