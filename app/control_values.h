// A control's value as the profile page files hold it, read and put back by the control's
// objectName and the value form of its line: edits, check boxes, combo boxes, spin edits, date
// and time pickers and the cells of a grid's column 1.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "page_layouts.h"

class QWidget;

namespace app {

struct ValueFormats {
    QString date;  // the user's short date format
    QString time;  // the user's long time format
};

// The control of that name on the page, or elsewhere in the window (a page file may hold a
// control of another page); nullptr when there is none.
QWidget* FindControl(QWidget* page, QWidget* window, const QString& name);

// The control's value in the line's form, as UTF-8; nothing when the control is of a kind the
// form does not fit (or the line's grid row does not exist).
std::optional<std::string> ReadValue(QWidget* control, const profiles::LayoutLine& line,
                                     const ValueFormats& formats);

// What putting value into the control takes, ready to run; nothing when the value does not
// convert for it (a date or time that reads as none, a number that is none) or the control is
// of a kind the form does not fit. Lets a page check every line before it changes any.
std::optional<std::function<void()>> PrepareWrite(QWidget* control,
                                                  const profiles::LayoutLine& line,
                                                  const std::string& value,
                                                  const ValueFormats& formats);

}  // namespace app
