// The reports page (Repssheet): the report block with its panel switch, the block toolbar's
// send and select buttons, the "Отримати" column that reads the register's report data, the
// X and Z report buttons, and the report grid StringGrid1 with the tools under it. The status
// block of the same page is the window's own; this class adds the rest around it.
//
// Register work runs as jobs on the window's worker: a handler reads its controls, builds its
// command lines and starts one job; an action that asks the user midway (a range after the
// password) is a chain of jobs with the question between them. Readers fill a grid of their
// own on the worker, which then replaces the shown one on the GUI thread.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ecr_link.h"
#include "report_grid.h"
#include "report_grid_model.h"
#include "report_readers.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QMenu;
class QRadioButton;
class QWidget;

namespace app {
class PageHost;
class JobContext;
struct JobResult;
}  // namespace app

namespace reports {

class FiscalPanel;
class JournalView;

class ReportsPage : public QObject {
    Q_OBJECT

  public:
    // What the page asks of the desktop; tests replace these.
    struct Hooks {
        // The save dialog: the chosen file, nothing when cancelled.
        std::function<std::optional<QString>(QWidget* parent, const QString& filter,
                                             const QString& proposed)>
            saveFile;
        // Opens a popup menu at the mouse position.
        std::function<void(QMenu& menu)> popup;
        // Called on the worker with each command line a job of this page is about to run.
        std::function<void(const std::string& line)> commandSent;
    };

    // Builds the page's controls into page (the Repssheet tab, which holds the toolbar Panel28
    // and the status block).
    ReportsPage(app::PageHost& form, QWidget* page);
    ~ReportsPage() override;

    Hooks& hooks() { return hooks_; }

    // --- the report grid, for every reader and viewer that shows a table ---
    ReportGridModel* gridModel() const { return model_; }
    ReportGridView* gridView() const { return view_; }
    ReportGrid& grid();  // GUI thread only; call gridModel()->changed() after editing
    // A cleared grid with the looks of the shown one (widths of the first two columns, row
    // height, grid lines, title rows): what a job fills before showGrid.
    ReportGrid emptyGrid() const;
    // Shows grid (filled by a job) and sizes its columns.
    void showGrid(ReportGrid&& grid, Fit fit);
    // What a reader's result means on screen: its messages, the cashier boxes, the grid.
    void showRead(const ReportRead& read, ReportGrid&& grid);

    // --- block toolbar and panel switch ---
    bool RepBlocksOn = false;
    void cb_ReprtClick();
    void rb_x_repClick();
    void rb_fisc_repClick();
    void rb_goods_repClick();
    void Button10Click();
    void Button14Click();
    // The panels inside GroupBox15 that the fiscal-memory and goods parts of the page fill.
    QWidget* fiscPanel() const { return Pan_fiscreports; }
    QWidget* goodsPanel() const { return Pan_goods; }
    // The electronic journal (gtEJ and its popup) and the fiscal-memory panel's content.
    JournalView* journalView() const { return journal_; }
    FiscalPanel* fiscalPanel() const { return fiscal_; }

    // --- reading reports ---
    void GtX1Click();
    void GtX2Click();
    void GtX3Click();
    void GtX5Click();
    void GtX6Click();
    void GetX11Click();
    void GetX21Click();
    void GetX31Click();
    void GetX51Click();
    void GetX61Click();
    void OpenX11Click();
    void OpenX21Click();
    void cClick();
    void OpenX51Click();
    void OpenX61Click();
    // The readers with a file of the caller's choice (read on the worker, then shown). False
    // when another job holds the worker.
    bool ReadX1Bin(const QString& file);
    bool ReadX2Bin(const QString& file);
    bool ReadX3Bin(const QString& file);
    bool ReadX5Bin(const QString& file);
    bool ReadX6Bin(const QString& file);

    // --- printing X and Z reports ---
    void PrntX1Click();
    void PrnX2Click();
    void PrnX3Click();
    void PrnX4Click();
    void PrnX5Click();
    void PrnX6Click();
    void PrnX9Click();
    void PrnX10Click();
    void PrnZ1Click();
    void PrnZ2Click();
    void PrnZ3Click();
    void PrnZ4Click();
    void PrnZ5Click();
    void PrnZ6Click();
    void PrnZ10Click();
    void Button3Click();
    void z2execClick();
    void ZeroX21Click();
    void ExecX31Click();
    void ZeroX3Click();
    void MenuItem18Click();
    void MenuItem14Click();
    void MenuItem20Click();
    void MenuItem19Click();
    void PrintZ3();
    void PrintZ5();
    void PrintZ6();
    void zX2Click();
    void zX3Click();
    void zX5Click();
    void zX6Click();
    // The window's range dialog on its RangeMode, RangeFrom and RangeTo; true when confirmed
    // (OkFlag 1).
    bool ViewBarRange();

    // --- grid tools ---
    void cb_grdlinsg1Click();
    // finished: the user left the box or picked an item; otherwise a key was typed.
    void ComboBox1Change(bool finished = true);
    void bt_AutosizeClick();
    void bt_setWidthClick();
    void bt_sgwidth0Click();
    void bt_clrRepClick();
    void bt_insRowClick();
    void Button1Click();
    void bt_insColClick();
    void bt_delColClick();
    void bt_clrcurcolClick();
    void btPrintSGClick();
    void btexitfltrClick();
    void AsText1Click();
    void AsCSV1Click();
    void N4Click();

  private:
    using Reader = ReportRead (*)(const std::filesystem::path&, ReportGrid&, const ReadOptions&);
    enum class Parse { Int, Code };

    void buildReportBlock(QWidget* left);
    void buildGridPanel(QWidget* right);
    void buildJournalViews();  // reports_page_journal.cpp
    void paintBlock(bool on);
    void switchBlock();
    void popup(const char* menu);

    // One job of this page; false (and the 308 error shown) when the worker is busy.
    bool run(std::function<void(app::JobContext&)> work,
             std::function<void(const app::JobResult&)> done = {});
    int32_t send(app::JobContext& ctx, const std::string& line, ecr::TStringDynArray& f);
    // "get_status;" on the worker, its answer shown by the window.
    void statusRead(app::JobContext& ctx);
    // The password of table 5 or 33 into pwd; false after showing the error (X6: in panel 1).
    bool readPassword(app::JobContext& ctx, int table, bool inPanel, std::string& pwd);
    // A report line's answer: error, or the no-error status and the box unticked.
    void reportDone(int32_t code, const ecr::TStringDynArray& f, const char* untick);

    bool readFile(Reader reader, const QString& file);
    void getReport(Reader reader, const std::string& line, const QString& file,
                   const QString& saved);
    bool confirmed(const QString& question);
    bool parsed(const QString& text, Parse how, int32_t& value);
    void printPlain(const char* report, int table, const char* untick, bool inPanel = false);
    void printRange(const char* report, Parse how, const char* mode, bool preset,
                    const char* untick);
    enum class After { Status, StatusAndCashiers, NoError };
    void zero(const std::string& line, After after);
    ReadOptions readOptions() const;
    void autosize(bool all);
    void uncheck(const char* name);

    app::PageHost& form_;
    QWidget* page_;
    Hooks hooks_;
    ReportGridModel* model_ = nullptr;
    ReportGridView* view_ = nullptr;
    QCheckBox* cb_Reprt = nullptr;
    QCheckBox* CBoxSG1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QGroupBox* GroupBox15 = nullptr;
    QWidget* pan_reports = nullptr;
    QWidget* Pan_fiscreports = nullptr;
    QWidget* Pan_goods = nullptr;
    QWidget* Panel23 = nullptr;
    std::array<QCheckBox*, 8> cb_cshr{};
    QString progress_;  // the step the running job shows in status panel 0
    JournalView* journal_ = nullptr;
    FiscalPanel* fiscal_ = nullptr;
};

}  // namespace reports
