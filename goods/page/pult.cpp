#include "pult.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "qt_text.h"

namespace goods {

using app::U;

TPult::TPult(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("Pult");
    setWindowTitle(U("Приховати поле даних"));
    setFixedSize(kWidth, kHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame;
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setToolTip(
        U("Вимкнути перегляд списку вибраних полів бази Відмічене поле - відключено"));
    outer->addWidget(panel);
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(4, 2, 4, 2);

    struct BoxDef {
        QCheckBox** box;
        const char* name;
        const char* hint;
    };
    const BoxDef kBoxes[] = {
        {&cbX, "cbX", "Field X"},
        {&cbCODE, "cbCODE", "Field CODE"},
        {&cbDEP, "cbDEP", "Field DEP"},
        {&cbPRICE, "cbPRICE", "Field PRICE"},
        {&cbBARCODE, "cbBARCODE", "Field BARCODE"},
        {&cbNAME, "cbNAME", "Field NAME"},
        {&cbQTY, "cbQTY", "Field QTY (Quantity)"},
        {&cbTAX, "cbTAX", "Field TAX"},
        {&cbDIV, "cbDIV", "Field DIV"},
        {&cbSLDSBL, "cbSLDSBL", "Field SLDSBL (Sale disabled)"},
        {&cbRECNTDSBL, "cbRECNTDSBL", "Field RECNTDSBL (Recount disabled)"},
        {&cbSNGLSL, "cbSNGLSL", "Field SNGLSL (Single sale)"},
        {&cbChQty, "cbChQty", "Field INTRNL"},
    };
    int col = 0;
    for (const BoxDef& d : kBoxes) {
        auto* b = new QCheckBox;
        b->setObjectName(d.name);
        b->setToolTip(U(d.hint));
        *d.box = b;
        boxes[static_cast<std::size_t>(col)] = b;
        g->addWidget(b, 1, col++);
    }

    struct ButtonDef {
        QPushButton** button;
        const char* name;
        const char* label;
        const char* hint;
        QStyle::StandardPixmap icon;
        void (TPult::*handler)();
    };
    const ButtonDef kButtons[] = {
        {&bt_apply, "bt_apply", "Застосувати", "Застосувати", QStyle::SP_DialogApplyButton,
         &TPult::bt_applyClick},
        {&bt_unHide, "bt_unHide", "Показати все ", "Підключені всі поля",
         QStyle::SP_DialogResetButton, &TPult::bt_unHideClick},
        {&bt_close, "bt_close", "Закрити", "Закрити", QStyle::SP_DialogCloseButton,
         &TPult::bt_closeClick},
    };
    for (const ButtonDef& d : kButtons) {
        auto* l = new QLabel(U(d.label));
        l->setObjectName(QString::fromLatin1(d.name) + "Label");
        g->addWidget(l, 0, col);
        auto* b = new QPushButton;
        b->setObjectName(d.name);
        b->setToolTip(U(d.hint));
        b->setIcon(style()->standardIcon(d.icon));
        *d.button = b;
        connect(b, &QPushButton::clicked, this, d.handler);
        g->addWidget(b, 1, col++);
    }
}

void TPult::showEvent(QShowEvent* e) {
    for (QCheckBox* b : boxes) b->setVisible(b != cbChQty);
    if (QWidget* p = parentWidget()) move(p->geometry().center() - rect().center());
    QDialog::showEvent(e);
}

void TPult::bt_applyClick() {
    // The strip records; the goods grid's columns stay as they are.
}

void TPult::bt_unHideClick() {
    for (QCheckBox* b : boxes) b->setChecked(b == cbChQty);
    bt_applyClick();
}

void TPult::presetQuantityView() {
    for (QCheckBox* b : boxes)
        b->setChecked(b != cbX && b != cbCODE && b != cbNAME && b != cbChQty);
    bt_applyClick();
}

void TPult::bt_closeClick() {
    done(QDialog::Accepted);
}

}  // namespace goods
