#include "goods_page.h"
#include "page_helpers.h"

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
#include "pult.h"
#include "result_codes.h"

namespace goods {

using app::W;
using texts::WMsg;

namespace {

const QColor kGreyPage(0xDC, 0xDC, 0xDC);
constexpr const char* kXFilter = "x=true";

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString FromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}

// The layout keeps the widget's place while it is hidden, so the blocks around it stay put.
void KeepPlaceWhenHidden(QWidget* w) {
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

// The goods grid's titles. Styles differ on which way the sort arrow points for an ascending
// sort; the grid shows the order the rows are in: up for ascending, down for descending. A
// title wider than its column ends in an ellipsis instead of being cut.
class TitleStyle : public QProxyStyle {
  public:
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p,
                     const QWidget* w) const override {
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(opt);
        if (ce != CE_HeaderLabel || !header) {
            QProxyStyle::drawControl(ce, opt, p, w);
            return;
        }
        QStyleOptionHeader fit(*header);
        fit.text =
            header->fontMetrics.elidedText(header->text, Qt::ElideRight, header->rect.width());
        QProxyStyle::drawControl(ce, &fit, p, w);
    }
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                       const QWidget* w) const override {
        const auto* head = qobject_cast<const QHeaderView*>(w);
        if (pe != PE_IndicatorHeaderArrow || !head) {
            QProxyStyle::drawPrimitive(pe, opt, p, w);
            return;
        }
        const bool up = head->sortIndicatorOrder() == Qt::AscendingOrder;
        QProxyStyle::drawPrimitive(up ? PE_IndicatorArrowUp : PE_IndicatorArrowDown, opt, p, w);
    }
};

}  // namespace

// The grid's in-place editors: the pick list of the tax column, and a handle on the open
// editor so that an edit in progress can be posted or cancelled from outside the grid.
class GridDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor;
        if (GoodsModel::columnField(index.column()) == Field::Tax) {
            auto* pick = new QComboBox(parent);
            pick->setObjectName("TaxPickList");
            pick->setEditable(true);
            pick->setInsertPolicy(QComboBox::NoInsert);
            pick->addItems({"1", "2", "3", "4", "5", ""});
            editor = pick;
        } else {
            editor = QStyledItemDelegate::createEditor(parent, option, index);
        }
        editor_ = editor;
        return editor;
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (editor_ == editor) editor_ = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    bool hasEditor() const { return !editor_.isNull(); }
    void commit() {
        if (QWidget* e = editor_) finish(e, QAbstractItemDelegate::NoHint);
    }
    void revert() {
        if (QWidget* e = editor_) emit closeEditor(e, QAbstractItemDelegate::RevertModelCache);
    }

  protected:
    // Enter and Tab post at once; the edit may take the record out of the view, and then the
    // grid has let go of the editor already.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    finish(editor, QAbstractItemDelegate::SubmitModelCache);
                    return true;
                case Qt::Key_Tab:
                    finish(editor, QAbstractItemDelegate::EditNextItem);
                    return true;
                case Qt::Key_Backtab:
                    finish(editor, QAbstractItemDelegate::EditPreviousItem);
                    return true;
                default:
                    break;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

  private:
    void finish(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
        emit commitData(editor);
        if (editor_ == editor) {
            emit closeEditor(editor, hint);
            return;
        }
        // The record left the view: the grid dropped the editor while posting, but hands it
        // this filter back afterwards. It goes, and the keys go to the grid again.
        editor->removeEventFilter(this);
        if (auto* view = qobject_cast<QWidget*>(parent())) view->setFocus();
    }

    mutable QPointer<QWidget> editor_;
};

// --- construction ---

GoodsPage::GoodsPage(app::PageHost& form, QWidget* parent) : QWidget(parent), form_(form) {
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
    v->addWidget(DBGrid1, 1);
    v->addWidget(DBGrid2);
    v->addWidget(DBCheckBox1);
    buildMenus();
    Pult = new TPult(form_.dialogParent());

    // The register buttons of the block rest while a job runs.
    connect(&form_.jobs(), &app::JobRunner::jobStarted, this, &GoodsPage::gdbpButtons);
    connect(&form_.jobs(), &app::JobRunner::jobFinished, this, &GoodsPage::gdbpButtons);
    // A refusal is shown once the grid has closed its editor, so the message box never
    // comes up in the middle of the editor's own focus handling.
    connect(model_, &GoodsModel::editRefused, this, &GoodsPage::showEditRefusal,
            Qt::QueuedConnection);
}

GoodsPage::~GoodsPage() {
    // The program went without closing the window (no exit command): what the table holds
    // still reaches its file. The window itself is already gone here.
    if (open_) {
        QString error;
        if (!saveTable(&error)) qWarning("%s", qPrintable(error));
    }
    // The model listens to the table, which goes before the page's children do.
    DBGrid1->setModel(nullptr);
    delete model_;
    model_ = nullptr;
}

void GoodsPage::buildToolBar(QWidget* bar) {
    auto* h = new QHBoxLayout(bar);
    auto push = [&](QPushButton*& b, const char* name, const char* caption, const char* hint) {
        b = new QPushButton(U(caption));
        b->setObjectName(name);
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
        const NavBtn which = d.button;
        connect(b, &QToolButton::clicked, this, [this, which] { DBNavigator2Click(which); });
        nav->addWidget(b);
    }
    KeepPlaceWhenHidden(DBNavigator2);
    h->addWidget(DBNavigator2);

    push(bt_filter, "bt_filter", "Фільтр", "Встановити фільтр для даних");
    connect(bt_filter, &QPushButton::clicked, this, &GoodsPage::bt_filterClick);
    push(bt_chQty, "bt_chQty", "Зміна кількості", "Зміна кількості товару в ЕККА");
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
    cb_baseetc->setChecked(true);
    connect(cb_baseetc, &QCheckBox::clicked, this, &GoodsPage::cb_baseetcClick);
    h->addWidget(cb_baseetc);

    // Speed buttons the form carries but never shows.
    speed(bt_putqty, "bt_putqty", "Зміна кількості товарів в ЕККА");
    speed(bt_combGet, "bt_combGet", "Отримати список товарів з ЕККА");
    speed(bt_combPut, "bt_combPut", "Надіслати активні дані про товари в ЕККА");
    for (QWidget* w : {static_cast<QWidget*>(bt_putqty), static_cast<QWidget*>(bt_combGet),
                       static_cast<QWidget*>(bt_combPut)})
        w->setVisible(false);
    h->addStretch();
}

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
    bt_seldeseldb->setVisible(false);
    bt_seldeseldb->setEnabled(false);
    connect(bt_seldeseldb, &QPushButton::clicked, this, &GoodsPage::bt_seldeseldbClick);
    h->addWidget(bt_seldeseldb);
    h->addStretch();
}

void GoodsPage::buildPanel15() {
    Panel15 = new QFrame;
    Panel15->setObjectName("Panel15");
    auto* h = new QHBoxLayout(Panel15);
    h->setContentsMargins(0, 0, 0, 0);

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
        inner->setEnabled(false);
        gv->addWidget(inner, 1);
        paintGroup(inner, false);
        h->addWidget(g);
    };
    auto label = [](const char* name, const char* caption) {
        auto* l = new QLabel(U(caption));
        l->setObjectName(name);
        return l;
    };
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
    g->addWidget(spin(SpinEdit10, "SpinEdit10", 0, 0), 4, 0);
    g->addWidget(spin(SpinEdit11, "SpinEdit11", 0, 0), 4, 1);
    g->addWidget(label("Label33", "Блокування обліку кількості  "), 5, 0);
    glbldsblrecnt1 = new QCheckBox;
    glbldsblrecnt1->setObjectName("glbldsblrecnt1");
    glbldsblrecnt1->setToolTip(U("Якщо відмічено - облік заборонений"));
    g->addWidget(glbldsblrecnt1, 5, 1);
    g->addWidget(push(bt_getdbp, "bt_getdbp", "Отримати", nullptr), 6, 0);
    g->addWidget(push(bt_setdbp, "bt_setdbp", "Виконати", nullptr), 6, 1);
    connect(cb_setdbp, &QCheckBox::clicked, this, &GoodsPage::cb_setdbpClick);
    connect(bt_getdbp, &QPushButton::clicked, this, &GoodsPage::bt_getdbpClick);
    connect(bt_setdbp, &QPushButton::clicked, this, &GoodsPage::bt_setdbpClick);

    // Goods deletion in the register (its handlers belong to the deletion).
    outer(gre_dltgds, "gre_dltgds", "     Видалення  товарів",
          "Видалення товарів  по вибраному користувачем  методу", cb_dltgds, "cb_dltgds", gr_dltgds,
          "gr_dltgds");
    auto* d = new QGridLayout(gr_dltgds);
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
    d->addWidget(spin(spe_codeNum, "spe_codeNum", 1, 1), 0, 1);
    radio(rb_barcode, "rb_barcode", "Штрих-код значення", "Видалити товар по штрих-коду", 1,
          &GoodsPage::rb_barcodeClick);
    barcodedlt = new QLineEdit;
    barcodedlt->setObjectName("barcodedlt");
    barcodedlt->setToolTip(U("Видалення штрих-коду"));
    barcodedlt->setMaxLength(19);
    d->addWidget(barcodedlt, 1, 1, 1, 2);
    radio(rb_coderange, "rb_coderange", "Коди діапазон", "Видалити товари в діапазоні", 2,
          &GoodsPage::rb_coderangeClick);
    d->addWidget(spin(spe_coderange1, "spe_coderange1", 1, 1), 2, 1);
    d->addWidget(spin(spe_coderange2, "spe_coderange2", 1, 999999), 2, 2);
    radio(rb_total, "rb_total", "Total Data", "Видалити всю базу товарів", 3,
          &GoodsPage::rb_totalClick);
    radio(RadioButton3, "RadioButton3", "RadioButton3", nullptr, 4, &GoodsPage::RadioButton3Click);
    RadioButton3->setChecked(true);
    RadioButton3->setVisible(false);
    d->addWidget(push(bt_dltgds, "bt_dltgds", "Виконати", nullptr), 3, 2);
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
    w->addWidget(push(bt_mkorputbindata, "bt_mkorputbindata", "Бінарні дані", nullptr));
    bt_mkorputbindata->setVisible(false);
    w->addStretch();
    h->addStretch();
}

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
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
        c->addItems(items);
        c->setCurrentIndex(-1);
        c->setPlaceholderText(U(place));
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
    pan_filter->setVisible(false);

    // The switch's handler also runs when the program clears it.
    connect(cbfltronoff, &QCheckBox::toggled, this, &GoodsPage::cbfltronoffClick);
    connect(filterstr, &QLineEdit::textChanged, this, &GoodsPage::filterstrChange);
    connect(btClrFltr, &QPushButton::clicked, this, &GoodsPage::btClrFltrClick);
    connect(bt_exitfltr, &QPushButton::clicked, this, &GoodsPage::bt_exitfltrClick);
    for (QComboBox* c : {cboxFieldList, cboxFunclist}) {
        auto handler =
            c == cboxFieldList ? &GoodsPage::cboxFieldListChange : &GoodsPage::cboxFunclistChange;
        connect(c, &QComboBox::activated, this, handler);
        connect(c->lineEdit(), &QLineEdit::returnPressed, this, handler);
    }
}

void GoodsPage::buildGrid() {
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setModel(model_);
    delegate_ = new GridDelegate(DBGrid1);
    DBGrid1->setItemDelegate(delegate_);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    KeepPlaceWhenHidden(DBGrid1);
    QHeaderView* head = DBGrid1->horizontalHeader();
    head->setFixedHeight(GoodsModel::kTitleRowHeight);
    head->setSectionsClickable(true);
    head->setSortIndicatorShown(true);
    head->setSortIndicator(-1, Qt::AscendingOrder);
    head->setHighlightSections(false);
    auto* titles = new TitleStyle;
    titles->setParent(head);
    head->setStyle(titles);
    // The fixed widths are the form's pixels at another font: a title that does not fit
    // shows its start, and the whole of it in its tooltip.
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    head->setTextElideMode(Qt::ElideRight);
    head->setMinimumSectionSize(GoodsModel::columnWidth(GoodsModel::columnOf(Field::X)));
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int w = GoodsModel::columnWidth(c);
        DBGrid1->setColumnWidth(c, w > 0 ? w : (c == 0 ? 40 : 90));
    }
    DBGrid1->setColumnWidth(GoodsModel::columnOf(Field::Barcode), barcodeWidth());
    DBGrid1->setColumnHidden(GoodsModel::columnOf(Field::ChQty), true);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    head->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QTableView::clicked, this, &GoodsPage::DBGrid1CellClick);
    connect(head, &QHeaderView::sectionClicked, this, &GoodsPage::DBGrid1TitleClick);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { gridContextMenu(p, false); });
    connect(head, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { gridContextMenu(p, true); });

    DBGrid2 = new QTableView;
    DBGrid2->setObjectName("DBGrid2");
    DBGrid2->setVisible(false);
    DBCheckBox1 = new QCheckBox;
    DBCheckBox1->setObjectName("DBCheckBox1");
    DBCheckBox1->setVisible(false);
}

int GoodsPage::barcodeWidth() const {
    const QFontMetrics fm = DBGrid1->fontMetrics();
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c) digit = std::max(digit, fm.horizontalAdvance(QChar(c)));
    // The cell's text margins on both sides and the grid line.
    const int margin =
        DBGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, DBGrid1);
    return std::max(90, 13 * digit + 2 * (margin + 1) + 1);
}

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
    if (slot) connect(a, &QAction::triggered, this, slot);
    return a;
}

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

    mn_goodsbinio = menu("mn_goodsbinio");
    Prepare1 = item(mn_goodsbinio, "Prepare1", "Створити файл даних ", nullptr);
    puttoECR1 = item(mn_goodsbinio, "puttoECR1", "Відправити підготовлені дані в ЕККА", nullptr);

    mn_putQty = menu("mn_putQty");
    PrepareDatawithquantity1 = item(mn_putQty, "PrepareDatawithquantity1",
                                    "Підготовка даних для зміни кількості товарів в ЕККА", nullptr);
    PutQty1 = item(mn_putQty, "PutQty1", "Передати кількість товарів в ЕККА ", nullptr);

    mn_putPrice = menu("mn_putPrice");
    PrepareData1 = item(mn_putPrice, "PrepareData1", "Prepare Data with price", nullptr);
}

// --- small helpers ---

void GoodsPage::paintGroup(QWidget* group, bool on) {
    const QPalette standard = group->style()->standardPalette();
    QPalette p = group->palette();
    p.setColor(QPalette::Window, on ? standard.color(QPalette::Window) : kGreyPage);
    p.setColor(QPalette::WindowText, on ? standard.color(QPalette::WindowText) : Qt::gray);
    group->setPalette(p);
    group->setAutoFillBackground(true);
}

void GoodsPage::logCount() {
    form_.msg_put(FromUtf8(RecordsLine(table_.ViewCount())));
}

bool GoodsPage::needOpen() {
    if (open_) return true;
    form_.msg_put(W(WMsg::GdsNotConnected));
    return false;
}

QModelIndex GoodsPage::currentIndex() const {
    return DBGrid1->currentIndex();
}

bool GoodsPage::editing() const {
    return delegate_->hasEditor();
}

void GoodsPage::postEdit() {
    delegate_->commit();
}

void GoodsPage::cancelEdit() {
    delegate_->revert();
}

int GoodsPage::visibleColumnCount() const {
    int n = 0;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!DBGrid1->isColumnHidden(c)) ++n;
    return n;
}

void GoodsPage::showEditRefusal(const QString& message) {
    form_.ShowerrWind(app::ToAnsi(message));
}

bool GoodsPage::saveTable(QString* error) {
    std::string e;
    if (SaveGoodsFile(file_, table_, &e)) return true;
    if (error) *error = FromUtf8(e);
    return false;
}

void GoodsPage::closeTable() {
    open_ = false;
    inserted_.reset();
    table_.FilterOff();
    table_.ReplaceAll({});
}

// --- connect, disconnect, clear ---

void GoodsPage::bt_dataonClick() {
    form_.ClrStsAll();
    cbfltronoff->setChecked(false);  // its handler runs when it was on
    table_.FilterOff();
    emit tableSwitching();
    const QString name = QDir::current().absoluteFilePath(QString::fromLatin1(kGoodsFile));
    if (!QFile::exists(name)) {
        form_.msg_put(W(WMsg::FileNotFound) + " " + "Goods.cds");
        getemptyDB();
    }
    if (!bt_DataOffClick()) return;  // the open table could not be written: it stays
    file_ = ToPath(name);
    mn_C();
    pan_filter->hide();
    bt_filter->setEnabled(true);
}

void GoodsPage::getemptyDB() {
    const std::filesystem::path work = ToPath(QDir::currentPath());
    GetEmptyDB(form_.programDir(), work,
               [this](const std::string& line) { form_.msg_put(FromUtf8(line)); });
}

void GoodsPage::mn_C() {
    form_.showPages();
    for (int c = 0; c < model_->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, GoodsModel::columnField(c) == Field::ChQty);
    DBNavigator2->show();
    DBGrid1->show();
    // Opening reads the file; one that cannot be read leaves the table closed, so a later
    // disconnect never writes an empty table over it.
    std::error_code ec;
    if (std::filesystem::exists(file_, ec)) {
        std::string error;
        if (!LoadGoodsFile(file_, table_, &error)) {
            form_.ShowerrWind(app::ToAnsi(FromUtf8(error)));
            return;
        }
    } else {
        table_.ReplaceAll({});
    }
    open_ = true;
    DBGrid1->viewport()->update();
    logCount();
}

bool GoodsPage::bt_DataOffClick() {
    postEdit();
    form_.ClrStsAll();
    emit tableSwitching();
    DBGrid2->hide();
    if (table_.SortField()) table_.DropSort();
    showSortArrow();
    if (open_) {
        QString error;
        if (!saveTable(&error)) {
            form_.ShowerrWind(app::ToAnsi(error));
            return false;
        }
        closeTable();
    }
    DBGrid1->viewport()->update();
    pan_filter->hide();
    bt_filter->setEnabled(false);
    return true;
}

void GoodsPage::ClrDBClick() {
    form_.ClrStsAll();
    if (!open_) {
        form_.DlgVM(1, W(WMsg::GdsNotConnected));
        form_.msg_put(W(WMsg::GdsNotConnected));
        return;
    }
    if (!form_.DlgVM(3, W(WMsg::GdsClearQuestion))) return;
    if (!open_) return;
    cancelEdit();
    inserted_.reset();
    table_.FilterOff();
    table_.Clear();
}

bool GoodsPage::saveForExit(QString* error) {
    postEdit();
    return !open_ || saveTable(error);
}

// --- the grid ---

void GoodsPage::DBGrid1CellClick(const QModelIndex& index) {
    if (!open_) return;
    model_->cellClick(index);
}

void GoodsPage::DBGrid1TitleClick(int column) {
    postEdit();
    const QString line = model_->titleClick(column, sort, open_);
    if (!line.isEmpty()) {
        form_.ClrStsAll();
        form_.msg_put(line);
        if (table_.ViewCount() > 0) {
            const int col = std::max(0, currentIndex().column());
            DBGrid1->setCurrentIndex(model_->index(0, col));
            DBGrid1->scrollToTop();
        }
    }
    showSortArrow();
}

void GoodsPage::showSortArrow() {
    // The arrow stands on the column the table is sorted by; none when the sort is gone.
    QHeaderView* head = DBGrid1->horizontalHeader();
    const int col = table_.SortField() ? GoodsModel::sortColumn(sort) : -1;
    const Qt::SortOrder order = sort.SortDir == "down" ? Qt::DescendingOrder : Qt::AscendingOrder;
    head->setSortIndicator(col, order);
}

QMenu* GoodsPage::columnMenu(int column) const {
    if (column < 0 || column >= model_->columnCount()) return nullptr;
    switch (GoodsModel::columnField(column)) {
        case Field::X:
            return mn_x;
        case Field::Code:
            return mn_Code;
        case Field::Price:
            return mn_price;
        case Field::Qty:
            return mn_Qty;
        case Field::ChQty:
            return mn_CHQTY;
        default:
            return nullptr;
    }
}

void GoodsPage::gridContextMenu(const QPoint& pos, bool header) {
    QHeaderView* head = DBGrid1->horizontalHeader();
    const int column = header ? head->logicalIndexAt(pos) : DBGrid1->columnAt(pos.x());
    QMenu* m = columnMenu(column);
    if (!m) return;
    const QPoint global =
        header ? head->viewport()->mapToGlobal(pos) : DBGrid1->viewport()->mapToGlobal(pos);
    m->popup(global);
}

// --- filter panel ---

bool GoodsPage::applyFilter(const QString& text, QString* error) {
    postEdit();
    std::string e;
    if (table_.SetFilter(text.toStdString(), &e)) return true;
    if (error) *error = FromUtf8(e);
    return false;
}

void GoodsPage::bt_filterClick() {
    form_.ClrStsAll();
    if (!needOpen()) return;
    pan_filter->show();
    bt_filter->setEnabled(false);
}

void GoodsPage::bt_exitfltrClick() {
    pan_filter->hide();
    bt_filter->setEnabled(true);
}

void GoodsPage::cbfltronoffClick() {
    form_.ClrStsAll();
    if (!needOpen()) return;
    auto refuse = [this] {
        // The switch goes off without running its off step: the view stays as it was.
        const QSignalBlocker block(cbfltronoff);
        cbfltronoff->setChecked(false);
    };
    if (!cbfltronoff->isChecked()) {
        postEdit();
        table_.FilterOff();
        logCount();
        return;
    }
    filterstr->setPlaceholderText(W(WMsg::GdsFilterPlace));
    const QString text = filterstr->text();
    if (text.trimmed().isEmpty()) {
        form_.DlgVM(1, W(WMsg::GdsFilterEmpty));
        refuse();
        logCount();
        form_.putSts(1, W(WMsg::GdsFilterEmpty));
        return;
    }
    QString error;
    if (!applyFilter(text, &error)) {
        form_.DlgVM(1, error);
        refuse();
        logCount();
        return;
    }
    form_.msg_put(W(WMsg::GdsFilter) + ": " + text);
    logCount();
}

void GoodsPage::cboxFieldListChange() {
    const int i = cboxFieldList->currentIndex();
    const QString typed = cboxFieldList->currentText();
    QString add;
    if (i >= 0 && typed == cboxFieldList->itemText(i))
        add = FromUtf8(std::string(FilterFieldToken(i)));
    else if (!typed.isEmpty())
        add = typed + " ";
    cboxFieldList->setCurrentIndex(-1);
    cboxFieldList->clearEditText();
    if (add.isEmpty()) return;
    filterstr->setText(filterstr->text() + " " + add);
}

void GoodsPage::cboxFunclistChange() {
    const QString op = cboxFunclist->currentText();
    cboxFunclist->setCurrentIndex(-1);
    cboxFunclist->clearEditText();
    if (op.isEmpty()) return;
    filterstr->setText(filterstr->text() + " " + op + " ");
}

void GoodsPage::btClrFltrClick() {
    filterstr->clear();
}

void GoodsPage::filterstrChange() {
    cbfltronoff->setChecked(false);
}

namespace {

// An input dialog through the window's desktop, so tests answer it; nullopt when cancelled.
std::optional<QString> InputQuery(app::PageHost& form, QWidget* parent, const QString& caption,
                                  const QString& prompt, const QString& value) {
    QDialog dialog(parent);
    dialog.setObjectName("InputQuery");
    dialog.setWindowTitle(caption);
    auto* v = new QVBoxLayout(&dialog);
    auto* label = new QLabel(prompt);
    label->setObjectName("Prompt");
    v->addWidget(label);
    auto* edit = new QLineEdit(value);
    edit->setObjectName("Value");
    edit->selectAll();
    v->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    v->addWidget(buttons);
    form.desktop().runModal(dialog);
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    return edit->text();
}

}  // namespace

void GoodsPage::MenuItem9Click() {
    GdsFieldName.clear();
    if (!needOpen()) return;
    const QString proposal = form_.OkFlag ? form_.DefFilter : QString("Code > 1000 and Qty< 10");
    const auto answer =
        InputQuery(form_, this, W(WMsg::GdsFilterDlgCaption),
                   W(WMsg::GdsFilterDlgPrompt) + "\n\r" + W(WMsg::GdsFilterDlgExample), proposal);
    if (!answer) {
        GdsFilterText.clear();
        form_.OkFlag = 0;
        return;
    }
    form_.OkFlag = 1;
    form_.DefFilter = *answer;
    form_.putSts(1, W(WMsg::GdsFilter) + ": " + *answer);
    GdsFilterText = *answer;
    QString error;
    if (!applyFilter(*answer, &error)) {
        form_.ShowerrWind(app::ToAnsi(error));
        return;
    }
    logCount();
}

void GoodsPage::MenuItem16Click() {
    GdsFieldName = "QTY";
    if (!needOpen()) return;
    // An input box: a cancel gives the proposed value.
    const QString answer =
        InputQuery(form_, this, W(WMsg::GdsQtyCaption), W(WMsg::GdsEnterValue) + "()", "0")
            .value_or("0");
    if (answer.trimmed().isEmpty()) {
        postEdit();
        table_.FilterOff();
        return;
    }
    const QString expr = "QTY=" + answer;
    QString error;
    if (!applyFilter(expr, &error)) {
        form_.ShowerrWind(app::ToAnsi(error));
        return;
    }
    form_.putSts(1, W(WMsg::GdsFilter) + ": " + expr);
}

void GoodsPage::filterOff(bool log_count) {
    postEdit();
    table_.FilterOff();
    form_.putSts(1, W(WMsg::GdsFilterOff));
    if (log_count) logCount();
}

void GoodsPage::MenuItem17Click() {
    filterOff(false);
}
void GoodsPage::Offfilter1Click() {
    filterOff(false);
}
void GoodsPage::MenuItem30Click() {
    filterOff(false);
}
void GoodsPage::MenuItem12Click() {
    filterOff(true);
}

void GoodsPage::FieldX1Click() {
    if (!needOpen()) return;
    applyFilter(kXFilter, nullptr);
}

// --- selection ---

void GoodsPage::setAllX(bool on) {
    postEdit();
    const HiddenWhile hidden{DBNavigator2, DBGrid1};
    const size_t total = table_.ViewCount();
    // Every record shown when the command starts, also those the new value takes out of the
    // filter ("x=true" and then clear X).
    table_.SetAllShown(Field::X, Value::Of(on), nullptr, [this, total](size_t n) {
        if (n % 4096 == 0 || n == total) form_.putSts(1, QString::number(n));
    });
    if (table_.ViewCount() > 0) DBGrid1->setCurrentIndex(model_->index(0, 0));
}

void GoodsPage::N1Click() {
    form_.ClrStsAll();
    if (!needOpen()) return;
    GdsFieldName = "X";
    setAllX(true);
}

void GoodsPage::N2Click() {
    form_.ClrStsAll();
    if (!needOpen()) return;
    setAllX(false);
}

void GoodsPage::N3Click() {
    if (DBGrid1->selectionMode() == QAbstractItemView::ExtendedSelection) {
        DBGrid1->clearSelection();
        DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
        DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    } else {
        DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
        DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
}

void GoodsPage::SELECTION1Click() {
    if (!needOpen()) return;
    postEdit();
    // The selected rows as records, before the filter goes and the rows move.
    std::vector<RowId> ids;
    if (DBGrid1->selectionMode() == QAbstractItemView::ExtendedSelection)
        ids = model_->rowIds(DBGrid1->selectionModel()->selectedIndexes());
    table_.FilterOff();
    table_.MarkRows(ids);
    applyFilter(kXFilter, nullptr);
    logCount();
}

// --- goods-deletion modes ---

void GoodsPage::setMode(int mode) {
    form_.link().GdsSelMode = mode;
}

void GoodsPage::rb_barcodeClick() {
    setMode(1);
}
void GoodsPage::rb_totalClick() {
    setMode(2);
}
void GoodsPage::rb_coderangeClick() {
    setMode(3);
}
void GoodsPage::rb_codeNumClick() {
    setMode(4);
}
void GoodsPage::RadioButton3Click() {
    setMode(0);
}

int GoodsPage::takeGdsSelMode() {
    int mode = 0;
    if (rb_barcode->isChecked())
        mode = 1;
    else if (rb_total->isChecked())
        mode = 2;
    else if (rb_coderange->isChecked())
        mode = 3;
    else if (rb_codeNum->isChecked())
        mode = 4;
    setMode(mode);
    return mode;
}

// --- goods-base parameters ---

namespace {

// A refused step: its error dialog, or only a log line when a stop ended it.
void StepFailed(app::JobContext& ctx, app::PageHost& form, int32_t code) {
    const bool stopped = ctx.stopped();
    ctx.gui([&form, code, stopped] {
        if (stopped && code == 314)
            form.msg_put(ecr::ErrCodeToStr(code));
        else
            form.ShowerrWind(ecr::ErrCodeToStr(code));
    });
}

void BadReply(app::JobContext& ctx, app::PageHost& form, const std::string& error) {
    ctx.gui([&form, error] { form.ShowerrWind(app::ToAnsi(FromUtf8(error))); });
}

bool Refused(const ecr::TStringDynArray& f) {
    return f.empty() || f[0] != "0";
}

}  // namespace

void GoodsPage::bt_getdbpClick() {
    form_.ClrStsAll();
    app::PageHost& form = form_;
    const bool started = form_.startJob([this, &form](app::JobContext& ctx) {
        ecr::TStringDynArray f;
        int32_t code = ctx.exec(std::string(kGdbpReadLockLine), f);
        const GdbpLockReply lock = ParseGdbpLockReply(f);
        if (lock.status == GdbpStatus::Refused) return StepFailed(ctx, form, code);
        if (lock.status == GdbpStatus::BadReply) return BadReply(ctx, form, lock.error);
        ctx.gui([this, on = lock.locked] { glbldsblrecnt1->setChecked(on); });
        code = ctx.exec(std::string(kGdbpReadRangeLine), f);
        const GdbpRangeReply range = ParseGdbpRangeReply(f);
        if (range.status == GdbpStatus::Refused) return StepFailed(ctx, form, code);
        if (range.status == GdbpStatus::BadReply) return BadReply(ctx, form, range.error);
        ctx.gui([this, lo = range.lowest, hi = range.highest] {
            SpinEdit10->setValue(lo);
            SpinEdit11->setValue(hi);
        });
        ctx.gui([&form] { form.NoError(); });
    });
    if (!started) form_.ShowerrWind(ecr::ErrCodeToStr(308));
}

void GoodsPage::bt_setdbpClick() {
    form_.ClrStsAll();
    const std::string lock_line = GdbpWriteLockLine(glbldsblrecnt1->isChecked());
    const std::string range_line = GdbpWriteRangeLine(SpinEdit10->value(), SpinEdit11->value());
    app::PageHost& form = form_;
    const bool started = form_.startJob([&form, lock_line, range_line](app::JobContext& ctx) {
        ecr::TStringDynArray f;
        int32_t code = ctx.exec(lock_line, f);
        // A refused lock leaves the range unwritten.
        if (Refused(f)) return StepFailed(ctx, form, code);
        ctx.gui([&form] {
            form.NoError();
            form.ClrStsAll();
        });
        code = ctx.exec(range_line, f);
        if (Refused(f)) return StepFailed(ctx, form, code);
        ctx.gui([&form] { form.NoError(); });
    });
    if (!started) form_.ShowerrWind(ecr::ErrCodeToStr(308));
}

void GoodsPage::gdbpButtons() {
    const bool on = cb_setdbp->isChecked() && !form_.jobRunning();
    bt_getdbp->setEnabled(on);
    bt_setdbp->setEnabled(on);
}

void GoodsPage::cb_setdbpClick() {
    const bool on = cb_setdbp->isChecked();
    gr_setdbp->setEnabled(on);
    paintGroup(gr_setdbp, on);
    gdbpButtons();
}

void GoodsPage::cb_baseetcClick() {
    Panel15->setVisible(cb_baseetc->isChecked());
}

void GoodsPage::bt_seldeseldbClick() {
    form_.ClrStsAll();
    if (isclicked) {
        isclicked = false;
        Panel15->show();
    } else {
        isclicked = true;
        Panel15->hide();
    }
}

// --- navigator ---

void GoodsPage::DBNavigator2Click(NavBtn button) {
    if (!open_) return;
    const QModelIndex cur = currentIndex();
    const int rows = model_->rowCount();
    const int col = cur.isValid() ? cur.column() : GoodsModel::columnOf(Field::Code);
    auto go = [&](int row) {
        if (rows == 0) return;
        row = std::clamp(row, 0, rows - 1);
        DBGrid1->setCurrentIndex(model_->index(row, col));
        DBGrid1->scrollTo(model_->index(row, col));
    };
    switch (button) {
        case NavBtn::First:
            go(0);
            break;
        case NavBtn::Prior:
            go(cur.isValid() ? cur.row() - 1 : 0);
            break;
        case NavBtn::Next:
            go(cur.isValid() ? cur.row() + 1 : 0);
            break;
        case NavBtn::Last:
            go(rows - 1);
            break;
        case NavBtn::Insert: {
            postEdit();
            const int row = cur.isValid() ? cur.row() : 0;
            inserted_ = table_.InsertRecord(static_cast<size_t>(row));
            const QModelIndex at = model_->index(row, GoodsModel::columnOf(Field::Code));
            DBGrid1->setCurrentIndex(at);
            DBGrid1->edit(at);
            break;
        }
        case NavBtn::Delete:
            deleteCurrentRecord(true);
            break;
        case NavBtn::Edit:
            if (cur.isValid()) DBGrid1->edit(cur);
            break;
        case NavBtn::Post:
            postEdit();
            inserted_.reset();
            break;
        case NavBtn::Cancel: {
            cancelEdit();
            // A record inserted and left blank goes again, as an insert cancelled.
            if (inserted_ && *inserted_ < table_.RecordCount() &&
                table_.Record(*inserted_) == GoodsRecord{})
                table_.DeleteRow(*inserted_);
            inserted_.reset();
            break;
        }
    }
}

void GoodsPage::deleteCurrentRecord(bool confirm) {
    if (!open_) return;
    const QModelIndex cur = currentIndex();
    if (!cur.isValid() || cur.row() >= model_->rowCount()) return;
    if (confirm && !form_.DlgVM(3, W(WMsg::GdsDeleteRecord))) return;
    cancelEdit();
    inserted_.reset();
    // The current index may have moved while the question was open.
    const QModelIndex now = currentIndex();
    if (!now.isValid() || now.row() >= model_->rowCount()) return;
    table_.DeleteRow(model_->rowId(now));
}

}  // namespace goods
