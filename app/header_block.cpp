#include "header_block.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <vector>

#include "block_page.h"
#include "block_parts.h"
#include "page_host.h"

namespace app {

using texts::WMsg;

HeaderBlock::HeaderBlock(BlockPage& page, QWidget* parent) : QWidget(parent), page_(page) {
    setObjectName("HeaderBlock");
    auto* grid = new QGridLayout(this);
    auto* fnt = new QLabel(QString::fromUtf8("Шрифт"));
    fnt->setObjectName("lbFnt");
    grid->addWidget(fnt, 0, 1);
    for (int i = 0; i < kLines; ++i) {
        const QString n = QString::number(i + 1);
        text_[i] = new QLineEdit;
        text_[i]->setObjectName("HdMsg" + n);
        text_[i]->setMaxLength(32);
        size_[i] = new QComboBox;
        // The first box is spelled differently from the others.
        size_[i]->setObjectName(i == 0 ? QString("ComboBoxhd1") : "ComboBoxHd" + n);
        block::FillPrintSizes(size_[i]);
        // Nothing is chosen until a read or a profile sets a size.
        size_[i]->setPlaceholderText(size_[i]->itemText(0));
        // The placeholder shows the first size's text while the index stays at -1. The box
        // therefore looks filled, but check() still counts it as not chosen.
        size_[i]->setCurrentIndex(-1);
        print_[i] = new QCheckBox;
        print_[i]->setObjectName("cb_hd" + n);
        print_[i]->setToolTip(QString::fromUtf8("Дозвіл  друку вибраного рядка"));
        print_[i]->setChecked(i == 0);
        grid->addWidget(text_[i], i + 1, 0);
        grid->addWidget(size_[i], i + 1, 1);
        grid->addWidget(print_[i], i + 1, 2);
    }
    grid->setColumnStretch(0, 1);
    connect(block::HiddenButton(this, "bt_gtHead", "R"), &QPushButton::clicked, this,
            &HeaderBlock::bt_gtHeadClick);
    connect(block::HiddenButton(this, "bt_putHead", "W"), &QPushButton::clicked, this,
            &HeaderBlock::bt_putHeadClick);
}

void HeaderBlock::bt_gtHeadClick() {
    page_.runOp("bt_gtHeadClick");
}

void HeaderBlock::bt_putHeadClick() {
    page_.runOp("bt_putHeadClick");
}

QString HeaderBlock::check() const {
    // An unchosen size would be refused by the link at its line, after the lines before it
    // were stored.
    for (int i = 0; i < kLines; ++i)
        if (size_[i]->currentIndex() < 0) return W(WMsg::HeadSizeNotChosen).arg(i + 1);
    return {};
}

BlockWork HeaderBlock::prepareRead() {
    // Guards the queued calls against a widget destroyed before they run.
    QPointer<HeaderBlock> self(this);
    return [self](BlockRun& r) {
        r.clrStsAll();
        const Answer a = r.exec("get_header;");
        if (!a.ok()) return r.errorDialog(a.code());
        for (int i = 0; i < kLines; ++i) {
            const size_t base = 3 * static_cast<size_t>(i);
            // Every line is register text in code page 1251.
            const QString text = block::FromReg(a.raw(base + 1));
            const int size = a.toInt(base + 2);
            // Any text other than "0" ticks the print box.
            const bool print = a.raw(base + 3) != "0";
            r.gui([self, i, text, size, print] {
                if (!self) return;
                self->text_[i]->setText(text);
                self->size_[i]->setCurrentIndex(size);
                self->print_[i]->setChecked(print);
            });
        }
    };
}

BlockWork HeaderBlock::prepareWrite() {
    // Checked before the lines are built, so an index of -1 cannot get into a command.
    const QString refused = check();
    if (!refused.isEmpty()) return [refused](BlockRun& r) { r.refuse(refused); };
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i) {
        std::string text = ToAnsi(text_[i]->text());
        // An empty text is sent as one blank. An empty first line with size 0 and printing on
        // becomes set_header;1; ;0;1;.
        if (text.empty()) text = " ";
        lines.push_back("set_header;" + std::to_string(i + 1) + ";" + text + ";" +
                        std::to_string(size_[i]->currentIndex()) + ";" +
                        (print_[i]->isChecked() ? "1" : "0") + ";");
    }
    return [lines](BlockRun& r) {
        r.clrStsAll();
        // Lines go out in order from 1, and the first refusal leaves the remaining ones unsent.
        for (const std::string& line : lines) {
            const Answer a = r.exec(line);
            if (!a.ok()) return r.errorDialog(a.code());
        }
    };
}

}  // namespace app
