// The reports page's goods panel Pan_goods: "Відкрити" with the file-viewer popup mn_gdsrep, the
// goods write button bt_sndGds and "Get PLU" bt_getGds (their register work is the goods
// transfers') and the four goods-file viewers that fill the report grid.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "goods_viewers.h"
#include "report_grid.h"

class QAction;
class QMenu;
class QPushButton;

namespace app {
class PageHost;
}

namespace goods {
class GoodsTransfers;
}

namespace reports {

class ReportsPage;

class GoodsPanel : public QObject {
    Q_OBJECT

  public:
    struct Hooks {
        // Opens a popup menu at the mouse position.
        std::function<void(QMenu& menu)> popup;
    };

    // transfers: the goods page's register transfers, which the panel's read and write use.
    GoodsPanel(app::PageHost& form, ReportsPage& page, goods::GoodsTransfers& transfers);

    Hooks& hooks() { return hooks_; }
    // A viewer reads its file; viewerFinished follows.
    bool viewerRunning() const { return busy_; }

    void Button37Click();
    void mn_gdsrepClick();  // bound to nothing
    // The viewers.
    void FileCSVwithtoseparatefields1Click();   // "Goods*.csv"
    void extfilewithfixedlengthfields1Click();  // "Goods_in*.dat"
    void extfilewithfixedlengthfields2Click();  // "Goods_out*.txt"
    void FileCSVwithtoseparatefields2Click();   // "Goods_out*.csv"
    // Bound to nothing: the ".dat" name of a chosen goods file, nothing when cancelled.
    std::optional<QString> bt_gdsrepClick();

    // --- the register's goods (run on the window's worker, one at a time) ---
    // "Get PLU": the range dialog, the read into "GoodsECR.bin", then "GoodsECR.csv" shown by the
    // CSV goods viewer.
    void bt_getGdsClick();
    // "Goods*.bin": a file of 70-byte goods records shown in the report grid.
    void GdsInfo1Click();
    // Writes what the grid shows: the rows of a goods CSV, or the records of a goods file.
    void bt_sndGdsClick();
    // Asks the running transfer to stop between packets.
    void bt_stopGdsClick();

    QPushButton* Button37 = nullptr;
    QPushButton* bt_sndGds = nullptr;
    QPushButton* bt_getGds = nullptr;
    QPushButton* bt_stopGds = nullptr;
    QMenu* mn_gdsrep = nullptr;
    // The write button offered (or not) for the goods shown; it rests while a job runs.
    void setSendEnabled(bool on);

  signals:
    void viewerFinished();

  private:
    void buildMenu();
    QAction* item(QMenu* menu, const char* name, const char* caption, const char* hint = nullptr);
    // An item another view of the page owns (the journal's, the fiscal memory's) takes the
    // place of the one made here under its name.
    void adopt(const char* name);
    void view(goods::files::GoodsViewer viewer, const QString& title);
    // The viewer on a file already chosen.
    void viewFile(goods::files::GoodsViewer viewer, const QString& file);
    // The answer of a "Get PLU" read, on the GUI thread.
    void getPluDone(int status);
    // The grid a viewer starts from: rows and columns of the shown grid that it keeps.
    ReportGrid startGrid(int columns, int rows) const;
    void finish();

    app::PageHost& form_;
    ReportsPage& page_;
    goods::GoodsTransfers& transfers_;
    Hooks hooks_;
    QMenu* XReports1_ = nullptr;
    bool busy_ = false;
    bool sendEnabled_ = false;  // bt_sndGds when no transfer runs
    // The records of the goods file the grid shows (CurFileName), as they were read.
    std::optional<std::vector<std::string>> shownBin_;
};

}  // namespace reports
