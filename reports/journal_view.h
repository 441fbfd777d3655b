// The electronic journal on the reports page: the button gtEJ with its popup (get the journal
// from the register, open a journal file), the journal item of the report-files menu, the
// journal request on the window's worker with its progress figure and its stop, and the
// rendered journal in the report grid.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ej_request.h"
#include "grid_host.h"
#include "journal_render.h"

class QAction;
class QMenu;
class QPushButton;
class QWidget;

namespace app {
class PageHost;
}

namespace reports {

class JournalGridFill;

class JournalView : public QObject {
    Q_OBJECT

  public:
    // The buttons are made children of buttonParent; the page places them.
    JournalView(app::PageHost& form, GridHost grid, QWidget* buttonParent);
    ~JournalView() override;

    QPushButton* gtEJ() const { return gtEJ_; }
    // Stops the running journal request between packets, or the rendering.
    QPushButton* stopButton() const { return bt_ejstop_; }
    QMenu* popup() const { return mn_gtopnEJ_; }
    // "Ел.Журнал" (MenuItem2) for the report-files submenu of the goods panel's popup.
    QAction* viewItem() const { return MenuItem2_; }

    // How the popup opens (at the mouse position unless the page says otherwise).
    void setPopup(std::function<void(QMenu&)> popup) { popup_ = std::move(popup); }

    void gtEJClick();
    void GetEJ1Click();
    void OpenEJ1Click();
    void EjView1Click();
    void bt_ejstopClick();

    // The results of the last journal dialog (OkFlag, EjWhole, RangeFrom, RangeTo, RangeMode).
    const EjFlags& request() const { return request_; }
    bool fetching() const { return fetching_; }
    bool rendering() const;
    // Ends a rendering where it stands (another report is about to fill the grid).
    void stopRendering();
    // The full name of the journal file last rendered (SaveFileName).
    const QString& lastFile() const { return lastFile_; }

  private:
    // What the transfer's end means for the user (on the GUI thread, before the status).
    void fetched(int32_t code, bool data, bool stopped);
    // Renders a journal into the grid, with the titles or without.
    void render(std::vector<uint8_t> data, bool titles);
    // Loads and renders a file; false (and a message) when it cannot be read.
    bool renderFile(const QString& path, bool titles);
    // The journal file the user picks; nothing when the dialog was cancelled.
    std::optional<QString> askFile();
    void rendered(const JournalStatus& status);
    void updateStop();

    app::PageHost& form_;
    GridHost grid_;
    std::function<void(QMenu&)> popup_;
    EjFlags request_;
    QString lastFile_;
    bool fetching_ = false;
    JournalGridFill* fill_;

    QPushButton* gtEJ_;
    QPushButton* bt_ejstop_;
    QMenu* mn_gtopnEJ_;
    QAction* GetEJ1_;
    QAction* OpenEJ1_;
    QAction* MenuItem2_;
};

}  // namespace reports
