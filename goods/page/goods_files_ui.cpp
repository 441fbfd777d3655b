/*
 * Saves the goods that the table shows to a file or the clipboard, and loads goods back from a
 * file. A command checks busy_ and asks for a file on the GUI thread, then start() hands a worker
 * lambda what it needs by value, and a second lambda shows the result back on the GUI thread. From
 * start() until finish() busy_ is set and further commands return at once, so every path after
 * start() has to end in finish(). CSV records are added to the open table, while the other imports
 * build a binary packet and pass it to replaceTable(), which swaps the table file.
 */
#include "goods_files_ui.h"
#include "page_helpers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "atomic_file.h"
#include "cds_file.h"
#include "file_patterns.h"
#include "file_work.h"
#include "goods_csv.h"
#include "goods_file_io.h"
#include "goods_file_map.h"
#include "goods_file_text.h"
#include "goods_html.h"
#include "goods_page.h"
#include "goods_spreadsheet.h"
#include "packet_form.h"
#include "page_host.h"
#include "qt_text.h"

namespace goods {

using app::U;
using app::W;
using texts::WMsg;
namespace fs = std::filesystem;

namespace {

// Log lines a turn of the event loop takes.
constexpr std::size_t kLogSlice = 500;

// Serves as text in the message for a workbook without the sheet; no query is run with it here.
constexpr const char* kSheetQuery = "SELECT * FROM [Goods$]";

}  // namespace

// --- construction ---

GoodsFilesUi::GoodsFilesUi(app::PageHost& form, GoodsPage& page)
    : QObject(&page), form_(form), page_(page), c_(page.fileControls()) {
    setObjectName("GoodsFilesUi");
    // QMenu::popup returns at once instead of waiting for a choice, so the click handler ends
    // before an item is picked. hooks() lets a caller put another function in its place.
    hooks_.popup = [](QMenu& menu) { menu.popup(QCursor::pos()); };

    // Both menus are children of the page, as this object is, so the page deletes them and nothing
    // here has to.
    mn_SvDataAs = new QMenu(&page);
    mn_SvDataAs->setObjectName("mn_SvDataAs");
    // QMenu shows no action tooltips unless told to, so without this the hints passed to item()
    // would stay invisible.
    mn_SvDataAs->setToolTipsVisible(true);
    item(mn_SvDataAs, "svAscds", "Бінарний", nullptr, &GoodsFilesUi::svAscdsClick);
    item(mn_SvDataAs, "CSV2", "CSV (with \";\"  to separate fields)", nullptr,
         &GoodsFilesUi::CSV2Click);
    item(mn_SvDataAs, "goodsBckputf8xml1", "XML", nullptr, &GoodsFilesUi::goodsBckputf8xml1Click);
    item(mn_SvDataAs, "svashtml", "Html", "Зберегти активні дані у файлі .Html",
         &GoodsFilesUi::svashtmlClick);
    item(mn_SvDataAs, "Excel2", "Excel", "Зберегти активні дані у файлі Excel",
         &GoodsFilesUi::Excel2Click);
    item(mn_SvDataAs, "ClipBrd", "Буфер обміну",
         "Зберегти активні дані в буфер обміну. Завантажити із буфера - клавіша Ctrl/V",
         &GoodsFilesUi::ClipBrdClick);
    item(mn_SvDataAs, "Excel1", "ExcelC", "Зберегти активні дані в Excel файл ",
         &GoodsFilesUi::Excel1Click);

    mn_LoadDataFrom = new QMenu(&page);
    mn_LoadDataFrom->setObjectName("mn_LoadDataFrom");
    mn_LoadDataFrom->setToolTipsVisible(true);
    item(mn_LoadDataFrom, "default1", "Імпорт  з файлу бази", nullptr,
         &GoodsFilesUi::default1Click);
    item(mn_LoadDataFrom, "csv3", "Імпорт із файлу CSV", nullptr, &GoodsFilesUi::csv3Click);
    item(mn_LoadDataFrom, "utf8xml1", "Імпортувати з файлу XML", nullptr,
         &GoodsFilesUi::utf8xml1Click);
    item(mn_LoadDataFrom, "ExcelADO1", "Імпорт з електронної таблиці Excel",
         "Поля: x, code; name;price;dep;tax;qty;div;barcode; recntdsbl; sldsbl; snglsl;  chqty;",
         &GoodsFilesUi::ExcelADO1Click);
    item(mn_LoadDataFrom, "ldfromexcel", "Excel", "Excel file", &GoodsFilesUi::ldfromexcelClick);

    // bt1 opens no menu: it goes straight to the spreadsheet import, the same one the ExcelADO1
    // item runs, but with collect off.
    connect(c_.bt_DBsvas, &QPushButton::clicked, this, &GoodsFilesUi::bt_DBsvasClick);
    connect(c_.bt_loadtodbfrom, &QPushButton::clicked, this, &GoodsFilesUi::bt_loadtodbfromClick);
    connect(c_.bt1, &QPushButton::clicked, this, &GoodsFilesUi::bt1Click);
}

// The menu owns the new action, and the connection ends with this object. The object name gives
// each action a fixed handle that does not depend on its caption.
QAction* GoodsFilesUi::item(QMenu* menu, const char* name, const char* caption, const char* hint,
                            void (GoodsFilesUi::*handler)()) {
    QAction* a = menu->addAction(U(caption));
    a->setObjectName(name);
    // With no hint the tooltip is left unset, and Qt then falls back to the caption text.
    if (hint) a->setToolTip(U(hint));
    connect(a, &QAction::triggered, this, handler);
    return a;
}

// An emptied hook makes this a no-op; calling an empty std::function would throw.
void GoodsFilesUi::popup(QMenu* menu) {
    if (hooks_.popup) hooks_.popup(*menu);
}

// --- shared steps ---

bool GoodsFilesUi::requireOpen() {
    // On false the user has already been told in the log, a dialog and the status line, so callers
    // just return.
    if (page_.tableOpen()) return true;
    form_.msg_put(W(WMsg::GfuNoActiveData));
    form_.DlgVM(1, W(WMsg::GdsNotConnected));
    form_.putSts(1, W(WMsg::GdsNotConnected));
    return false;
}

// No value means the dialog was cancelled and nothing was changed; otherwise the final name is
// also left in form_.CurFileName.
std::optional<QString> GoodsFilesUi::askSave(const char* filter, const char* proposed,
                                             const char* ext, bool askOverwrite) {
    platform::FileRequest r;
    r.save = true;
    r.objectName = "SaveDialog";
    r.filter = U(filter);
    r.proposed = U(proposed);
    r.askOverwrite = askOverwrite;
    std::optional<QString> chosen = form_.desktop().chooseFile(form_.dialogParent(), r);
    if (!chosen) return std::nullopt;
    // An accepted dialog with an empty name means the proposed one: for the CSV save that is
    // Data.csv, which then goes through the same two steps below as a typed name.
    QString name = chosen->isEmpty() ? U(proposed) : *chosen;
    name = QString::fromStdString(files::WithExtension(name.toStdString(), ext));
    // The name is made absolute here, so what the worker opens later does not depend on the
    // current directory at that moment. A name that is already absolute passes unchanged.
    name = QDir::current().absoluteFilePath(name);
    form_.CurFileName = name;
    return name;
}

// Unlike askSave(), this can return an empty name as well as no value, so callers have to check
// for both before using it.
std::optional<QString> GoodsFilesUi::askOpen(const QString& title, const char* filter,
                                             const QString& proposed) {
    platform::FileRequest r;
    r.objectName = "OpenDialog";
    r.title = title;
    r.filter = U(filter);
    r.folder = QDir::currentPath();
    r.proposed = proposed;
    return form_.desktop().chooseFile(form_.dialogParent(), r);
}

// True means the way is free: either no such file existed or the old one has already been deleted.
// Call it as the last question before the export starts, because a later cancel could not bring
// the file back.
bool GoodsFilesUi::confirmReplace(const QString& file) {
    if (!QFileInfo::exists(file)) return true;
    if (!form_.DlgVM(3, QFileInfo(file).fileName() + " " + W(WMsg::GfuWillBeDeleted))) {
        form_.DlgVM(4, W(WMsg::GfuCancelled));
        form_.putSts(1, W(WMsg::GfuCancelled));
        return false;
    }
    if (!QFile::remove(file)) {
        form_.DlgVM(1, W(WMsg::GfuDeleteError));
        return false;
    }
    form_.putSts(1, file + " " + W(WMsg::GfuWillBeReplaced));
    return true;
}

// Reads the grid and the model, so it has to run on the GUI thread; the exports call it in their
// capture lists, before the worker starts. Columns come in model order, even if the header shows
// them in another order.
std::vector<files::GoodsFileColumn> GoodsFilesUi::shownColumns() const {
    std::vector<files::GoodsFileColumn> out;
    const GoodsModel& m = page_.model();
    for (int c = 0; c < m.columnCount(); ++c) {
        if (c_.DBGrid1->isColumnHidden(c)) continue;
        const QString title = m.headerData(c, Qt::Horizontal).toString();
        out.push_back({GoodsModel::columnField(c), title.toStdString()});
    }
    return out;
}

char GoodsFilesUi::decimalSep() const {
    // Whatever is not a comma becomes a point: a locale writing 1,5 gives ',', while one writing
    // 1.5 or using some other sign gives '.'.
    return QLocale::system().decimalPoint() == QStringLiteral(",") ? ',' : '.';
}

void GoodsFilesUi::endLoggedSave(const QString& file, LoggedSave& r) {
    if (!r.ok) {
        failed(r.error);
        finish();
        return;
    }
    // finish() waits for the last log line, so busy_ stays set while the lines go out and no
    // second command can mix its lines in. The log is moved out of r, which must not be read
    // afterwards.
    logLines(std::move(r.log), [this, file] {
        saved(file);
        finish();
    });
}

void GoodsFilesUi::saved(const QString& file) {
    form_.DlgVM(2, W(WMsg::FileSaved) + ": " + file);
}

// Takes UTF-8 text and only shows it; ending the command with finish() stays with the caller.
void GoodsFilesUi::failed(const std::string& utf8) {
    form_.ShowerrWind(app::ToAnsi(U(utf8)));
}

// The done callback must call finish() itself or pass it on, as endLoggedSave() does. The three
// other endings, a throw, a stop and a refused start, are covered here.
template <class Work, class Done>
void GoodsFilesUi::start(Work work, Done done) {
    // Set before the job is handed over, so a command triggered from then on, by menu or by code,
    // sees it. The disabled buttons merely show the same state to the user.
    busy_ = true;
    for (QWidget* b : {static_cast<QWidget*>(c_.bt_DBsvas),
                       static_cast<QWidget*>(c_.bt_loadtodbfrom), static_cast<QWidget*>(c_.bt1)})
        b->setEnabled(false);
    // Passing this as the owner is what lets the callbacks hold a bare this: RunFileWork runs none
    // of them once the owner is gone.
    const bool started =
        RunFileWork(
            form_, this, std::move(work), std::move(done),
            [this](const std::string& what) {
                failed(what);
                finish();
            },
            [this] { finish(); });
    // Another job holds the runner: its report is shown, the page is as it was.
    if (!started) finish();
}

// Undoes just what the flags say was done, so every command can end here whether or not it hid the
// grid or set the cursor.
void GoodsFilesUi::finish() {
    if (hidden_) {
        c_.DBNavigator2->show();
        c_.DBGrid1->show();
        hidden_ = false;
    }
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; the flag keeps
    // a command that set none from popping another's.
    if (waitCursor_) {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
    for (QWidget* b : {static_cast<QWidget*>(c_.bt_DBsvas),
                       static_cast<QWidget*>(c_.bt_loadtodbfrom), static_cast<QWidget*>(c_.bt1)})
        b->setEnabled(true);
    busy_ = false;
    // Emitted last, when busy_ is already false and the buttons work again, so a listener may
    // start the next file command right from the signal.
    emit fileJobFinished();
}

// Call it after the last early return and before start(), since it is finish() that shows the grid
// again.
void GoodsFilesUi::hideGrid() {
    c_.DBNavigator2->hide();
    c_.DBGrid1->hide();
    hidden_ = true;
}

// Each slice runs in its own turn of the event loop. With 1200 lines the slices start at 0, 500
// and 1000, and then() runs after the third; with 500 or fewer, or none at all, then() runs before
// this method returns.
void GoodsFilesUi::logLines(std::vector<std::string> lines, std::function<void()> then) {
    auto shared = std::make_shared<std::vector<std::string>>(std::move(lines));
    auto step = std::make_shared<std::function<void(std::size_t)>>();
    *step = [this, shared, then = std::move(then), weak = std::weak_ptr(step)](std::size_t from) {
        const std::size_t end = std::min(shared->size(), from + kLogSlice);
        for (std::size_t i = from; i < end; ++i) form_.msg_put(U((*shared)[i]));
        if (end < shared->size()) {
            // The pending timer holds the strong reference that keeps the function alive for its
            // next slice. The function knows itself by a weak one, since a strong one would be a
            // cycle that is never freed. With this as context, the timer is dropped if this object
            // goes first.
            QTimer::singleShot(0, this, [s = weak.lock(), end] { (*s)(end); });
            return;
        }
        then();
    };
    (*step)(0);
}

bool GoodsFilesUi::replaceTable(const std::string& packet) {
    const bool was_open = page_.tableOpen();
    // The table in hand goes to its file first; one that cannot be written stays open.
    if (!page_.bt_DataOffClick()) return false;
    bool kept = false;
    std::string error;
    if (!files::InstallTableFile(app::WorkDir(), packet, &kept, &error)) {
        failed(error);
        // A failed install puts the page back as it was: the table is connected again only if it
        // was open at the start.
        if (was_open) page_.bt_dataonClick();
        return false;
    }
    if (kept)
        form_.msg_put(W(WMsg::PrfRenamed) + " " + U(files::kTableFile.data()) + " " +
                      U(files::kTableBackup.data()));
    page_.bt_dataonClick();
    // Asks the page whether the table really opened, because a file that is in place is not yet a
    // table in use.
    return page_.tableOpen();
}

// --- the buttons ---

void GoodsFilesUi::bt_DBsvasClick() {
    form_.ClrStsAll();
    if (page_.tableOpen()) {
        popup(mn_SvDataAs);
        return;
    }
    // Called for its messages alone; the table is already known to be closed.
    requireOpen();
}

void GoodsFilesUi::bt_loadtodbfromClick() {
    form_.ClrStsAll();
    // No check for an open table here: the replacing imports work from a closed one too, and the
    // CSV import checks for itself.
    popup(mn_LoadDataFrom);
}

// --- "Зберегти як" ---

void GoodsFilesUi::exportPacket(const char* filter, const char* proposed, const char* ext,
                                bool hide, bool binary) {
    form_.ClrStsAll();
    if (busy_ || !requireOpen()) return;
    const std::optional<QString> file = askSave(filter, proposed, ext);
    if (!file) return;
    // Has to come before ShownRecords() in the capture list below, so that an edit it posts is
    // among the exported records.
    page_.postEdit();
    if (hide) hideGrid();
    const fs::path path = ToPath(*file);
    // The captures are worked out here on the GUI thread, while the body runs on the worker and
    // therefore touches neither the page nor the table.
    start(
        [records = files::ShownRecords(page_.table()), path, binary](const files::FileStop& stop) {
            std::string error;
            const std::string bytes =
                binary ? WriteBinaryPacket(records, stop) : WriteXmlPacket(records, stop);
            // The last point where a stop can act: it throws here, before the file is written, and
            // WriteGoodsFile() is given no stop.
            files::StopPoint(stop).now();
            const bool ok = files::WriteGoodsFile(path, bytes, &error);
            return std::pair{ok, error};
        },
        [this, file = *file](const std::pair<bool, std::string>& r) {
            if (r.first)
                saved(file);
            else
                failed(r.second);
            finish();
        });
}

void GoodsFilesUi::svAscdsClick() {
    exportPacket("Database files (*.cds)|*.CDS", "Data.cds", ".cds", false, true);
}

void GoodsFilesUi::goodsBckputf8xml1Click() {
    // The two flags are hide and binary: the XML save hides the grid until finish(), and the
    // binary one leaves it in view.
    exportPacket("XML files (*.xml)(UTF8)|*.xml", "Data.xml", ".xml", true, false);
}

void GoodsFilesUi::CSV2Click() {
    form_.ClrStsAll();
    if (busy_ || !requireOpen()) return;
    const std::optional<QString> file = askSave("CSV files (*.csv)|*.CSV", "Data.csv", ".csv");
    if (!file) return;
    page_.postEdit();
    start(
        [records = files::ShownRecords(page_.table()),
         path = ToPath(*file)](const files::FileStop& stop) {
            LoggedSave r;
            const std::vector<files::GoodsFileRow> rows = files::ToFileRows(records);
            r.log.reserve(rows.size());
            files::StopPoint at_stop(stop);
            // The log is complete before the file is written, but endLoggedSave() shows it only
            // when the write succeeded; after a failure the user sees just the error.
            for (const files::GoodsFileRow& row : rows) {
                at_stop();
                r.log.push_back(files::EscapeCsvName(row.Name) + " 3");
            }
            r.ok = files::WriteGoodsCsv(path, rows, &r.error, stop);
            return r;
        },
        [this, file = *file](LoggedSave& r) { endLoggedSave(file, r); });
}

void GoodsFilesUi::svashtmlClick() {
    form_.ClrStsAll();
    if (busy_ || !requireOpen()) return;
    const std::optional<QString> file =
        askSave("Html files (*.htm)(UTF8)|*.htm", "goods.htm", ".htm");
    if (!file) return;
    page_.postEdit();
    hideGrid();
    files::HtmlOptions options;
    // Taken before the work starts, so the page carries the time of the command and not the time
    // the file was finished.
    const QDateTime now = QDateTime::currentDateTime();
    const QString date_format =
        form_.ShortDateFormat.isEmpty() ? QStringLiteral("dd.MM.yyyy") : form_.ShortDateFormat;
    options.stamp = (now.date().toString(date_format) + " " +
                     now.time().toString(QLocale::system().timeFormat(QLocale::ShortFormat)))
                        .toStdString();
    // Looked up by field, so the title is found even when that column is hidden and therefore
    // missing from shownColumns().
    options.ordnum_title = page_.model()
                               .headerData(GoodsModel::columnOf(Field::ordnum), Qt::Horizontal)
                               .toString()
                               .toStdString();
    options.decimal_sep = decimalSep();
    start(
        [records = files::ShownRecords(page_.table()), shown = shownColumns(), options,
         path = ToPath(*file)](const files::FileStop& stop) {
            LoggedSave r;
            const files::GoodsHtml html =
                files::GoodsHtmlLines(files::ToFileRows(records), shown, options, stop);
            r.ok = files::WriteGoodsHtml(path, html, &r.error, stop);
            const auto first = html.lines.begin() + static_cast<std::ptrdiff_t>(html.first_record);
            r.log.assign(first, first + static_cast<std::ptrdiff_t>(html.records));
            return r;
        },
        [this, file = *file](LoggedSave& r) { endLoggedSave(file, r); });
}

void GoodsFilesUi::Excel2Click() {
    form_.ClrStsAll();
    if (busy_ || !requireOpen()) return;
    // The dialog's own overwrite question is off because confirmReplace() asks one; with both, the
    // user would be asked twice.
    const std::optional<QString> file =
        askSave("Excel files (*.xlsx)|*.xlsx", "goods.xlsx", ".xlsx", false);
    if (!file || !confirmReplace(*file)) return;
    page_.postEdit();
    hideGrid();
    form_.putSts(1, W(WMsg::GfuWorking));
    start(
        [records = files::ShownRecords(page_.table()), shown = shownColumns(),
         path = ToPath(*file)](const files::FileStop& stop) {
            std::string error;
            const bool ok = files::WriteGoodsXlsx(path, files::ToFileRows(records), shown,
                                                  files::XlsxExport::Excel, &error, stop);
            return std::pair{ok, error};
        },
        [this, file = *file](const std::pair<bool, std::string>& r) {
            if (r.first) {
                saved(file);
                form_.putSts(1, W(WMsg::GfuFinished));
            } else {
                form_.ShowerrWind(
                    app::ToAnsi(W(WMsg::GfuCannotSave) + ": " + file + "\n" + U(r.second)));
            }
            finish();
        });
}

void GoodsFilesUi::ClipBrdClick() {
    GoodsToExcel(false);
}

void GoodsFilesUi::Excel1Click() {
    GoodsToExcel(true);
}

void GoodsFilesUi::GoodsToExcel(bool excel) {
    form_.ClrStsAll();
    if (busy_ || !requireOpen()) return;
    // The cursor is set before the dialogs, so the early return below has to restore it itself:
    // start() has not run by then, and no finish() will follow.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    waitCursor_ = true;
    std::optional<QString> file;
    if (excel) {
        file = askSave("Excel files (*.xlsx)|*.xlsx", "goods.xlsx", ".xlsx", false);
        if (!file || !confirmReplace(*file)) {
            QApplication::restoreOverrideCursor();
            waitCursor_ = false;
            return;
        }
    }
    page_.postEdit();
    struct Result {
        std::string text;
        std::size_t count = 0;
        // Starts as true because a clipboard-only run writes no workbook that could set it.
        bool ok = true;
        std::string error;
    };
    start(
        [records = files::ShownRecords(page_.table()), shown = shownColumns(), sep = decimalSep(),
         path = file ? ToPath(*file) : fs::path()](const files::FileStop& stop) {
            Result r;
            const std::vector<files::GoodsFileRow> rows = files::ToFileRows(records);
            r.count = rows.size();
            r.text = files::GoodsClipboardText(rows, shown, sep, stop);
            // An empty path stands for the clipboard-only command, where no file was asked for.
            if (!path.empty())
                r.ok = files::WriteGoodsXlsx(path, rows, shown, files::XlsxExport::ExcelC,
                                             &r.error, stop);
            return r;
        },
        [this, file](Result& r) {
            form_.msg_put(QString::number(r.count) + " " + W(WMsg::GfuSelected));
            // The clipboard is filled even when the workbook could not be written, so the rows are
            // not lost with it. This happens here and not in the worker because QClipboard belongs
            // to the GUI thread.
            if (QClipboard* cb = QGuiApplication::clipboard()) cb->setText(U(r.text));
            if (!file) {
                form_.DlgVM(2, W(WMsg::GfuClipboardSaved));
            } else if (r.ok) {
                saved(*file);
            } else {
                form_.ShowerrWind(
                    app::ToAnsi(W(WMsg::GfuCannotSave) + ": " + *file + "\n" + U(r.error)));
            }
            finish();
        });
}

// --- "Завантажити із" ---

void GoodsFilesUi::csv3Click() {
    if (busy_) return;
    form_.clearReportGrid();
    // Sending stays enabled after a cancelled dialog and is turned off again when the dialog
    // returns an empty name.
    form_.setGoodsSendEnabled(true);
    const std::optional<QString> file = askOpen("Open file", "CSV files (*.csv)|*.csv", QString());
    if (!file) return;
    if (file->isEmpty()) {
        form_.setGoodsSendEnabled(false);
        return;
    }
    form_.CurFileName = *file;
    form_.putSts(1, QFileInfo(*file).fileName());
    // The records are added to the open table; a closed one has nowhere to take them.
    if (!page_.tableOpen()) {
        form_.ShowerrWind(app::ToAnsi(W(WMsg::GdsNotConnected)));
        return;
    }
    struct Result {
        bool ok = false;
        std::string error;
        std::vector<GoodsRecord> records;
    };
    start(
        [path = ToPath(*file)](const files::FileStop& stop) {
            Result r;
            files::GoodsImport in = files::ReadGoodsCsv(path, stop);
            if (!in.ok()) {
                r.error = in.error;
                return r;
            }
            int bad = 0;
            std::string why;
            if (!files::ToRecords(in.rows, r.records, &bad, &why)) {
                // The message joins the file name, the number ToRecords() left in bad and its
                // reason, so the user can find the spot in the file.
                r.error = files::Format(texts::WText(WMsg::GfCsvLine),
                                        {files::ShownName(path), std::to_string(bad), why});
                return r;
            }
            // A stop asked while the last records were read is a stop all the same.
            files::StopPoint(stop).now();
            // Set last, so every earlier return counts as a failure and the table receives all the
            // records or none.
            r.ok = true;
            return r;
        },
        [this](Result& r) {
            if (!r.ok) {
                failed(r.error);
            } else if (!page_.tableOpen()) {
                // The table was open when the command began, but the window stays live while the
                // worker reads, so it can have been closed since.
                form_.ShowerrWind(app::ToAnsi(W(WMsg::GdsNotConnected)));
            } else {
                // The grid keeps its current record.
                const QModelIndex cur = c_.DBGrid1->currentIndex();
                // Remembers the record by its id and not by its place, since new records may land
                // before it: if two sort ahead of a record at position 4, ViewPos() gives 6. With
                // no current cell, or a record that is not in the view, the selection is left
                // alone.
                const std::optional<RowId> id =
                    cur.isValid() ? std::optional(page_.model().rowId(cur)) : std::nullopt;
                page_.table().AppendRecords(std::move(r.records));
                if (id)
                    if (const std::optional<size_t> pos = page_.table().ViewPos(*id))
                        c_.DBGrid1->setCurrentIndex(
                            page_.model().index(static_cast<int>(*pos), cur.column()));
            }
            finish();
        });
}

void GoodsFilesUi::default1Click() {
    importPacket(false);
}

void GoodsFilesUi::utf8xml1Click() {
    importPacket(true);
}

void GoodsFilesUi::importPacket(bool xml) {
    if (busy_) return;
    // The filter goes off before the dialog opens, so it stays off even if the user then cancels.
    c_.cbfltronoff->setChecked(false);
    page_.table().FilterOff();
    const std::optional<QString> file =
        xml ? askOpen(W(WMsg::GfuChooseXml) + " ", "XML  files *.xml (UTF8) |*.xml", "Data.xml")
            : askOpen("Select .CDS File ", "Database files *.cds |*.cds", "Data.cds");
    if (!file || file->isEmpty()) return;
    form_.CurFileName = *file;
    struct Result {
        bool ok = false;
        std::string error;
        std::string packet;
    };
    start(
        [path = ToPath(*file)](const files::FileStop& stop) {
            Result r;
            std::string bytes;
            if (!files::ReadWholeFile(path, bytes, &r.error)) return r;
            const std::string name = files::ShownName(path);
            // Either form in; the new goods.cds is the binary packet.
            std::vector<GoodsRecord> records;
            if (!ReadDataPacket(bytes, records, &r.error, name, stop)) return r;
            r.packet = WriteBinaryPacket(records, stop);
            // From here on the import cannot be stopped: replaceTable() runs on the GUI thread and
            // takes no stop, so the table file is not left half replaced by one.
            files::StopPoint(stop).now();
            r.ok = true;
            return r;
        },
        [this](Result& r) {
            // The result is not needed, because replaceTable() shows its own error when the
            // install fails.
            if (r.ok)
                replaceTable(r.packet);
            else
                failed(r.error);
            finish();
        });
}

void GoodsFilesUi::ExcelADO1Click() {
    importSheet(true);
}

void GoodsFilesUi::bt1Click() {
    importSheet(false);
}

// With collect, bad values are listed in the log under one general error window; without it, the
// error itself is shown, and a successful import puts the record count in the status line.
void GoodsFilesUi::importSheet(bool collect) {
    if (busy_) return;
    c_.cbfltronoff->setChecked(false);
    page_.table().FilterOff();
    const std::optional<QString> file = askOpen(
        W(WMsg::GfuChooseFile) + " (Excel)", "Excel  files *.xls *.xlsx |*.xls;*.xlsx", QString());
    if (!file || file->isEmpty()) {
        form_.putSts(1, W(WMsg::GfuCancelled));
        return;
    }
    form_.CurFileName = *file;
    form_.msg_put(W(WMsg::GfuConnectTo) + " " + *file);
    struct Result {
        files::GoodsImport in;
        std::string packet;
        std::size_t count = 0;
    };
    start(
        [path = ToPath(*file)](const files::FileStop& stop) {
            Result r;
            r.in = files::ReadGoodsSpreadsheet(path, stop);
            if (!r.in.ok()) return r;
            std::vector<GoodsRecord> records;
            int bad = 0;
            std::string why;
            if (!files::ToRecords(r.in.rows, records, &bad, &why)) {
                // A row that does not convert is recorded as BadValue, so the switch below handles
                // it like a failure of the reader. The report gets the reason too, because the
                // collect branch prints the report and not the error.
                r.in.failure = files::GoodsImport::Failure::BadValue;
                r.in.error = why;
                r.in.report = {why};
                return r;
            }
            // Counted here because the records end with the worker lambda and the packet alone
            // does not tell their number.
            r.count = records.size();
            r.packet = WriteBinaryPacket(records, stop);
            files::StopPoint(stop).now();
            return r;
        },
        [this, collect, file = *file](Result& r) {
            using Failure = files::GoodsImport::Failure;
            switch (r.in.failure) {
                // replaceTable() has to stand first in the condition: it does the import in both
                // modes, and collect merely skips the count.
                case Failure::None:
                    if (replaceTable(r.packet) && !collect)
                        form_.putSts(1, QString::number(r.count));
                    break;
                // Two windows follow one another: the first names the file, the second gives the
                // reader's own reason.
                case Failure::Unreadable:
                case Failure::WrongKind:
                    form_.ShowerrWind(app::ToAnsi(W(WMsg::GfCannotConnect) + ": " + file));
                    failed(r.in.error);
                    break;
                case Failure::NoSheet:
                    form_.ShowerrWind(app::ToAnsi(W(WMsg::GfQueryFailed) + U(kSheetQuery) + "!"));
                    failed(r.in.error);
                    break;
                case Failure::BadValue:
                    if (collect) {
                        for (const std::string& line : r.in.report) form_.msg_put(U(line));
                        failed(files::ConversionErrorDialogText());
                    } else {
                        failed(r.in.error);
                    }
                    break;
            }
            // Comes after replaceTable(), so no other file command can start while the table is
            // closed for the swap.
            finish();
        });
}

void GoodsFilesUi::ldfromexcelClick() {}

}  // namespace goods
