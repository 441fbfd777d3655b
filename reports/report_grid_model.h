// The report grid StringGrid1 on screen: a table model over the one ReportGrid (the cells
// are never copied into the model) and the view that shows it with the grid's looks. The
// first title row of the grid is the view's column header, so titles stay in sight while a
// long report scrolls; further title rows and the title columns are drawn as fixed cells.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include "report_grid.h"

namespace reports {

class ReportGridModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit ReportGridModel(QObject* parent = nullptr);

    // GUI thread only. After changing the grid in place call changed().
    ReportGrid& grid() { return grid_; }
    const ReportGrid& grid() const { return grid_; }

    // The grid shown from now on (a reader or viewer filled it on the worker).
    void replace(ReportGrid&& grid);
    // The grid was changed in place: the view shows it anew.
    void changed();
    // Column widths, row height or grid lines changed: the view follows.
    void looksChanged() { emit looksChangedSignal(); }

    // Rows of the grid above the model's first row (shown as the header).
    int headRows() const { return grid_.fixedRows() > 0 ? 1 : 0; }
    int gridRow(int modelRow) const { return modelRow + headRows(); }
    int modelRow(int gridRow) const { return gridRow - headRows(); }

    // Tools that keep the view's place: an empty row before the grid row (raised below the
    // title rows), the grid row dropped, an empty column at the end, the last column dropped,
    // one column emptied. Each returns false when the grid refuses.
    int insertEmptyRow(int gridRow);
    bool deleteRow(int gridRow);
    void addColumn();
    bool deleteLastColumn();
    void clearColumn(int col);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  signals:
    void looksChangedSignal();

  private:
    ReportGrid grid_;
};

// The view: widths, row height and grid lines come from the grid; columns the user resizes
// write their widths back.
class ReportGridView : public QTableView {
    Q_OBJECT

  public:
    explicit ReportGridView(ReportGridModel* model, QWidget* parent = nullptr);

    ReportGridModel* gridModel() const { return model_; }
    // The current place in grid terms (row counted with the title rows); the first data cell
    // when nothing is current.
    int currentGridRow() const;
    int currentCol() const;
    void setCurrentCell(int col, int gridRow);
    // Width in pixels of a text (UTF-8) in the grid's font.
    TextMeasure measure() const;
    // Applies the grid's looks to the view.
    void syncLooks();

  private:
    ReportGridModel* model_;
    bool syncing_ = false;
};

}  // namespace reports
