#include "rcptother_block.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <vector>

#include "block_page.h"
#include "block_parts.h"
#include "page_host.h"
#include "result_codes.h"

namespace app {

using texts::WMsg;

RcptOtherBlock::RcptOtherBlock(BlockPage& page, QWidget* parent) : QWidget(parent), page_(page) {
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
    page_.runOp("bt_rcptotherClick");
}

void RcptOtherBlock::bt_rcptothwrClick() {
    page_.runOp("bt_rcptothwrClick");
}

BlockWork RcptOtherBlock::prepareRead() {
    // The pointer turns null when the block is destroyed, so a gui step that arrives late does
    // nothing instead of touching a dead widget.
    QPointer<RcptOtherBlock> self(this);
    return [self](BlockRun& r) {
        r.clrStsAll();
        const Answer limit = r.exec("read_table;44;1");
        // Values are shown one by one as they arrive, so a failure further down leaves the earlier
        // fields with new values and the later ones as they were.
        if (!limit.ok()) return r.errorDialog(limit.code());
        const QString l = block::FromReg(limit.raw(1));
        r.gui([self, l] {
            if (self) self->limit_->setText(l);
        });
        const Answer interval = r.exec("read_table;14;1");
        if (!interval.ok()) return r.errorDialog(interval.code());
        const QString iv = block::FromReg(interval.raw(1));
        r.gui([self, iv] {
            if (self) self->interval_->setText(iv);
        });
        const Answer nocopy = r.exec("read_table;18;1");
        if (!nocopy.ok()) return r.errorDialog(nocopy.code());
        // Anything but exactly "0" ticks the box, an empty field included.
        const bool nc = nocopy.raw(1) != "0";
        r.gui([self, nc] {
            if (self) self->nocopy_->setChecked(nc);
        });
        const Answer small = r.exec("read_table;19;1");
        if (!small.ok()) return r.errorDialog(small.code());
        const bool sm = small.raw(1) != "0";
        r.gui([self, sm] {
            if (self) self->smallfont_->setChecked(sm);
        });
    };
}

BlockWork RcptOtherBlock::prepareWrite() {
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
    PageHost* form = &page_.form();
    return [values, form](BlockRun& r) {
        // The register may refuse the interval, which its keyboard sets: the values after a
        // refused one are still sent, and each refusal is reported with its value's name.
        // A lost line or a stop ends it (the next command does not run).
        for (const Value& v : values) {
            const Answer a = r.exec(v.line);
            if (a.ok()) continue;
            const std::string text = ToAnsi(W(v.label)) + ": " + ecr::ErrCodeToStr(a.code());
            r.gui([form, text] { form->ShowerrWind(text); });
        }
    };
}

}  // namespace app
