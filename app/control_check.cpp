#include "control_check.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>

#include "block_page.h"

namespace app {

using controls::Kind;

namespace {

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Edit:
            return "line edit";
        case Kind::Check:
            return "check box";
        case Kind::Combo:
            return "combo box";
        case Kind::Spin:
            return "spin edit";
        case Kind::Date:
            return "date picker";
        case Kind::Time:
            return "time picker";
        case Kind::Grid:
            return "grid";
        case Kind::Radio:
            return "radio button";
        case Kind::Button:
            return "button";
        case Kind::ToolButton:
            return "tool button";
        case Kind::Label:
            return "label";
        case Kind::Group:
            return "group box";
        case Kind::Frame:
            return "panel";
        case Kind::Sheet:
            return "page";
        case Kind::Action:
            break;
    }
    return "menu item";
}

bool isSheet(const QWidget& w) {
    for (const QWidget* p = w.parentWidget(); p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<const QTabWidget*>(p)) return tabs->indexOf(&w) >= 0;
    return false;
}

bool hasKind(const QWidget& w, Kind kind) {
    switch (kind) {
        case Kind::Edit:
            return qobject_cast<const QLineEdit*>(&w);
        case Kind::Check:
            return qobject_cast<const QCheckBox*>(&w);
        case Kind::Combo:
            return qobject_cast<const QComboBox*>(&w);
        case Kind::Spin:
            return qobject_cast<const QSpinBox*>(&w);
        case Kind::Date:
            return qobject_cast<const QDateEdit*>(&w);
        case Kind::Time:
            return qobject_cast<const QTimeEdit*>(&w);
        case Kind::Grid:
            return qobject_cast<const QTableWidget*>(&w);
        case Kind::Radio:
            return qobject_cast<const QRadioButton*>(&w);
        case Kind::Button:
            return qobject_cast<const QPushButton*>(&w);
        case Kind::ToolButton:
            return qobject_cast<const QToolButton*>(&w);
        case Kind::Label:
            return qobject_cast<const QLabel*>(&w);
        case Kind::Group:
            return qobject_cast<const QGroupBox*>(&w);
        case Kind::Frame:
            return qobject_cast<const QFrame*>(&w);
        case Kind::Sheet:
            return isSheet(w);
        case Kind::Action:
            break;
    }
    return false;
}

// Whether the block of box switches w: w is the block's body or lies in it. A box that no block
// page owns (the window's status block) switches by its handler alone, which its tests see.
bool switchedBy(const QWidget& w, const QCheckBox& box) {
    const QString name = box.objectName();
    for (const QWidget* p = box.parentWidget(); p; p = p->parentWidget())
        if (auto* page = qobject_cast<const BlockPage*>(p))
            if (QGroupBox* body = page->body(name)) return body == &w || body->isAncestorOf(&w);
    return true;
}

}  // namespace

QStringList CheckControlTable(const QWidget& root, const controls::ControlTable& table) {
    QStringList out;
    const QString title = QString::fromLatin1(table.title);
    // The page of that name, once named as missing.
    QStringList missing;
    auto sheetOf = [&](const char* name) -> const QWidget* {
        const QWidget* sheet = root.findChild<QWidget*>(QString::fromLatin1(name));
        if (sheet && isSheet(*sheet)) return sheet;
        if (!missing.contains(QLatin1String(name))) {
            missing << QLatin1String(name);
            out << title + ": no page " + QString::fromLatin1(name);
        }
        return nullptr;
    };
    if (table.sheet) sheetOf(table.sheet);
    for (const controls::Control& c : table.rows) {
        const QString name = QString::fromLatin1(c.name);
        auto problem = [&](const QString& what) { out << title + ": " + name + ": " + what; };
        if (c.kind == Kind::Action) {
            const auto found = root.findChildren<QAction*>(name);
            if (found.size() != 1) problem(found.isEmpty() ? "no such menu item" : "named twice");
            continue;
        }
        const auto found = root.findChildren<QWidget*>(name);
        if (found.isEmpty()) {
            problem("no such control");
            continue;
        }
        if (found.size() > 1) problem("named twice");
        const QWidget& w = *found.front();
        if (const char* on = c.sheet ? c.sheet : table.sheet)
            if (const QWidget* sheet = sheetOf(on); sheet && !sheet->isAncestorOf(&w))
                problem("not on " + QString::fromLatin1(on));
        if (!hasKind(w, c.kind))
            problem(QString("a %1, not a %2")
                        .arg(QString::fromLatin1(w.metaObject()->className()),
                             QString::fromLatin1(kindName(c.kind))));
        if (c.onOff) {
            const QString box = QString::fromLatin1(c.onOff);
            const QCheckBox* b = root.findChild<QCheckBox*>(box);
            if (!b)
                problem("no block check box " + box);
            else if (!switchedBy(w, *b))
                problem("not in the block of " + box);
        }
    }
    return out;
}

QStringList CheckControlTables(const QWidget& window) {
    QStringList out;
    for (const controls::ControlTable& table : controls::kAllTables)
        out << CheckControlTable(window, table);
    return out;
}

}  // namespace app
