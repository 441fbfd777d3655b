#include "rcptother_block.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <vector>

#include "main_form.h"
#include "result_codes.h"

namespace app {

using texts::WMsg;

RcptOtherBlock::RcptOtherBlock(TForm1* form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName("RcptOtherBlock");
    auto* grid = new QGridLayout(this);
    auto label = [&](const char* name, const char* text, int row) {
        auto* l = new QLabel(QString::fromUtf8(text));
        l->setObjectName(name);
        grid->addWidget(l, row, 0);
    };
    label("lbLimitamountrcpt", "Обмеження суми чека", 0);
    limit_ = new QLineEdit;
    limit_->setObjectName("limitsumrcpt");
    limit_->setToolTip(QString::fromUtf8("Ліміт суми по чеку"));
    grid->addWidget(limit_, 0, 1);
    label("lbRcptsinterv", "Міжчековий інтервал (мм)", 1);
    interval_ = new QLineEdit;
    interval_->setObjectName("rcptinterval");
    interval_->setToolTip(QString::fromUtf8("Значення параметру ТІЛЬКИ зчитуеться."));
    grid->addWidget(interval_, 1, 1);
    label("lbDsblrcptcopy", "Заборона друку копії чеку", 2);
    nocopy_ = new QCheckBox;
    nocopy_->setObjectName("dsblcopy");
    grid->addWidget(nocopy_, 2, 1);
    label("lbprnECTsmfnt1", "Роздрук копії ЕКЛ зменшеним шрифтом  ", 3);
    smallfont_ = new QCheckBox;
    smallfont_->setObjectName("ECTsmfnt");
    grid->addWidget(smallfont_, 3, 1);
    grid->setColumnStretch(2, 1);
    connect(block::HiddenButton(this, "bt_rcptother", "R"), &QPushButton::clicked, this,
            &RcptOtherBlock::bt_rcptotherClick);
    connect(block::HiddenButton(this, "bt_rcptothwr", "W"), &QPushButton::clicked, this,
            &RcptOtherBlock::bt_rcptothwrClick);
}

void RcptOtherBlock::bt_rcptotherClick() {
    RunBlockOp(form_, prepareRead());
}

void RcptOtherBlock::bt_rcptothwrClick() {
    RunBlockOp(form_, prepareWrite());
}

BlockOp RcptOtherBlock::prepareRead() {
    TForm1* form = form_;
    QPointer<RcptOtherBlock> self(this);
    BlockOp op;
    op.run = [form, self](JobContext& ctx) -> int32_t {
        ctx.gui([form] { form->ClrStsAll(); });
        ecr::TStringDynArray f;
        int32_t code = 0;
        if (!block::Step(ctx, form, "read_table;44;1", f, code)) return code;
        const QString limit = block::FromReg(block::Item(f, 1));
        ctx.gui([self, limit] {
            if (self) self->limit_->setText(limit);
        });
        if (!block::Step(ctx, form, "read_table;14;1", f, code)) return code;
        const QString interval = block::FromReg(block::Item(f, 1));
        ctx.gui([self, interval] {
            if (self) self->interval_->setText(interval);
        });
        if (!block::Step(ctx, form, "read_table;18;1", f, code)) return code;
        const bool nocopy = block::Item(f, 1) != "0";
        ctx.gui([self, nocopy] {
            if (self) self->nocopy_->setChecked(nocopy);
        });
        if (!block::Step(ctx, form, "read_table;19;1", f, code)) return code;
        const bool small = block::Item(f, 1) != "0";
        ctx.gui([self, small] {
            if (self) self->smallfont_->setChecked(small);
        });
        return 0;
    };
    return op;
}

BlockOp RcptOtherBlock::prepareWrite() {
    struct Value {
        std::string line;
        WMsg label;
    };
    const std::vector<Value> values = {
        {"write_table;14;1;" + ToAnsi(block::TrimBlanks(interval_->text())) + ";",
         WMsg::LbRcptInterval},
        {"write_table;44;1;" + ToAnsi(block::TrimBlanks(limit_->text())) + ";", WMsg::LbRcptLimit},
        {std::string("write_table;18;1;") + (nocopy_->isChecked() ? "1;" : "0;"),
         WMsg::LbRcptNoCopy},
        {std::string("write_table;19;1;") + (smallfont_->isChecked() ? "1;" : "0;"),
         WMsg::LbRcptEjSmallFont},
    };
    TForm1* form = form_;
    BlockOp op;
    op.run = [form, values](JobContext& ctx) -> int32_t {
        // The register may refuse the interval, which its keyboard sets: the values after a
        // refused one are still sent, and each refusal is reported with its value's name.
        int32_t first = 0;
        ecr::TStringDynArray f;
        for (const Value& v : values) {
            const int32_t code = ctx.exec(v.line, f);
            if (!f.empty() && f[0] == "0") continue;
            if (first == 0) first = code;
            const bool stopped = ctx.stopped() && code == 314;
            const std::string text = ToAnsi(W(v.label)) + ": " + ecr::ErrCodeToStr(code);
            ctx.gui([form, text, stopped] {
                if (stopped)
                    form->msg_put(text);
                else
                    form->ShowerrWind(text);
            });
            // Nothing more can reach a register whose line was lost, or after a stop.
            if (stopped || !ctx.link.PortOpened) break;
        }
        return first;
    };
    return op;
}

}  // namespace app
