// One panel of the status bar: shares the bar's width with the other panel, cuts a text that
// does not fit with an ellipsis and then shows the whole text in its tooltip.
#pragma once

#include <QLabel>

namespace app {

class StatusPanel : public QLabel {
    Q_OBJECT

  public:
    explicit StatusPanel(QWidget* parent = nullptr);
    void setPanelText(const QString& text);
    bool isCut() const;
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void updateTip();
};

}  // namespace app
