#include "wrt_gds.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "qt_text.h"

namespace goods {

using app::U;

namespace {

const char* kCaption = "Запис товарів в ЕККА";

}  // namespace

TWrtGds::TWrtGds(WrtGdsState& state, const QString& prepared_count, QWidget* parent)
    : QDialog(parent), state_(state), count_(prepared_count) {
    setObjectName("WrtGds");
    setWindowTitle(U(kCaption));
    // No system menu: the window closes through its two buttons only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(400, 120);

    auto* v = new QVBoxLayout(this);
    Panel1 = new QFrame;
    Panel1->setObjectName("Panel1");
    Panel1->setToolTip(U("Способи запису бази товарів"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(Panel1);
    RadioButton1 = new QRadioButton(U("Додавання/Оновлення"));
    RadioButton1->setObjectName("RadioButton1");
    RadioButton1->setToolTip(U("Додавання/оновлення товарів"));
    RadioButton2 = new QRadioButton(U("Запис бази"));
    RadioButton2->setObjectName("RadioButton2");
    RadioButton2->setToolTip(
        U("Запис бази\n (можна вказати зміщення ) цей метод є швидшим .\nЗапис  здійснюється без "
          "пошуку товару з таким же кодом і здійснюється перезаписом існуючої бази даних.\n\n"
          "Можна виконувати лише після ОБНУЛЕННЯ всі звітів."));
    SpinEdit1 = new QSpinBox;
    SpinEdit1->setObjectName("SpinEdit1");
    SpinEdit1->setToolTip(U("Поточна позиція для запису"));
    SpinEdit1->setRange(0, 999999);
    SpinEdit1->setValue(0);
    SpinEdit1->setEnabled(false);
    // At most four characters typed.
    SpinEdit1->findChild<QLineEdit*>()->setMaxLength(4);
    h->addWidget(RadioButton1);
    h->addWidget(RadioButton2);
    h->addWidget(SpinEdit1);
    v->addWidget(Panel1);

    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(U("Виконати"));
    Button1->setObjectName("Button1");
    Button2 = new QPushButton(U("Вихід"));
    Button2->setObjectName("Button2");
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    v->addLayout(buttons);

    // clicked follows a user's click and not setChecked, so the default choice below runs no
    // handler. That is why the field is disabled and WrAddMode is set by hand.
    connect(RadioButton1, &QRadioButton::clicked, this, &TWrtGds::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TWrtGds::RadioButton2Click);
    connect(Button1, &QPushButton::clicked, this, &TWrtGds::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TWrtGds::Button2Click);

    // FormCreate.
    RadioButton1->setChecked(true);
    state_.WrAddMode = true;
}

void TWrtGds::showEvent(QShowEvent* e) {
    // Built anew from the constant caption, so showing the dialog twice does not append the count
    // twice.
    setWindowTitle(U(kCaption) + " " + count_);
    QDialog::showEvent(e);
}

void TWrtGds::RadioButton1Click() {
    // The number stays in the disabled field and is there again when the user returns to the other
    // mode.
    SpinEdit1->setEnabled(false);
}

void TWrtGds::RadioButton2Click() {
    SpinEdit1->setEnabled(true);
}

void TWrtGds::Button1Click() {
    state_.OkFlag = 1;
    if (RadioButton2->isChecked()) {
        state_.WrBaseFrom = SpinEdit1->value();
        state_.WrAddMode = false;
    } else {
        // The field's number is ignored in this mode: 250 typed before switching back to adding
        // still gives WrBaseFrom 0.
        state_.WrBaseFrom = 0;
        state_.WrAddMode = true;
    }
    accept();
}

void TWrtGds::Button2Click() {
    state_.OkFlag = 0;
    state_.WrAddMode = true;
    // The base class is named on purpose: a plain reject() would be the override below, which
    // calls this method again without end.
    QDialog::reject();
}

void TWrtGds::reject() {
    Button2Click();
}

}  // namespace goods
