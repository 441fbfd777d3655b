#include "goods_model.h"

#include <QLocale>
#include <QSize>
#include <algorithm>

#include "qt_text.h"

namespace goods {

using app::U;

GoodsModel::GoodsModel(GoodsTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {
    const QString dp = QLocale::system().decimalPoint();
    // Just a comma is taken over from the system; with any other decimal sign sep_ keeps its
    // default of '.'.
    if (dp == QStringLiteral(",")) sep_ = ',';
    // From here the table calls this object until the destructor takes it off the list, so the
    // model must be destroyed while the table still lives.
    table_.AddListener(this);
}

GoodsModel::~GoodsModel() {
    table_.RemoveListener(this);
}

Field GoodsModel::columnField(int column) {
    // There is no range check here: headerData and titleClick test the column first, other callers
    // must pass one from 0 to columnCount() - 1. columnOf undoes this only while
    // kGridOrder[Index(f)] is f.
    return kGridOrder[static_cast<size_t>(column)];
}

int GoodsModel::columnOf(Field f) {
    return static_cast<int>(Index(f));
}

int GoodsModel::columnWidth(int column) {
    switch (columnField(column)) {
        case Field::X:
            return 20;
        case Field::Code:
            return 80;
        case Field::Name:
            return 169;
        case Field::Dep:
            return 46;
        case Field::Tax:
            return 35;
        case Field::Recntdsbl:
        case Field::Sldsbl:
        case Field::Snglsl:
        case Field::ChQty:
            return 84;
        default:
            return -1;
    }
}

int GoodsModel::rowCount(const QModelIndex& parent) const {
    // Qt asks for the children of a cell by passing it as parent; a flat table must answer 0
    // there.
    return parent.isValid() ? 0 : static_cast<int>(table_.ViewCount());
}

int GoodsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kFieldCount);
}

QVariant GoodsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Field f = columnField(index.column());
    const auto pos = static_cast<size_t>(index.row());
    const GoodsRecord& r = table_.ViewRecord(pos);
    switch (role) {
        case Qt::DisplayRole:
            if (f == Field::ordnum) return GoodsTable::OrdNum(pos);
            if (IsCheckBoxField(f)) return {};
            return U(r.DisplayText(f, sep_));
        case Qt::EditRole:
            if (f == Field::ordnum) return GoodsTable::OrdNum(pos);
            if (IsCheckBoxField(f)) return r.GetBool(f);
            return U(r.Text(f, sep_));
        case Qt::CheckStateRole:
            if (!IsCheckBoxField(f)) return {};
            return r.GetBool(f) ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole: {
            const FieldType t = TypeOf(f);
            if (t == FieldType::WideText || t == FieldType::Boolean)
                return int(Qt::AlignLeft | Qt::AlignVCenter);
            return int(Qt::AlignRight | Qt::AlignVCenter);
        }
        default:
            return {};
    }
}

QVariant GoodsModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return U(FieldTitle(columnField(section)));
    if (role == Qt::SizeHintRole) return QSize(columnWidth(section), kTitleRowHeight);
    return {};
}

Qt::ItemFlags GoodsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Field f = columnField(index.column());
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Check boxes switch on a click, never by typing; ordnum is read-only.
    if (f != Field::ordnum && !IsCheckBoxField(f)) fl |= Qt::ItemIsEditable;
    return fl;
}

bool GoodsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= rowCount()) return false;
    const Field f = columnField(index.column());
    const RowId id = rowId(index);
    std::string error;
    bool ok;
    if (role == Qt::CheckStateRole) {
        if (!IsCheckBoxField(f)) return false;
        // Qt::Checked is 2, so the value must be a check state: a plain true arrives as 1 and
        // counts as off.
        const bool on = value.toInt() == Qt::Checked;
        ok = table_.SetValue(id, f, Value::Of(on), &error);
    } else if (role == Qt::EditRole) {
        if (f == Field::ordnum || IsCheckBoxField(f)) return false;
        const QString text = value.toString();
        // Compared with what the editor started with. Leaving a cell untouched succeeds without a
        // post, so it cannot move the record in a sorted or filtered view.
        if (text == data(index, Qt::EditRole).toString()) return true;  // nothing typed
        ok = table_.SetText(id, f, text.toStdString(), &error);
    } else {
        return false;
    }
    // Reported just for a value the table refused; a bad index, a wrong role or a read-only column
    // returns false in silence.
    if (!ok) emit editRefused(QString::fromStdString(error));
    return ok;
}

bool GoodsModel::cellClick(const QModelIndex& index) {
    if (!index.isValid() || index.row() >= rowCount()) return false;
    const Field f = columnField(index.column());
    if (!IsCheckBoxField(f)) return false;
    return table_.Toggle(rowId(index), f);
}

QString GoodsModel::titleClick(int column, SortState& state, bool table_open) {
    if (column < 0 || column >= columnCount()) return {};
    const auto line = TitleClickSort(table_, state, columnField(column), table_open);
    return line ? QString::fromStdString(*line) : QString();
}

int GoodsModel::sortColumn(const SortState& state) {
    if (state.SortField.empty()) return -1;
    const auto f = FindField(state.SortField);
    return f ? columnOf(*f) : -1;
}

std::vector<RowId> GoodsModel::rowIds(const QModelIndexList& indexes) const {
    std::vector<RowId> ids;
    for (const QModelIndex& i : indexes)
        if (i.isValid() && i.row() < rowCount()) ids.push_back(rowId(i));
    // Selecting whole rows gives one index per column, so ids repeat. std::unique drops equal
    // neighbours only, hence the sort: 5, 5, 2 becomes 2, 5. The result is in id order, not in
    // screen order.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

void GoodsModel::BeginReset() {
    beginResetModel();
}
void GoodsModel::EndReset() {
    endResetModel();
}
void GoodsModel::BeginInsert(size_t pos) {
    renumberFrom_ = pos;
    beginInsertRows({}, static_cast<int>(pos), static_cast<int>(pos));
}
void GoodsModel::EndInsert() {
    endInsertRows();
    // The new row is drawn by the insert itself; those below it moved down. An insert at 2 into 10
    // rows refreshes rows 3 to 10.
    renumber(renumberFrom_ + 1, table_.ViewCount());
}
void GoodsModel::BeginRemove(size_t pos) {
    renumberFrom_ = pos;
    beginRemoveRows({}, static_cast<int>(pos), static_cast<int>(pos));
}
void GoodsModel::EndRemove() {
    endRemoveRows();
    // No + 1 here: the row now standing at the removed position is the one that moved up.
    renumber(renumberFrom_, table_.ViewCount());
}
void GoodsModel::BeginMove(size_t from, size_t to) {
    renumberFrom_ = std::min(from, to);
    // Qt counts the target before the move, and does not accept from or from + 1 as one. Both
    // directions give an end one past the last row touched: 5 to 2 gives 2 up to 6, and 2 to 6
    // gives 2 up to 6 as well.
    renumberTo_ = std::max(from + 1, to);
    beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, static_cast<int>(to));
}
void GoodsModel::EndMove() {
    endMoveRows();
    renumber(renumberFrom_, renumberTo_);
}
void GoodsModel::renumber(size_t first, size_t end) {
    // ordnum is the position: rows that moved up or down show new numbers.
    if (first >= end) return;
    const int col = columnOf(Field::ordnum);
    emit dataChanged(index(static_cast<int>(first), col), index(static_cast<int>(end - 1), col),
                     {Qt::DisplayRole, Qt::EditRole});
}
void GoodsModel::RowChanged(size_t pos) {
    const int row = static_cast<int>(pos);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

}  // namespace goods
