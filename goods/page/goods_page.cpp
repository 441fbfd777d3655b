#include "goods_page.h"
#include "grid_delegate.h"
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
#include "page_look.h"
#include "pult.h"
#include "qt_text.h"
#include "result_codes.h"

namespace goods {

using app::U;
using app::W;
using texts::WMsg;
namespace {

constexpr const char* kXFilter = "x=true";

}  // namespace

// --- small helpers ---

void GoodsPage::logCount() {
    form_.msg_put(U(RecordsLine(table_.ViewCount())));
}

bool GoodsPage::needOpen() {
    // Guards a command in one line: it returns at once on false, and the log has already told the
    // user why.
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
    // Call this before anything that filters, sorts, saves or closes. The value is in the table
    // when the call returns, but posting can itself move or hide the row, so positions read before
    // it may be out of date. A refused value leaves the old one, and its message comes later from
    // the event queue.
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
    if (error) *error = U(e);
    return false;
}

void GoodsPage::closeTable() {
    // Throws the records away without saving; bt_DataOffClick calls it only after a successful
    // write. inserted_ names a row of the old contents and must go with them.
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
    const QString name = QDir::current().absoluteFilePath(QString::fromLatin1(kGoodsTableFile));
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
               [this](const std::string& line) { form_.msg_put(U(line)); });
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
            form_.ShowerrWind(app::ToAnsi(U(error)));
            return;
        }
    } else {
        table_.ReplaceAll({});
    }
    open_ = true;
    DBGrid1->viewport()->update();
    logCount();
}

// Ends with the table closed and returns true, also when it was closed before. False means the
// write failed: the records stay in memory and open_ stays set, so nothing is lost and the user
// can try again. The editor is posted first, so the value being typed is saved too.
bool GoodsPage::bt_DataOffClick() {
    postEdit();
    form_.ClrStsAll();
    emit tableSwitching();
    DBGrid2->hide();
    // Only the table forgets its order; the page's sort keeps its last state. showSortArrow asks
    // the table first, so the arrow goes all the same.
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
    // Asked again, because other events can run while the question is on screen and the table may
    // have been disconnected meanwhile.
    if (!open_) return;
    // Cancelled and not posted: the record being edited is about to go.
    cancelEdit();
    inserted_.reset();
    table_.FilterOff();
    // The table stays open, so the file keeps the old goods until the next save, which writes the
    // empty table over them.
    table_.Clear();
}

bool GoodsPage::saveForExit(QString* error) {
    postEdit();
    // True when there was nothing to save or the write worked. The table stays open either way, so
    // the destructor writes it once more.
    return !open_ || saveTable(error);
}

// --- the grid ---

void GoodsPage::DBGrid1CellClick(const QModelIndex& index) {
    if (!open_) return;
    // Outside the check-box columns this does nothing, so an ordinary click just moves the current
    // cell.
    model_->cellClick(index);
}

void GoodsPage::DBGrid1TitleClick(int column) {
    // Sorting moves the rows, so the editor must hand over its text while its row is still in
    // place.
    postEdit();
    const QString line = model_->titleClick(column, sort, open_);
    if (!line.isEmpty()) {
        form_.ClrStsAll();
        form_.msg_put(line);
        if (table_.ViewCount() > 0) {
            // With no current cell the column is -1, which becomes 0. The user lands on the first
            // row of the new order in the column he was in.
            const int col = std::max(0, currentIndex().column());
            DBGrid1->setCurrentIndex(model_->index(0, col));
            DBGrid1->scrollToTop();
        }
    }
    // Called even when nothing was sorted, since Qt's header moves its own arrow on a click and it
    // must be put back.
    showSortArrow();
}

void GoodsPage::showSortArrow() {
    // The arrow stands on the column the table is sorted by; none when the sort is gone.
    QHeaderView* head = DBGrid1->horizontalHeader();
    const int col = table_.SortField() ? GoodsModel::sortColumn(sort) : -1;
    // A SortDir other than "down" counts as ascending.
    const Qt::SortOrder order = sort.SortDir == "down" ? Qt::DescendingOrder : Qt::AscendingOrder;
    head->setSortIndicator(col, order);
}

QMenu* GoodsPage::columnMenu(int column) const {
    // A right click beyond the last column gives -1, which ends here with no menu.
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
    // Both widgets report the position relative to their viewport, so the viewport has to map it;
    // the outer widget would shift the menu.
    const QPoint global =
        header ? head->viewport()->mapToGlobal(pos) : DBGrid1->viewport()->mapToGlobal(pos);
    m->popup(global);
}

// --- filter panel ---

bool GoodsPage::applyFilter(const QString& text, QString* error) {
    postEdit();
    std::string e;
    if (table_.SetFilter(text.toStdString(), &e)) return true;
    if (error) *error = U(e);
    return false;
}

void GoodsPage::bt_filterClick() {
    form_.ClrStsAll();
    if (!needOpen()) return;
    pan_filter->show();
    // Stays disabled while the panel is up; bt_exitfltrClick enables it again. Closing the panel
    // leaves the filter itself in force.
    bt_filter->setEnabled(false);
}

void GoodsPage::bt_exitfltrClick() {
    pan_filter->hide();
    bt_filter->setEnabled(true);
}

// Runs on each change of the switch, by the user or by the program. Switched on, it applies the
// text of filterstr; switched off, it shows the whole table. If the text is empty or refused, the
// switch is put back so that it does not claim a filter that is not there.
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
    // Blanks alone count as empty, though other text is passed on untrimmed.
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
        add = U(std::string(FilterFieldToken(i)));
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
    // The entry is the operator itself, so no lookup is needed: with "Qty" in the field, picking
    // "<" gives "Qty < ".
    filterstr->setText(filterstr->text() + " " + op + " ");
}

void GoodsPage::btClrFltrClick() {
    filterstr->clear();
}

void GoodsPage::filterstrChange() {
    // A filter in force no longer matches the text being edited. Clearing a set switch runs the
    // off step of cbfltronoffClick, which shows the whole table; on a clear switch nothing
    // happens, so further typing costs nothing.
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
    // After a confirmed dialog the last text is proposed again, otherwise a sample expression.
    const QString proposal = form_.OkFlag ? form_.DefFilter : QString("Code > 1000 and Qty< 10");
    const auto answer =
        InputQuery(form_, this, W(WMsg::GdsFilterDlgCaption),
                   W(WMsg::GdsFilterDlgPrompt) + "\n\r" + W(WMsg::GdsFilterDlgExample), proposal);
    if (!answer) {
        GdsFilterText.clear();
        // A cancel leaves the current filter alone, but the next call starts from the sample
        // expression again, even though DefFilter keeps its old text.
        form_.OkFlag = 0;
        return;
    }
    form_.OkFlag = 1;
    // Kept before the filter is tried, so an expression that is refused comes back in the next
    // dialog and can be corrected there.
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
    // A confirmed empty answer means "no limit on the quantity" and takes the filter off.
    if (answer.trimmed().isEmpty()) {
        postEdit();
        table_.FilterOff();
        return;
    }
    // The answer 5 gives "QTY=5". A cancel arrives here as "0", so it sets the filter "QTY=0" and
    // does not leave the view alone.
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
    // Only MenuItem12Click asks for the count; the other menu entries stop at the status text.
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
    // Taken before the change: with a filter on X the view shrinks while the values are set, and
    // the end of the work could no longer be recognised by its number.
    const size_t total = table_.ViewCount();
    // Every record shown when the command starts, also those the new value takes out of the
    // filter ("x=true" and then clear X).
    table_.SetAllShown(Field::X, Value::Of(on), nullptr, [this, total](size_t n) {
        // Progress goes out every 4096 records and at the end, as one update per record would slow
        // down a large table: for 10000 records it shows 4096, 8192 and 10000.
        if (n % 4096 == 0 || n == total) form_.putSts(1, QString::number(n));
    });
    // Clearing X under the filter "x=true" can leave no row to stand on.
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
    // The grid's own mode serves as the flag, and SELECTION1Click reads the same one. Going back
    // clears the selection, so no marked rows are left over in a mode that allows one cell.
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
    // The old filter goes first, so the marks are not set through it; the X filter comes last
    // because it must see the new marks. In single-cell mode ids is empty and no rows are passed
    // on.
    table_.FilterOff();
    table_.MarkRows(ids);
    applyFilter(kXFilter, nullptr);
    logCount();
}

// --- goods-deletion modes ---

void GoodsPage::setMode(int mode) {
    // The numbers are 1 for a barcode, 2 for the whole base, 3 for a code range, 4 for one code
    // and 0 for none. takeGdsSelMode uses the same numbers, so change both together.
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

// Reads the buttons afresh and does not trust the stored mode, since the click handlers do not run
// when a button is checked by the program. The result is both stored for the link and returned.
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

void GoodsPage::gdbpButtons() {
    // Runs on the switch and also when a job starts or ends. Both conditions are tested each time,
    // so a job that ends does not wake the buttons if the switch was cleared meanwhile.
    const bool on = cb_setdbp->isChecked() && !form_.jobRunning();
    bt_getdbp->setEnabled(on);
    bt_setdbp->setEnabled(on);
}

void GoodsPage::cb_setdbpClick() {
    const bool on = cb_setdbp->isChecked();
    gr_setdbp->setEnabled(on);
    app::PageLook::PaintGroup(gr_setdbp, on);
    gdbpButtons();
}

void GoodsPage::cb_baseetcClick() {
    Panel15->setVisible(cb_baseetc->isChecked());
}

void GoodsPage::bt_seldeseldbClick() {
    form_.ClrStsAll();
    // isclicked set means that this button has hidden the panel. It does not follow cb_baseetc,
    // which shows and hides the same panel.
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
    // With no current cell the moves land in the Code column.
    const int col = cur.isValid() ? cur.column() : GoodsModel::columnOf(Field::Code);
    auto go = [&](int row) {
        if (rows == 0) return;
        // Moves stop at the ends: Prior on row 0 gives -1 and becomes 0, and Next on row 9 of 10
        // gives 10 and becomes 9. The empty view has to return before this, since clamp needs a
        // lower bound that is not above the upper one.
        row = std::clamp(row, 0, rows - 1);
        DBGrid1->setCurrentIndex(model_->index(row, col));
        DBGrid1->scrollTo(model_->index(row, col));
    };
    switch (button) {
        case NavBtn::First:
            go(0);
            break;
        case NavBtn::Prior:
            // With nothing current, both Prior and Next start at the first row.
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
            // The id is kept so that Cancel can take the record away again if it is still blank.
            inserted_ = table_.InsertRecord(static_cast<size_t>(row));
            const QModelIndex at = model_->index(row, GoodsModel::columnOf(Field::Code));
            DBGrid1->setCurrentIndex(at);
            // The editor opens in Code at once, so the user can type the new record's code without
            // another click.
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
            // From here the record counts as kept, even if blank, and a later Cancel no longer
            // removes it.
            inserted_.reset();
            break;
        case NavBtn::Cancel: {
            // The editor goes first, so text typed but not posted does not count and the record
            // can still compare as blank. One with a posted value stays. The id is checked against
            // RecordCount before it is used, as the table may have become shorter since the
            // insert.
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
    // Callers that have already asked the user pass false.
    if (confirm && !form_.DlgVM(3, W(WMsg::GdsDeleteRecord))) return;
    // The edit is dropped and not posted: its record is about to go, and posting could move the
    // current row to another place first.
    cancelEdit();
    // Forgotten before the delete, so that a later Cancel cannot take another record for the
    // inserted one.
    inserted_.reset();
    // The current index may have moved while the question was open.
    const QModelIndex now = currentIndex();
    if (!now.isValid() || now.row() >= model_->rowCount()) return;
    table_.DeleteRow(model_->rowId(now));
}

}  // namespace goods
