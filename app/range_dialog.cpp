#include "range_dialog.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShowEvent>

#include "window_text.h"

namespace app {
namespace {

QLabel* TitleLabel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 128, 0));
    l->setPalette(p);
    return l;
}

QCheckBox* ContentBox(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setChecked(true);
    b->setToolTip(hint);
    return b;
}

}  // namespace

TForm3::TForm3(RangeState& state, QWidget* parent) : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Діапазон вводу"));
    setFixedSize(370, 155);

    Label1 = TitleLabel(this, "Label1", W(texts::WMsg::GdsRangeStart));
    Label2 = TitleLabel(this, "Label2", W(texts::WMsg::GdsRangeEnd));
    Label1->setGeometry(16, 10, 160, 18);
    Label2->setGeometry(192, 10, 160, 18);

    BarStart = new QLineEdit(QStringLiteral("1"), this);
    BarStart->setObjectName(QStringLiteral("BarStart"));
    BarStart->setToolTip(QStringLiteral("Початкове значення"));
    BarStart->setGeometry(16, 30, 160, 24);
    BarEnd = new QLineEdit(QStringLiteral("999999"), this);
    BarEnd->setObjectName(QStringLiteral("BarEnd"));
    BarEnd->setToolTip(QStringLiteral("Кінцеве значення"));
    BarEnd->setGeometry(192, 30, 160, 24);

    PanX3 = new QWidget(this);
    PanX3->setObjectName(QStringLiteral("PanX3"));
    PanX3->setGeometry(8, 62, 354, 36);
    cbName = ContentBox(PanX3, "cbName", QStringLiteral("Найменування"),
                        QStringLiteral("Передавати / Не передавати найменування товару"));
    cbBarcode = ContentBox(PanX3, "cbBarcode", QStringLiteral("Штрих-код"),
                           QStringLiteral("Передавати / Не передавати штрих-код товару"));
    cbQty = ContentBox(PanX3, "cbQty", QStringLiteral("Кількість"),
                       QStringLiteral("Передавати / Не передавати залишок товару"));
    cbName->setGeometry(8, 8, 120, 20);
    cbBarcode->setGeometry(132, 8, 100, 20);
    cbQty->setGeometry(240, 8, 110, 20);

    bt_Ok = new QPushButton(QStringLiteral("Виконати"), this);
    bt_Ok->setObjectName(QStringLiteral("bt_Ok"));
    bt_Ok->setDefault(true);
    bt_Ok->setGeometry(96, 112, 84, 28);
    bt_Cancel = new QPushButton(QStringLiteral("Відміна"), this);
    bt_Cancel->setObjectName(QStringLiteral("bt_Cancel"));
    bt_Cancel->setGeometry(192, 112, 84, 28);
    connect(bt_Ok, &QPushButton::clicked, this, &TForm3::bt_OkClick);
    connect(bt_Cancel, &QPushButton::clicked, this, &TForm3::reject);

    // FormCreate.
    BarStart->setText(QString::fromStdString(state_.RangeFrom));
    BarEnd->setText(QString::fromStdString(state_.RangeTo));
    PanX3->hide();
}

int TForm3::contentMask() const {
    return (cbQty->isChecked() ? 4 : 0) + (cbBarcode->isChecked() ? 2 : 0) +
           (cbName->isChecked() ? 1 : 0);
}

void TForm3::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return;  // shown again after being minimised: nothing to redo
    const std::string& mode = state_.RangeMode;
    const bool limited = mode == "gds" || mode == "x3" || mode == "x3p" || mode == "z3";
    if (limited) {
        auto* digits =
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
        for (QLineEdit* edit : {BarStart, BarEnd}) {
            edit->setMaxLength(6);
            edit->setValidator(digits);
        }
    }
    if (mode == "x3") {
        PanX3->show();
        state_.RangeMode.clear();
    }
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void TForm3::bt_OkClick() {
    state_.RangeFrom = BarStart->text().toStdString();
    state_.RangeTo = BarEnd->text().toStdString();
    state_.RangeMode = std::to_string(contentMask());
    state_.OkFlag = 1;
    accept();
}

void TForm3::reject() {
    state_.RangeFrom.clear();
    state_.RangeTo.clear();
    state_.OkFlag = 0;
    QDialog::reject();
}

}  // namespace app
