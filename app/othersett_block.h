// Body of the additional-settings block (page G): power-saving parameters, keyboard tones,
// display contrast, service-message frequency, the key function and eight barcode templates.
// The read fetches them all (and the two passwords of the settings page on the way); the
// write sends only the settings whose own write box is ticked.
#pragma once

#include <QWidget>

#include "block_run.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace app {

class BlockPage;

class OtherSettBlock : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kTemplates = 8;

    explicit OtherSettBlock(BlockPage& page, QWidget* parent = nullptr);

    void bt_rdslctdETCClick();  // read
    void bt_wrslctdETCClick();  // write what is permitted
    void cb_TemplatesClick();   // the templates group follows its write box

    BlockWork prepareRead();
    BlockWork prepareWrite();

  private:
    BlockPage& page_;
    QLineEdit* parpower_ = nullptr;
    QCheckBox* dsbltone_ = nullptr;
    QLineEdit* displcontrast_ = nullptr;
    QLineEdit* srvfreq_[2] = {};
    QLineEdit* krtcrd_ = nullptr;
    QCheckBox* wrTone_ = nullptr;
    QCheckBox* wrContrast_ = nullptr;
    QCheckBox* wrFreq_ = nullptr;
    QCheckBox* wrKey_ = nullptr;
    QCheckBox* wrTemplates_ = nullptr;
    QGroupBox* templates_ = nullptr;
    QLineEdit* template_[kTemplates] = {};
    QCheckBox* wrTemplate_[kTemplates] = {};
};

}  // namespace app
