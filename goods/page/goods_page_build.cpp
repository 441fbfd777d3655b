// The goods page's construction: its tool bar, block bar, additional groups, filter panel,
// grids and menus. The handlers are in goods_page.cpp.
#include "goods_page.h"
#include "grid_delegate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "base_params.h"
#include "cds_file.h"
#include "goods_templates.h"
#include "page_host.h"
#include "page_jobs.h"
#include "page_look.h"
#include "pult.h"
#include "qt_text.h"
#include "result_codes.h"

namespace goods {

using app::U;
using app::W;
using texts::WMsg;
namespace {

// The layout keeps the widget's place while it is hidden, so the blocks around it stay put.
void KeepPlaceWhenHidden(QWidget* w) {
    // sizePolicy() returns a copy, so the changed policy has to be set back on the widget to take
    // effect.
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

// The goods grid's titles. Styles differ on which way the sort arrow points for an ascending
// sort; the grid shows the order the rows are in: up for ascending, down for descending. A
// title wider than its column ends in an ellipsis instead of being cut.
class TitleStyle : public QProxyStyle {
  public:
    // Only the header's label is handled here; other elements, and a label whose option is not a
    // header option, go to the base style untouched.
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p,
                     const QWidget* w) const override {
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(opt);
        if (ce != CE_HeaderLabel || !header) {
            QProxyStyle::drawControl(ce, opt, p, w);
            return;
        }
        // The option arrives const, so the shortened title goes into a copy and the header's own
        // text stays whole. A title that fits comes back from elidedText unchanged.
        QStyleOptionHeader fit(*header);
        fit.text =
            header->fontMetrics.elidedText(header->text, Qt::ElideRight, header->rect.width());
        QProxyStyle::drawControl(ce, &fit, p, w);
    }
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                       const QWidget* w) const override {
        // The cast gives null for a widget that is not a header and for a null widget, and both
        // then take the ordinary path.
        const auto* head = qobject_cast<const QHeaderView*>(w);
        if (pe != PE_IndicatorHeaderArrow || !head) {
            QProxyStyle::drawPrimitive(pe, opt, p, w);
            return;
        }
        // The order is read from the header itself, and the arrow is drawn with the plain up or
        // down primitive. Drawing the header arrow primitive would leave its direction to the base
        // style again.
        const bool up = head->sortIndicatorOrder() == Qt::AscendingOrder;
        QProxyStyle::drawPrimitive(up ? PE_IndicatorArrowUp : PE_IndicatorArrowDown, opt, p, w);
    }
};

}  // namespace

// --- construction ---

GoodsPage::GoodsPage(app::PageHost& form, QWidget* parent) : QWidget(parent), form_(form) {
    // The order of these steps matters. The model must exist before buildGrid(), which sets it on
    // the view and counts its columns, and each build method must run before its panel is added,
    // because it is the method that creates the widget. The panels are made without a parent and
    // get the page as parent when its layout takes them.
    setObjectName("DBsheet");
    model_ = new GoodsModel(table_, this);
    auto* v = new QVBoxLayout(this);
    auto* bar = new QFrame;
    bar->setObjectName("Panel13");
    bar->setFrameShape(QFrame::StyledPanel);
    v->addWidget(bar);
    buildToolBar(bar);
    buildBlockBar();
    v->addWidget(Panel27);
    buildPanel15();
    v->addWidget(Panel15);
    buildFilterPanel();
    v->addWidget(pan_filter);
    buildGrid();
    // The grid alone has a stretch factor, so it takes the spare height and the panels keep their
    // own.
    v->addWidget(DBGrid1, 1);
    v->addWidget(DBGrid2);
    v->addWidget(DBCheckBox1);
    buildMenus();
    // transferControls() hands this pointer out as well, so it may be called only after the
    // constructor has come this far.
    Pult = new TPult(form_.dialogParent());

    // The register buttons of the block rest while a job runs.
    (new app::JobControls(form_.jobs(), this))->watch([this](bool) { gdbpButtons(); });
    // A refusal is shown once the grid has closed its editor, so the message box never
    // comes up in the middle of the editor's own focus handling.
    connect(model_, &GoodsModel::editRefused, this, &GoodsPage::showEditRefusal,
            Qt::QueuedConnection);
}

// Hands out copies of the widget pointers, matched by position, so the list must keep the order
// that TransferControls expects. Neighbours of one type, such as SpinEdit10 and SpinEdit11, could
// be swapped without the compiler noticing. The page still owns the widgets.
GoodsPage::TransferControls GoodsPage::transferControls() const {
    return {Panel27,           Button2,       Button4,       bt_combGet,   bt_combPut,
            bt_mkorputbindata, bt_chQty,      bt_putqty,     DBNavigator2, cbfltronoff,
            DBGrid1,           gr_setdbp,     SpinEdit10,    SpinEdit11,   glbldsblrecnt1,
            bt_getdbp,         bt_setdbp,     cb_dltgds,     gr_dltgds,    rb_codeNum,
            rb_barcode,        rb_coderange,  rb_total,      spe_codeNum,  spe_coderange1,
            spe_coderange2,    barcodedlt,    bt_dltgds,     cb_wrbase,    gr_wrbase,
            bt_mkdatabin,      bt_putbasebin, mn_goodsbinio, mn_putQty,    RcrdsDlt,
            MenuItem15,        chqty1,        Prepare1,      puttoECR1,    PrepareDatawithquantity1,
            PutQty1,           PrepareData1,  Pult};
}

// Works like transferControls(), matched by position. Some widgets, such as DBGrid1 and
// cbfltronoff, are in both sets, so two users may change their state.
GoodsPage::FileControls GoodsPage::fileControls() const {
    return {bt_DBsvas, bt_loadtodbfrom, bt1, cbfltronoff, DBNavigator2, DBGrid1};
}

GoodsPage::~GoodsPage() {
    // The program went without closing the window (no exit command): what the table holds
    // still reaches its file. The window itself is already gone here.
    if (open_) {
        // There is no caller to return a failure to, so the error text goes to the log and
        // destruction carries on.
        QString error;
        if (!saveTable(&error)) qWarning("%s", qPrintable(error));
    }
    // The model listens to the table, which goes before the page's children do.
    DBGrid1->setModel(nullptr);
    // The model is a child of the page and would otherwise be deleted by the QObject base, after
    // the page's own members are gone. Deleting it here also takes it off the list of children, so
    // it is not deleted twice.
    delete model_;
    model_ = nullptr;
}

// The two helpers below store each new button in the member passed by reference and append it to
// the layout, so the order of the calls is the order on the bar from left to right.
void GoodsPage::buildToolBar(QWidget* bar) {
    auto* h = new QHBoxLayout(bar);
    auto push = [&](QPushButton*& b, const char* name, const char* caption, const char* hint) {
        b = new QPushButton(U(caption));
        b->setObjectName(name);
        // A null hint leaves the button without a tooltip.
        if (hint) b->setToolTip(U(hint));
        h->addWidget(b);
    };
    auto speed = [&](QToolButton*& b, const char* name, const char* hint) {
        b = new QToolButton;
        b->setObjectName(name);
        if (hint) b->setToolTip(U(hint));
        h->addWidget(b);
    };
    push(bt_dataon, "bt_dataon", "Підключити", "Підключити базу товарів");
    push(bt_DataOff, "bt_DataOff", "Відключити", "Відключити базу товарів");
    speed(ClrDB, "ClrDB", "Обнулення бази. Увага, всі дані будуть видалені !!! ");
    ClrDB->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    connect(bt_dataon, &QPushButton::clicked, this, &GoodsPage::bt_dataonClick);
    // The lambda drops the result of bt_DataOffClick(). GoodsTransfers::ReadPLUR() calls the same
    // method and does use the result, to stop when the table could not be written.
    connect(bt_DataOff, &QPushButton::clicked, this, [this] { bt_DataOffClick(); });
    connect(ClrDB, &QToolButton::clicked, this, &GoodsPage::ClrDBClick);

    DBNavigator2 = new QWidget;
    DBNavigator2->setObjectName("DBNavigator2");
    auto* nav = new QHBoxLayout(DBNavigator2);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(0);
    struct NavDef {
        const char* name;
        const char* glyph;
        const char* hint;
        NavBtn button;
    };
    // One row for each button, in the order shown. A new button needs a row here and a NavBtn
    // value that DBNavigator2Click() handles.
    static const NavDef kNav[] = {
        {"nbFirst", "|◀", "First record", NavBtn::First},
        {"nbPrior", "◀", "Prior record", NavBtn::Prior},
        {"nbNext", "▶", "Next record", NavBtn::Next},
        {"nbLast", "▶|", "Last record", NavBtn::Last},
        {"nbInsert", "+", "Insert record", NavBtn::Insert},
        {"nbDelete", "−", "Delete record", NavBtn::Delete},
        {"nbEdit", "▲", "Edit record", NavBtn::Edit},
        {"nbPost", "✔", "Post edit", NavBtn::Post},
        {"nbCancel", "✘", "Cancel edit", NavBtn::Cancel},
    };
    for (const NavDef& d : kNav) {
        auto* b = new QToolButton;
        b->setObjectName(d.name);
        b->setText(U(d.glyph));
        b->setToolTip(U(d.hint));
        // All the buttons share one handler, so each connection carries its own copy of the
        // button's identity.
        const NavBtn which = d.button;
        connect(b, &QToolButton::clicked, this, [this, which] { DBNavigator2Click(which); });
        nav->addWidget(b);
    }
    // ReadPLUR() and RcrdsDltClick() in GoodsTransfers hide the navigator while they change rows.
    // With its place kept, the buttons to its right do not jump.
    KeepPlaceWhenHidden(DBNavigator2);
    h->addWidget(DBNavigator2);

    push(bt_filter, "bt_filter", "Фільтр", "Встановити фільтр для даних");
    connect(bt_filter, &QPushButton::clicked, this, &GoodsPage::bt_filterClick);
    // No handler is connected here: the button goes out through transferControls(), and
    // GoodsTransfers connects it to bt_chQtyClick().
    push(bt_chQty, "bt_chQty", "Зміна кількості", "Зміна кількості товару в ЕККА");
    // This button, bt_loadtodbfrom and bt1 get no connection here either; they are handed out by
    // fileControls().
    push(bt_DBsvas, "bt_DBsvas", "Зберегти як", "Зберегти дані як ...");
    push(bt_loadtodbfrom, "bt_loadtodbfrom", "Завантажити із", nullptr);
    push(Button5, "Button5", "Зберегти", "Зберегти профіль - Зберігається тільки база даних");
    push(Button6, "Button6", "Завантажити", "Завантажити профіль");
    push(bt1, "bt1", "1", nullptr);

    auto* label = new QLabel(U("Додаткові параметри"));
    label->setObjectName("lb_baseetc");
    h->addWidget(label);
    cb_baseetc = new QCheckBox;
    cb_baseetc->setObjectName("cb_baseetc");
    cb_baseetc->setToolTip(U("Додаткові параметри налаштування бази ЕККА"));
    // The connection below uses clicked, which setChecked() does not emit, so neither this initial
    // state nor a later change made by the program runs cb_baseetcClick().
    cb_baseetc->setChecked(true);
    connect(cb_baseetc, &QCheckBox::clicked, this, &GoodsPage::cb_baseetcClick);
    h->addWidget(cb_baseetc);

    // Speed buttons the form carries but never shows.
    speed(bt_putqty, "bt_putqty", "Зміна кількості товарів в ЕККА");
    // Hidden, yet GoodsTransfers connects it, and Button2Click() runs the same handler directly
    // once its own checks have passed.
    speed(bt_combGet, "bt_combGet", "Отримати список товарів з ЕККА");
    speed(bt_combPut, "bt_combPut", "Надіслати активні дані про товари в ЕККА");
    for (QWidget* w : {static_cast<QWidget*>(bt_putqty), static_cast<QWidget*>(bt_combGet),
                       static_cast<QWidget*>(bt_combPut)})
        w->setVisible(false);
    h->addStretch();
}

// Holds the two main exchange buttons, Button2 to read and Button4 to send. Both are connected by
// GoodsTransfers, which also puts its stop button into this bar.
void GoodsPage::buildBlockBar() {
    Panel27 = new QFrame;
    Panel27->setObjectName("Panel27");
    Panel27->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(Panel27);
    auto* text = new QVBoxLayout;
    for (const auto& [name, caption] : {std::pair{"Label43", "Виберіть необхідні для"},
                                        std::pair{"Label44", "редагування блоки"}}) {
        auto* l = new QLabel(U(caption));
        l->setObjectName(name);
        text->addWidget(l);
    }
    h->addLayout(text);
    Button2 = new QPushButton(U("Отримати"));
    Button2->setObjectName("Button2");
    Button2->setToolTip(U(" Отримати дані від ЕККА"));
    h->addWidget(Button2);
    Button4 = new QPushButton(U("Відправити"));
    Button4->setObjectName("Button4");
    Button4->setToolTip(U("Надіслати до ЕККА"));
    h->addWidget(Button4);
    bt_seldeseldb = new QPushButton(U("Вибрати/Скасувати"));
    bt_seldeseldb->setObjectName("bt_seldeseldb");
    bt_seldeseldb->setToolTip(U("Додаткові параметри налаштування бази"));
    // Hidden explicitly, because a child that was never hidden appears together with its parent.
    bt_seldeseldb->setVisible(false);
    bt_seldeseldb->setEnabled(false);
    connect(bt_seldeseldb, &QPushButton::clicked, this, &GoodsPage::bt_seldeseldbClick);
    h->addWidget(bt_seldeseldb);
    // This stretch must stay the last item of the layout: GoodsTransfers inserts its stop button
    // just before the last item, and anything added after the stretch would move that place.
    h->addStretch();
}

// Builds three blocks of one pattern: an outer group that stays usable and holds a check box, and
// an inner group that starts locked and holds the controls. The check box's handler unlocks the
// inner group. The first block's switch is connected here, the other two by GoodsTransfers.
void GoodsPage::buildPanel15() {
    Panel15 = new QFrame;
    Panel15->setObjectName("Panel15");
    auto* h = new QHBoxLayout(Panel15);
    h->setContentsMargins(0, 0, 0, 0);

    // Fills three members by reference: the outer group, its switch and the inner group. The inner
    // group has no layout yet, so the caller must give it one before adding controls.
    auto outer = [&](QGroupBox*& g, const char* name, const char* caption, const char* hint,
                     QCheckBox*& sw, const char* sw_name, QGroupBox*& inner,
                     const char* inner_name) {
        g = new QGroupBox(U(caption));
        g->setObjectName(name);
        g->setToolTip(U(hint));
        auto* gv = new QVBoxLayout(g);
        sw = new QCheckBox;
        sw->setObjectName(sw_name);
        gv->addWidget(sw);
        inner = new QGroupBox;
        inner->setObjectName(inner_name);
        // Disabling the group blocks everything inside it. A child that was also disabled by its
        // own call stays disabled when the group is unlocked.
        inner->setEnabled(false);
        gv->addWidget(inner, 1);
        // The painted look is separate from the enabled state, so the two are set together here
        // and again whenever a switch handler changes the group.
        app::PageLook::PaintGroup(inner, false);
        h->addWidget(g);
    };
    auto label = [](const char* name, const char* caption) {
        auto* l = new QLabel(U(caption));
        l->setObjectName(name);
        return l;
    };
    // Returns the button so that it can be created and placed in one expression. It starts
    // disabled by its own call, so unlocking the group is not enough: a handler has to enable the
    // button too.
    auto push = [](QPushButton*& b, const char* name, const char* caption, const char* hint) {
        b = new QPushButton(U(caption));
        b->setObjectName(name);
        if (hint) b->setToolTip(U(hint));
        b->setEnabled(false);
        return b;
    };
    auto spin = [](QSpinBox*& s, const char* name, int low, int value) {
        s = new QSpinBox;
        s->setObjectName(name);
        // The range must come before the value. A new QSpinBox goes from 0 to 99, so setting
        // 999999 first, as spe_coderange2 needs, would leave 99.
        s->setRange(low, 999999);  // six digits at most
        s->setValue(value);
        return s;
    };

    // Goods-base parameters.
    outer(gre_setdbp, "gre_setdbp", "     База в ЕККА", "Налаштування бази", cb_setdbp, "cb_setdbp",
          gr_setdbp, "gr_setdbp");
    auto* g = new QGridLayout(gr_setdbp);
    g->addWidget(label("Label45", "Параметри"), 0, 0, 1, 2);
    g->addWidget(label("Label47", "5120 товарів в базі "), 1, 0, 1, 2);
    g->addWidget(label("Label48", "Назва товару - 48 символів"), 2, 0, 1, 2);
    g->addWidget(label("Label50", "Діапазон товарів, які не продаються з клавіатури"), 3, 0, 1, 2);
    // The lower and upper ends of the range. bt_getdbpClick() fills both from the register's
    // reply, and bt_setdbpClick() sends both back. Unlike the goods codes below, they may be 0.
    g->addWidget(spin(SpinEdit10, "SpinEdit10", 0, 0), 4, 0);
    g->addWidget(spin(SpinEdit11, "SpinEdit11", 0, 0), 4, 1);
    g->addWidget(label("Label33", "Блокування обліку кількості  "), 5, 0);
    glbldsblrecnt1 = new QCheckBox;
    glbldsblrecnt1->setObjectName("glbldsblrecnt1");
    glbldsblrecnt1->setToolTip(U("Якщо відмічено - облік заборонений"));
    g->addWidget(glbldsblrecnt1, 5, 1);
    g->addWidget(push(bt_getdbp, "bt_getdbp", "Отримати", nullptr), 6, 0);
    g->addWidget(push(bt_setdbp, "bt_setdbp", "Виконати", nullptr), 6, 1);
    // The switch stays with the page, while the two buttons of this block go out through
    // transferControls() and are connected by GoodsTransfers.
    connect(cb_setdbp, &QCheckBox::clicked, this, &GoodsPage::cb_setdbpClick);

    // Goods deletion in the register (its handlers belong to the deletion).
    outer(gre_dltgds, "gre_dltgds", "     Видалення  товарів",
          "Видалення товарів  по вибраному користувачем  методу", cb_dltgds, "cb_dltgds", gr_dltgds,
          "gr_dltgds");
    auto* d = new QGridLayout(gr_dltgds);
    // Puts a radio button into column 0 of the given row, leaving the other columns for the values
    // that go with the method. Each one is disabled by itself, so cb_dltgdsClick() has to enable
    // them one by one as well as the group.
    auto radio = [&](QRadioButton*& r, const char* name, const char* caption, const char* hint,
                     int row, void (GoodsPage::*slot)()) {
        r = new QRadioButton(U(caption));
        r->setObjectName(name);
        if (hint) r->setToolTip(U(hint));
        r->setEnabled(false);
        connect(r, &QRadioButton::clicked, this, slot);
        d->addWidget(r, row, 0);
    };
    radio(rb_codeNum, "rb_codeNum", "Код номер", "Видалити товар по коду  (артикулу)", 0,
          &GoodsPage::rb_codeNumClick);
    // Codes start at 1 here, so the box cannot go down to 0.
    d->addWidget(spin(spe_codeNum, "spe_codeNum", 1, 1), 0, 1);
    radio(rb_barcode, "rb_barcode", "Штрих-код значення", "Видалити товар по штрих-коду", 1,
          &GoodsPage::rb_barcodeClick);
    barcodedlt = new QLineEdit;
    barcodedlt->setObjectName("barcodedlt");
    barcodedlt->setToolTip(U("Видалення штрих-коду"));
    barcodedlt->setMaxLength(19);
    // Spans columns 1 and 2, the width of the two range boxes in the row below.
    d->addWidget(barcodedlt, 1, 1, 1, 2);
    radio(rb_coderange, "rb_coderange", "Коди діапазон", "Видалити товари в діапазоні", 2,
          &GoodsPage::rb_coderangeClick);
    d->addWidget(spin(spe_coderange1, "spe_coderange1", 1, 1), 2, 1);
    // Together with spe_coderange1 at 1, the range first covers all the codes these boxes can
    // hold, 1 to 999999.
    d->addWidget(spin(spe_coderange2, "spe_coderange2", 1, 999999), 2, 2);
    radio(rb_total, "rb_total", "Total Data", "Видалити всю базу товарів", 3,
          &GoodsPage::rb_totalClick);
    radio(RadioButton3, "RadioButton3", "RadioButton3", nullptr, 4, &GoodsPage::RadioButton3Click);
    // Radio buttons with the same parent exclude one another, and a click cannot clear the checked
    // one. This hidden button holds the mark at the start, so none of the four visible deletion
    // methods is chosen until the user picks one. Setting the mark from code does not emit
    // clicked, so RadioButton3Click() does not run.
    RadioButton3->setChecked(true);
    RadioButton3->setVisible(false);
    d->addWidget(push(bt_dltgds, "bt_dltgds", "Виконати", nullptr), 3, 2);
    // push() has just disabled the button; the locked group still blocks it until cb_dltgds is
    // checked.
    bt_dltgds->setEnabled(true);  // inside the locked group

    // Goods-file preparation (its handlers belong to the goods write).
    outer(gre_wrbase, "gre_wrbase", "     Підготовка даних",
          " Підготовка файлу з бінарними даними; передача бінарного файлу в ЕККА", cb_wrbase,
          "cb_wrbase", gr_wrbase, "gr_wrbase");
    auto* w = new QVBoxLayout(gr_wrbase);
    w->addWidget(push(bt_mkdatabin, "bt_mkdatabin", "Створити бінарний файл",
                      "Підготовити файл з даними про товари  для передачі в ЕККА.(Бінарний "
                      "файл в форматі даних ЕККА)"));
    w->addWidget(push(bt_putbasebin, "bt_putbasebin", "Відправити файл в ЕККА ",
                      "Відправити підготовлені дані про товари в ЕККА"));
    // Its handler in GoodsTransfers opens the mn_goodsbinio menu, whose two items also prepare and
    // send the file.
    w->addWidget(push(bt_mkorputbindata, "bt_mkorputbindata", "Бінарні дані", nullptr));
    bt_mkorputbindata->setVisible(false);
    w->addStretch();
    h->addStretch();
}

// Builds the row with the filter's switch, its text and two lists to pick fields and operators
// from. The widgets are all created first and the signals connected at the end, so filling the
// lists runs no handler.
void GoodsPage::buildFilterPanel() {
    pan_filter = new QFrame;
    pan_filter->setObjectName("pan_filter");
    pan_filter->setFrameShape(QFrame::StyledPanel);
    pan_filter->setToolTip(U("Фільтр"));
    auto* h = new QHBoxLayout(pan_filter);
    lbFltronoff = new QLabel(U("Увімкнути / Вимкнути фільтр"));
    lbFltronoff->setObjectName("lbFltronoff");
    h->addWidget(lbFltronoff);
    cbfltronoff = new QCheckBox;
    cbfltronoff->setObjectName("cbfltronoff");
    cbfltronoff->setToolTip(U("Увімкнути / Вимкнути фільтр"));
    h->addWidget(cbfltronoff);
    filterstr = new QLineEdit;
    filterstr->setObjectName("filterstr");
    filterstr->setPlaceholderText(U("Місце для вводу фільтра"));
    h->addWidget(filterstr, 1);
    auto combo = [&](QComboBox*& c, const char* name, const char* place, const char* hint,
                     const QStringList& items) {
        c = new QComboBox;
        c->setObjectName(name);
        // The box can be typed into, but NoInsert keeps typed text from becoming a new entry, and
        // without a completer the text is not completed on its own.
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
        c->addItems(items);
        // Adding entries to an empty box selects the first one. Going back to -1 leaves the field
        // empty, so the placeholder can show.
        c->setCurrentIndex(-1);
        c->setPlaceholderText(U(place));
        // An editable box shows its text through its line edit, so the placeholder is set there as
        // well.
        c->lineEdit()->setPlaceholderText(U(place));
        c->setToolTip(U(hint));
        c->setMinimumContentsLength(14);
        h->addWidget(c);
    };
    combo(cboxFieldList, "cboxFieldList", "Поля для фільтрації даних", "Вибір поля для фільтра",
          {"x", U("Код товару"), U("Назва"), U("Ціна"), U("Відділ"), U("ПДВ"), U("Кількість"),
           U("Ваговий"), U("Штрих-код"), U("Підрахунок заборонений"), U("Продаж, заборонено"),
           U("Простий продаж "), U("Зміна кількості")});
    combo(cboxFunclist, "cboxFunclist", "Функції", "Вибір функції для фільтра",
          {"=", "<>", ">=", "<=", ">", "<", "and", "or", "not", "+", "-", "*", "/", "(", ")"});
    btClrFltr = new QPushButton(U("Очистити поле"));
    btClrFltr->setObjectName("btClrFltr");
    btClrFltr->setToolTip(U("Очистити поле вводу фільтра"));
    h->addWidget(btClrFltr);
    bt_exitfltr = new QPushButton(U("Вихід"));
    bt_exitfltr->setObjectName("bt_exitfltr");
    h->addWidget(bt_exitfltr);
    // The place is not kept for this panel, so while it is hidden the grid has its height.
    pan_filter->setVisible(false);

    // The switch's handler also runs when the program clears it.
    connect(cbfltronoff, &QCheckBox::toggled, this, &GoodsPage::cbfltronoffClick);
    // textChanged is also emitted when the program sets or clears the text, so filterstrChange()
    // does not run for typing alone.
    connect(filterstr, &QLineEdit::textChanged, this, &GoodsPage::filterstrChange);
    connect(btClrFltr, &QPushButton::clicked, this, &GoodsPage::btClrFltrClick);
    connect(bt_exitfltr, &QPushButton::clicked, this, &GoodsPage::bt_exitfltrClick);
    // Both lists are wired alike: choosing an entry and pressing Enter in the field lead to the
    // same handler. It takes no argument, so it has to read the box itself.
    for (QComboBox* c : {cboxFieldList, cboxFunclist}) {
        auto handler =
            c == cboxFieldList ? &GoodsPage::cboxFieldListChange : &GoodsPage::cboxFunclistChange;
        // activated comes only from the user and also when the same entry is chosen again, so one
        // field or operator can be picked twice in a row.
        connect(c, &QComboBox::activated, this, handler);
        connect(c->lineEdit(), &QLineEdit::returnPressed, this, handler);
    }
}

// Sets up the main grid and its title row, then the two hidden widgets. It needs model_ to exist,
// since the columns are counted and sized through it.
void GoodsPage::buildGrid() {
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setModel(model_);
    // The view does not take ownership of its delegate; the grid as parent is what deletes it.
    delegate_ = new GridDelegate(DBGrid1);
    DBGrid1->setItemDelegate(delegate_);
    // A single click does not open an editor; it goes to DBGrid1CellClick(). Typing into a cell
    // starts an edit straight away.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    // The transfers hide the grid while they work on its rows. With the place kept, the panels
    // above and below it do not move.
    KeepPlaceWhenHidden(DBGrid1);
    QHeaderView* head = DBGrid1->horizontalHeader();
    head->setFixedHeight(GoodsModel::kTitleRowHeight);
    head->setSectionsClickable(true);
    head->setSortIndicatorShown(true);
    // Section -1 means that no column carries the arrow yet. Sorting is not switched on in the
    // view itself: a click on a title goes to DBGrid1TitleClick().
    head->setSortIndicator(-1, Qt::AscendingOrder);
    head->setHighlightSections(false);
    auto* titles = new TitleStyle;
    // setStyle() does not take ownership, so the header is made the parent and deletes the style.
    // A style created without a base builds on the application's style.
    titles->setParent(head);
    head->setStyle(titles);
    // The fixed widths are the form's pixels at another font: a title that does not fit
    // shows its start, and the whole of it in its tooltip.
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    head->setTextElideMode(Qt::ElideRight);
    // A column can be dragged no narrower than the width of column X.
    head->setMinimumSectionSize(GoodsModel::columnWidth(GoodsModel::columnOf(Field::X)));
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int w = GoodsModel::columnWidth(c);
        // A column without a positive width of its own gets a default: with w at 0, column 0
        // becomes 40 pixels wide and column 3 becomes 90.
        DBGrid1->setColumnWidth(c, w > 0 ? w : (c == 0 ? 40 : 90));
    }
    // Comes after the loop, which has just given this column its general width; the barcode column
    // is measured from the font instead.
    DBGrid1->setColumnWidth(GoodsModel::columnOf(Field::Barcode), barcodeWidth());
    // Hidden in the ordinary view. GoodsTransfers::PrepareDatawithquantity1Click() shows it again
    // when it switches the grid to quantities.
    DBGrid1->setColumnHidden(GoodsModel::columnOf(Field::ChQty), true);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    head->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QTableView::clicked, this, &GoodsPage::DBGrid1CellClick);
    connect(head, &QHeaderView::sectionClicked, this, &GoodsPage::DBGrid1TitleClick);
    // The grid and its title row share one handler. The flag tells it which of the two the point
    // belongs to, as each reports it in its own coordinates.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { gridContextMenu(p, false); });
    connect(head, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { gridContextMenu(p, true); });

    DBGrid2 = new QTableView;
    DBGrid2->setObjectName("DBGrid2");
    // This grid and DBCheckBox1 are hidden without keeping their place, so the page's layout gives
    // them no room.
    DBGrid2->setVisible(false);
    DBCheckBox1 = new QCheckBox;
    DBCheckBox1->setObjectName("DBCheckBox1");
    DBCheckBox1->setVisible(false);
}

// Gives room for 13 of the font's widest digits plus margins, but never less than 90 pixels. With
// digits 8 pixels wide and a margin of 3 this is 13 * 8 + 2 * 4 + 1 = 113; with digits 6 pixels
// wide it comes to 87, so 90 is used. It reads the grid's font and style, so DBGrid1 must exist.
int GoodsPage::barcodeWidth() const {
    const QFontMetrics fm = DBGrid1->fontMetrics();
    int digit = 0;
    // Digits may differ in width in a proportional font, so all ten are measured.
    for (char c = '0'; c <= '9'; ++c) digit = std::max(digit, fm.horizontalAdvance(QChar(c)));
    // The cell's text margins on both sides and the grid line.
    const int margin =
        DBGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, DBGrid1);
    return std::max(90, 13 * digit + 2 * (margin + 1) + 1);
}

// The page is the menu's parent and deletes it. QMenu does not show its actions' tooltips by
// default; without the switch here, the texts set in buildMenus() would not appear over the items.
QMenu* GoodsPage::menu(const char* name) {
    auto* m = new QMenu(this);
    m->setObjectName(name);
    m->setToolTipsVisible(true);
    return m;
}

QAction* GoodsPage::item(QMenu* m, const char* name, const char* caption,
                         void (GoodsPage::*slot)()) {
    QAction* a = m->addAction(U(caption));
    a->setObjectName(name);
    // With a null slot the action is left unconnected and returned, so that another class can
    // attach its own handler.
    if (slot) connect(a, &QAction::triggered, this, slot);
    return a;
}

// Fills the context menus of the columns and the menus of the transfers. Where an action is stored
// in a member, transferControls() hands it out and GoodsTransfers connects it; the others are
// reached through their menu.
void GoodsPage::buildMenus() {
    auto hint = [](QAction* a, const char* text) {
        a->setToolTip(U(text));
        a->setStatusTip(U(text));
    };
    mn_x = menu("mn_x");
    item(mn_x, "N1", "Вибрати всі активні записи", &GoodsPage::N1Click);
    item(mn_x, "N2", "Скасувати вибір для всіх активних записів", &GoodsPage::N2Click);
    item(mn_x, "FieldX1", "Field_X True", &GoodsPage::FieldX1Click);

    mn_Code = menu("mn_Code");
    item(mn_Code, "MenuItem9", "Встановити фільтр", &GoodsPage::MenuItem9Click);
    item(mn_Code, "N3", "Виділення рядків включити/виключити", &GoodsPage::N3Click);
    // item() returns the new action, so the hint can be attached in the same statement.
    hint(item(mn_Code, "SELECTION1", "Фільтр динамічного виділення ", &GoodsPage::SELECTION1Click),
         "Фільтр для виділених записів (клавіші:'Ctrl','Shift', 'Стрілка вверх/вниз')");
    item(mn_Code, "MenuItem12", "Виключити фільтр", &GoodsPage::MenuItem12Click);
    RcrdsDlt = item(mn_Code, "RcrdsDlt", "Видалити записи", nullptr);
    hint(RcrdsDlt, "Всі активні записи будуть видалені");

    mn_price = menu("mn_price");
    item(mn_price, "Price1", "Ціна", nullptr);
    item(mn_price, "Setfilter1", "Set filter", nullptr);
    item(mn_price, "Offfilter1", "Вимкнути фільтр", &GoodsPage::Offfilter1Click);

    mn_Qty = menu("mn_Qty");
    MenuItem15 = item(mn_Qty, "MenuItem15", "Кількість", nullptr);
    hint(item(mn_Qty, "MenuItem16", "Set filter", &GoodsPage::MenuItem16Click), "Set to False");
    item(mn_Qty, "MenuItem17", "Вимкнути фільтр", &GoodsPage::MenuItem17Click);

    mn_CHQTY = menu("mn_CHQTY");
    chqty1 = item(mn_CHQTY, "chqty1", "Кількість", nullptr);

    mn_TAX = menu("mn_TAX");
    item(mn_TAX, "MenuItem30", "Вимкнути фільтр", &GoodsPage::MenuItem30Click);

    // Opened by bt_mkorputbindataClick(), at the cursor. Its items do the same work as
    // bt_mkdatabin and bt_putbasebin.
    mn_goodsbinio = menu("mn_goodsbinio");
    Prepare1 = item(mn_goodsbinio, "Prepare1", "Створити файл даних ", nullptr);
    puttoECR1 = item(mn_goodsbinio, "puttoECR1", "Відправити підготовлені дані в ЕККА", nullptr);

    // Opened by bt_putqtyClick(). PutQty1Click() is also reached from Button4 while the grid is in
    // its quantity view.
    mn_putQty = menu("mn_putQty");
    PrepareDatawithquantity1 = item(mn_putQty, "PrepareDatawithquantity1",
                                    "Підготовка даних для зміни кількості товарів в ЕККА", nullptr);
    PutQty1 = item(mn_putQty, "PutQty1", "Передати кількість товарів в ЕККА ", nullptr);

    mn_putPrice = menu("mn_putPrice");
    PrepareData1 = item(mn_putPrice, "PrepareData1", "Prepare Data with price", nullptr);
}

}  // namespace goods
