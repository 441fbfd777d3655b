// The goods-write options dialog: add or update record by record, or write the whole base from
// a start position. A new one for each goods write; it answers through the caller's values.
#pragma once

#include <QDialog>
#include <cstdint>

class QFrame;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QShowEvent;

namespace goods {

struct WrtGdsState {
    int OkFlag = 0;          // 1 when confirmed
    bool WrAddMode = true;   // true: add/update ("30"); false: whole-base write
    int32_t WrBaseFrom = 0;  // start position of a whole-base write
};

class TWrtGds : public QDialog {
    Q_OBJECT
  public:
    // prepared_count: the number of goods the caption shows.
    TWrtGds(WrtGdsState& state, const QString& prepared_count, QWidget* parent = nullptr);

    void RadioButton1Click();
    void RadioButton2Click();
    void Button1Click();
    void Button2Click();

  protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;  // Escape leaves like Button2

  private:
    WrtGdsState& state_;
    QString count_;
    QFrame* Panel1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QSpinBox* SpinEdit1;
    QPushButton* Button1;
    QPushButton* Button2;
};

}  // namespace goods
