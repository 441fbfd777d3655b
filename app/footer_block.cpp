#include "footer_block.h"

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

FooterBlock::FooterBlock(BlockPage& page, QWidget* parent) : QWidget(parent), page_(page) {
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
    // The list position is what goes to the register, so "-" has to stay the eleventh entry, index
    // 10.
    active_->addItem("-");
    active_->setPlaceholderText(" ");
    // The first item added became current by itself. Setting -1 takes that back, and check()
    // relies on it to tell that no message was chosen.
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
    page_.runOp("bt_gtBottomClick");
}

void FooterBlock::bt_putBottomClick() {
    page_.runOp("bt_putBottomClick");
}

void FooterBlock::bt_gtActMsgClick() {
    page_.runOp("bt_gtActMsgClick");
}

void FooterBlock::bt_putActMsgClick() {
    page_.runOp("bt_putActMsgClick");
}

// Characters past the 64th are dropped. A 40-character message gives halves of 32 and 8, a
// 70-character one gives 32 and 32, and one of 32 or fewer leaves second empty.
void FooterBlock::SplitBottomLine(const std::string& msg, std::string& first, std::string& second) {
    const std::string text = msg.substr(0, 64);
    first = text.substr(0, 32);
    second = text.size() > 32 ? text.substr(32) : std::string();
}

std::string FooterBlock::BottomText(const std::string& first, const std::string& second) {
    // The 32 blanks hold the second half at its fixed place: "AB" and "CD" give AB, 30 blanks and
    // CD, 34 characters. Two empty halves are trimmed to nothing and come back as one blank.
    std::string text(32, ' ');
    const std::string a = first.empty() ? std::string(" ") : first.substr(0, 32);
    text.replace(0, a.size(), a);
    text += second;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text.empty() ? std::string(" ") : text;
}

QString FooterBlock::check() const {
    // Nothing chosen would be refused by the link only after the messages were written.
    return active_->currentIndex() < 0 ? W(WMsg::LbActMsg) : QString();
}

BlockWork FooterBlock::prepareBottomRead() {
    // The widget may be gone when a queued call runs, so the calls hold a QPointer and test it
    // instead of capturing this.
    QPointer<FooterBlock> self(this);
    return [self](BlockRun& r) {
        r.clrStsAll();
        const Answer a = r.exec("read_table;10;11");
        if (!a.ok()) return r.errorDialog(a.code());
        for (int i = 0; i < kMessages; ++i) {
            std::string first, second;
            // Field i + 1 belongs to message i: the first message is in field 1, the tenth in
            // field 10.
            SplitBottomLine(a.raw(static_cast<size_t>(i) + 1), first, second);
            const QString fa = block::FromReg(first), fb = block::FromReg(second);
            r.gui([self, i, fa, fb] {
                if (!self) return;
                self->first_[i]->setText(fa);
                self->second_[i]->setText(fb);
            });
        }
        // A refused size read keeps the sizes shown.
        const Answer b = r.exec("read_table;12;11");
        if (!b.ok()) return r.errorDialog(b.code());
        for (int i = 0; i < kMessages; ++i) {
            const int size = b.toInt(static_cast<size_t>(i) + 1);
            r.gui([self, i, size] {
                if (self) self->size_[i]->setCurrentIndex(size);
            });
        }
        // The header's sizes are the header block's own: nothing here touches them.
    };
}

BlockWork FooterBlock::prepareBottomWrite() {
    std::vector<std::pair<std::string, std::string>> lines;
    for (int i = 0; i < kMessages; ++i) {
        const std::string n = std::to_string(i + 1);
        int size = size_[i]->currentIndex();
        // An index outside 0 to 3, such as the -1 of a box with nothing chosen, is sent as size 0.
        if (size < 0 || size > 3) size = 0;
        const std::string text = BottomText(ToAnsi(first_[i]->text()), ToAnsi(second_[i]->text()));
        lines.emplace_back("write_table;10;" + n + ";" + text + ";",
                           "write_table;12;" + n + ";" + std::to_string(size) + ";");
    }
    return [lines](BlockRun& r) {
        // A message's text goes before its size. The first refusal ends the run, and the lines
        // accepted before it are not taken back here.
        for (const auto& [text, size] : lines) {
            const Answer a = r.exec(text);
            if (!a.ok()) return r.errorDialog(a.code());
            const Answer b = r.exec(size);
            if (!b.ok()) return r.errorDialog(b.code());
        }
    };
}

BlockWork FooterBlock::prepareActMsgRead() {
    QPointer<FooterBlock> self(this);
    return [self](BlockRun& r) {
        const Answer a = r.exec("read_table;11;1;");
        if (!a.ok()) return r.errorDialog(a.code());
        // 0 selects "1", 9 selects "10", 10 selects "-".
        const int index = a.toInt(1);
        r.gui([self, index] {
            if (self) self->active_->setCurrentIndex(index);
        });
    };
}

BlockWork FooterBlock::prepareActMsgWrite() {
    const QString refused = check();
    // The refusal is decided now, from the controls as they stand, but reported when the returned
    // function runs. No command is sent in that case.
    if (!refused.isEmpty()) return [refused](BlockRun& r) { r.refuse(refused); };
    // Choosing "1" gives write_table;11;1;0; and "-" gives write_table;11;1;10;, the numbering by
    // which prepareActMsgRead selects the entry.
    const std::string line = "write_table;11;1;" + std::to_string(active_->currentIndex()) + ";";
    return [line](BlockRun& r) {
        const Answer a = r.exec(line);
        if (!a.ok()) r.errorDialog(a.code());
    };
}

}  // namespace app
