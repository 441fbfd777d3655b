// The goods page's file menus: "Зберегти як" (mn_SvDataAs) writes the records the table shows
// as a data packet (".cds" and XML), CSV, HTML, spreadsheet or clipboard text; "Завантажити із"
// (mn_LoadDataFrom) and the button "1" read goods back. Every import is all or nothing: a file
// that fails anywhere leaves the table as it was, and a replacing import keeps the previous
// table as "goods.old". Files are read and written off the GUI thread; the result comes back
// to the window when the work is done.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "goods_file_row.h"
#include "goods_page.h"

class QAction;
class QMenu;

namespace app {
class PageHost;
}

namespace goods {

class GoodsFilesUi : public QObject {
    Q_OBJECT

  public:
    struct Hooks {
        // Opens a popup menu at the mouse position.
        std::function<void(QMenu& menu)> popup;
    };

    // Builds the two menus on page and binds its buttons bt_DBsvas, bt_loadtodbfrom and bt1.
    GoodsFilesUi(app::PageHost& form, GoodsPage& page);

    Hooks& hooks() { return hooks_; }
    // A file is being read or written; the file commands wait for it (fileJobFinished).
    bool fileJobRunning() const { return busy_; }

    // --- the buttons ---
    void bt_DBsvasClick();
    void bt_loadtodbfromClick();

    // --- "Зберегти як" ---
    void svAscdsClick();
    void CSV2Click();
    void goodsBckputf8xml1Click();
    void svashtmlClick();
    void Excel2Click();
    void ClipBrdClick();
    void Excel1Click();
    // excel: also asks for a workbook and writes it (ExcelC); otherwise the clipboard only.
    void GoodsToExcel(bool excel);

    // --- "Завантажити із" ---
    void default1Click();
    void csv3Click();
    void utf8xml1Click();
    void ExcelADO1Click();
    void ldfromexcelClick();
    void bt1Click();

    QMenu* mn_SvDataAs = nullptr;
    QMenu* mn_LoadDataFrom = nullptr;

  signals:
    void fileJobFinished();

  private:
    QAction* item(QMenu* menu, const char* name, const char* caption, const char* hint,
                  void (GoodsFilesUi::*handler)());
    void popup(QMenu* menu);
    bool requireOpen();
    std::optional<QString> askSave(const char* filter, const char* proposed, const char* ext,
                                   bool askOverwrite = true);
    std::optional<QString> askOpen(const QString& title, const char* filter,
                                   const QString& proposed);
    bool confirmReplace(const QString& file);
    std::vector<files::GoodsFileColumn> shownColumns() const;
    char decimalSep() const;
    void saved(const QString& file);
    // An export that logs its records: the log lines, then "saved", or the failure.
    struct LoggedSave {
        bool ok = false;
        std::string error;
        std::vector<std::string> log;
    };
    void endLoggedSave(const QString& file, LoggedSave& r);
    void failed(const std::string& utf8);

    // Runs work off the GUI thread; done (GUI thread) ends with finish().
    template <class Work, class Done>
    void start(Work work, Done done);
    void finish();
    void hideGrid();
    // Logs the lines a slice at a time, so a large table keeps the window responsive; then.
    void logLines(std::vector<std::string> lines, std::function<void()> then);

    void exportPacket(const char* filter, const char* proposed, const char* ext, bool hide,
                      bool binary);
    void importPacket(bool xml);
    void importSheet(bool collect);
    // The replacing import's end: the table written and closed, the new table file in place
    // with the old one kept, the table connected again. False when something stopped it.
    bool replaceTable(const std::string& packet);

    app::PageHost& form_;
    GoodsPage& page_;
    const GoodsPage::FileControls c_;
    Hooks hooks_;
    bool busy_ = false;
    bool hidden_ = false;
    bool waitCursor_ = false;
};

}  // namespace goods
