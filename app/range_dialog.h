// The range dialog (Form3): asks for a start and an end value (goods codes or record numbers)
// and, for the X3 report, the fields to include. The window shows it for every page through
// PageHost::ViewBarRange and copies the answer into its shared values.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace app {

// The window's shared values of the dialog.
struct RangeState {
    // In: "gds", "x3", "x3p", "z3" (six digits at most in both edits; "x3" also shows the
    // content boxes and empties this), anything else a range without limits. Out after a
    // confirmation: the content mask in decimal (quantity 4 + barcode 2 + name 1).
    std::string RangeMode;
    std::string RangeFrom;  // in: shown in BarStart; out: typed ("" after a cancel)
    std::string RangeTo;    // in: shown in BarEnd; out: typed ("" after a cancel)
    int OkFlag = 0;         // out: 1 only when the user confirmed
};

class TForm3 : public QDialog {
    Q_OBJECT
  public:
    // FormCreate: the build's "start" and "end" titles, the edits show RangeFrom and RangeTo.
    explicit TForm3(RangeState& state, QWidget* parent = nullptr);

    // The content mask of the three boxes.
    int contentMask() const;

  protected:
    void showEvent(QShowEvent* e) override;  // FormShow: limits and the panel by RangeMode
    void reject() override;                  // Cancel, Escape and the close box

  private:
    void bt_OkClick();

    RangeState& state_;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* BarStart;
    QLineEdit* BarEnd;
    QPushButton* bt_Ok;
    QPushButton* bt_Cancel;
    QWidget* PanX3;
    QCheckBox* cbName;
    QCheckBox* cbBarcode;
    QCheckBox* cbQty;
};

}  // namespace app
