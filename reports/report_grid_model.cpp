#include "report_grid_model.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <QStyle>

namespace reports {

namespace {

QString toQ(std::string_view t) {
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

}  // namespace

ReportGridModel::ReportGridModel(QObject* parent) : QAbstractTableModel(parent) {}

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
    const int at = std::clamp(gridRow, grid_.fixedRows(), grid_.rowCount());
    beginInsertRows({}, at - head, at - head);
    const int done = grid_.insertEmptyRow(at);
    endInsertRows();
    return done;
}

bool ReportGridModel::deleteRow(int gridRow) {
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
    emit looksChangedSignal();
}

bool ReportGridModel::deleteLastColumn() {
    const int last = grid_.colCount() - 1;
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
    if (rowCount() > 0) emit dataChanged(index(0, col), index(rowCount() - 1, col));
    emit headerDataChanged(Qt::Horizontal, col, col);
}

int ReportGridModel::rowCount(const QModelIndex& parent) const {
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
            return toQ(grid_.cell(index.column(), row));
        case Qt::BackgroundRole:
            if (row < grid_.fixedRows() || index.column() < grid_.fixedCols())
                return QPalette().brush(QPalette::Button);
            return {};
        default:
            return {};
    }
}

bool ReportGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    grid_.setCell(index.column(), gridRow(index.row()), value.toString().toStdString());
    emit dataChanged(index, index);
    return true;
}

QVariant ReportGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return headRows() ? toQ(grid_.cell(section, 0)) : QVariant();
    return section + headRows();
}

Qt::ItemFlags ReportGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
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
        if (!syncing_) model_->grid().setColWidth(col, size);
    });
    syncLooks();
}

int ReportGridView::currentGridRow() const {
    const QModelIndex i = currentIndex();
    const ReportGrid& g = model_->grid();
    return i.isValid() ? model_->gridRow(i.row()) : std::min(g.fixedRows(), g.rowCount() - 1);
}

int ReportGridView::currentCol() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column()
                       : std::min(model_->grid().fixedCols(), model_->grid().colCount() - 1);
}

void ReportGridView::setCurrentCell(int col, int gridRow) {
    const int r = std::clamp(model_->modelRow(gridRow), 0, model_->rowCount() - 1);
    const int c = std::clamp(col, 0, model_->columnCount() - 1);
    setCurrentIndex(model_->index(r, c));
}

// The text plus the margins the item delegate leaves on both sides, so a sized column shows
// its widest text whole.
TextMeasure ReportGridView::measure() const {
    const QFontMetrics fm(font());
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    return [fm, margins](std::string_view t) { return fm.horizontalAdvance(toQ(t)) + margins; };
}

void ReportGridView::syncLooks() {
    syncing_ = true;
    const ReportGrid& g = model_->grid();
    for (int c = 0; c < g.colCount(); ++c) {
        const int w = g.colWidth(c);
        setColumnHidden(c, w <= 0);
        if (w > 0) setColumnWidth(c, w);
    }
    horizontalHeader()->setVisible(model_->headRows() > 0);
    setShowGrid(g.gridLineWidth() > 0);
    verticalHeader()->setDefaultSectionSize(g.defaultRowHeight());
    syncing_ = false;
}

}  // namespace reports
