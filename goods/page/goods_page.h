// The goods page DBsheet: the local goods table with its file, the grid DBGrid1 over it with
// check boxes, sort, column menus and selection, the filter panel and dialog, the navigator,
// the goods-base parameters block, the field-visibility strip Pult, and the controls of the
// goods transfers, which other parts of the window bind (they find them here by their names).
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>

#include "goods_model.h"
#include "goods_table.h"
#include "grid_sort.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class QToolButton;

namespace app {
class PageHost;
}

namespace goods {

class GridDelegate;
class TPult;

class GoodsPage : public QWidget {
    Q_OBJECT

  public:
    explicit GoodsPage(app::PageHost& form, QWidget* parent = nullptr);
    ~GoodsPage() override;

    // --- the table ---
    GoodsTable& table() { return table_; }
    GoodsModel& model() { return *model_; }
    bool tableOpen() const { return open_; }
    // The file the open table was read from and goes back to.
    const std::filesystem::path& tableFile() const { return file_; }

    // Connect: templates when the file is missing, then the file is read (a file that cannot
    // be read leaves the table closed, so it is never overwritten).
    void bt_dataonClick();
    // Disconnect: the edit in progress is posted and the table written to its file. False
    // when it could not be written: the table then stays open with its data.
    bool bt_DataOffClick();
    void getemptyDB();
    void mn_C();
    void ClrDBClick();
    // The program ends: the edit in progress is posted and an open table written. False with
    // the reason in *error when the file could not be written (nothing is shown).
    bool saveForExit(QString* error = nullptr);

    // --- the grid ---
    void DBGrid1CellClick(const QModelIndex& index);
    void DBGrid1TitleClick(int column);
    // The popup menu of the column (mn_x, mn_Code, mn_price, mn_Qty, mn_CHQTY), or nullptr.
    QMenu* columnMenu(int column) const;
    // The edit in progress: posted (range checks apply) or cancelled.
    void postEdit();
    void cancelEdit();
    bool editing() const;
    int visibleColumnCount() const;

    // --- filter panel and filter commands ---
    void bt_filterClick();
    void bt_exitfltrClick();
    void cbfltronoffClick();
    void cboxFieldListChange();
    void cboxFunclistChange();
    void btClrFltrClick();
    void filterstrChange();
    void MenuItem9Click();   // the filter dialog
    void MenuItem16Click();  // quantity filter
    void MenuItem17Click();  // filter off
    void Offfilter1Click();
    void MenuItem30Click();
    void MenuItem12Click();  // filter off with the record count
    void FieldX1Click();

    // --- selection ---
    void N1Click();
    void N2Click();
    void N3Click();
    void SELECTION1Click();

    // --- goods-deletion modes ---
    void rb_barcodeClick();
    void rb_totalClick();
    void rb_coderangeClick();
    void rb_codeNumClick();
    void RadioButton3Click();
    // The mode of the checked button (0 for none), also set as the link's GdsSelMode: the
    // deletion takes its mode from here when it starts.
    int takeGdsSelMode();

    // --- goods-base parameters (their register jobs are the transfers') ---
    void cb_setdbpClick();
    void cb_baseetcClick();
    void bt_seldeseldbClick();

    // --- navigator ---
    enum class NavBtn { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel };
    void DBNavigator2Click(NavBtn button);
    // The navigator's delete of the current record (with its confirmation when asked).
    void deleteCurrentRecord(bool confirm);

    // The controls the register transfers bind and read (GoodsTransfers).
    struct TransferControls {
        QFrame* Panel27;
        QPushButton* Button2;
        QPushButton* Button4;
        QToolButton* bt_combGet;
        QToolButton* bt_combPut;
        QPushButton* bt_mkorputbindata;
        QPushButton* bt_chQty;
        QToolButton* bt_putqty;
        QWidget* DBNavigator2;
        QCheckBox* cbfltronoff;
        QTableView* DBGrid1;
        QGroupBox* gr_setdbp;
        QSpinBox* SpinEdit10;
        QSpinBox* SpinEdit11;
        QCheckBox* glbldsblrecnt1;
        QPushButton* bt_getdbp;
        QPushButton* bt_setdbp;
        QCheckBox* cb_dltgds;
        QGroupBox* gr_dltgds;
        QRadioButton* rb_codeNum;
        QRadioButton* rb_barcode;
        QRadioButton* rb_coderange;
        QRadioButton* rb_total;
        QSpinBox* spe_codeNum;
        QSpinBox* spe_coderange1;
        QSpinBox* spe_coderange2;
        QLineEdit* barcodedlt;
        QPushButton* bt_dltgds;
        QCheckBox* cb_wrbase;
        QGroupBox* gr_wrbase;
        QPushButton* bt_mkdatabin;
        QPushButton* bt_putbasebin;
        QMenu* mn_goodsbinio;
        QMenu* mn_putQty;
        QAction* RcrdsDlt;
        QAction* MenuItem15;
        QAction* chqty1;
        QAction* Prepare1;
        QAction* puttoECR1;
        QAction* PrepareDatawithquantity1;
        QAction* PutQty1;
        QAction* PrepareData1;
        TPult* Pult;
    };
    TransferControls transferControls() const;
    // The controls the goods files bind and read (GoodsFilesUi).
    struct FileControls {
        QPushButton* bt_DBsvas;
        QPushButton* bt_loadtodbfrom;
        QPushButton* bt1;
        QCheckBox* cbfltronoff;
        QWidget* DBNavigator2;
        QTableView* DBGrid1;
    };
    FileControls fileControls() const;

    // --- state of the grid ---
    SortState sort;         // SortAsc, SortField, SortDir
    QString GdsFilterText;  // the expression last confirmed in the filter dialog
    QString GdsFieldName;   // field last written for all shown records ("X", "QTY", "CHQTY")
    bool isclicked = false;

    // --- controls (by their names) ---
    // Tool bar.
    QPushButton* bt_dataon = nullptr;
    QPushButton* bt_DataOff = nullptr;
    QToolButton* ClrDB = nullptr;
    QWidget* DBNavigator2 = nullptr;
    QPushButton* bt_filter = nullptr;
    QPushButton* bt_chQty = nullptr;
    QPushButton* bt_DBsvas = nullptr;
    QPushButton* bt_loadtodbfrom = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* bt1 = nullptr;
    QCheckBox* cb_baseetc = nullptr;
    QToolButton* bt_putqty = nullptr;  // never shown
    QToolButton* bt_combGet = nullptr;
    QToolButton* bt_combPut = nullptr;
    QPushButton* bt_mkorputbindata = nullptr;
    // Block bar.
    QFrame* Panel27 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* bt_seldeseldb = nullptr;  // hidden and disabled
    // Additional groups.
    QFrame* Panel15 = nullptr;
    QGroupBox* gre_setdbp = nullptr;
    QCheckBox* cb_setdbp = nullptr;
    QGroupBox* gr_setdbp = nullptr;
    QSpinBox* SpinEdit10 = nullptr;
    QSpinBox* SpinEdit11 = nullptr;
    QCheckBox* glbldsblrecnt1 = nullptr;
    QPushButton* bt_getdbp = nullptr;
    QPushButton* bt_setdbp = nullptr;
    QGroupBox* gre_dltgds = nullptr;
    QCheckBox* cb_dltgds = nullptr;
    QGroupBox* gr_dltgds = nullptr;
    QRadioButton* rb_codeNum = nullptr;
    QRadioButton* rb_barcode = nullptr;
    QRadioButton* rb_coderange = nullptr;
    QRadioButton* rb_total = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QSpinBox* spe_codeNum = nullptr;
    QSpinBox* spe_coderange1 = nullptr;
    QSpinBox* spe_coderange2 = nullptr;
    QLineEdit* barcodedlt = nullptr;
    QPushButton* bt_dltgds = nullptr;
    QGroupBox* gre_wrbase = nullptr;
    QCheckBox* cb_wrbase = nullptr;
    QGroupBox* gr_wrbase = nullptr;
    QPushButton* bt_mkdatabin = nullptr;
    QPushButton* bt_putbasebin = nullptr;
    // Filter panel.
    QFrame* pan_filter = nullptr;
    QLabel* lbFltronoff = nullptr;
    QLineEdit* filterstr = nullptr;
    QComboBox* cboxFieldList = nullptr;
    QComboBox* cboxFunclist = nullptr;
    QPushButton* btClrFltr = nullptr;
    QPushButton* bt_exitfltr = nullptr;
    QCheckBox* cbfltronoff = nullptr;
    // Grids.
    QTableView* DBGrid1 = nullptr;
    QTableView* DBGrid2 = nullptr;  // the spreadsheet import's preview, hidden
    QCheckBox* DBCheckBox1 = nullptr;
    // Menus.
    QMenu* mn_x = nullptr;
    QMenu* mn_Code = nullptr;
    QMenu* mn_price = nullptr;
    QMenu* mn_Qty = nullptr;
    QMenu* mn_CHQTY = nullptr;
    QMenu* mn_TAX = nullptr;  // no column shows it
    QMenu* mn_goodsbinio = nullptr;
    QMenu* mn_putQty = nullptr;
    QMenu* mn_putPrice = nullptr;
    // Items that other parts of the window bind.
    QAction* RcrdsDlt = nullptr;
    QAction* MenuItem15 = nullptr;
    QAction* chqty1 = nullptr;
    QAction* Prepare1 = nullptr;
    QAction* puttoECR1 = nullptr;
    QAction* PrepareDatawithquantity1 = nullptr;
    QAction* PutQty1 = nullptr;
    QAction* PrepareData1 = nullptr;
    // The field-visibility strip, created with the page and shown by no control.
    TPult* Pult = nullptr;

  signals:
    // The table is about to be connected or disconnected: the spreadsheet import lets go of
    // its connection.
    void tableSwitching();

  private:
    void buildToolBar(QWidget* bar);
    void buildBlockBar();
    void buildPanel15();
    void buildFilterPanel();
    void buildGrid();
    int barcodeWidth() const;  // thirteen digits whole at the grid's font
    void buildMenus();
    QMenu* menu(const char* name);
    QAction* item(QMenu* m, const char* name, const char* caption, void (GoodsPage::*slot)());
    void logCount();
    bool needOpen();  // logs "not connected" when the table is closed
    bool applyFilter(const QString& text, QString* error);
    void filterOff(bool log_count);
    void setAllX(bool on);
    void setMode(int mode);
    void gdbpButtons();
    void showEditRefusal(const QString& message);
    void gridContextMenu(const QPoint& pos, bool header);
    void showSortArrow();
    QModelIndex currentIndex() const;
    bool saveTable(QString* error);
    void closeTable();

    app::PageHost& form_;
    GoodsTable table_;
    GoodsModel* model_ = nullptr;
    GridDelegate* delegate_ = nullptr;
    bool open_ = false;
    std::filesystem::path file_;
    QString pendingRefusal_;
    std::optional<RowId> inserted_;  // a record the navigator inserted and nobody edited yet
};

}  // namespace goods
