#include "goods_panel.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "file_patterns.h"
#include "file_work.h"
#include "fiscal_panel.h"
#include "goods_prepare.h"
#include "goods_read.h"
#include "goods_transfer.h"
#include "goods_transfers.h"
#include "journal_view.h"
#include "page_host.h"
#include "page_jobs.h"
#include "qt_text.h"
#include "reports_page.h"
#include "result_codes.h"

namespace reports {

using app::ToPath;
using app::U;
using app::W;
using app::WorkDir;
using goods::files::GoodsViewer;
using texts::WMsg;

namespace {

// A system decimal point other than a comma comes out as '.'.
char DecimalSep() {
    return QLocale::system().decimalPoint() == QLatin1String(",") ? ',' : '.';
}

}  // namespace

GoodsPanel::GoodsPanel(app::PageHost& form, ReportsPage& page, goods::GoodsTransfers& transfers)
    : QObject(&page), form_(form), page_(page), transfers_(transfers) {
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
    // The way to end a running transfer between packets.
    bt_stopGds =
        app::MakeStopButton(form_, "bt_stopGds", U("Зупинити"), U("Зупинити обмін з ЕККА"));
    panel->layout()->addWidget(bt_stopGds);
    bt_sndGds->setEnabled(false);
    connect(Button37, &QPushButton::clicked, this, &GoodsPanel::Button37Click);
    connect(bt_getGds, &QPushButton::clicked, this, &GoodsPanel::bt_getGdsClick);
    connect(bt_sndGds, &QPushButton::clicked, this, &GoodsPanel::bt_sndGdsClick);
    auto* controls = new app::JobControls(form_.jobs(), this);
    controls->add(bt_getGds);
    controls->addStop(bt_stopGds);
    // The write waits for goods to send as well.
    controls->watch([this](bool idle) { bt_sndGds->setEnabled(idle && sendEnabled_); });
    buildMenu();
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
    // A submenu is two named objects: XReports1 is the action in the parent menu, XReports1Menu
    // the menu it opens. The plain names matter, as adopt() finds items by them.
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
    bind(item(open, "MenuItem10", "Goods*.bin", "ECR Format Data"), &GoodsPanel::GdsInfo1Click);
    item(goods, "Send1", "Відправити");
}

void GoodsPanel::adopt(const char* name) {
    const QString n = QString::fromLatin1(name);
    QAction* mine = nullptr;
    for (QAction* a : XReports1_->actions())
        if (a->objectName() == n) mine = a;
    if (!mine) return;
    // The journal's and the fiscal-memory panel's own items stand in for the placeholders.
    QList<QAction*> theirs = page_.journalView()->findChildren<QAction*>(n);
    theirs += page_.fiscalPanel()->findChildren<QAction*>(n);
    for (QAction* a : theirs) {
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
    // Adoption waits until the popup is asked for, so views created after this panel can still
    // supply their items.
    adopt("MenuItem2");
    adopt("FM1");
    if (hooks_.popup) hooks_.popup(*mn_gdsrep);
}

// Starts from the page's empty grid and copies column widths and non-empty cells where both grids
// overlap. Asked for 8 columns and 2 rows while 5 columns and 100 rows are shown, it carries over
// columns 0 to 4 of rows 0 and 1.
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
    const goods::files::ViewerSpec& shape = goods::files::SpecOf(viewer);
    const bool goods_csv = viewer == GoodsViewer::GoodsCsv;
    if (shape.clears_grid) page_.bt_clrRepClick();
    if (goods_csv) setSendEnabled(true);
    platform::FileRequest r;
    r.objectName = "OpenDialog";
    r.title = title;
    r.filter = U(shape.filter);
    r.folder = QDir::currentPath();
    const std::optional<QString> file = form_.desktop().chooseFile(form_.dialogParent(), r);
    if (!file || file->isEmpty()) {
        if (goods_csv) setSendEnabled(false);
        return;
    }
    viewFile(viewer, *file);
}

void GoodsPanel::viewFile(GoodsViewer viewer, const QString& file) {
    const goods::files::ViewerSpec& shape = goods::files::SpecOf(viewer);
    const bool goods_csv = viewer == GoodsViewer::GoodsCsv;
    if (busy_) return;
    const QFileInfo info(file);
    shownBin_.reset();
    form_.CurFileName = goods_csv ? file : info.completeBaseName();
    if (goods_csv || viewer == GoodsViewer::FixedInput) form_.putSts(1, info.fileName());

    struct Result {
        ReportGrid grid;
        bool ok = false;
        std::string error;
    };
    busy_ = true;
    const bool started = goods::RunFileWork(
        form_, this,
        [grid = startGrid(shape.columns, shape.rows), viewer, path = ToPath(file)]() mutable {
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
        [this, goods_csv, hide0 = shape.hides_column0](Result& res) {
            if (!res.ok) {
                // Nothing was shown: there is nothing to write either.
                if (goods_csv) setSendEnabled(false);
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
    // Another job holds the runner: its report is shown.
    if (!started) finish();
}

void GoodsPanel::finish() {
    // Cleared before the signal, so a slot of viewerFinished can start the next viewer at once.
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
    const std::optional<QString> file = form_.desktop().chooseFile(form_.dialogParent(), r);
    if (!file || file->isEmpty()) return std::nullopt;
    return QString::fromStdString(goods::files::WithExtension(file->toStdString(), ".dat"));
}

// --- the register's goods ---

void GoodsPanel::setSendEnabled(bool on) {
    // Remembers that there is something to write while a running job keeps the button off;
    // jobButtons() restores the button from it when the job ends.
    sendEnabled_ = on;
    bt_sndGds->setEnabled(on && !form_.jobRunning());
}

void GoodsPanel::bt_stopGdsClick() {
    form_.stopJob();
}

void GoodsPanel::bt_getGdsClick() {
    form_.ClrStsAll();
    if (form_.jobRunning()) {
        app::ReportBusy(form_);
        return;
    }
    // The range and mode stay as the dialog's last use left them.
    form_.ViewBarRange();
    // A cancelled dialog reads nothing and shows nothing.
    if (!form_.OkFlag) return;
    const auto range = transfers_.checkedRange();
    if (!range) return;
    const std::string first = range->first, last = range->second;
    const std::filesystem::path file = WorkDir() / goods::kGoodsEcrBinFile;
    std::error_code ec;
    std::filesystem::remove(file, ec);
    auto status = std::make_shared<int>(static_cast<int>(goods::ReadOutcome::Status::Failed));
    goods::GoodsTransfers* gt = &transfers_;
    app::RunJob(
        form_,
        [gt, first, last, file, status](app::JobContext& ctx) {
            goods::GoodsTransfer t(ctx.link, gt->sinkFor(ctx));
            *status = static_cast<int>(t.GetPLU(first, last, file).status);
        },
        [this, status](const app::JobResult& r) {
            getPluDone(r.failed ? static_cast<int>(goods::ReadOutcome::Status::Failed) : *status);
        });
}

// A bad range leaves the page as it was, and a failed or stopped read clears the grid if it shows
// an earlier answer. Done and NoData both go on to the CSV, where WriteGoodsEcrCsv decides whether
// there is something to show.
void GoodsPanel::getPluDone(int status) {
    using S = goods::ReadOutcome::Status;
    const S s = static_cast<S>(status);
    if (s == S::BadRange) return;
    if (s != S::Done && s != S::NoData) {
        // Failed or stopped: the error is shown already; the grid shows no earlier answer.
        if (form_.CurFileName.endsWith(QLatin1String(goods::kGoodsEcrCsvFile))) {
            page_.bt_clrRepClick();
            setSendEnabled(false);
        }
        return;
    }
    std::string log;
    std::string error;
    if (!goods::WriteGoodsEcrCsv(WorkDir(), DecimalSep(), log, &error)) {
        // No data: nothing to show, and an earlier "GoodsECR.csv" is not taken for the answer.
        form_.desktop().beep(200, 50);
        form_.putSts(1, app::FromAnsi(error));
        // CurFileName holds the full path of a goods CSV, so its end is compared: a shown
        // GoodsECR.csv is cleared, while Goods1.csv stays in the grid.
        if (form_.CurFileName.endsWith(QLatin1String(goods::kGoodsEcrCsvFile))) {
            page_.bt_clrRepClick();
            setSendEnabled(false);
        }
        form_.NoError();
        return;
    }
    form_.msg_put(log);
    const QString csv = QDir::current().absoluteFilePath(QLatin1String(goods::kGoodsEcrCsvFile));
    if (goods::files::SpecOf(GoodsViewer::GoodsCsv).clears_grid) page_.bt_clrRepClick();
    // The same order as in view(): the button goes on first, and a failed read in viewFile() turns
    // it off again.
    setSendEnabled(true);
    viewFile(GoodsViewer::GoodsCsv, csv);
    form_.NoError();
}

void GoodsPanel::GdsInfo1Click() {
    page_.bt_clrRepClick();
    setSendEnabled(false);
    shownBin_.reset();
    platform::FileRequest r;
    r.objectName = "OpenDialog";
    r.title = W(WMsg::GfuOpen) + " " + W(WMsg::GfuFile);
    r.filter =
        "BIN files with PLU info from ECR (Goods*.bin)|Goods*.bin|All bin files (*.bin)|*.bin";
    const std::optional<QString> file = form_.desktop().chooseFile(form_.dialogParent(), r);
    if (!file || file->isEmpty()) return;
    form_.CurFileName = *file;
    form_.msg_put(W(WMsg::GfuOpen) + " " + W(WMsg::GfuFile) + ": " + QFileInfo(*file).fileName());

    std::vector<std::string> entries;
    uintmax_t size = 0;
    switch (goods::ReadGoodsFile(ToPath(*file), entries, size)) {
        case goods::GoodsFileRead::Ok:
            break;
        case goods::GoodsFileRead::NotFound:
            form_.DlgVM(1, W(WMsg::FileNotFound));
            return;
        case goods::GoodsFileRead::WrongSize:
            // Part of a record is no record: nothing is shown, nothing can be written.
            form_.DlgVM(1,
                        app::FromAnsi(goods::WrongGoodsFileText(app::ToAnsi(*file), size, true)));
            return;
        case goods::GoodsFileRead::ReadError:
            form_.DlgVM(1, W(WMsg::GdsFileReadError).arg(*file, QString()));
            return;
    }
    std::vector<ecr::GoodRec> recs;
    recs.reserve(entries.size());
    for (const std::string& e : entries) {
        ecr::GoodRec rec{};
        ecr::BinToGoodRec(e, rec);
        recs.push_back(rec);
    }
    form_.msg_put(QString::number(recs.size()) + " records");

    const auto rows = goods::GoodsBinGrid(recs);
    ReportGrid g = page_.emptyGrid();
    g.setColCount(9);
    g.setRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const std::string& cell = rows[r][c];
            if (cell.empty()) continue;
            // The name is the register's 8-bit text; the grid holds window text.
            g.setCell(static_cast<int>(c), static_cast<int>(r),
                      c == 6 && r > 0 ? app::FromAnsi(cell).toStdString() : cell);
        }
    page_.showGrid(std::move(g), Fit::All);
    shownBin_ = std::move(entries);
    setSendEnabled(true);
}

void GoodsPanel::bt_sndGdsClick() {
    form_.ClrStsAll();
    if (form_.jobRunning()) {
        app::ReportBusy(form_);
        return;
    }
    goods::GoodsTransfers* gt = &transfers_;
    const QString cur = form_.CurFileName;
    const bool csv = QFileInfo(cur).suffix().toLower() == QLatin1String("csv");
    const bool bin = !csv && shownBin_.has_value();

    goods::QueueBuild build;
    if (csv) {
        const ReportGrid& g = page_.gridModel()->grid();
        std::vector<std::vector<std::string>> rows;
        for (int r = 1; r < g.rowCount(); ++r) {
            std::vector<std::string> cells;
            for (int c = 0; c < std::min(g.colCount(), 8); ++c) cells.emplace_back(g.cell(c, r));
            rows.push_back(std::move(cells));
        }
        build = goods::CsvRowsToQueue(rows);
    } else if (bin) {
        build.entries = *shownBin_;
    }
    gt->PreparedCount = build.entries.size();
    if (!gt->askWriteMode()) {
        form_.DlgVM(1, "Not ok");
        return;
    }
    if (!csv && !bin) return;  // nothing the write knows is shown
    for (const std::string& line : build.log) form_.msg_put(line);
    gt->queue = build.entries;
    gt->StartPutPLU();
    if (!csv) return;
    std::string log;
    std::string error;
    if (goods::WriteGoodsCsvQueue(WorkDir(), build.entries, log, &error))
        form_.msg_put(log);
    else
        form_.ShowerrWind(error);
}

}  // namespace reports
