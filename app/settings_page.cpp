// Page D: its controls, block check boxes, toggle, batches and the VAT block's two views. The
// block operations are in settings_page_ops.cpp.
#include "settings_page.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "page_host.h"

namespace app {

using texts::WMsg;

namespace {

// The widget is made without a parent and gets one when it is added to a layout. A name is needed
// only for labels that are looked up later.
QLabel* label(const char* text, const char* name = nullptr) {
    auto* l = new QLabel(QString::fromUtf8(text));
    if (name) l->setObjectName(name);
    return l;
}

// A max_length of 0 leaves Qt's own default limit in place; it does not mean an empty field.
QLineEdit* edit(const QString& name, int max_length, const char* hint = nullptr) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    if (max_length > 0) e->setMaxLength(max_length);
    if (hint) e->setToolTip(QString::fromUtf8(hint));
    return e;
}

QCheckBox* check(const QString& name, const char* caption, const char* hint = nullptr) {
    auto* c = new QCheckBox(QString::fromUtf8(caption));
    c->setObjectName(name);
    if (hint) c->setToolTip(QString::fromUtf8(hint));
    return c;
}

// Setting the range also moves the value into it: a new spin box holds 0, so one made with the
// range 1 to 8 starts at 1.
QSpinBox* spin(const QString& name, int lo, int hi, const char* hint = nullptr) {
    auto* s = new QSpinBox;
    s->setObjectName(name);
    s->setRange(lo, hi);
    if (hint) s->setToolTip(QString::fromUtf8(hint));
    return s;
}

// A password edit with a box beside it that shows the text while ticked.
void maskWith(QCheckBox* show, std::initializer_list<QLineEdit*> edits) {
    // The list is copied because the array behind an initializer_list is gone once the call
    // returns, while the lambda below runs on each later toggle. The edits must live as long as
    // the box; both callers put them in the same block.
    std::vector<QLineEdit*> list(edits);
    for (QLineEdit* e : list) e->setEchoMode(QLineEdit::Password);
    QObject::connect(show, &QCheckBox::toggled, show, [list](bool on) {
        for (QLineEdit* e : list) e->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });
}

// The build methods pick their rows by fixed index, from kBlocks[0] for date and time to
// kBlocks[6] for passwords. A row moved or inserted here gives a block the wrong names unless
// those indexes change too.
const BlockDef kBlocks[] = {
    {"cb_dattim", "gr_dattim", "gre_dattim", "     Дата і час", "Дата і час", false, true},
    {"cb_SurDisc", "gr_SurDisc", "gre_SurDisc", "     Націнка/Знижка", "", false, true},
    {"cb_payments", "gr_payments", "gre_payments", "     Типи оплати", "", true, true},
    {"cb_cashrs", "gr_cashiers", "gre_cashiers", "     Касири", "Касири", false, true},
    {"cb_departments", "gr_departments", "gre_departments", "     Відділи", "", false, true},
    {"cb_tax", "gr_tax", "gre_tax", "     ПДВ", "", false, false},
    {"cb_pwd", "gr_pwd", "gre_pwd", "     Паролі", "", true, true},
};

}  // namespace

SettingsPage::SettingsPage(PageHost& form, QWidget* parent) : BlockPage(form, parent) {
    setObjectName("SettSheet");
    auto* v = new QVBoxLayout(this);
    QWidget* bar = makeToolbar("SettToolbar", "bt_getp2", "bt_putp2", "bt_seldeselallp2",
                               "bt_svPrfD", "bt_ldPrfD", "Вибрати/Скасувати");
    v->addWidget(bar);
    connect(child<QPushButton>("bt_getp2"), &QPushButton::clicked, this,
            &SettingsPage::bt_getp2Click);
    connect(child<QPushButton>("bt_putp2"), &QPushButton::clicked, this,
            &SettingsPage::bt_putp2Click);
    connect(child<QPushButton>("bt_seldeselallp2"), &QPushButton::clicked, this,
            &SettingsPage::bt_seldeselallp2Click);

    auto* content = new QWidget;
    content->setObjectName("SettContent");
    auto* g = new QGridLayout(content);
    g->addWidget(buildDateTime(), 0, 0);
    g->addWidget(buildSurDisc(), 1, 0);
    g->addWidget(buildPasswords(), 2, 0);
    g->addWidget(buildCashiers(), 0, 1, 3, 1);
    g->addWidget(buildPayments(), 3, 0, 1, 2);
    g->addWidget(buildTax(), 4, 0, 1, 2);
    g->addWidget(buildDepartments(), 0, 2, 5, 1);
    g->setRowStretch(5, 1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName("SettScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    v->addWidget(scroll, 1);

    setTaxView(false);
    setExtras("cb_dattim", [this](bool on) {
        for (QWidget* w : std::initializer_list<QWidget*>{DateTimePicker1, DateTimePicker3}) {
            w->setEnabled(on);
            if (on) w->setVisible(true);
        }
    });
    setExtras("cb_SurDisc", [this](bool on) {
        for (const char* n : {"lbSurchUnit", "lbDiscntUnit"})
            PageLook::PaintText(child<QWidget>(n), on);
    });
    setExtras("cb_payments", [this](bool on) {
        for (const char* n : {"lbPayCol1", "lbPayCol2", "lbPayCol3", "lbPayCol4"})
            PageLook::PaintText(child<QWidget>(n), on);
    });
    setExtras("cb_departments",
              [this](bool on) { child<QWidget>("bt_departmclr")->setEnabled(on); });
    setExtras("cb_tax", [this](bool on) { taxExtras(on); });
    registerOps();
    initialState();
}

// --- blocks ---

QWidget* SettingsPage::buildDateTime() {
    QGroupBox* outer = makeBlock(kBlocks[0]);
    auto* g = new QGridLayout(body("cb_dattim"));
    // The pickers start from the PC's date and time at the moment the page is built.
    DateTimePicker1 = new QDateEdit(QDate::currentDate());
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker1->setToolTip(QString::fromUtf8("Дата"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat("dd.MM.yyyy");
    DateTimePicker3 = new QTimeEdit(QTime::currentTime());
    DateTimePicker3->setObjectName("DateTimePicker3");
    DateTimePicker3->setToolTip(QString::fromUtf8("Час"));
    DateTimePicker3->setDisplayFormat("HH:mm:ss");
    SrvDate = edit("SrvDate", 0);
    // The service date is for display: it is both read-only and disabled, and the extras for this
    // block do not enable it.
    SrvDate->setReadOnly(true);
    SrvDate->setEnabled(false);
    QCheckBox* timer = check("cb_timer", "Час ПК", "Якщо позначено , час ПК");
    connect(timer, &QCheckBox::toggled, this, &SettingsPage::cb_timerClick);
    g->addWidget(DateTimePicker1, 0, 0);
    g->addWidget(check("cb_dateset", "Каса", "Якщо позначено , дата до EККA"), 0, 1);
    g->addWidget(DateTimePicker3, 1, 0);
    g->addWidget(check("cb_timeset", "Час", "Якщо позначено , час до EККA"), 1, 1);
    g->addWidget(timer, 1, 2);
    g->addWidget(label("Дата сервісу", "lbsrvdat"), 2, 0);
    g->addWidget(SrvDate, 2, 1, 1, 2);
    return outer;
}

QWidget* SettingsPage::buildSurDisc() {
    QGroupBox* outer = makeBlock(kBlocks[1]);
    QGroupBox* b = body("cb_SurDisc");
    b->setToolTip(
        QString::fromUtf8("Націнка/знижка - дозволити/заборонити, встановити  значення  "));
    auto* g = new QGridLayout(b);
    // Both values count hundredths of a percent, so 250 stands for 2.50% and the top of the range,
    // 9999, for 99.99%.
    FixSurch = spin("FixSurch", 0, 9999);
    FixDiscnt = spin("FixDiscnt", 0, 9999);
    g->addWidget(label("Націнка"), 0, 0);
    g->addWidget(FixSurch, 0, 1);
    g->addWidget(label("x0.01%", "lbSurchUnit"), 0, 2);
    g->addWidget(check("cb_Surch", "Дозволити"), 0, 3);
    g->addWidget(label("Знижка"), 1, 0);
    g->addWidget(FixDiscnt, 1, 1);
    g->addWidget(label("x0.01%", "lbDiscntUnit"), 1, 2);
    g->addWidget(check("cb_dicnt", "Дозволити"), 1, 3);
    return outer;
}

namespace {

// Holds the object names of one payment row's widgets; initial is the exception, being the text
// first shown in the name field.
struct PayRow {
    const char *name, *initial, *pay, *refund, *in, *out, *factor, *divider;
};

// The names follow no single pattern (cashfactor but Cardfactor, Paymnt4 but Paymnt5_us1), so they
// are listed instead of being made from a number. Lookups elsewhere need exactly this spelling.
// The row order counts as well: the first three rows are made read-only.
const PayRow kPayRows[] = {
    {"Paymnt1", "Готівка", "cb_payCash", "cb_refundcash", "cb_incash", "cb_outCash", "cashfactor",
     "cashdivider"},
    {"Paymnt2", "Чек", "cb_paycheck", "cb_refundcheck", "cb_incheck", "cb_outCheck", "checkfactor",
     "checkdivider"},
    {"Paymnt3", "Картка", "cb_payCredit", "cb_refundcredit", "cb_incredit", "cb_outCredit",
     "creditfactor", "creditdivider"},
    {"Paymnt4", "Тип користувача 0", "cb_payUs0", "cb_refundUs0", "cb_inUs0", "cb_outUs0",
     "Cardfactor", "Carddivider"},
    {"Paymnt5_us1", "Тип користувача 1", "cb_payUs1", "cb_refundUs1", "cb_inUs1", "cb_outUs1",
     "Us1factor", "Us1divider"},
    {"Paymnt6_us2", "Тип користувача 2", "cb_payUs2", "cb_refundUs2", "cb_inUs2", "cb_outUs2",
     "Us2factor", "Us2divider"},
    {"Paymnt7_us3", "Тип користувача 3", "cb_payUs3", "cb_refundUs3", "cb_inUs3", "cb_outUs3",
     "Us3factor", "Us3divider"},
    {"Paymnt8_us4", "Тип користувача 4", "cb_payUs4", "cb_refundUs4", "cb_inUs4", "cb_outUs4",
     "Us4factor", "Us4divider"},
};

}  // namespace

QWidget* SettingsPage::buildPayments() {
    QGroupBox* outer = makeBlock(kBlocks[2]);
    QGroupBox* b = body("cb_payments");
    b->setToolTip(QString::fromUtf8("Типи  оплати"));
    auto* g = new QGridLayout(b);
    const char* cols[] = {"Оплата", "Повернення", "Внесення", "Винесення"};
    // The temporary string lives until the whole statement ends, and label has copied it into the
    // object name by then. Column 0 is left for the payment names, so lbPayCol1 stands in column
    // 1.
    for (int c = 0; c < 4; ++c)
        g->addWidget(label(cols[c], ("lbPayCol" + std::to_string(c + 1)).c_str()), 0, c + 1);
    QLabel* lf = label("Множник", "lbPayFactor");
    QLabel* ld = label("Дільник", "lbPayDivider");
    // The factor and divider headings are hidden here, as are the fields under them, but they
    // exist and can be found by name.
    lf->setVisible(false);
    ld->setVisible(false);
    g->addWidget(lf, 0, 5);
    g->addWidget(ld, 0, 6);
    int row = 1;
    for (const PayRow& p : kPayRows) {
        // Row 0 holds the headings, so the count starts at 1 and rows 1 to 3 are the fixed ones.
        // Their names cannot be typed over and their boxes are disabled, while rows 4 to 8 can be
        // edited.
        const bool fixed = row <= 3;  // cash, cheque and card come from the register only
        QLineEdit* name = edit(p.name, 0, fixed ? "Лише читання з EККA" : nullptr);
        name->setText(QString::fromUtf8(p.initial));
        name->setReadOnly(fixed);
        g->addWidget(name, row, 0);
        // The column runs on through both inner loops: 1 to 4 for the check boxes, then 5 and 6
        // for factor and divider, which matches the headings.
        int c = 1;
        for (const char* n : {p.pay, p.refund, p.in, p.out}) {
            QCheckBox* cb = check(n, "");
            cb->setEnabled(!fixed);
            g->addWidget(cb, row, c++, Qt::AlignCenter);
        }
        for (const char* n : {p.factor, p.divider}) {
            QLineEdit* e = edit(n, 0);
            // The hidden fields start at 1, a factor and divider that change nothing.
            e->setText("1");
            e->setReadOnly(fixed);
            e->setVisible(false);
            g->addWidget(e, row, c++);
        }
        ++row;
    }
    // After eight payment rows the counter stands at 9, so this box goes directly below the last
    // one.
    g->addWidget(check("cb_combipay", "Дозвіл комбінованої оплати"), row, 0, 1, 5);
    return outer;
}

QWidget* SettingsPage::buildCashiers() {
    QGroupBox* outer = makeBlock(kBlocks[3]);
    auto* g = new QGridLayout(body("cb_cashrs"));
    // The range matches the eight name and password rows built below.
    SpinEdit8 = spin("SpinEdit8", 1, 8);
    g->addWidget(label("Дозволено  касирів", "lbCashiersAllowed"), 0, 0, 1, 2);
    g->addWidget(SpinEdit8, 0, 2);
    QCheckBox* show = check("cb_showcshpwd", "Показати паролі");
    std::vector<QLineEdit*> pwds;
    for (int n = 1; n <= 8; ++n) {
        g->addWidget(new QLabel(QString::number(n)), n, 0);
        g->addWidget(edit("Cash" + QString::number(n), 24, "Прізвище касира"), n, 1);
        QLineEdit* p = edit("pwd" + QString::number(n), 8, "Пароль касира");
        // The field starts with one blank and not empty, so code that reads it before anything is
        // typed gets " ".
        p->setText(" ");
        p->setMaximumWidth(90);
        pwds.push_back(p);
        g->addWidget(p, n, 2);
    }
    // An initializer_list cannot be made from a vector, so the eight edits are written out; the
    // list has to follow the loop above if the number of rows changes.
    maskWith(show, {pwds[0], pwds[1], pwds[2], pwds[3], pwds[4], pwds[5], pwds[6], pwds[7]});
    g->addWidget(show, 9, 1, 1, 2);
    return outer;
}

QWidget* SettingsPage::buildDepartments() {
    QGroupBox* outer = makeBlock(kBlocks[4]);
    auto* v = new QVBoxLayout(body("cb_departments"));
    StringGrid2 = new QTableWidget(64, 2);
    StringGrid2->setObjectName("StringGrid2");
    StringGrid2->setToolTip(QString::fromUtf8("Назви відділів, кількість 64 "));
    StringGrid2->setHorizontalHeaderLabels({QString(), QString::fromUtf8("Название отдела")});
    StringGrid2->verticalHeader()->setVisible(false);
    StringGrid2->setColumnWidth(0, 24);
    StringGrid2->setColumnWidth(1, 500);
    StringGrid2->setMinimumWidth(300);
    // Both cells of each row get an item, so every cell has one to read or set. The number in the
    // first column cannot be edited.
    for (int r = 0; r < 64; ++r) {
        auto* num = new QTableWidgetItem(QString::number(r + 1));
        num->setFlags(num->flags() & ~Qt::ItemIsEditable);
        StringGrid2->setItem(r, 0, num);
        StringGrid2->setItem(r, 1, new QTableWidgetItem);
    }
    // A name holds at most 24 characters.
    connect(StringGrid2, &QTableWidget::itemChanged, this, [](QTableWidgetItem* item) {
        // Cutting the text sets it again and so emits itemChanged once more; that second call
        // finds 24 characters and stops. A name of 30 characters loses its last 6. The connection
        // is made after the table is filled, so the filling does not pass through here.
        if (item->column() == 1 && item->text().size() > 24) item->setText(item->text().left(24));
    });
    v->addWidget(StringGrid2, 1);
    auto* row = new QHBoxLayout;
    auto* clr = new QPushButton("Clr");
    clr->setObjectName("bt_departmclr");
    clr->setToolTip(QString::fromUtf8("Очистити назви всіх відділів"));
    connect(clr, &QPushButton::clicked, this, &SettingsPage::bt_departmclrClick);
    auto* fill = new QPushButton(QString::fromUtf8("Заповнити"));
    fill->setObjectName("Button32");
    fill->setToolTip("Fill names from Cell1 as Cell1+Order Number");
    // The button is hidden but connected all the same, so its handler works as soon as something
    // shows it.
    fill->setVisible(false);
    connect(fill, &QPushButton::clicked, this, &SettingsPage::Button32Click);
    row->addWidget(clr);
    row->addWidget(fill);
    row->addStretch();
    v->addLayout(row);
    return outer;
}

QWidget* SettingsPage::buildTax() {
    QGroupBox* outer = makeBlock(kBlocks[5]);
    QGroupBox* b = body("cb_tax");
    b->setToolTip(QString::fromUtf8("Дані тільки зчитуються"));
    blockBox("cb_tax")->setToolTip(QString::fromUtf8("Лише читання"));
    auto* g = new QGridLayout(b);
    QLineEdit* recnum = edit("vatrecnum", 0);
    recnum->setReadOnly(true);
    QLineEdit* recdate = edit("daterecvat", 0);
    recdate->setReadOnly(true);
    recdate->setText("00.00.0000");
    g->addWidget(label("Номер запису про ПДВ"), 0, 0, 1, 2);
    g->addWidget(recnum, 0, 2);
    g->addWidget(label("Дата запису"), 0, 3);
    g->addWidget(recdate, 0, 4, 1, 2);
    QCheckBox* incl = check("cbvatincl", "ПДВ включено у вартість");
    incl->setChecked(true);
    incl->setEnabled(false);
    QCheckBox* levy = check("cbaddtax", "Додатковий збір дозволений");
    levy->setEnabled(false);
    QCheckBox* alg = check("cbalgaddtax", "Другий алгоритм для підрахунку додаткового збору ");
    alg->setEnabled(false);
    g->addWidget(incl, 1, 0, 1, 2);
    g->addWidget(levy, 1, 2, 1, 2);
    g->addWidget(alg, 1, 4, 1, 3);
    for (int i = 1; i <= 5; ++i) {
        const QString n = QString::number(i);
        const int row = i + 1;
        g->addWidget(new QLabel(n), row, 0);
        QLineEdit* vat = edit("vat" + n, 16);
        vat->setReadOnly(true);
        QSpinBox* vatv = spin("vatv" + n, 0, 9999, "x 0.01%");
        QLineEdit* tax = edit("tax" + n, 16);
        tax->setReadOnly(true);
        QSpinBox* taxv = spin("taxv" + n, 0, 9999, "x 0.01%");
        QLineEdit* name = edit("addtaxname" + n, 16);
        name->setReadOnly(true);
        if (i == 5) {
            for (QSpinBox* s : {vatv, taxv}) {
                s->setEnabled(false);
                s->setReadOnly(true);
            }
        }
        // The write editors start from what was read (or loaded), so a write sends the rates
        // the register has unless the user changes them.
        for (const auto& pair : {std::pair{vat, vatv}, std::pair{tax, taxv}}) {
            QSpinBox* editor = pair.second;
            connect(pair.first, &QLineEdit::textChanged, editor, [editor](const QString& t) {
                bool ok = false;
                const double v = QString(t).replace(',', '.').trimmed().toDouble(&ok);
                if (ok) editor->setValue(static_cast<int>(std::lround(v * 100)));
            });
        }
        g->addWidget(vat, row, 1);
        g->addWidget(vatv, row, 1);
        g->addWidget(label("  %", ("lbvatu" + n).toLatin1().constData()), row, 2);
        g->addWidget(tax, row, 3);
        g->addWidget(taxv, row, 3);
        g->addWidget(label(" %", ("lbtaxu" + n).toLatin1().constData()), row, 4);
        g->addWidget(name, row, 5, 1, 2);
    }
    QCheckBox* permit = check("cb_VATput", "", "Дозволити запис ПДВ");
    auto* put = new QPushButton("W");
    put->setObjectName("bt_putvat");
    put->setToolTip(QString::fromUtf8("Записати ПДВ"));
    put->setFixedWidth(28);
    connect(put, &QPushButton::clicked, this, &SettingsPage::bt_putvatClick);
    auto* pre = new QPushButton(" ");
    pre->setObjectName("preVAT");
    pre->setToolTip("on/off VAT write setting");
    pre->setFixedWidth(28);
    pre->setVisible(false);
    connect(pre, &QPushButton::clicked, this, &SettingsPage::preVATClick);
    // The switch is there only in test mode; hiding it leaves the block's view as it is.
    form().onTestModeChanged(pre, [pre](bool on) { pre->setVisible(on); });
    auto* get = new QPushButton("R");
    get->setObjectName("bt_getvat");
    get->setVisible(false);
    connect(get, &QPushButton::clicked, this, &SettingsPage::bt_getvatClick);
    addRegisterButton(put);
    addRegisterButton(get);
    g->addWidget(permit, 7, 1);
    g->addWidget(put, 7, 2);
    g->addWidget(pre, 7, 6, Qt::AlignRight);
    g->addWidget(get, 7, 5);
    return outer;
}

QWidget* SettingsPage::buildPasswords() {
    QGroupBox* outer = makeBlock(kBlocks[6]);
    auto* g = new QGridLayout(body("cb_pwd"));
    QLineEdit* srv = edit("srvpwd", 0);
    // Neither password has a length limit set here, unlike the cashiers' passwords, which stop at
    // 8 characters.
    QLineEdit* adm = edit("admpwd", 0);
    QCheckBox* show = check("cb_showpwd", "Показати паролі");
    maskWith(show, {srv, adm});
    g->addWidget(label("Старший касир", "lbOthSrvpwd"), 0, 0);
    g->addWidget(srv, 0, 1);
    g->addWidget(label("Адміністратор", "lbOthadmpwd"), 1, 0);
    g->addWidget(adm, 1, 1);
    g->addWidget(show, 2, 1);
    return outer;
}

// --- block check boxes and the toggle ---

void SettingsPage::cb_dattimClick() {
    blockClicked("cb_dattim");
}
void SettingsPage::cb_SurDiscClick() {
    blockClicked("cb_SurDisc");
}
void SettingsPage::cb_paymentsClick() {
    blockClicked("cb_payments");
}
void SettingsPage::cb_cashrsClick() {
    blockClicked("cb_cashrs");
}
void SettingsPage::cb_departmentsClick() {
    blockClicked("cb_departments");
}
void SettingsPage::cb_taxClick() {
    blockClicked("cb_tax");
}
void SettingsPage::cb_pwdClick() {
    blockClicked("cb_pwd");
}

void SettingsPage::bt_seldeselallp2Click() {
    toggleAll(true);
}

// The VAT block colours its outer group and its fields; unticked it is back in its read view.
void SettingsPage::taxExtras(bool on) {
    const QColor fields =
        on ? style()->standardPalette().color(QPalette::Button) : PageLook::kColor;
    PageLook::PaintGroup(outer("cb_tax"), on);
    for (int i = 1; i <= 5; ++i) {
        const QString n = QString::number(i);
        PageLook::PaintText(child<QWidget>("lbvatu" + n), on);
        PageLook::PaintText(child<QWidget>("lbtaxu" + n), on);
        for (const QString& f : {"vat" + n, "tax" + n, "addtaxname" + n})
            PageLook::PaintFill(child<QWidget>(f), fields);
    }
    PageLook::PaintFill(child<QWidget>("daterecvat"), fields);
    PageLook::PaintFill(child<QWidget>("vatrecnum"), fields);
    if (!on) setTaxView(false);
}

// Swaps the VAT block between showing the rates as text and editing them in spin boxes. Values are
// not copied here: the editors already follow the text fields through textChanged, and an edit
// made in a spin box does not go back to the text.
void SettingsPage::setTaxView(bool write) {
    for (int i = 1; i <= 5; ++i) {
        const QString n = QString::number(i);
        child<QWidget>("vat" + n)->setVisible(!write);
        child<QWidget>("tax" + n)->setVisible(!write);
        child<QWidget>("vatv" + n)->setVisible(write);
        child<QWidget>("taxv" + n)->setVisible(write);
        // The fifth name is skipped and so stays read-only in both views, in line with its locked
        // rates.
        if (i <= 4) child<QLineEdit>("addtaxname" + n)->setReadOnly(!write);
    }
    child<QWidget>("bt_putvat")->setVisible(write);
    child<QWidget>("cb_VATput")->setVisible(write);
    child<QWidget>("cbaddtax")->setEnabled(write);
    child<QWidget>("cbalgaddtax")->setEnabled(write);
}

void SettingsPage::preVATClick() {
    // The current view is read from vat1 and not kept in a variable: if vat1 is not hidden, the
    // read view is on and the write view comes next. isHidden tells whether the widget itself was
    // hidden, whereas isVisible would also be false when the page around it is not on screen.
    setTaxView(!child<QWidget>("vat1")->isHidden());
}

void SettingsPage::cb_timerClick() {
    form().setStatusTimer(child<QCheckBox>("cb_timer")->isChecked());
}

// --- batches ---

void SettingsPage::bt_getp2Click() {
    // Surcharge and discount are one block with one operation, so the step carries both names
    // joined by a slash.
    const QString sd = W(WMsg::SetSurcharge) + "/" + W(WMsg::SetDiscount);
    BatchDef d;
    d.quietPortLoss = true;
    // Every block has at least one step here, VAT included. The cashiers take two steps under one
    // check box, so ticking it asks for both operations.
    d.steps = {
        {"cb_dattim", W(WMsg::SetDateTime), "bt_gtdattimsvdateClick"},
        {"cb_SurDisc", sd, "bt_gtDSClick"},
        {"cb_payments", W(WMsg::SetPayments), "bt_gtPaymntsClick"},
        {"cb_cashrs", W(WMsg::SetCashiers), "bt_getcashrsNumClick"},
        {"cb_cashrs", W(WMsg::SetCashiersAllowed), "bt_GtCshrsNmPwdClick"},
        {"cb_departments", W(WMsg::SetDepartments), "bt_getDptNameClick"},
        {"cb_tax", W(WMsg::SetVat), "getVAT"},
        {"cb_pwd", W(WMsg::SetPasswords), "bt_pwdreadClick"},
    };
    runBatch(d);
}

void SettingsPage::bt_putp2Click() {
    const QString sd = W(WMsg::SetSurcharge) + "/" + W(WMsg::SetDiscount);
    BatchDef d;
    d.checkValues = true;
    // VAT has no step in this list, so a ticked cb_tax sends nothing with the batch. Writing it
    // has a button of its own, bt_putvat, which is shown in the write view.
    d.steps = {
        {"cb_dattim", W(WMsg::SetDateTime), "bt_putdattimsvdateClick"},
        {"cb_SurDisc", sd, "bt_putDSClick"},
        {"cb_payments", W(WMsg::SetPayments), "bt_putPaymntsClick"},
        {"cb_cashrs", W(WMsg::SetCashiers), "bt_puttcashrsNumClick"},
        {"cb_cashrs", W(WMsg::SetCashiersAllowed), "bt_putCshrsNmPwdClick"},
        {"cb_departments", W(WMsg::SetDepartments), "bt_putDptNameClick"},
        {"cb_pwd", W(WMsg::SetPasswords), "bt_pwdwriteClick"},
    };
    runBatch(d);
}

}  // namespace app
