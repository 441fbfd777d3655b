#include "comment_block.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "block_page.h"
#include "block_parts.h"
#include "page_host.h"

namespace app {

using texts::WMsg;

CommentBlock::CommentBlock(BlockPage& page, QWidget* parent) : QWidget(parent), page_(page) {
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
    page_.runOp("bt_defcommentrdClick");
}

void CommentBlock::bt_defcommentwrClick() {
    page_.runOp("bt_defcommentwrClick");
}

BlockWork CommentBlock::prepareRead() {
    // The work can outlive this widget, so each queued update tests the guarded pointer before it
    // uses a control.
    QPointer<CommentBlock> self(this);
    return [self](BlockRun& r) {
        const Answer a = r.exec("read_table;29;1");
        if (!a.ok()) return r.errorDialog(a.code());
        const QString text = block::FromReg(a.raw(1));
        r.gui([self, text] {
            if (self) self->comment_->setText(text);
        });
        const Answer b = r.exec("read_table;34;1");
        // A refusal here leaves the comment already handed to the window in place; the check box
        // keeps its old state.
        if (!b.ok()) return r.errorDialog(b.code());
        // Any text other than "0" ticks the box; a missing item ends the block with a BlockError.
        const bool on = b.raw(1) != "0";
        r.gui([self, on] {
            if (self) self->inout_->setChecked(on);
        });
    };
}

QString CommentBlock::check() const {
    // The link refuses an empty comment without naming it, and the switch would not follow.
    return block::TrimBlanks(comment_->text()).isEmpty() ? W(WMsg::LbDefComment) : QString();
}

BlockWork CommentBlock::prepareWrite() {
    // The block's own check box guards the write, also when it is run on its own.
    if (!page_.ticked("cb_comment")) return {};
    const QString refused = check();
    if (!refused.isEmpty()) return [refused](BlockRun& r) { r.refuse(refused); };
    const std::string text =
        "write_table;29;1;" + ToAnsi(block::TrimBlanks(comment_->text())) + ";";
    const std::string flag = std::string("write_table;34;1;") + (inout_->isChecked() ? "1;" : "0;");
    return [text, flag](BlockRun& r) {
        const Answer a = r.exec(text);
        if (!a.ok()) return r.errorDialog(a.code());
        const Answer b = r.exec(flag);
        if (!b.ok()) return r.errorDialog(b.code());
        r.noError();
    };
}

}  // namespace app
