// Page D, "SettSheet": the register's date and time, surcharge and discount, payment types,
// cashiers, departments, VAT and passwords, read and sent block by block or as a batch.
#pragma once

#include <QDateTime>

#include "block_page.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QTimeEdit;

namespace app {

class SettingsPage : public BlockPage {
    Q_OBJECT

  public:
    explicit SettingsPage(PageHost& form, QWidget* parent = nullptr);

    // --- toolbar (the connection page's send and select buttons run these too) ---
    void bt_getp2Click();
    void bt_putp2Click();
    void bt_seldeselallp2Click();
    void SettSheetShow() {}

    // --- block check boxes ---
    void cb_dattimClick();
    void cb_SurDiscClick();
    void cb_paymentsClick();
    void cb_cashrsClick();
    void cb_departmentsClick();
    void cb_taxClick();
    void cb_pwdClick();

    // --- block operations, each as a job of its own ---
    void bt_gtdattimsvdateClick();
    void bt_putdattimsvdateClick();
    void cb_timerClick();
    void bt_gtDSClick();
    void bt_putDSClick();
    void bt_gtPaymntsClick();
    void bt_putPaymntsClick();
    void bt_getcashrsNumClick();
    void bt_puttcashrsNumClick();
    void bt_GtCshrsNmPwdClick();
    void bt_putCshrsNmPwdClick();
    void bt_getDptNameClick();
    void bt_putDptNameClick();
    void bt_departmclrClick();
    void Button32Click();
    void bt_pwdreadClick();
    void bt_pwdwriteClick();
    void getVAT();
    void bt_getvatClick();
    void preVATClick();
    void bt_putvatClick();
    void putVAT();

    // The PC clock as the date-and-time write sees it; tests may set it.
    std::function<QDateTime()> pcClock = [] { return QDateTime::currentDateTime(); };

  private:
    QWidget* buildDateTime();
    QWidget* buildSurDisc();
    QWidget* buildPayments();
    QWidget* buildCashiers();
    QWidget* buildDepartments();
    QWidget* buildTax();
    QWidget* buildPasswords();
    void registerOps();
    void setTaxView(bool write);
    void taxExtras(bool on);
    QString cashierCheck() const;
    QString paymentCheck() const;
    QString passwordCheck() const;

    BlockWork prepDateTimeRead();
    BlockWork prepDateTimeWrite();
    BlockWork prepSurDiscRead();
    BlockWork prepSurDiscWrite();
    BlockWork prepPaymentsRead();
    BlockWork prepPaymentsWrite();
    BlockWork prepCashierCountRead();
    BlockWork prepCashierCountWrite();
    BlockWork prepCashiersRead();
    BlockWork prepCashiersWrite();
    BlockWork prepDepartmentsRead();
    BlockWork prepDepartmentsWrite();
    BlockWork prepTaxRead();
    BlockWork prepPasswordsRead();
    BlockWork prepPasswordsWrite();

    QDateEdit* DateTimePicker1 = nullptr;
    QTimeEdit* DateTimePicker3 = nullptr;
    QLineEdit* SrvDate = nullptr;
    QSpinBox* FixSurch = nullptr;
    QSpinBox* FixDiscnt = nullptr;
    QSpinBox* SpinEdit8 = nullptr;
    QTableWidget* StringGrid2 = nullptr;
};

}  // namespace app
