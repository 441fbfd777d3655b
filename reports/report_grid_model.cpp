/*
 * Shows a ReportGrid in a Qt table view and carries edits back into it. The model shifts rows by
 * one when the grid has a title row, because grid row 0 becomes the horizontal header. Structural
 * changes are announced to Qt before the grid is touched, and changes of looks travel by
 * looksChangedSignal to syncLooks. The view writes user-made column widths back to the grid, with
 * syncing_ keeping its own updates out of that path.
 */
#include "report_grid_model.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include <QFontMetricsF>
#include <QHeaderView>
#include <QPalette>
#include <QStyle>

#include "qt_text.h"

namespace reports {

using app::U;

ReportGridModel::ReportGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// The move has to stand between the two reset calls, since row and column counts may both change.
// The extra signal is needed because a reset says nothing of widths, row height or grid lines.
void ReportGridModel::replace(ReportGrid&& grid) {
    beginResetModel();
    grid_ = std::move(grid);
    endResetModel();
    emit looksChangedSignal();
}

void ReportGridModel::changed() {
    beginResetModel();
    endResetModel();
    emit looksChangedSignal();
}

int ReportGridModel::insertEmptyRow(int gridRow) {
    const int head = headRows();
    // Clamped here as well as in the grid, so that the row announced to Qt is the row really
    // inserted. With one title row, a request for grid row 0 becomes grid row 1, which is model
    // row 0.
    const int at = std::clamp(gridRow, grid_.fixedRows(), grid_.rowCount());
    beginInsertRows({}, at - head, at - head);
    const int done = grid_.insertEmptyRow(at);
    endInsertRows();
    return done;
}

bool ReportGridModel::deleteRow(int gridRow) {
    // Refusals are settled before beginRemoveRows, because an announced removal has to be carried
    // out. With one title row and two rows in all, nothing is deleted.
    if (gridRow < grid_.fixedRows() || gridRow >= grid_.rowCount() ||
        grid_.rowCount() <= grid_.fixedRows() + 1)
        return false;
    const int m = modelRow(gridRow);
    beginRemoveRows({}, m, m);
    const bool ok = grid_.deleteRow(gridRow);
    endRemoveRows();
    return ok;
}

void ReportGridModel::addColumn() {
    const int at = grid_.colCount();
    beginInsertColumns({}, at, at);
    grid_.insertColumn(at);
    endInsertColumns();
    // The new column's width lives in the grid, so the view has to fetch it.
    emit looksChangedSignal();
}

bool ReportGridModel::deleteLastColumn() {
    const int last = grid_.colCount() - 1;
    // The column is emptied first, so a last column that cannot be dropped still loses its text,
    // although the result is false.
    clearColumn(last);
    if (grid_.colCount() <= std::max(1, grid_.fixedCols() + 1)) return false;
    beginRemoveColumns({}, last, last);
    const bool ok = grid_.deleteColumn(last);
    endRemoveColumns();
    emit looksChangedSignal();
    return ok;
}

void ReportGridModel::clearColumn(int col) {
    if (col < 0 || col >= grid_.colCount()) return;
    grid_.clearColumn(col);
    // With no model rows the bottom-right index would be invalid, so the cell signal is skipped.
    // The header needs its own signal, as the title in grid row 0 is cleared too.
    if (rowCount() > 0) emit dataChanged(index(0, col), index(rowCount() - 1, col));
    emit headerDataChanged(Qt::Horizontal, col, col);
}

int ReportGridModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : grid_.rowCount() - headRows();
}

int ReportGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.colCount();
}

QVariant ReportGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = gridRow(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return U(grid_.cell(index.column(), row));
        case Qt::BackgroundRole:
            // Grid row 0 never gets here when it serves as header; this colours the second and
            // later title rows and the title columns.
            if (row < grid_.fixedRows() || index.column() < grid_.fixedCols())
                return QPalette().brush(QPalette::Button);
            return {};
        default:
            return {};
    }
}

bool ReportGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    // Edited text goes into the grid as UTF-8. The column width is not measured again.
    grid_.setCell(index.column(), gridRow(index.row()), value.toString().toStdString());
    emit dataChanged(index, index);
    return true;
}

QVariant ReportGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return headRows() ? U(grid_.cell(section, 0)) : QVariant();
    // Vertical labels are grid row numbers: with a title row, section 0 is labelled 1.
    return section + headRows();
}

Qt::ItemFlags ReportGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The test uses grid rows: with two title rows, model row 0 is grid row 1 and stays read-only.
    if (gridRow(index.row()) >= grid_.fixedRows() && index.column() >= grid_.fixedCols())
        f |= Qt::ItemIsEditable;
    return f;
}

// --- the view ---

ReportGridView::ReportGridView(ReportGridModel* model, QWidget* parent)
    : QTableView(parent), model_(model) {
    setModel(model);
    verticalHeader()->hide();
    // Every row of the same height: a million rows scroll without measuring any.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The minimum is lowered from the style's own, which could otherwise keep rows taller than the
    // grid's row height.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(model, &ReportGridModel::looksChangedSignal, this, &ReportGridView::syncLooks);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        // Without the guard, the sizes that syncLooks sets would be written back into the grid as
        // if the user had dragged them.
        if (!syncing_) model_->grid().setColWidth(col, size);
    });
    syncLooks();
}

int ReportGridView::currentGridRow() const {
    const QModelIndex i = currentIndex();
    const ReportGrid& g = model_->grid();
    // The fallback is capped at the last row, so the result is a row of the grid.
    return i.isValid() ? model_->gridRow(i.row()) : std::min(g.fixedRows(), g.rowCount() - 1);
}

int ReportGridView::currentCol() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column()
                       : std::min(model_->grid().fixedCols(), model_->grid().colCount() - 1);
}

void ReportGridView::setCurrentCell(int col, int gridRow) {
    // A title row shown as header gives model row -1 and is raised to 0. The clamp relies on the
    // grid keeping at least one row below its fixed rows, so the upper bound is not negative.
    const int r = std::clamp(model_->modelRow(gridRow), 0, model_->rowCount() - 1);
    const int c = std::clamp(col, 0, model_->columnCount() - 1);
    setCurrentIndex(model_->index(r, c));
}

// The text plus the margins the item delegate leaves on both sides, so a sized column shows
// its widest text whole. The width is the sum of the characters' advances (each measured once),
// which is what plain report text shapes to; a whole report of 5120 goods sizes in a few
// milliseconds instead of shaping every cell.
TextMeasure ReportGridView::measure() const {
    struct Advances {
        explicit Advances(const QFont& f) : fm(f) {}
        QFontMetricsF fm;
        // Indexed by code point below U+0500; -1 marks a width not measured yet. Other characters
        // go into the map.
        std::vector<double> small = std::vector<double>(0x500, -1.0);  // Latin and Cyrillic
        std::unordered_map<char32_t, double> other;
        double of(char32_t c) {
            double* slot = c < small.size() ? &small[c] : nullptr;
            if (slot && *slot >= 0) return *slot;
            if (!slot) {
                const auto it = other.find(c);
                if (it != other.end()) return it->second;
            }
            const double w = fm.horizontalAdvance(QString::fromUcs4(&c, 1));
            if (slot)
                *slot = w;
            else
                other.emplace(c, w);
            return w;
        }
    };
    // Shared, so that copies of the returned function use one cache. The font is taken now: after
    // a font change a new measure is needed.
    auto adv = std::make_shared<Advances>(font());
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    return [adv, margins](std::string_view t) {
        double w = 0;
        for (std::size_t i = 0; i < t.size();) {
            const auto b = static_cast<unsigned char>(t[i]);
            // The lead byte gives the length of the UTF-8 sequence: 0xD0 >> 5 is 6, hence 2 bytes.
            // A stray continuation byte such as 0x96 gives 0 and is measured as U+FFFD.
            const int n = b < 0x80         ? 1
                          : (b >> 5) == 6  ? 2
                          : (b >> 4) == 14 ? 3
                          : (b >> 3) == 30 ? 4
                                           : 0;
            char32_t c = 0xFFFD;
            if (n == 1) {
                c = b;
            } else if (n > 1 && i + static_cast<std::size_t>(n) <= t.size()) {
                // The mask keeps the lead byte's payload bits. For 0xD0 0x96, 0xD0 & 0x1F is 0x10,
                // and (0x10 << 6) | 0x16 is U+0416.
                c = b & (0x7F >> n);
                for (int k = 1; k < n; ++k)
                    c = (c << 6) |
                        (static_cast<unsigned char>(t[i + static_cast<std::size_t>(k)]) & 0x3F);
            }
            // An invalid byte still advances by one, so the loop ends. A sequence cut off at the
            // end counts as one U+FFFD and steps past the text.
            i += n > 0 ? static_cast<std::size_t>(n) : 1;
            w += adv->of(c);
        }
        return static_cast<int>(std::ceil(w)) + margins;
    };
}

void ReportGridView::syncLooks() {
    // Held through the whole update, since hiding and sizing columns make the header emit
    // sectionResized.
    syncing_ = true;
    const ReportGrid& g = model_->grid();
    for (int c = 0; c < g.colCount(); ++c) {
        const int w = g.colWidth(c);
        setColumnHidden(c, w <= 0);
        // A zero width is expressed by hiding alone.
        if (w > 0) setColumnWidth(c, w);
    }
    horizontalHeader()->setVisible(model_->headRows() > 0);
    setShowGrid(g.gridLineWidth() > 0);
    verticalHeader()->setDefaultSectionSize(g.defaultRowHeight());
    syncing_ = false;
}

}  // namespace reports
