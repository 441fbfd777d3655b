// The field-visibility strip Pult: a small window above all others with one check box per goods
// field, a ticked box standing for a hidden field. The goods page creates it at start and no
// control shows it; the quantity view records in its boxes which columns it hides.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QPushButton;

namespace goods {

class TPult : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kWidth = 585;
    static constexpr int kHeight = 80;

    // FormCreate: topmost, its size held.
    explicit TPult(QWidget* parent);

    void bt_applyClick();
    void bt_unHideClick();
    void bt_closeClick();
    // What the quantity view hides: every field but X, CODE, NAME and ChQty ticked, then applied.
    void presetQuantityView();

    // Left to right: X, CODE, DEP, PRICE, BARCODE, NAME, QTY, TAX, DIV, SLDSBL, RECNTDSBL,
    // SNGLSL, ChQty.
    QCheckBox *cbX = nullptr, *cbCODE = nullptr, *cbDEP = nullptr, *cbPRICE = nullptr,
              *cbBARCODE = nullptr, *cbNAME = nullptr, *cbQTY = nullptr, *cbTAX = nullptr,
              *cbDIV = nullptr, *cbSLDSBL = nullptr, *cbRECNTDSBL = nullptr, *cbSNGLSL = nullptr,
              *cbChQty = nullptr;
    std::array<QCheckBox*, 13> boxes{};
    QPushButton *bt_apply = nullptr, *bt_unHide = nullptr, *bt_close = nullptr;

  protected:
    // FormShow: twelve boxes shown, cbChQty hidden; the strip centred on the window.
    void showEvent(QShowEvent* e) override;
};

}  // namespace goods
