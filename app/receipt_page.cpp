#include "receipt_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

#include "page_host.h"
#include "receipt_blocks.h"

namespace app {

using texts::WMsg;

namespace {

// The order of the rows is the order of the blocks down the page. The first name in a row is the
// key by which the extras, the batches and ReceiptBlocks refer to the block.
const BlockDef kBlocks[] = {
    {"cb_prhead", "gr_prhead", "gre_prhead", "     Друк заголовка", "", true, true},
    {"cb_prbottom", "gr_prbottom", "gre_prbottom", "     Кінцеві повідомлення", "", true, true},
    {"cb_rcptother", "gr_rcptother", "gre_rcptother", "     Додаткові  властивості чека", "", true,
     true},
    {"cb_comment", "gr_comminout", "gre_comminout", "     Коментар", "", false, true},
};

// The block check boxes' own hints, the same in both builds.
const char* const kWriteHint = "Якщо відмічено - дозволити запис в ЕККА";
const char* const kPropsHint = "Додаткові властивості";
const std::pair<const char*, const char*> kBoxHints[] = {
    {"cb_prhead", kWriteHint},
    {"cb_prbottom", kWriteHint},
    {"cb_rcptother", kPropsHint},
    {"cb_comment", kPropsHint},
};

}  // namespace

ReceiptPage::ReceiptPage(PageHost& form, QWidget* parent) : BlockPage(form, parent) {
    setObjectName("rcptsheet");
    auto* v = new QVBoxLayout(this);
    v->addWidget(makeToolbar("RcptToolbar", "bt_getp3", "bt_putp3", "bt_seldeselallp3", "bt_svPrfE",
                             "bt_ldPrfE", "Вибрати/Скасувати"));
    connect(child<QPushButton>("bt_getp3"), &QPushButton::clicked, this,
            &ReceiptPage::bt_getp3Click);
    connect(child<QPushButton>("bt_putp3"), &QPushButton::clicked, this,
            &ReceiptPage::bt_putp3Click);
    connect(child<QPushButton>("bt_seldeselallp3"), &QPushButton::clicked, this,
            &ReceiptPage::bt_seldeselallp3Click);
    auto* content = new QWidget;
    content->setObjectName("RcptContent");
    auto* c = new QVBoxLayout(content);
    for (const BlockDef& b : kBlocks) c->addWidget(makeBlock(b));
    for (const auto& [box, hint] : kBoxHints) blockBox(box)->setToolTip(QString::fromUtf8(hint));
    c->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setObjectName("RcptScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    v->addWidget(scroll, 1);

    // The font boxes and labels of the header and footer lines follow their blocks.
    setExtras("cb_prhead", [this](bool on) {
        for (int i = 1; i <= 12; ++i) {
            const QString name =
                i == 1 ? QString("ComboBoxhd1") : "ComboBoxHd" + QString::number(i);
            if (auto* w = child<QWidget>(name)) w->setEnabled(on);
        }
        if (auto* w = child<QWidget>("lbFnt")) w->setEnabled(on);
    });
    setExtras("cb_prbottom", [this](bool on) {
        for (int i = 1; i <= 10; ++i) {
            const QString n = QString::number(i);
            for (const QString& name : {"Endmsg" + n + "A", "Endmsg" + n + "B", "cb_fnt" + n})
                if (auto* w = child<QWidget>(name)) w->setEnabled(on);
        }
        if (auto* w = child<QWidget>("lbFnt1")) w->setEnabled(on);
    });
    new ReceiptBlocks(*this);
    initialState();
}

void ReceiptPage::cb_prheadClick() {
    blockClicked("cb_prhead");
}
void ReceiptPage::cb_prbottomClick() {
    blockClicked("cb_prbottom");
}
void ReceiptPage::cb_rcptotherClick() {
    blockClicked("cb_rcptother");
}
void ReceiptPage::cb_commentClick() {
    blockClicked("cb_comment");
}

void ReceiptPage::bt_seldeselallp3Click() {
    toggleAll(true);
}

void ReceiptPage::bt_getp3Click() {
    BatchDef d;
    d.quietPortLoss = true;
    // A block with two operations takes two steps under the same check box and the same label.
    d.steps = {
        {"cb_prhead", W(WMsg::SetHeader), "bt_gtHeadClick"},
        // The active message is read before the footer lines.
        {"cb_prbottom", W(WMsg::SetBottom), "bt_gtActMsgClick"},
        {"cb_prbottom", W(WMsg::SetBottom), "bt_gtBottomClick"},
        {"cb_rcptother", W(WMsg::SetReceiptProps), "bt_rcptotherClick"},
        {"cb_comment", W(WMsg::SetComment), "bt_defcommentrdClick"},
    };
    runBatch(d);
}

void ReceiptPage::bt_putp3Click() {
    BatchDef d;
    // Only the write batch asks for this; the read batch above leaves it unset.
    d.checkValues = true;
    d.steps = {
        {"cb_prhead", W(WMsg::SetHeader), "bt_putHeadClick"},
        // The active message is written after the footer lines.
        {"cb_prbottom", W(WMsg::SetBottom), "bt_putBottomClick"},
        {"cb_prbottom", W(WMsg::SetBottom), "bt_putActMsgClick"},
        {"cb_rcptother", W(WMsg::SetReceiptProps), "bt_rcptothwrClick"},
        {"cb_comment", W(WMsg::SetComment), "bt_defcommentwrClick"},
    };
    runBatch(d);
}

}  // namespace app
