#include "ej_flags_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <limits>

#include "window_text.h"

namespace reports {

using app::W;

namespace {

// Hands back the same pointer with its own type, so that a widget can be created, named and stored
// in one expression.
template <class T>
T* Named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QSpinBox* NumberEdit(QWidget* parent, const char* name) {
    auto* s = Named(new QSpinBox(parent), name);
    // The top is 2147483647, the largest number EjChoice's 32-bit fields can hold.
    s->setRange(0, std::numeric_limits<int32_t>::max());
    s->setValue(0);
    // Ten digits at most, as the register's numbers have.
    s->findChild<QLineEdit*>()->setMaxLength(10);
    return s;
}

}  // namespace

TEJ_flags::TEJ_flags(EjFlags& results, std::function<void(const QString&)> refused, QWidget* parent)
    : QDialog(parent), results_(results), refused_(std::move(refused)) {
    setObjectName(QStringLiteral("EJ_flags"));
    setWindowTitle(QStringLiteral("Параметри зчитування електронного журналу"));
    setFixedSize(400, 280);

    StaticText3 =
        Named(new QLabel(QStringLiteral("Виберіть потрібні параметри"), this), "StaticText3");
    StaticText4 = Named(new QLabel(QStringLiteral("для формування звіту"), this), "StaticText4");
    StaticText3->setGeometry(16, 8, 368, 18);
    StaticText4->setGeometry(16, 26, 368, 18);

    rbAll = Named(new QRadioButton(QStringLiteral("Весь журнал"), this), "rbAll");
    rbRcpts = Named(new QRadioButton(QStringLiteral("По чеках"), this), "rbRcpts");
    rbRecords = Named(new QRadioButton(QStringLiteral("По записах"), this), "rbRecords");
    auto* ranges = new QButtonGroup(this);
    int y = 54;
    // Rows start at 54, 80 and 106; the last ends at 128, just above the panel at 136.
    for (QRadioButton* rb : {rbAll, rbRcpts, rbRecords}) {
        ranges->addButton(rb);
        rb->setGeometry(16, y, 170, 22);
        y += 26;
    }
    rbAll->setChecked(true);

    cbRcptOnly = Named(new QCheckBox(QStringLiteral("Тільки чеки"), this), "cbRcptOnly");
    cbName = Named(new QCheckBox(QStringLiteral("Назва товару"), this), "cbName");
    cbBarcode = Named(new QCheckBox(QStringLiteral("Штрих-код"), this), "cbBarcode");
    // Back to the first row: the check boxes stand level with the radio buttons.
    y = 54;
    for (QCheckBox* cb : {cbRcptOnly, cbName, cbBarcode}) {
        cb->setGeometry(210, y, 174, 22);
        y += 26;
    }

    // The caption and both number fields are children of this frame, so hiding or showing it
    // covers them too.
    pvalues = Named(new QFrame(this), "pvalues");
    pvalues->setFrameShape(QFrame::StyledPanel);
    pvalues->setGeometry(16, 136, 368, 84);
    lblHow = Named(new QLabel(pvalues), "lblHow");
    lblHow->setGeometry(8, 4, 352, 18);
    StaticText1 = Named(new QLabel(QStringLiteral("Початковий номер"), pvalues), "StaticText1");
    StaticText2 = Named(new QLabel(QStringLiteral("Кінцевий номер"), pvalues), "StaticText2");
    StaticText1->setGeometry(8, 26, 170, 18);
    StaticText2->setGeometry(190, 26, 170, 18);
    SpinEdit1 = NumberEdit(pvalues, "SpinEdit1");
    SpinEdit2 = NumberEdit(pvalues, "SpinEdit2");
    SpinEdit1->setGeometry(8, 46, 170, 26);
    SpinEdit2->setGeometry(190, 46, 170, 26);

    btExec = Named(new QPushButton(QStringLiteral("Виконати"), this), "btExec");
    btExit = Named(new QPushButton(QStringLiteral("Вихід"), this), "btExit");
    btExec->setGeometry(96, 236, 96, 30);
    btExit->setGeometry(208, 236, 96, 30);
    btExec->setDefault(true);

    // The handlers hang on clicked, which setChecked does not emit: setting a button from code
    // does not run them.
    connect(rbAll, &QRadioButton::clicked, this, &TEJ_flags::rbAllClick);
    connect(rbRcpts, &QRadioButton::clicked, this, &TEJ_flags::rbRcptsClick);
    connect(rbRecords, &QRadioButton::clicked, this, &TEJ_flags::rbRecordsClick);
    connect(btExec, &QPushButton::clicked, this, &TEJ_flags::btExecClick);
    connect(btExit, &QPushButton::clicked, this, &TEJ_flags::btExitClick);

    // Comes last because it uses the widgets, whose pointers hold nothing usable until they are
    // created above.
    FormCreate();
}

// Qt hides a visible window when its flags change, so this belongs before the dialog is shown. The
// spin boxes are not reset here.
void TEJ_flags::FormCreate() {
    // Left through its two buttons only: no system menu and no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    rbAll->setChecked(true);
    pvalues->hide();
    results_.whole = true;
    for (QCheckBox* cb : {cbRcptOnly, cbName, cbBarcode}) cb->setChecked(false);
    lblHow->clear();
}

void TEJ_flags::rbAllClick() {
    // A click has checked the button already; this keeps the controls consistent when the handler
    // is called directly.
    rbAll->setChecked(true);
    lblHow->clear();
    pvalues->hide();
    results_.whole = true;
}

void TEJ_flags::rbRcptsClick() {
    rbRcpts->setChecked(true);
    lblHow->setText(W(texts::WMsg::EjReceipts));
    pvalues->show();
    results_.whole = false;
}

void TEJ_flags::rbRecordsClick() {
    rbRecords->setChecked(true);
    lblHow->setText(W(texts::WMsg::EjRecords));
    pvalues->show();
    results_.whole = false;
}

// The numbers are read even while their panel is hidden; for the whole journal EjFlagsAccept does
// not compare them.
EjChoice TEJ_flags::choice() const {
    EjChoice c;
    c.range = rbAll->isChecked()     ? EjRange::Whole
              : rbRcpts->isChecked() ? EjRange::Receipts
                                     : EjRange::Records;
    c.barcodes = cbBarcode->isChecked();
    c.names = cbName->isChecked();
    c.receiptsOnly = cbRcptOnly->isChecked();
    c.first = SpinEdit1->value();
    c.last = SpinEdit2->value();
    return c;
}

void TEJ_flags::btExecClick() {
    // A range whose start lies after its end would ask the register for nothing sensible.
    if (!EjFlagsAccept(choice(), results_)) {
        // The callback may be empty; the range is then refused without a message and the dialog
        // stays open all the same.
        if (refused_) refused_(W(texts::WMsg::RangeStartAfterEnd));
        return;
    }
    QDialog::accept();
}

// Goes through the override below, so the button and Escape both clear ok.
void TEJ_flags::btExitClick() {
    reject();
}

void TEJ_flags::reject() {
    // Cleared before the base class closes the dialog, so code that runs on its closing already
    // finds ok false.
    EjFlagsCancel(results_);
    QDialog::reject();
}

}  // namespace reports
