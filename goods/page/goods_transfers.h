// The goods page's work with the register: the read into the table, the goods write from the
// table or from a goods file (both write modes), the quantity view and send, the deletion in the
// register and the goods-base parameters. Each handler reads its controls (the page's
// TransferControls) on the GUI thread and runs the register work as one job on the window's
// worker (GoodsTransfer); while a job runs, the register buttons rest and any other register
// action is refused with 308. A transfer can be stopped between packets.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "goods_page.h"
#include "goods_transfer.h"

class QPushButton;
class QWidget;

namespace app {
class JobContext;
class PageHost;
}  // namespace app

namespace goods {

class GoodsTransfers : public QObject {
    Q_OBJECT
  public:
    GoodsTransfers(app::PageHost& form, GoodsPage& page);

    // --- reading ---
    void Button2Click();
    void bt_combGetClick();
    void ReadPLUR();

    // --- writing ---
    void Button4Click();
    void bt_combPutClick();
    void bt_mkdatabinClick();
    void Prepare1Click();
    void bt_putbasebinClick();
    void puttoECR1Click();
    void bt_mkorputbindataClick();
    void cb_wrbaseClick();
    // The write-options dialog TWrtGds for PreparedCount records; true when confirmed.
    bool askWriteMode();
    // Starts the write of `queue` in the mode of the last options dialog.
    void StartPutPLU();

    // --- quantities ---
    void bt_chQtyClick();
    void PrepareDatawithquantity1Click();
    void PutQty1Click();
    void bt_putqtyClick();
    void chqty1Click();
    void MenuItem15Click();
    void PrepareData1Click();

    // --- goods-base parameters: the recount lock and the code range, read and written ---
    void bt_getdbpClick();
    void bt_setdbpClick();

    // --- deletion ---
    void cb_dltgdsClick();
    void bt_dltgdsClick();
    void RcrdsDltClick();

    // Asks the running transfer to stop between packets.
    void bt_stopTransferClick();
    // The transfer's feedback bound to the window through the job (log, dialogs, status bar,
    // progress, stop).
    TransferSink sinkFor(app::JobContext& ctx);
    // The goods range the range dialog left (RangeFrom, RangeTo), both bounds checked: a wrong
    // one is logged and nothing is returned.
    std::optional<std::pair<std::string, std::string>> checkedRange();

    // --- shared state of the goods write ---
    std::vector<std::string> queue;  // the packets after the prefix, exact bytes
    bool WrAddMode = true;
    size_t PreparedCount = 0;
    QPushButton* bt_stopTransfer = nullptr;

  private:
    bool busy();        // a job runs: 308, true
    bool portClosed();  // the port is not open: 305, true
    bool needTable();   // the table is closed: the error dialog and status text, false
    char decimalSep() const;
    std::filesystem::path workDir() const;
    bool prepareGoods();  // MkECRGoodsDB with its files and dialogs; false when it failed
    void sendGoodsFile(bool blank);
    void setAllShown(const char* field_name);
    std::optional<QString> openFile(const QString& title, const QStringList& filters,
                                    const QString& proposed);

    app::PageHost& form_;
    GoodsPage& page_;
    const GoodsPage::TransferControls c_;
};

}  // namespace goods
