#include "console_group.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "block_parts.h"
#include "page_host.h"
#include "page_jobs.h"
#include "secret_mask.h"

namespace app {

ConsoleGroup::ConsoleGroup(PageHost* form, QWidget* parent)
    : QGroupBox(QString::fromUtf8("Інтерактивний режим"), parent), form_(form) {
    setObjectName("gr_interactmode");
    setToolTip("Additional opportunities to work with cash register");
    auto* grid = new QGridLayout(this);
    line_ = new QLineEdit;
    line_->setObjectName("Ed_cstr");
    run_ = new QPushButton("Do");
    run_->setObjectName("btDoIt");
    run_->setToolTip(QString::fromUtf8("Виконати введену команду"));
    auto* clr = new QPushButton(QString::fromUtf8("Сlr"));
    clr->setObjectName("btClr");
    clr->setToolTip(QString::fromUtf8("Очистити поле виводу"));
    output_ = new QPlainTextEdit;
    output_->setObjectName("Memo2");
    output_->setReadOnly(true);
    output_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(line_, 0, 0);
    grid->addWidget(run_, 0, 1);
    grid->addWidget(clr, 0, 2);
    grid->addWidget(output_, 1, 0, 1, 3);
    connect(run_, &QPushButton::clicked, this, &ConsoleGroup::btDoItClick);
    connect(line_, &QLineEdit::returnPressed, this, &ConsoleGroup::btDoItClick);
    connect(clr, &QPushButton::clicked, this, &ConsoleGroup::btClrClick);
    // Like every register button, "Do" rests while a job runs.
    (new JobControls(form_->jobs(), this))->add(run_);
}

void ConsoleGroup::btDoItClick() {
    const QString typed = line_->text();
    const std::string line = ToAnsi(typed);
    form_->msg_put(">>> " + ecr::MaskSecrets(line));
    if (line.empty()) return;
    output_->appendPlainText("> " + typed);
    QPointer<QPlainTextEdit> out(output_);
    // Another job holds the link: the answer is the busy code, as the link gives it.
    RunJob(
        *form_,
        [line, out](JobContext& ctx) {
            std::string reply;
            if (ctx.stopped()) {
                reply = "314;";
            } else {
                ctx.link.CmdLine = line;
                ctx.link.ExecCmd(reply);
            }
            const QString text = block::FromReg(reply);
            ctx.gui([out, text] {
                if (out) out->appendPlainText(text);
            });
        },
        {}, [this] { output_->appendPlainText("308;"); });
}

void ConsoleGroup::btClrClick() {
    output_->clear();
}

}  // namespace app
