#include "othersett_block.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "block_page.h"
#include "block_parts.h"
#include "page_host.h"

namespace app {

namespace {

const char* const kWriteHint = "Якщо відмічено - дозволити запис в ЕККА";

// The box starts unticked, so a setting is not written until the user allows it. It has no parent
// here; the layout it is added to gives it one.
QCheckBox* permission(const char* name, const char* hint = kWriteHint) {
    auto* b = new QCheckBox;
    b->setObjectName(name);
    b->setToolTip(QString::fromUtf8(hint));
    return b;
}

// Items first..last of a result line, each followed by ";".
QString joined(const Answer& a, size_t first, size_t last) {
    QString out;
    // Both ends are included and the last item gets its ";" too: items 1 and 2 holding "7" and "8"
    // give "7;8;".
    for (size_t i = first; i <= last; ++i) out += block::FromReg(a.raw(i)) + ";";
    return out;
}

}  // namespace

OtherSettBlock::OtherSettBlock(BlockPage& page, QWidget* parent) : QWidget(parent), page_(page) {
    setObjectName("OtherSettBlock");
    auto* v = new QVBoxLayout(this);
    auto* pan = new QFrame;
    pan->setObjectName("pan_othersett");
    pan->setToolTip(QString::fromUtf8("Додаткові налаштування"));
    pan->setAutoFillBackground(true);
    auto* grid = new QGridLayout(pan);
    int row = 0;
    auto label = [&](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text));
        l->setObjectName(name);
        grid->addWidget(l, row, 0);
    };
    auto edit = [](const char* name, int max = 0) {
        auto* e = new QLineEdit;
        e->setObjectName(name);
        if (max > 0) e->setMaxLength(max);
        return e;
    };

    label("lbOthpowerpar", "Параметри енергозбереження");
    parpower_ = edit("parpower");
    parpower_->setReadOnly(true);
    parpower_->setEnabled(false);
    parpower_->setToolTip(QString::fromUtf8("Лише читання"));
    grid->addWidget(parpower_, row++, 1, 1, 2);

    label("lbothdsbltone", "Заборона тонів клавіатури");
    dsbltone_ = new QCheckBox;
    dsbltone_->setObjectName("dsbltone");
    grid->addWidget(dsbltone_, row, 1);
    wrTone_ = permission("cb_dsbltone");
    grid->addWidget(wrTone_, row++, 3);

    label("lbOthdisplcontr", "Управління контрастом дисплея");
    displcontrast_ = edit("displcontrast");
    displcontrast_->setToolTip("Format: n1;n2;n3;n4;n5;");
    grid->addWidget(displcontrast_, row, 1, 1, 2);
    wrContrast_ = permission("cb_displcontrast");
    grid->addWidget(wrContrast_, row++, 3);

    label("lbOthfreqsrvmsgprn", "Частота друку сервісних повідомлень");
    srvfreq_[0] = edit("srvfreqprnt1", 6);
    srvfreq_[1] = edit("srvfreqprnt2", 6);
    grid->addWidget(srvfreq_[0], row, 1);
    grid->addWidget(srvfreq_[1], row, 2);
    wrFreq_ = permission("cb_srvfreqprnt");
    grid->addWidget(wrFreq_, row++, 3);

    label("lbOthbutkrtkrd", "Назначення кнопки «КРТ/КРД»");
    krtcrd_ = edit("krtcrd");
    grid->addWidget(krtcrd_, row, 1);
    wrKey_ = permission("cb_krtcrd");
    grid->addWidget(wrKey_, row++, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    v->addWidget(pan);

    auto* tbar = new QHBoxLayout;
    wrTemplates_ = permission("cb_Templates", "Дозвіл редагування й запису шаблонів");
    tbar->addWidget(wrTemplates_);
    templates_ = new QGroupBox(QString::fromUtf8("Шаблони для штрих-кодів"));
    templates_->setObjectName("BarcTemplates");
    auto* tg = new QGridLayout(templates_);
    for (int i = 0; i < kTemplates; ++i) {
        const QString n = QString::number(i + 1);
        template_[i] = new QLineEdit;
        template_[i]->setObjectName("Template" + n);
        template_[i]->setMaxLength(19);
        template_[i]->setToolTip(QString::fromUtf8("Шаблон ") + n);
        wrTemplate_[i] = new QCheckBox;
        wrTemplate_[i]->setObjectName("cb_Templ" + n);
        wrTemplate_[i]->setToolTip(QString::fromUtf8("Тільки відмічені будуть відправлені в ЕККА"));
        tg->addWidget(template_[i], i % 4, (i / 4) * 2);
        tg->addWidget(wrTemplate_[i], i % 4, (i / 4) * 2 + 1);
    }
    tbar->addWidget(templates_, 1);
    v->addLayout(tbar);
    connect(wrTemplates_, &QCheckBox::toggled, this, &OtherSettBlock::cb_TemplatesClick);
    cb_TemplatesClick();

    auto* dbg = new QPushButton("D");
    dbg->setObjectName("btDbg");
    dbg->setToolTip("Debug Info");
    dbg->setFixedWidth(28);
    connect(dbg, &QPushButton::clicked, this, [this] { page_.form().btDbgClick(); });
    v->addWidget(dbg, 0, Qt::AlignLeft);

    connect(block::HiddenButton(this, "bt_rdslctdETC", "R"), &QPushButton::clicked, this,
            &OtherSettBlock::bt_rdslctdETCClick);
    connect(block::HiddenButton(this, "bt_wrslctdETC", "W"), &QPushButton::clicked, this,
            &OtherSettBlock::bt_wrslctdETCClick);
}

void OtherSettBlock::cb_TemplatesClick() {
    templates_->setEnabled(wrTemplates_->isChecked());
}

void OtherSettBlock::bt_rdslctdETCClick() {
    page_.runOp("bt_rdslctdETCClick");
}

void OtherSettBlock::bt_wrslctdETCClick() {
    page_.runOp("bt_wrslctdETCClick");
}

BlockWork OtherSettBlock::prepareRead() {
    QPointer<OtherSettBlock> self(this);
    // The passwords block of the settings page shows the two passwords read here.
    QWidget* window = page_.window();
    QPointer<QLineEdit> srvpwd = window->findChild<QLineEdit*>("srvpwd");
    QPointer<QLineEdit> admpwd = window->findChild<QLineEdit*>("admpwd");
    return [self, srvpwd, admpwd](BlockRun& r) {
        r.clrStsAll();
        auto fill = [&r, self](auto fn) {
            r.gui([self, fn] {
                if (self) fn(*self);
            });
        };
        auto text = [&r](QPointer<QLineEdit> e, const QString& t) {
            r.gui([e, t] {
                if (e) e->setText(t);
            });
        };
        const Answer srv = r.exec("read_table;5;1");
        if (!srv.ok()) return r.errorDialog(srv.code());
        text(srvpwd, block::FromReg(srv.raw(1)));
        const Answer power = r.exec("read_table;22;1");
        if (!power.ok()) return r.errorDialog(power.code());
        const QString p = joined(power, 1, 5);
        fill([p](OtherSettBlock& b) { b.parpower_->setText(p); });
        const Answer key = r.exec("read_table;30;1");
        if (!key.ok()) return r.errorDialog(key.code());
        const QString k = block::FromReg(key.raw(1));
        fill([k](OtherSettBlock& b) { b.krtcrd_->setText(k); });
        const Answer adm = r.exec("read_table;33;1");
        if (!adm.ok()) return r.errorDialog(adm.code());
        text(admpwd, block::FromReg(adm.raw(1)));
        const Answer tone = r.exec("read_table;39;1");
        if (!tone.ok()) return r.errorDialog(tone.code());
        const bool t = tone.raw(1) != "0";
        fill([t](OtherSettBlock& b) { b.dsbltone_->setChecked(t); });
        const Answer contrast = r.exec("read_table;40;1");
        if (!contrast.ok()) return r.errorDialog(contrast.code());
        const QString c = joined(contrast, 1, 5);
        fill([c](OtherSettBlock& b) { b.displcontrast_->setText(c); });
        const Answer freq = r.exec("read_table;41;3");
        if (!freq.ok()) return r.errorDialog(freq.code());
        const QString f1 = block::FromReg(freq.raw(1)), f2 = block::FromReg(freq.raw(2));
        fill([f1, f2](OtherSettBlock& b) {
            b.srvfreq_[0]->setText(f1);
            b.srvfreq_[1]->setText(f2);
        });
        const Answer tpl = r.exec("read_table;13;9");
        if (!tpl.ok()) return r.errorDialog(tpl.code());
        for (int i = 0; i < kTemplates; ++i) {
            const QString v =
                block::TrimBlanks(block::FromReg(tpl.raw(static_cast<size_t>(i) + 1)));
            fill([i, v](OtherSettBlock& b) { b.template_[i]->setText(v); });
        }
    };
}

// All widgets are read here, before the work runs. The closure holds finished command lines, so
// later edits do not change what is sent and the block need not outlive the run.
BlockWork OtherSettBlock::prepareWrite() {
    auto trimmed = [](const QLineEdit* e) { return ToAnsi(block::TrimBlanks(e->text())); };
    std::vector<std::string> lines;
    const bool templates = wrTemplates_->isChecked();
    if (templates) {
        // A template needs two ticks, the group's box and its own. With "ABC" in the third editor
        // the line is "write_table;13;3;ABC;".
        for (int i = 0; i < kTemplates; ++i) {
            if (wrTemplate_[i]->isChecked())
                lines.push_back("write_table;13;" + std::to_string(i + 1) + ";" +
                                trimmed(template_[i]) + ";");
        }
    }
    if (wrKey_->isChecked()) lines.push_back("write_table;30;1;" + trimmed(krtcrd_));
    if (wrTone_->isChecked())
        lines.push_back(std::string("write_table;39;1;") + (dsbltone_->isChecked() ? "1;" : "0;"));
    // No closing ";" is added, because the text in the editor carries its own: joined ends the
    // values with one when reading, and the tool tip asks for the same form.
    if (wrContrast_->isChecked()) lines.push_back("write_table;40;1;" + trimmed(displcontrast_));
    // One box covers both frequencies, so they go out together: 5 and 10 give
    // "write_table;41;3;5;10;".
    if (wrFreq_->isChecked())
        lines.push_back("write_table;41;3;" + trimmed(srvfreq_[0]) + ";" + trimmed(srvfreq_[1]) +
                        ";");
    // If the templates box is ticked but no line was collected, the work is still returned and
    // just clears the statuses.
    if (lines.empty() && !templates) return {};  // nothing permitted: nothing to do
    return [lines, templates](BlockRun& r) {
        if (templates) r.clrStsAll();
        for (const std::string& line : lines) {
            const Answer a = r.exec(line);
            // The first refused line stops the write. Lines before it have already been carried
            // out and are not undone.
            if (!a.ok()) return r.errorDialog(a.code());
        }
    };
}

}  // namespace app
