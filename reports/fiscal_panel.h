// The fiscal-memory panel of the reports page (inside Pan_fiscreports): the service reports 701 to
// 705 that the register prints, with their date pickers and spin edits and the access code
// setting; the daily fiscal-memory records fetched into a file or opened from one, shown in
// the report grid with a CSV copy; and the range file "fmt.bin" turned into "fmT3Rng.csv".
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fm_reports.h"
#include "grid_host.h"
#include "page_jobs.h"

class QAction;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace app {
class PageHost;
}

namespace reports {

class FiscalPanel : public QWidget {
    Q_OBJECT

  public:
    FiscalPanel(app::PageHost& form, GridHost grid, QWidget* parent = nullptr);

    // "FM" of the report-files submenu of the goods panel's popup.
    QAction* fmItem() const { return FM1_; }
    // Called on the worker with each command line the panel's jobs are about to run.
    void setCommandSent(std::function<void(const std::string&)> fn) {
        commandSent_ = std::move(fn);
    }

    void bt_701Click();
    void Bt_702Click();
    void bt_703Click();
    void bt_704Click();
    void bt_705Click();
    void bt_f3Click();
    void bt_rdfmtbl3Click();
    void FM1Click();
    // The access-code box was left: a code of five digits is kept in the settings file.
    void FmAccessCodeChange();

    // The access code the reports send: the setting, or the default.
    std::string accessCode() const;
    // The start and end texts of the last report by dates or numbers; the daily-record fetch
    // keeps its number in the first.
    const QString& rangeFrom() const { return from_; }
    const QString& rangeTo() const { return to_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QWidget* gate(QWidget* control);
    void byDates(int report, QDateEdit* start, QDateEdit* end);
    void byNumbers(int report, QSpinBox* start, QSpinBox* end);
    // A refused range: the error window for code 302, and the reason in the log.
    void refuseRange();
    void runReport(const std::string& line);
    // Clears the grid and shows a daily-records file; csv: the fetch's copy beside it.
    void showDaily(const std::filesystem::path& path, bool csv, bool opening);

    app::PageHost& form_;
    GridHost grid_;
    std::function<void(const std::string&)> commandSent_;
    QString from_, to_;
    app::JobControls* gates_ = nullptr;  // rest while a job runs

    QPushButton* bt_701;
    QPushButton* Bt_702;
    QPushButton* bt_703;
    QPushButton* bt_704;
    QPushButton* bt_705;
    QDateEdit* DateTimePicker2;
    QDateEdit* DateTimePicker4;
    QDateEdit* DateTimePicker5;
    QDateEdit* DateTimePicker6;
    QSpinBox* SpinEdit1;
    QSpinBox* SpinEdit2;
    QSpinBox* SpinEdit3;
    QSpinBox* SpinEdit4;
    QSpinBox* fiscrepnum;
    QPushButton* bt_f3;
    QPushButton* bt_rdfmtbl3;
    QLineEdit* FmAccessCode;
    QAction* FM1_;
};

}  // namespace reports
