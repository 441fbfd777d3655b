#include "control_values.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "qt_text.h"

namespace app {

using profiles::LayoutLine;
using profiles::ValueForm;

namespace {

std::optional<int> toInt(const std::string& s) {
    bool ok = false;
    const int n = U(s).trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

QString dateFormat(const ValueFormats& f) {
    return f.date.isEmpty() ? QStringLiteral("dd.MM.yyyy") : f.date;
}

QString timeFormat(const ValueFormats& f) {
    return f.time.isEmpty() ? QStringLiteral("HH:mm:ss") : f.time;
}

// The format first, then with one-digit days, months and hours, which hand-edited files have.
QDate parseDate(const QString& text, const QString& format) {
    QDate d = QDate::fromString(text, format);
    if (!d.isValid()) {
        QString loose = format;
        // "dd.MM.yyyy" becomes "d.M.yyyy", so "5.3.2024" is read on this second try. The strict
        // format goes first, so text that fits it is never read by the looser one.
        loose.replace("dd", "d").replace("MM", "M");
        d = QDate::fromString(text, loose);
    }
    return d;
}

QTime parseTime(const QString& text, const QString& format) {
    QTime t = QTime::fromString(text, format);
    if (!t.isValid()) {
        QString loose = format;
        // Just the hour is loosened: "HH:mm:ss" becomes "H:mm:ss", which takes "9:05:00" but still
        // wants two digits for minutes and seconds.
        loose.replace("HH", "H").replace("hh", "h");
        t = QTime::fromString(text, loose);
    }
    return t;
}

// The model index of a grid line's cell: rows 1 to n are the grid's data rows (the grid has
// no fixed row of its own), column 1 the names.
QModelIndex cellOf(QAbstractItemView* view, int row) {
    // Without a model, or for row 0 and below, the index is invalid; callers test isValid before
    // they use the cell.
    if (!view->model() || row < 1) return {};
    // Line row 1 is model row 0, and column 1 is the second column of the model.
    return view->model()->index(row - 1, 1);
}

}  // namespace

QWidget* FindControl(QWidget* page, QWidget* window, const QString& name) {
    // The page goes first, so a name used on several pages means the control on this one.
    if (page)
        if (auto* w = page->findChild<QWidget*>(name)) return w;
    // When the window is the page itself, its children have already been searched.
    if (window && window != page) return window->findChild<QWidget*>(name);
    return nullptr;
}

std::optional<std::string> ReadValue(QWidget* control, const LayoutLine& line,
                                     const ValueFormats& formats) {
    if (!control) return std::nullopt;
    // A grid row overrides the form: the cell is read as display text, whatever line.form says.
    if (line.row > 0) {
        auto* view = qobject_cast<QAbstractItemView*>(control);
        if (!view) return std::nullopt;
        const QModelIndex cell = cellOf(view, line.row);
        if (!cell.isValid()) return std::nullopt;
        return cell.data(Qt::DisplayRole).toString().toStdString();
    }
    // Each cast gives null when the control is of another kind, so the cases below test the
    // pointers they accept and refuse everything else.
    auto* edit = qobject_cast<QLineEdit*>(control);
    auto* box = qobject_cast<QAbstractButton*>(control);
    auto* combo = qobject_cast<QComboBox*>(control);
    auto* spin = qobject_cast<QSpinBox*>(control);
    auto* picker = qobject_cast<QDateTimeEdit*>(control);
    switch (line.form) {
        case ValueForm::Text:
        case ValueForm::Password:
            if (edit) return edit->text().toStdString();
            // A password is taken from a line edit alone; plain text goes on to the other kinds.
            if (line.form == ValueForm::Password) return std::nullopt;
            if (combo) return combo->currentText().toStdString();
            if (spin) return std::to_string(spin->value());
            if (picker) return picker->text().toStdString();
            if (auto* label = qobject_cast<QLabel*>(control)) return label->text().toStdString();
            if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
                return memo->toPlainText().toStdString();
            return std::nullopt;
        case ValueForm::Flag1:
        case ValueForm::Flag0:
            // Both flag forms are read alike. The difference between them matters on writing,
            // where the form is passed to FlagTicks.
            if (box) return profiles::FlagText(box->isChecked());
            return std::nullopt;
        case ValueForm::ListPos:
            // A combo box with nothing selected gives "-1", which PrepareWrite turns back into no
            // selection.
            if (combo) return std::to_string(combo->currentIndex());
            return std::nullopt;
        case ValueForm::Integer:
            if (spin) return std::to_string(spin->value());
            return std::nullopt;
        case ValueForm::Date:
            if (picker) return picker->date().toString(dateFormat(formats)).toStdString();
            return std::nullopt;
        case ValueForm::Time:
            if (picker) return picker->time().toString(timeFormat(formats)).toStdString();
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::function<void()>> PrepareWrite(QWidget* control, const LayoutLine& line,
                                                  const std::string& value,
                                                  const ValueFormats& formats) {
    if (!control) return std::nullopt;
    const QString text = U(value);
    if (line.row > 0) {
        auto* view = qobject_cast<QAbstractItemView*>(control);
        if (!view || !cellOf(view, line.row).isValid()) return std::nullopt;
        const int row = line.row;
        return [view, row, text] { view->model()->setData(cellOf(view, row), text, Qt::EditRole); };
    }
    auto* edit = qobject_cast<QLineEdit*>(control);
    auto* box = qobject_cast<QAbstractButton*>(control);
    auto* combo = qobject_cast<QComboBox*>(control);
    auto* spin = qobject_cast<QSpinBox*>(control);
    auto* picker = qobject_cast<QDateTimeEdit*>(control);
    switch (line.form) {
        case ValueForm::Text:
        case ValueForm::Password:
            if (edit) return [edit, text] { edit->setText(text); };
            if (line.form == ValueForm::Password) return std::nullopt;
            if (combo) return [combo, text] { combo->setCurrentText(text); };
            if (spin) {
                const std::optional<int> n = toInt(value);
                if (!n) return std::nullopt;
                return [spin, n] { spin->setValue(*n); };
            }
            if (picker) {
                const QDateTime at = QDateTime::fromString(text, picker->displayFormat());
                if (!at.isValid()) return std::nullopt;
                return [picker, at] { picker->setDateTime(at); };
            }
            if (auto* label = qobject_cast<QLabel*>(control))
                return [label, text] { label->setText(text); };
            if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
                return [memo, text] { memo->setPlainText(text); };
            return std::nullopt;
        case ValueForm::Flag1:
        case ValueForm::Flag0: {
            if (!box) return std::nullopt;
            const bool on = profiles::FlagTicks(line.form, value);
            return [box, on] { box->setChecked(on); };
        }
        case ValueForm::ListPos: {
            const std::optional<int> n = toInt(value);
            if (!combo || !n) return std::nullopt;
            // A position outside the items selects none, as -1 does.
            return [combo, n] { combo->setCurrentIndex(*n >= 0 && *n < combo->count() ? *n : -1); };
        }
        case ValueForm::Integer: {
            const std::optional<int> n = toInt(value);
            if (!spin || !n) return std::nullopt;
            return [spin, n] { spin->setValue(*n); };
        }
        case ValueForm::Date: {
            if (!picker) return std::nullopt;
            const QDate d = parseDate(text.trimmed(), dateFormat(formats));
            if (!d.isValid()) return std::nullopt;
            return [picker, d] { picker->setDate(d); };
        }
        case ValueForm::Time: {
            if (!picker) return std::nullopt;
            const QTime t = parseTime(text.trimmed(), timeFormat(formats));
            if (!t.isValid()) return std::nullopt;
            return [picker, t] { picker->setTime(t); };
        }
    }
    return std::nullopt;
}

}  // namespace app
