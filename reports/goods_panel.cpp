#include "goods_panel.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <span>
#include <string>

#include "file_patterns.h"
#include "file_work.h"
#include "main_form.h"
#include "pult.h"
#include "reports_page.h"

namespace reports {

using app::W;
using goods::files::GoodsViewer;
using texts::WMsg;

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

GoodsPanel::GoodsPanel(app::TForm1& form, ReportsPage& page)
    : QObject(&page), form_(form), page_(page) {
    setObjectName("GoodsPanel");
    hooks_.popup = [](QMenu& menu) { menu.popup(QCursor::pos()); };

    QWidget* panel = page_.goodsPanel();
    auto button = [&](QPushButton*& b, const char* name, const char* caption, const char* hint) {
        b = new QPushButton(U(caption));
        b->setObjectName(name);
        if (hint) b->setToolTip(U(hint));
        panel->layout()->addWidget(b);
    };
    button(Button37, "Button37", "Відкрити", nullptr);
    button(bt_sndGds, "bt_sndGds", "Записати",
           "Вибрати та передати в ЕККА підготовлені дані про товари");
    button(bt_getGds, "bt_getGds", "Get PLU", "Get PLU from ECR");
    bt_sndGds->setEnabled(false);
    connect(Button37, &QPushButton::clicked, this, &GoodsPanel::Button37Click);
    buildMenu();

    Pult = new TPult(&form_);
}

QAction* GoodsPanel::item(QMenu* menu, const char* name, const char* caption, const char* hint) {
    QAction* a = menu->addAction(U(caption));
    a->setObjectName(name);
    if (hint) a->setToolTip(U(hint));
    return a;
}

void GoodsPanel::buildMenu() {
    QWidget* owner = page_.goodsPanel();
    mn_gdsrep = new QMenu(owner);
    mn_gdsrep->setObjectName("mn_gdsrep");
    mn_gdsrep->setToolTipsVisible(true);
    auto sub = [&](QMenu* parent, const char* name, const char* caption, const char* hint) {
        auto* m = new QMenu(U(caption), parent);
        m->setToolTipsVisible(true);
        QAction* a = parent->addMenu(m);
        a->setObjectName(name);
        if (hint) a->setToolTip(U(hint));
        m->setObjectName(QString::fromLatin1(name) + "Menu");
        return m;
    };
    auto bind = [this](QAction* a, void (GoodsPanel::*handler)()) {
        connect(a, &QAction::triggered, this, handler);
    };
    auto bindPage = [this](QAction* a, void (ReportsPage::*handler)()) {
        connect(a, &QAction::triggered, &page_, handler);
    };

    bind(item(mn_gdsrep, "MenuItem1", "*.CSV  (з \";\"  для розділення полів)"),
         &GoodsPanel::FileCSVwithtoseparatefields1Click);

    XReports1_ = sub(mn_gdsrep, "XReports1", "Reports .BIN", "ECR Format Data");
    bindPage(item(XReports1_, "X11", "X1"), &ReportsPage::OpenX11Click);
    bindPage(item(XReports1_, "X21", "X2"), &ReportsPage::OpenX21Click);
    bindPage(item(XReports1_, "X31", "X3"), &ReportsPage::cClick);
    bindPage(item(XReports1_, "X51", "X5"), &ReportsPage::OpenX51Click);
    bindPage(item(XReports1_, "X61", "X6"), &ReportsPage::OpenX61Click);
    // The journal and fiscal-memory views bring their own items under these names.
    item(XReports1_, "MenuItem2", "Ел.Журнал");
    item(XReports1_, "FM1", "FM");

    QMenu* trash = sub(mn_gdsrep, "MenuItem3", "Trash", nullptr);
    QMenu* out = sub(trash, "MenuItem4", "Open Goods_out", nullptr);
    bind(item(out, "MenuItem5", "File CSV (with \";\"  to separate fields)"),
         &GoodsPanel::FileCSVwithtoseparatefields2Click);
    bind(item(out, "MenuItem6", "Text file with fixed length fields"),
         &GoodsPanel::extfilewithfixedlengthfields2Click);
    item(trash, "MenuItem7", "Goods Text file ");
    bind(item(trash, "MenuItem8", "Text file with fixed length fields"),
         &GoodsPanel::extfilewithfixedlengthfields1Click);

    QMenu* goods = sub(mn_gdsrep, "Goods1", "Goods", nullptr);
    item(goods, "Get1", "Get");
    QMenu* open = sub(goods, "Open2", "Відкрити", nullptr);
    item(open, "N11", "1");
    // Its reader is the goods read's (the register's goods file shown in the grid).
    item(open, "MenuItem10", "Goods*.bin", "ECR Format Data");
    item(goods, "Send1", "Відправити");
}

void GoodsPanel::adopt(const char* name) {
    const QString n = QString::fromLatin1(name);
    QAction* mine = nullptr;
    for (QAction* a : XReports1_->actions())
        if (a->objectName() == n) mine = a;
    if (!mine) return;
    for (QAction* a : form_.findChildren<QAction*>(n)) {
        if (a == mine) continue;
        XReports1_->insertAction(mine, a);
        XReports1_->removeAction(mine);
        delete mine;
        return;
    }
}

void GoodsPanel::Button37Click() {
    form_.ClrStsAll();
    mn_gdsrepClick();
}

void GoodsPanel::mn_gdsrepClick() {
    adopt("MenuItem2");
    adopt("FM1");
    if (hooks_.popup) hooks_.popup(*mn_gdsrep);
}

ReportGrid GoodsPanel::startGrid(int columns, int rows) const {
    const ReportGrid& cur = page_.gridModel()->grid();
    ReportGrid g = page_.emptyGrid();
    g.setColCount(columns);
    g.setRowCount(rows);
    const int keep_rows = std::min(g.rowCount(), cur.rowCount());
    for (int c = 0; c < columns && c < cur.colCount(); ++c) {
        g.setColWidth(c, cur.colWidth(c));
        for (int r = 0; r < keep_rows; ++r)
            if (const std::string_view t = cur.cell(c, r); !t.empty()) g.setCell(c, r, t);
    }
    return g;
}

void GoodsPanel::view(GoodsViewer viewer, const QString& title) {
    if (busy_) return;
    const goods::files::ViewerSpec& spec = goods::files::SpecOf(viewer);
    const bool goods_csv = viewer == GoodsViewer::GoodsCsv;
    if (spec.clears_grid) page_.bt_clrRepClick();
    if (goods_csv) bt_sndGds->setEnabled(true);
    platform::FileRequest r;
    r.objectName = "OpenDialog";
    r.title = title;
    r.filter = QString::fromUtf8(spec.filter.data(), static_cast<qsizetype>(spec.filter.size()));
    r.folder = QDir::currentPath();
    const std::optional<QString> file = form_.desktop().chooseFile(&form_, r);
    if (!file || file->isEmpty()) {
        if (goods_csv) bt_sndGds->setEnabled(false);
        return;
    }
    const QFileInfo info(*file);
    form_.CurFileName = goods_csv ? *file : info.completeBaseName();
    if (goods_csv || viewer == GoodsViewer::FixedInput) form_.putSts(1, info.fileName());

    struct Result {
        ReportGrid grid;
        bool ok = false;
        std::string error;
    };
    busy_ = true;
    goods::RunFileWork(
        this,
        [grid = startGrid(spec.columns, spec.rows), viewer,
         path = std::filesystem::path(QFile::encodeName(*file).toStdString())]() mutable {
            Result res;
            res.grid = std::move(grid);
            ReportGrid& g = res.grid;
            res.ok = goods::files::RunViewerFile(
                viewer, path,
                [&g](int row, std::span<const std::string> cells) {
                    if (row >= g.rowCount()) g.setRowCount(row + 1);
                    const int n = std::min(static_cast<int>(cells.size()), g.colCount());
                    for (int c = 0; c < n; ++c)
                        g.setCell(c, row, cells[static_cast<std::size_t>(c)]);
                },
                nullptr, &res.error);
            return res;
        },
        [this, goods_csv, hide0 = spec.hides_column0](Result& res) {
            if (!res.ok) {
                // Nothing was shown: there is nothing to write either.
                if (goods_csv) bt_sndGds->setEnabled(false);
                form_.ShowerrWind(app::ToAnsi(QString::fromStdString(res.error)));
            } else {
                page_.showGrid(std::move(res.grid), Fit::All);
                if (hide0) {
                    page_.grid().hideColumn(0);
                    page_.gridModel()->looksChanged();
                }
            }
            finish();
        },
        [this](const std::string& what) {
            form_.ShowerrWind(app::ToAnsi(QString::fromStdString(what)));
            finish();
        });
}

void GoodsPanel::finish() {
    busy_ = false;
    emit viewerFinished();
}

void GoodsPanel::FileCSVwithtoseparatefields1Click() {
    view(GoodsViewer::GoodsCsv, "Open file");
}

void GoodsPanel::extfilewithfixedlengthfields1Click() {
    view(GoodsViewer::FixedInput, "Open file");
}

void GoodsPanel::extfilewithfixedlengthfields2Click() {
    view(GoodsViewer::FixedOutput, W(WMsg::GfuOpen) + " " + W(WMsg::GfuFile));
}

void GoodsPanel::FileCSVwithtoseparatefields2Click() {
    view(GoodsViewer::SeparatedOutput, "Open file");
}

std::optional<QString> GoodsPanel::bt_gdsrepClick() {
    platform::FileRequest r;
    r.objectName = "OpenDialog";
    r.title = "Select file";
    r.filter = "Files Goods*.txt|Goods*.txt|Files Goods*.csv|Goods*.csv|All files *.* |*.*";
    const std::optional<QString> file = form_.desktop().chooseFile(&form_, r);
    if (!file || file->isEmpty()) return std::nullopt;
    return QString::fromStdString(goods::files::WithExtension(file->toStdString(), ".dat"));
}

}  // namespace reports
