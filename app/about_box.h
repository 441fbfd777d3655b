// The about box: the register's model, the program's version and the maker's notice.
#pragma once

#include <QDialog>

class QLabel;

namespace app {

class TAboutBox : public QDialog {
    Q_OBJECT

  public:
    // model: the register's model text; model_idx picks the picture (0: none).
    TAboutBox(const QString& model, int model_idx, QWidget* parent = nullptr);

    // "a.b.c.d" of the program.
    static QString AboutFileVer();

  signals:
    // The notice was clicked: the maker's web address.
    void linkActivated(const QString& url);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

  private:
    QLabel* notice_ = nullptr;
};

}  // namespace app
