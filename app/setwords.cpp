// The start-up texts: captions, hints and placeholders that the build's message table gives
// to the window's controls, as the control tables list them. Controls without texts there keep
// their design captions in both builds. A control the window lacks is skipped here with a
// warning; debug builds stop at start-up on it (CheckControlTables), and the tests check every
// table.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

#include "setwords.h"

#include "main_form.h"

namespace app {

namespace {

using Prop = StartupProp;

QString compose(const controls::Text& t) {
    QString out;
    for (const controls::Piece& p : t.pieces) {
        if (p.type == controls::Piece::Type::Msg)
            out += W(p.msg);
        else if (p.type == controls::Piece::Type::Literal)
            out += QString::fromUtf8(p.literal);
    }
    return out;
}

}  // namespace

std::vector<StartupTarget> StartupTextTargets() {
    std::vector<StartupTarget> out;
    for (const controls::ControlTable& table : controls::kAllTables)
        for (const controls::Control& c : table.rows)
            for (const controls::Text& t : c.texts)
                if (t.used()) out.push_back({QString::fromLatin1(c.name), t.prop, compose(t)});
    return out;
}

void TForm1::setwords() {
    for (const StartupTarget& row : StartupTextTargets()) {
        const QString& name = row.name;
        const QString& text = row.text;
        // Menu items are actions; everything else is a widget.
        if (QAction* a = findChild<QAction*>(name)) {
            if (row.prop == Prop::Caption) {
                a->setText(text);
                if (QMenu* m = a->menu()) m->setTitle(text);
            } else {
                a->setStatusTip(text);
                a->setToolTip(text);
            }
            continue;
        }
        QWidget* w = findChild<QWidget*>(name);
        if (!w) {
            qWarning("setwords: no control %s", qPrintable(name));
            continue;
        }
        switch (row.prop) {
            case Prop::Caption: {
                const int page = DataExchange->indexOf(w);
                if (page >= 0) {
                    DataExchange->setTabText(page, text);
                    DataExchange->setTabToolTip(page, text);  // the tab's hint is its caption
                } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                    b->setText(text);
                } else if (auto* l = qobject_cast<QLabel*>(w)) {
                    l->setText(text);
                } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                    g->setTitle(text);
                }
                break;
            }
            case Prop::Hint:
                w->setToolTip(text);
                w->setStatusTip(text);
                break;
            case Prop::Placeholder:
                if (auto* e = qobject_cast<QLineEdit*>(w)) {
                    e->setPlaceholderText(text);
                } else if (auto* c = qobject_cast<QComboBox*>(w)) {
                    c->setPlaceholderText(text);
                    // An editable combo shows its edit's placeholder instead.
                    if (QLineEdit* edit = c->lineEdit()) edit->setPlaceholderText(text);
                }
                break;
        }
    }
    // The top item of the menu shows the model list's text.
    S1->setTitle(cb_ecrtyp->currentText());
}

}  // namespace app
