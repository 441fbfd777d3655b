// The journal request dialog EJ_flags: the whole journal or a range of receipt or record
// numbers, names and barcodes in the sale records, receipts only. It answers through the
// caller's EjFlags (OkFlag, EjWhole, RangeFrom, RangeTo, RangeMode).
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "ej_request.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace reports {

class TEJ_flags : public QDialog {
    Q_OBJECT

  public:
    // refused: shows the message of a range whose start lies after its end (the dialog then
    // stays open).
    TEJ_flags(EjFlags& results, std::function<void(const QString&)> refused,
              QWidget* parent = nullptr);

    void FormCreate();
    void rbAllClick();
    void rbRcptsClick();
    void rbRecordsClick();
    void btExecClick();
    void btExitClick();

    // What the controls show, as "Виконати" reads it.
    EjChoice choice() const;

  protected:
    void reject() override;  // "Вихід", Escape

  private:
    EjFlags& results_;
    std::function<void(const QString&)> refused_;

    QCheckBox* cbRcptOnly;
    QCheckBox* cbName;
    QCheckBox* cbBarcode;
    QRadioButton* rbAll;
    QRadioButton* rbRcpts;
    QRadioButton* rbRecords;
    QLabel* StaticText3;
    QLabel* StaticText4;
    QFrame* pvalues;
    QLabel* lblHow;
    QLabel* StaticText1;
    QLabel* StaticText2;
    QSpinBox* SpinEdit1;
    QSpinBox* SpinEdit2;
    QPushButton* btExec;
    QPushButton* btExit;
};

}  // namespace reports
