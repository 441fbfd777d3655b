#include "footer_block.h"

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

FooterBlock::FooterBlock(TForm1* form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName("FooterBlock");
    auto* grid = new QGridLayout(this);
    auto* fnt = new QLabel(QString::fromUtf8("Шрифт"));
    fnt->setObjectName("lbFnt1");
    grid->addWidget(fnt, 0, 2);
    for (int i = 0; i < kMessages; ++i) {
        const QString n = QString::number(i + 1);
        first_[i] = new QLineEdit;
        first_[i]->setObjectName("Endmsg" + n + "A");
        first_[i]->setMaxLength(32);
        first_[i]->setToolTip(n + QString::fromUtf8(i == 0 || i == 9
                                                        ? "кінцеве повідомлення (1)"
                                                        : "завершальне повідомлення (1)"));
        second_[i] = new QLineEdit;
        second_[i]->setObjectName("Endmsg" + n + "B");
        second_[i]->setMaxLength(32);
        size_[i] = new QComboBox;
        size_[i]->setObjectName("cb_fnt" + n);
        block::FillPrintSizes(size_[i]);
        size_[i]->setCurrentIndex(0);
        grid->addWidget(first_[i], i + 1, 0);
        grid->addWidget(second_[i], i + 1, 1);
        grid->addWidget(size_[i], i + 1, 2);
    }
    auto* act = new QLabel(QString::fromUtf8("Активне повідомлення"));
    act->setObjectName("lbActmsgrcpt");
    active_ = new QComboBox;
    active_->setObjectName("ComboBox4");
    for (int i = 1; i <= 10; ++i) active_->addItem(QString::number(i));
    active_->addItem("-");
    active_->setPlaceholderText(" ");
    active_->setCurrentIndex(-1);
    grid->addWidget(act, kMessages + 1, 0, Qt::AlignRight);
    grid->addWidget(active_, kMessages + 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    connect(block::HiddenButton(this, "bt_gtBottom", "R"), &QPushButton::clicked, this,
            &FooterBlock::bt_gtBottomClick);
    connect(block::HiddenButton(this, "bt_putBottom", "W"), &QPushButton::clicked, this,
            &FooterBlock::bt_putBottomClick);
    connect(block::HiddenButton(this, "bt_gtActMsg", "R"), &QPushButton::clicked, this,
            &FooterBlock::bt_gtActMsgClick);
    connect(block::HiddenButton(this, "bt_putActMsg", "W"), &QPushButton::clicked, this,
            &FooterBlock::bt_putActMsgClick);
}

void FooterBlock::bt_gtBottomClick() {
    RunBlockOp(form_, prepareBottomRead());
}

void FooterBlock::bt_putBottomClick() {
    RunBlockOp(form_, prepareBottomWrite());
}

void FooterBlock::bt_gtActMsgClick() {
    RunBlockOp(form_, prepareActMsgRead());
}

void FooterBlock::bt_putActMsgClick() {
    RunBlockOp(form_, prepareActMsgWrite());
}

void FooterBlock::SplitBottomLine(const std::string& msg, std::string& first, std::string& second) {
    const std::string text = msg.substr(0, 64);
    first = text.substr(0, 32);
    second = text.size() > 32 ? text.substr(32) : std::string();
}

std::string FooterBlock::BottomText(const std::string& first, const std::string& second) {
    std::string text(32, ' ');
    const std::string a = first.empty() ? std::string(" ") : first.substr(0, 32);
    text.replace(0, a.size(), a);
    text += second;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text.empty() ? std::string(" ") : text;
}

BlockOp FooterBlock::prepareBottomRead() {
    TForm1* form = form_;
    QPointer<FooterBlock> self(this);
    BlockOp op;
    op.run = [form, self](JobContext& ctx) -> int32_t {
        ctx.gui([form] { form->ClrStsAll(); });
        ecr::TStringDynArray f;
        int32_t code = 0;
        if (!block::Step(ctx, form, "read_table;10;11", f, code)) return code;
        for (int i = 0; i < kMessages; ++i) {
            std::string a, b;
            SplitBottomLine(block::Item(f, static_cast<size_t>(i) + 1), a, b);
            const QString first = block::FromReg(a), second = block::FromReg(b);
            ctx.gui([self, i, first, second] {
                if (!self) return;
                self->first_[i]->setText(first);
                self->second_[i]->setText(second);
            });
        }
        // A refused size read keeps the sizes shown.
        if (!block::Step(ctx, form, "read_table;12;11", f, code)) return code;
        for (int i = 0; i < kMessages; ++i) {
            const int size = block::ItemInt(f, static_cast<size_t>(i) + 1);
            ctx.gui([self, i, size] {
                if (self) self->size_[i]->setCurrentIndex(size);
            });
        }
        // The header's sizes are the header block's own: nothing here touches them.
        return 0;
    };
    return op;
}

BlockOp FooterBlock::prepareBottomWrite() {
    std::vector<std::pair<std::string, std::string>> lines;
    for (int i = 0; i < kMessages; ++i) {
        const std::string n = std::to_string(i + 1);
        int size = size_[i]->currentIndex();
        if (size < 0 || size > 3) size = 0;
        const std::string text = BottomText(ToAnsi(first_[i]->text()), ToAnsi(second_[i]->text()));
        lines.emplace_back("write_table;10;" + n + ";" + text + ";",
                           "write_table;12;" + n + ";" + std::to_string(size) + ";");
    }
    TForm1* form = form_;
    BlockOp op;
    op.run = [form, lines](JobContext& ctx) -> int32_t {
        ecr::TStringDynArray f;
        int32_t code = 0;
        for (const auto& [text, size] : lines) {
            if (!block::Step(ctx, form, text, f, code)) return code;
            if (!block::Step(ctx, form, size, f, code)) return code;
        }
        return 0;
    };
    return op;
}

BlockOp FooterBlock::prepareActMsgRead() {
    TForm1* form = form_;
    QPointer<FooterBlock> self(this);
    BlockOp op;
    op.run = [form, self](JobContext& ctx) -> int32_t {
        ecr::TStringDynArray f;
        int32_t code = 0;
        if (!block::Step(ctx, form, "read_table;11;1;", f, code)) return code;
        // 0 selects "1", 9 selects "10", 10 selects "-".
        const int index = block::ItemInt(f, 1);
        ctx.gui([self, index] {
            if (self) self->active_->setCurrentIndex(index);
        });
        return 0;
    };
    return op;
}

BlockOp FooterBlock::prepareActMsgWrite() {
    BlockOp op;
    const int index = active_->currentIndex();
    if (index < 0) {
        op.refusal = W(WMsg::ActMsgNotChosen);
        return op;
    }
    const std::string line = "write_table;11;1;" + std::to_string(index) + ";";
    TForm1* form = form_;
    op.run = [form, line](JobContext& ctx) -> int32_t {
        ecr::TStringDynArray f;
        int32_t code = 0;
        block::Step(ctx, form, line, f, code);
        return code;
    };
    return op;
}

}  // namespace app
