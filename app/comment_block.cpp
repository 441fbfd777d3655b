#include "comment_block.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "main_form.h"

namespace app {

CommentBlock::CommentBlock(TForm1* form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName("CommentBlock");
    auto* grid = new QGridLayout(this);
    auto* label = new QLabel(QString::fromUtf8("Коментар по замовчуванню"));
    label->setObjectName("ldDefcomment");
    grid->addWidget(label, 0, 0);
    comment_ = new QLineEdit;
    comment_->setObjectName("defcomment");
    comment_->setMaxLength(56);
    grid->addWidget(comment_, 0, 1);
    inout_ = new QCheckBox(QString::fromUtf8("Коментар при службовому внесенні/винесенні "));
    inout_->setObjectName("cb_enblcominout");
    grid->addWidget(inout_, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    connect(block::HiddenButton(this, "bt_defcommentrd", "R"), &QPushButton::clicked, this,
            &CommentBlock::bt_defcommentrdClick);
    connect(block::HiddenButton(this, "bt_defcommentwr", "W"), &QPushButton::clicked, this,
            &CommentBlock::bt_defcommentwrClick);
}

void CommentBlock::bt_defcommentrdClick() {
    RunBlockOp(form_, prepareRead());
}

void CommentBlock::bt_defcommentwrClick() {
    RunBlockOp(form_, prepareWrite());
}

BlockOp CommentBlock::prepareRead() {
    TForm1* form = form_;
    QPointer<CommentBlock> self(this);
    BlockOp op;
    op.run = [form, self](JobContext& ctx) -> int32_t {
        ecr::TStringDynArray f;
        int32_t code = 0;
        if (!block::Step(ctx, form, "read_table;29;1", f, code)) return code;
        const QString text = block::FromReg(block::Item(f, 1));
        ctx.gui([self, text] {
            if (self) self->comment_->setText(text);
        });
        if (!block::Step(ctx, form, "read_table;34;1", f, code)) return code;
        const bool on = block::Item(f, 1) != "0";
        ctx.gui([self, on] {
            if (self) self->inout_->setChecked(on);
        });
        return 0;
    };
    return op;
}

BlockOp CommentBlock::prepareWrite() {
    BlockOp op;
    // The block's own check box guards the write, also when it is run on its own.
    auto* ticked = form_->findChild<QCheckBox*>("cb_comment");
    if (!ticked || !ticked->isChecked()) return op;
    const std::string text =
        "write_table;29;1;" + ToAnsi(block::TrimBlanks(comment_->text())) + ";";
    const std::string flag = std::string("write_table;34;1;") + (inout_->isChecked() ? "1;" : "0;");
    TForm1* form = form_;
    op.run = [form, text, flag](JobContext& ctx) -> int32_t {
        ecr::TStringDynArray f;
        int32_t code = 0;
        if (!block::Step(ctx, form, text, f, code)) return code;
        if (!block::Step(ctx, form, flag, f, code)) return code;
        ctx.gui([form] { form->NoError(); });
        return 0;
    };
    return op;
}

}  // namespace app
