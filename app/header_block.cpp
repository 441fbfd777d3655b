#include "header_block.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <vector>

#include "main_form.h"

namespace app {

using texts::WMsg;

HeaderBlock::HeaderBlock(TForm1* form, QWidget* parent) : QWidget(parent), form_(form) {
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
    RunBlockOp(form_, prepareRead());
}

void HeaderBlock::bt_putHeadClick() {
    RunBlockOp(form_, prepareWrite());
}

BlockOp HeaderBlock::prepareRead() {
    TForm1* form = form_;
    QPointer<HeaderBlock> self(this);
    BlockOp op;
    op.run = [form, self](JobContext& ctx) -> int32_t {
        ctx.gui([form] { form->ClrStsAll(); });
        ecr::TStringDynArray f;
        int32_t code = 0;
        if (!block::Step(ctx, form, "get_header;", f, code)) return code;
        for (int i = 0; i < kLines; ++i) {
            const size_t base = 3 * static_cast<size_t>(i);
            // Every line is register text in code page 1251.
            const QString text = block::FromReg(block::Item(f, base + 1));
            const int size = block::ItemInt(f, base + 2);
            const bool print = block::Item(f, base + 3) != "0";
            ctx.gui([self, i, text, size, print] {
                if (!self) return;
                self->text_[i]->setText(text);
                self->size_[i]->setCurrentIndex(size);
                self->print_[i]->setChecked(print);
            });
        }
        return 0;
    };
    return op;
}

BlockOp HeaderBlock::prepareWrite() {
    BlockOp op;
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i) {
        const int size = size_[i]->currentIndex();
        // An unchosen size would be refused by the link at that line, after the lines
        // before it were already stored.
        if (size < 0) {
            op.refusal = W(WMsg::HeadSizeNotChosen).arg(i + 1);
            return op;
        }
        std::string text = ToAnsi(text_[i]->text());
        if (text.empty()) text = " ";
        lines.push_back("set_header;" + std::to_string(i + 1) + ";" + text + ";" +
                        std::to_string(size) + ";" + (print_[i]->isChecked() ? "1" : "0") + ";");
    }
    TForm1* form = form_;
    op.run = [form, lines](JobContext& ctx) -> int32_t {
        ctx.gui([form] { form->ClrStsAll(); });
        ecr::TStringDynArray f;
        int32_t code = 0;
        for (const std::string& line : lines)
            if (!block::Step(ctx, form, line, f, code)) return code;
        return 0;
    };
    return op;
}

}  // namespace app
