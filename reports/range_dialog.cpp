/*
 * Builds a modal form on the stack, runs it and turns what was entered into a RangeAnswer. The
 * mode decides whether the edits are restricted and whether three content boxes appear. The layout
 * hands the widgets to the dialog, which destroys them on return, so texts and ticks are copied
 * out first.
 */
#include "range_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace reports {

RangeAnswer StandInRangeDialog(QWidget* parent, const QString& mode, const QString& from,
                               const QString& to) {
    QDialog box(parent);
    box.setWindowTitle(QString::fromUtf8("Діапазон вводу"));
    auto* form = new QFormLayout(&box);
    auto* start = new QLineEdit(from);
    auto* end = new QLineEdit(to);
    const bool limited = mode == "x3" || mode == "x3p" || mode == "z3" || mode == "gds";
    if (limited) {
        // The length limit also cuts a longer preset text. The pattern accepts an empty text, so a
        // bound may be left blank; each validator is owned by its edit.
        for (QLineEdit* e : {start, end}) {
            e->setMaxLength(6);
            e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
        }
    }
    form->addRow(QString::fromUtf8("Початок"), start);
    form->addRow(QString::fromUtf8("Кінець"), end);
    QCheckBox* boxes[3] = {nullptr, nullptr, nullptr};
    const bool x3 = mode == "x3";
    if (x3) {
        auto* row = new QHBoxLayout;
        const char* captions[3] = {"Найменування", "Штрих-код", "Кількість"};
        for (int i = 0; i < 3; ++i) {
            boxes[i] = new QCheckBox(QString::fromUtf8(captions[i]));
            boxes[i]->setChecked(true);
            row->addWidget(boxes[i]);
        }
        form->addRow(row);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    form->addRow(buttons);

    RangeAnswer a;
    // This is what a cancel returns: an empty mode for "x3", otherwise the mode passed in, with ok
    // false and both texts empty.
    a.mode = x3 ? QString() : mode;
    if (box.exec() != QDialog::Accepted) return a;
    a.ok = true;
    a.from = start->text();
    a.to = end->text();
    // The boxes weigh 1, 2 and 4 from left to right: name and stock ticked without the barcode
    // give 1 + 4, so the mode becomes "5".
    int mask = 7;
    if (x3)
        mask = (boxes[0]->isChecked() ? 1 : 0) + (boxes[1]->isChecked() ? 2 : 0) +
               (boxes[2]->isChecked() ? 4 : 0);
    a.mode = QString::number(mask);
    return a;
}

}  // namespace reports
