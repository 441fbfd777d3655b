// The command console of the additional-settings page: any line of the text command interface,
// run on the window's worker, with the request and the raw result line in its output. Lines
// that carry a password reach the message log masked.
#pragma once

#include <QGroupBox>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {

class PageHost;

class ConsoleGroup : public QGroupBox {
    Q_OBJECT

  public:
    explicit ConsoleGroup(PageHost* form, QWidget* parent = nullptr);

    void btDoItClick();  // run the typed line
    void btClrClick();   // empty the output

  private:
    PageHost* form_;
    QLineEdit* line_ = nullptr;
    QPushButton* run_ = nullptr;
    QPlainTextEdit* output_ = nullptr;
};

}  // namespace app
