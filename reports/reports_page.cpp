// The reports page: layout, block toolbar, panel switch and the report grid's tools.
#include "reports_page.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include "page_host.h"
#include "page_jobs.h"
#include "page_look.h"
#include "qt_text.h"
#include "result_codes.h"

namespace reports {

using app::U;
using app::W;
using texts::WMsg;

namespace {

// Every register button of the report panel and the fiscal-memory panel with the date
// pickers: cb_Reprt switches each of them.
const char* const kSwitched[] = {"GtX1",
                                 "GtX2",
                                 "GtX3",
                                 "GtX5",
                                 "GtX6",
                                 "gtEJ",
                                 "PrntX1",
                                 "PrnX2",
                                 "PrnX3",
                                 "PrnX4",
                                 "PrnX5",
                                 "PrnX6",
                                 "PrnX9",
                                 "PrnX10",
                                 "PrnZ1",
                                 "PrnZ2",
                                 "PrnZ3",
                                 "PrnZ4",
                                 "PrnZ5",
                                 "PrnZ6",
                                 "bt_701",
                                 "Bt_702",
                                 "bt_703",
                                 "bt_704",
                                 "bt_705",
                                 "bt_f3",
                                 "bt_rdfmtbl3",
                                 "DateTimePicker2",
                                 "DateTimePicker4",
                                 "DateTimePicker5",
                                 "DateTimePicker6"};

QPushButton* button(const char* name, const char* caption, const char* hint = nullptr) {
    auto* b = new QPushButton(U(caption));
    b->setObjectName(name);
    if (hint) {
        b->setToolTip(U(hint));
        b->setStatusTip(U(hint));
    }
    return b;
}

QAction* item(QMenu* menu, const char* name, const char* caption, const char* hint = nullptr) {
    QAction* a = menu->addAction(U(caption));
    a->setObjectName(name);
    if (hint) {
        a->setToolTip(U(hint));
        a->setStatusTip(U(hint));
    }
    return a;
}

// The hourglass while an export runs.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // gives it on every way out of the scope, and the deleted copies keep it from running twice.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

ReportsPage::ReportsPage(app::PageHost& form, QWidget* page)
    : QObject(page), form_(form), page_(page) {
    setObjectName("ReportsPage");
    hooks_.saveFile = [&form](QWidget* parent, const QString& filter,
                              const QString& proposed) -> std::optional<QString> {
        platform::FileRequest r;
        r.save = true;
        r.objectName = QStringLiteral("SaveDialog");
        r.filter = filter;
        r.proposed = proposed;
        const std::optional<QString> f = form.desktop().chooseFile(parent, r);
        if (!f || f->isEmpty()) return std::nullopt;
        return f;
    };
    hooks_.popup = [](QMenu& menu) { menu.popup(QCursor::pos()); };

    // The page's own layout holds the toolbar and the status block: they move into the left
    // column, the report block goes under them and the grid to their right.
    auto* v = qobject_cast<QBoxLayout*>(page->layout());
    if (!v) v = new QVBoxLayout(page);
    auto* left = new QWidget;
    left->setObjectName("RepsLeft");
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    while (QLayoutItem* it = v->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            lv->addWidget(w);
            delete it;
        } else if (QLayout* l = it->layout()) {
            l->setParent(nullptr);
            lv->addLayout(l);
        } else {
            delete it;  // the old stretch
        }
    }
    buildReportBlock(left);
    lv->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(left);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* right = new QWidget;
    right->setObjectName("ViewPan");
    buildGridPanel(right);
    scroll->setMinimumWidth(left->sizeHint().width() +
                            scroll->verticalScrollBar()->sizeHint().width());
    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(scroll);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    v->addWidget(split, 1);

    // The block toolbar: "Відправити" and "Вибрати/Скасувати" in front of the status block's
    // "Отримати" and the profile buttons.
    if (auto* bar = page->findChild<QWidget*>("Panel28")) {
        auto* b10 = button("Button10", "Відправити", "Надіслати до ЕККА");
        auto* b14 = button("Button14", "Вибрати/Скасувати", "Вибрати блоки/Скасувати вибір ");
        connect(b10, &QPushButton::clicked, this, &ReportsPage::Button10Click);
        connect(b14, &QPushButton::clicked, this, &ReportsPage::Button14Click);
        if (auto* tb = qobject_cast<QBoxLayout*>(bar->layout())) {
            tb->insertWidget(0, b10);
            tb->insertWidget(1, b14);
        }
    }

    buildJournalViews();
    // While any job runs the report buttons wait; a click that still gets through is refused
    // with 308 by run().
    (new app::JobControls(form_.jobs(), this))->add(pan_reports);
    switchBlock();  // the window's status bar is not there yet: no ClrStsAll
}

ReportsPage::~ReportsPage() = default;

void ReportsPage::buildReportBlock(QWidget* left) {
    auto* block = new QGroupBox;
    block->setObjectName("gr_reports");
    auto* bv = new QVBoxLayout(block);
    cb_Reprt = new QCheckBox(U("     Виконання звітів"));
    cb_Reprt->setObjectName("cb_Reprt");
    connect(cb_Reprt, &QCheckBox::toggled, this, &ReportsPage::cb_ReprtClick);
    bv->addWidget(cb_Reprt);

    GroupBox15 = new QGroupBox(W(WMsg::RpReportsCaption));
    GroupBox15->setObjectName("GroupBox15");
    auto* gv = new QVBoxLayout(GroupBox15);
    auto* radios = new QHBoxLayout;
    struct Radio {
        const char* name;
        const char* label;
        const char* caption;
        const char* hint;
        void (ReportsPage::*handler)();
    };
    const Radio kRadios[] = {
        {"rb_x_rep", "lb_xrep", "Звіти", "X звіти:  вибрати і роздрукувати на ЕККА",
         &ReportsPage::rb_x_repClick},
        {"rb_fisc_rep", "lb_fiscrep", "Фіскальні звіти",
         " Fiscal  reports: read or  select and print on ECR", &ReportsPage::rb_fisc_repClick},
        {"rb_goods_rep", "lb_goodsrep", "Goods", nullptr, &ReportsPage::rb_goods_repClick},
    };
    for (const Radio& r : kRadios) {
        auto* rb = new QRadioButton;
        rb->setObjectName(r.name);
        if (r.hint) rb->setToolTip(U(r.hint));
        auto* lb = new QLabel(U(r.caption));
        lb->setObjectName(r.label);
        lb->setBuddy(rb);
        const auto handler = r.handler;
        connect(rb, &QRadioButton::toggled, this, [this, handler](bool on) {
            if (on) (this->*handler)();
        });
        radios->addWidget(rb);
        radios->addWidget(lb);
        radios->addSpacing(12);
    }
    radios->addStretch();
    gv->addLayout(radios);

    // The report panel: a header of column labels, then one row a report.
    pan_reports = new QFrame;
    pan_reports->setObjectName("pan_reports");
    auto* pv = new QVBoxLayout(pan_reports);
    // The column labels lie on Panel23, which spans the first row of the panel's grid.
    auto* grid = new QGridLayout;
    Panel23 = new QFrame;
    Panel23->setObjectName("Panel23");
    grid->addWidget(Panel23, 0, 0, 1, 4);
    const char* const heads[][2] = {{"lbget", "Отримати"},
                                    {"lbprint", "Роздрук на ЕККА"},
                                    {"lbprint1", "Виконати Обнулити"},
                                    {"lbrepisdata1", "Є дані"}};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(U(heads[i][1]));
        l->setObjectName(heads[i][0]);
        l->setAlignment(i == 3 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        grid->addWidget(l, 0, i);
    }
    pv->addLayout(grid);

    using Handler = void (ReportsPage::*)();
    auto place = [&](int row, int col, const char* name, const char* caption, const char* hint,
                     Handler h) {
        auto* b = button(name, caption, hint);
        b->setMinimumWidth(56);
        connect(b, &QPushButton::clicked, this, h);
        grid->addWidget(b, row, col);
    };
    // Column 0: get, 1: print, 2: execute or zero.
    place(1, 0, "GtX1", "X1", nullptr, &ReportsPage::GtX1Click);
    place(2, 0, "GtX2", "X2", "Отримати звіт X 2", &ReportsPage::GtX2Click);
    place(3, 0, "GtX3", "X3", "Отримати звіт X 3", &ReportsPage::GtX3Click);
    place(5, 0, "GtX5", "X5", "Отримати звіт X 5", &ReportsPage::GtX5Click);
    place(6, 0, "GtX6", "X6", "Отримати звіт X 6", &ReportsPage::GtX6Click);
    place(1, 1, "PrntX1", "X1", "Роздрукувати звіт  X1 на касовому апараті",
          &ReportsPage::PrntX1Click);
    place(2, 1, "PrnX2", "X2", "Роздрукувати звіт  X2 на касовому апараті",
          &ReportsPage::PrnX2Click);
    place(3, 1, "PrnX3", "X3", "Роздрукувати звіт  X3 на касовому апараті",
          &ReportsPage::PrnX3Click);
    place(4, 1, "PrnX4", "X4", "Роздрукувати звіт  X4 на касовому апараті",
          &ReportsPage::PrnX4Click);
    place(5, 1, "PrnX5", "X5", "Роздрукувати звіт  X5 на касовому апараті",
          &ReportsPage::PrnX5Click);
    place(6, 1, "PrnX6", "X6", "Роздрукувати звіт  X6 на касовому апараті",
          &ReportsPage::PrnX6Click);
    place(7, 1, "PrnX9", "X9", "Роздрукувати звіт  X9 на касовому апараті",
          &ReportsPage::PrnX9Click);
    place(8, 1, "PrnX10", "X10", "Роздрукувати звіт  X10 на касовому апараті",
          &ReportsPage::PrnX10Click);
    place(9, 2, "PrnZ1", "Z1", "Виконати звіт Z1 на касовому апараті", &ReportsPage::PrnZ1Click);
    place(2, 2, "PrnZ2", "Z2", "Виконати звіт Z2 на касовому апараті або обнулити без роздруку",
          &ReportsPage::PrnZ2Click);
    place(3, 2, "PrnZ3", "Z3", "Виконати звіт Z3 на касовому апараті або обнулити без роздруку",
          &ReportsPage::PrnZ3Click);
    place(4, 2, "PrnZ4", "Z4", "Виконати звіт Z4 на касовому апараті", &ReportsPage::PrnZ4Click);
    place(5, 2, "PrnZ5", "Z5", "Виконати звіт Z5 на касовому апараті або обнулити без роздруку",
          &ReportsPage::PrnZ5Click);
    place(6, 2, "PrnZ6", "Z6", "Виконати звіт Z6 на касовому апараті або обнулити без роздруку",
          &ReportsPage::PrnZ6Click);
    place(8, 2, "PrnZ10", "Z10", "Виконати звіт Z10 на касовому апараті",
          &ReportsPage::PrnZ10Click);
    place(10, 2, "Button3", "zAll", "Обнулити всі звіти", &ReportsPage::Button3Click);

    // The cashiers of X5 with data: shown, not chosen.
    auto* cashiers = new QHBoxLayout;
    for (int i = 0; i < 8; ++i) {
        auto* c = new QCheckBox(QString::number(i + 1));
        c->setObjectName(QString("cb_cshr%1").arg(i + 1));
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
        c->setFocusPolicy(Qt::NoFocus);
        cashiers->addWidget(c);
        cb_cshr[static_cast<size_t>(i)] = c;
    }
    cashiers->addStretch();
    grid->addLayout(cashiers, 5, 3);
    grid->setColumnStretch(3, 2);
    gv->addWidget(pan_reports);

    Pan_fiscreports = new QFrame;
    Pan_fiscreports->setObjectName("Pan_fiscreports");
    new QVBoxLayout(Pan_fiscreports);
    Pan_fiscreports->hide();
    gv->addWidget(Pan_fiscreports);
    Pan_goods = new QFrame;
    Pan_goods->setObjectName("Pan_goods");
    new QVBoxLayout(Pan_goods);
    Pan_goods->hide();
    gv->addWidget(Pan_goods);
    bv->addWidget(GroupBox15);
    left->layout()->addWidget(block);
    GroupBox15->findChild<QRadioButton*>("rb_x_rep")->setChecked(true);

    // The popups of the "Отримати" column and of the Z buttons.
    struct Pop {
        const char* menu;
        const char* items[2][3];  // name, caption, hint
        Handler handlers[2];
    };
    const Pop kPops[] = {
        {"mn_gtopnX1",
         {{"GetX11", "Отримати X1", nullptr}, {"OpenX11", "Відкрити X1", nullptr}},
         {&ReportsPage::GetX11Click, &ReportsPage::OpenX11Click}},
        {"mn_gtopnX2",
         {{"GetX21", "Отримати X2", nullptr}, {"OpenX21", "Відкрити X2", nullptr}},
         {&ReportsPage::GetX21Click, &ReportsPage::OpenX21Click}},
        {"mn_gtopnX3",
         {{"GetX31", "Отримати X3", nullptr}, {"c", "Відкрити X3", nullptr}},
         {&ReportsPage::GetX31Click, &ReportsPage::cClick}},
        {"mn_gtopnX5",
         {{"GetX51", "Отримати X5", nullptr}, {"OpenX51", "Відкрити X5", nullptr}},
         {&ReportsPage::GetX51Click, &ReportsPage::OpenX51Click}},
        {"mn_gtopnX6",
         {{"GetX61", "Отримати X6", nullptr}, {"OpenX61", "Відкрити X6", nullptr}},
         {&ReportsPage::GetX61Click, &ReportsPage::OpenX61Click}},
        {"mn_zx2Z2",
         {{"z2exec", "Виконати  Z2", nullptr}, {"ZeroX21", "Обнулити X2", nullptr}},
         {&ReportsPage::z2execClick, &ReportsPage::ZeroX21Click}},
        {"mn_zx3Z3",
         {{"ExecX31", "Виконати Z3", nullptr}, {"ZeroX3", "Обнулити X3", nullptr}},
         {&ReportsPage::ExecX31Click, &ReportsPage::ZeroX3Click}},
        {"mn_zx5Z5",
         {{"MenuItem18", "Виконати Z5",
           "Дані при виконанні звіту Z5, будуть  обнулені ТІЛЬКИ для зареєстрованого касира"},
          {"MenuItem14", "Обнулити X5", "Будуть видалені всі дані по всіх касирах"}},
         {&ReportsPage::MenuItem18Click, &ReportsPage::MenuItem14Click}},
        {"mn_zx6Z6",
         {{"MenuItem20", "Виконати Z6", nullptr}, {"MenuItem19", "Обнулити X6", nullptr}},
         {&ReportsPage::MenuItem20Click, &ReportsPage::MenuItem19Click}},
    };
    for (const Pop& p : kPops) {
        auto* menu = new QMenu(page_);
        menu->setObjectName(p.menu);
        for (int i = 0; i < 2; ++i) {
            QAction* a = item(menu, p.items[i][0], p.items[i][1], p.items[i][2]);
            connect(a, &QAction::triggered, this, p.handlers[i]);
        }
    }
}

void ReportsPage::buildGridPanel(QWidget* right) {
    auto* v = new QVBoxLayout(right);
    v->setContentsMargins(0, 0, 0, 0);
    model_ = new ReportGridModel(this);
    view_ = new ReportGridView(model_);
    view_->setObjectName("StringGrid1");
    v->addWidget(view_, 1);

    auto* panel = new QFrame;
    panel->setObjectName("Panel8");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* rows = new QVBoxLayout(panel);
    auto* h = new QHBoxLayout;
    rows->addLayout(h);
    auto* lines = new QCheckBox(U("Лінії"));
    lines->setObjectName("cb_grdlinsg1");
    lines->setChecked(true);
    connect(lines, &QCheckBox::toggled, this, &ReportsPage::cb_grdlinsg1Click);
    h->addWidget(lines);
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // No inline completion: a typed "1" must not become the list's "12" and apply at once.
    ComboBox1->setCompleter(nullptr);
    for (const char* t :
         {"12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "24", "26", "28", "36"})
        ComboBox1->addItem(QString::fromLatin1(t));
    ComboBox1->setCurrentText("18");
    connect(ComboBox1, &QComboBox::editTextChanged, this, [this] { ComboBox1Change(false); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(true); });
    connect(ComboBox1->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { ComboBox1Change(true); });
    h->addWidget(ComboBox1);

    using Handler = void (ReportsPage::*)();
    auto group = [&](const char* title,
                     std::initializer_list<std::tuple<const char*, const char*, Handler>> buttons) {
        auto* g = new QGroupBox(U(title));
        auto* gl = new QHBoxLayout(g);
        for (const auto& [name, caption, handler] : buttons) {
            auto* b = button(name, caption);
            connect(b, &QPushButton::clicked, this, handler);
            gl->addWidget(b);
        }
        h->addWidget(g);
        return gl;
    };
    auto* cols = group("Колонки", {{"bt_Autosize", "Авторозмір", &ReportsPage::bt_AutosizeClick},
                                   {"Button13", "Приховати", &ReportsPage::bt_sgwidth0Click}});
    CBoxSG1 = new QCheckBox(U("Всі"));
    CBoxSG1->setObjectName("CBoxSG1");
    CBoxSG1->setChecked(true);
    cols->addWidget(CBoxSG1);
    group(" Дані", {{"btPrintSG", "Друк", &ReportsPage::btPrintSGClick},
                    {"bt_svsg1", "Зберегти", &ReportsPage::btexitfltrClick},
                    {"bt_clrRep", "Очистити", &ReportsPage::bt_clrRepClick}});
    h->addStretch();
    h = new QHBoxLayout;
    rows->addLayout(h);
    group("", {{"bt_insRow", "InsRow", &ReportsPage::bt_insRowClick},
               {"Button1", "DelRow", &ReportsPage::Button1Click},
               {"bt_insCol", "Insert Col", &ReportsPage::bt_insColClick},
               {"bt_delCol", "Delete Col", &ReportsPage::bt_delColClick},
               {"bt_clrcurcol", "Clear Col", &ReportsPage::bt_clrcurcolClick}});
    h->addStretch();
    v->addWidget(panel);

    auto* save = new QMenu(page_);
    save->setObjectName("mn_reprtssv");
    connect(item(save, "AsText1", "Зберегти як текст", "Роздільник - знак табуляції"),
            &QAction::triggered, this, &ReportsPage::AsText1Click);
    connect(item(save, "AsCSV1", "Зберегти як файл .CSV ", "Роздільник - знак ;"),
            &QAction::triggered, this, &ReportsPage::AsCSV1Click);
    connect(item(save, "N4", "Зберегти до буфера обміну", "Вивантаження з буфера обміну Ctrl/v"),
            &QAction::triggered, this, &ReportsPage::N4Click);
}

void ReportsPage::popup(const char* menu) {
    if (auto* m = page_->findChild<QMenu*>(QString::fromLatin1(menu))) hooks_.popup(*m);
}

// --- block toolbar and panel switch ---

void ReportsPage::paintBlock(bool on) {
    using app::PageLook;
    for (QWidget* w : {static_cast<QWidget*>(GroupBox15), pan_reports, Panel23, Pan_fiscreports})
        PageLook::PaintFill(w, PageLook::Fill(w, on));
    for (const char* name : {"Panel23", "lbget", "lbprint", "lbprint1", "lbrepisdata1",
                             "pan_reports", "Pan_fiscreports"}) {
        if (auto* w = page_->findChild<QWidget*>(QString::fromLatin1(name)))
            PageLook::PaintText(w, on);
    }
}

void ReportsPage::cb_ReprtClick() {
    form_.ClrStsAll();
    switchBlock();
}

void ReportsPage::switchBlock() {
    const bool on = cb_Reprt->isChecked();
    GroupBox15->setEnabled(on);
    for (const char* name : kSwitched)
        if (auto* w = page_->findChild<QWidget*>(QString::fromLatin1(name))) w->setEnabled(on);
    paintBlock(on);
}

void ReportsPage::rb_x_repClick() {
    // Each of the three radio handlers hides the two other panels before it shows its own, so two
    // never take up room together. A further panel has to be added to all of them.
    GroupBox15->setTitle(W(WMsg::RpReportsCaption));
    Pan_fiscreports->hide();
    Pan_goods->hide();
    pan_reports->show();
}

void ReportsPage::rb_fisc_repClick() {
    GroupBox15->setTitle(QString());
    pan_reports->hide();
    Pan_goods->hide();
    Pan_fiscreports->show();
}

void ReportsPage::rb_goods_repClick() {
    GroupBox15->setTitle(QStringLiteral("Goods - get, open, send"));
    pan_reports->hide();
    Pan_fiscreports->hide();
    Pan_goods->show();
}

void ReportsPage::Button10Click() {
    if (!form_.link().PortOpened) form_.ShowerrWind(ecr::ErrCodeToStr(305));
}

void ReportsPage::Button14Click() {
    form_.ClrStsAll();
    // The flag decides, not the boxes: ticking cb_Reprt by hand leaves it as it is. With the flag
    // false, cb_Reprt ticked by hand and cb_status clear, a press makes the flag true, ticks
    // cb_status and leaves cb_Reprt alone.
    RepBlocksOn = !RepBlocksOn;
    // A box set to a new state runs its handler (toggled); one already there is left alone.
    for (const char* name : {"cb_status", "cb_Reprt"}) {
        auto* box = page_->findChild<QCheckBox*>(QString::fromLatin1(name));
        if (box && box->isChecked() != RepBlocksOn) box->setChecked(RepBlocksOn);
    }
}

// --- the grid ---

ReportGrid& ReportsPage::grid() {
    return model_->grid();
}

ReportGrid ReportsPage::emptyGrid() const {
    // showGrid replaces the model's grid as a whole, so a report filled into a fresh grid would
    // lose the looks; they are copied here. At most one title row and one title column are taken
    // over: 3 fixed rows become 1, none stays none. Of the widths only those of the first two
    // columns are kept.
    const ReportGrid& cur = model_->grid();
    ReportGrid g;
    g.setFixedRows(std::min(cur.fixedRows(), 1));
    g.setFixedCols(std::min(cur.fixedCols(), 1));
    for (int c = 0; c < 2 && c < cur.colCount(); ++c) g.setColWidth(c, cur.colWidth(c));
    g.setGridLineWidth(cur.gridLineWidth());
    g.setDefaultRowHeight(cur.defaultRowHeight());
    return g;
}

void ReportsPage::autosize(bool all) {
    // Widths are measured in the view's present font, so a changed font size calls for a new run.
    // The sizes are stored in the grid; looksChanged then brings them to the view.
    const TextMeasure m = view_->measure();
    if (all)
        grid().autoSizeAll(m);
    else
        grid().autoSizeColumn(view_->currentCol(), m);
    model_->looksChanged();
}

void ReportsPage::showGrid(ReportGrid&& g, Fit fit) {
    // Sizing has to wait for the replacement, because it works on the grid inside the model. `g`
    // is handed over here, so the caller must not count on its contents afterwards.
    model_->replace(std::move(g));
    switch (fit) {
        case Fit::None:
            break;
        // Leaves CBoxSG1 as the user set it, so perhaps only the current column is sized; Fit::All
        // ticks the box and sizes every column.
        case Fit::Autosize:
            bt_AutosizeClick();
            break;
        case Fit::All:
            view_->setVisible(true);
            CBoxSG1->setChecked(true);
            autosize(true);
            break;
    }
}

void ReportsPage::cb_grdlinsg1Click() {
    auto* box = page_->findChild<QCheckBox*>("cb_grdlinsg1");
    grid().setGridLineWidth(box->isChecked() ? 1 : 0);
    model_->looksChanged();
}

void ReportsPage::ComboBox1Change(bool finished) {
    const QString text = ComboBox1->currentText();
    // The text falls into one of three cases: Wait changes nothing and says nothing, NotANumber is
    // reported only once the user is done, Apply carries the height, the font size and the text to
    // show.
    const RowHeight h = RowHeightFromText(text.toStdString(), finished);
    switch (h.kind) {
        case RowHeight::Kind::Wait:
            return;
        case RowHeight::Kind::NotANumber:
            // Half-typed text waits for the user to leave the box.
            if (finished) form_.DlgVM(1, W(WMsg::NotAnInteger).arg(text));
            return;
        case RowHeight::Kind::Apply:
            break;
    }
    const QString clamped = QString::fromStdString(h.text);
    if (clamped != text) {
        // Writing the text back would send editTextChanged and enter this method again; the
        // blocker prevents that.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setEditText(clamped);
    }
    grid().setDefaultRowHeight(h.pixels);
    // Row height and font belong together, so both are set before the view is told.
    QFont font = view_->font();
    font.setPointSize(h.fontPoints);
    view_->setFont(font);
    model_->looksChanged();
    if (finished) view_->setFocus();
}

void ReportsPage::bt_AutosizeClick() {
    autosize(CBoxSG1->isChecked());
}

void ReportsPage::bt_setWidthClick() {
    autosize(CBoxSG1->isChecked());
}

void ReportsPage::bt_sgwidth0Click() {
    if (CBoxSG1->isChecked()) {
        for (int c = 0; c < grid().colCount(); ++c) grid().hideColumn(c);
    } else {
        grid().hideColumn(view_->currentCol());
    }
    model_->looksChanged();
}

void ReportsPage::bt_clrRepClick() {
    form_.ClrStsAll();
    grid().clear();
    // The contents changed in place, so the view needs changed() and not just looksChanged().
    model_->changed();
}

void ReportsPage::bt_insRowClick() {
    // The place is read first, because the insertion may move the view's current cell. An
    // insertion on the title rows is raised below them, and the cursor follows: with one fixed
    // row, row 0 leads to row 1.
    const int col = view_->currentCol();
    const int row = view_->currentGridRow();
    model_->insertEmptyRow(row);
    view_->setCurrentCell(col, std::max(row, grid().fixedRows()));
}

void ReportsPage::Button1Click() {
    const int col = view_->currentCol();
    const int row = view_->currentGridRow();
    // The row below has moved up to the same number, so the cursor stays where it was. When the
    // grid refuses, the place is left alone.
    if (model_->deleteRow(row)) view_->setCurrentCell(col, row);
}

void ReportsPage::bt_insColClick() {
    model_->addColumn();
}

void ReportsPage::bt_delColClick() {
    form_.ClrStsAll();
    model_->deleteLastColumn();
}

void ReportsPage::bt_clrcurcolClick() {
    form_.ClrStsAll();
    model_->clearColumn(view_->currentCol());
}

void ReportsPage::btPrintSGClick() {
    form_.ClrStsAll();
}

void ReportsPage::btexitfltrClick() {
    form_.ClrStsAll();
    popup("mn_reprtssv");
}

void ReportsPage::AsText1Click() {
    // Folder and last extension are dropped, so reports/x3.bin proposes x3 and the new extension
    // can be added. The shortened name stays in the form even when the dialog is cancelled.
    form_.CurFileName = QFileInfo(form_.CurFileName).completeBaseName();
    const std::optional<QString> chosen =
        hooks_.saveFile(page_, QStringLiteral("Text-File (*.txt)"), form_.CurFileName);
    if (!chosen) return;
    const QString file = QString::fromStdString(WithExtension(chosen->toStdString(), ".txt"));
    std::string error;
    bool ok = false;
    {
        // The scope ends before the messages below, so the hourglass is gone by the time the
        // result is shown.
        const WaitCursor wait;
        ok = SavePaddedText(grid(), file.toStdString(), &error);
    }
    if (!ok) {
        // The two-argument arg() fills both places in one pass; chained calls could take a %2
        // inside the file name for a place to fill.
        form_.DlgVM(1, W(WMsg::FileWriteError).arg(file, QString::fromLocal8Bit(error.c_str())));
        return;
    }
    form_.DlgVM(2, W(WMsg::RpSavedIn) + ": " + file);
}

void ReportsPage::AsCSV1Click() {
    // Follows the same path as AsText1Click, with one step more on success: CBoxSG1 is ticked and
    // all columns are sized. Cancel and failure leave the box and the widths alone.
    form_.CurFileName = QFileInfo(form_.CurFileName).completeBaseName();
    const std::optional<QString> chosen = hooks_.saveFile(
        page_, QStringLiteral("CSV-File( with ';' for fields separated) (*.csv *.CSV)"),
        form_.CurFileName);
    if (!chosen) return;
    const QString file = QString::fromStdString(WithExtension(chosen->toStdString(), ".csv"));
    std::string error;
    bool ok = false;
    {
        const WaitCursor wait;
        ok = SaveCsv(grid(), file.toStdString(), &error);
    }
    if (!ok) {
        form_.DlgVM(1, W(WMsg::FileWriteError).arg(file, QString::fromLocal8Bit(error.c_str())));
        return;
    }
    form_.DlgVM(2, W(WMsg::RpSavedIn) + ": " + file);
    view_->viewport()->update();
    CBoxSG1->setChecked(true);
    bt_setWidthClick();
}

void ReportsPage::N4Click() {
    {
        const WaitCursor wait;
        const std::string text = grid().clipboardText();
        if (QClipboard* cb = QGuiApplication::clipboard()) cb->setText(U(text));
    }
    form_.DlgVM(2, W(WMsg::RpSavedToClipboard));
}

void ReportsPage::uncheck(const char* name) {
    // A box already unticked sends no toggled signal, so its handler runs only on a real change; a
    // missing box is passed over.
    if (auto* box = page_->findChild<QCheckBox*>(QString::fromLatin1(name))) box->setChecked(false);
}

}  // namespace reports
