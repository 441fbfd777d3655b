// The goods grid's model: one row per record of the table's view, one column per field in the
// grid's order. It reads the table in place (never a copy) and follows its changes. Check-box
// columns switch on a click and post at once; other cells are edited with the field's range
// checks, and a refused value keeps the old one and is reported through editRefused.
#pragma once

#include <QAbstractTableModel>
#include <QModelIndexList>
#include <QString>
#include <optional>
#include <vector>

#include "goods_table.h"
#include "grid_sort.h"

namespace goods {

class GoodsModel : public QAbstractTableModel, private GoodsTable::Listener {
    Q_OBJECT
  public:
    static constexpr int kTitleRowHeight = 32;

    explicit GoodsModel(GoodsTable& table, QObject* parent = nullptr);
    ~GoodsModel() override;

    GoodsTable& table() const { return table_; }

    static Field columnField(int column);  // grid order: 0 is ordnum
    static int columnOf(Field f);
    // The width the form fixes for the column, in pixels, or -1 where it fixes none.
    static int columnWidth(int column);

    // Separator of the floating fields' texts ("," or "."); typing takes either.
    void setDecimalSeparator(QChar c) { sep_ = c.toLatin1(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // DisplayRole: the field's text (Price as "#.##", ordnum the row number, nothing for check
    // boxes); EditRole: the text the editor starts with; CheckStateRole on check-box columns.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Titles of the build, also as their tooltips; SizeHintRole gives the fixed width and the
    // 32 px title row.
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // EditRole: the text as typed; CheckStateRole on check-box columns.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // A click on a data cell: switches a check-box field and posts it; false on other columns.
    bool cellClick(const QModelIndex& index);
    // A click on a column title: the sort of TitleClickSort; the log line, or empty when
    // nothing was done.
    QString titleClick(int column, SortState& state, bool table_open = true);
    // The sort arrow: the column of SortField, or -1.
    static int sortColumn(const SortState& state);

    RowId rowId(const QModelIndex& index) const {
        return table_.ViewRow(static_cast<size_t>(index.row()));
    }
    // Row ids of the selected rows (any column), each once.
    std::vector<RowId> rowIds(const QModelIndexList& indexes) const;

  signals:
    void editRefused(const QString& message);

  private:
    void BeginReset() override;
    void EndReset() override;
    void BeginInsert(size_t pos) override;
    void EndInsert() override;
    void BeginRemove(size_t pos) override;
    void EndRemove() override;
    void BeginMove(size_t from, size_t to) override;
    void EndMove() override;
    void RowChanged(size_t pos) override;
    void renumber(size_t first, size_t end);

    GoodsTable& table_;
    char sep_ = '.';
    size_t renumberFrom_ = 0, renumberTo_ = 0;
};

}  // namespace goods
