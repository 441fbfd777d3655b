/*
 * Starts a single prepared operation as a job and supplies the helpers its code uses on the
 * worker. Step sends a line and routes a failure to the window, while Item and ItemInt read the
 * answer and throw on bad data, which ends the operation from any depth.
 */
#include "block_op.h"

#include <QComboBox>
#include <QPushButton>
#include <stdexcept>

#include "main_form.h"
#include "result_codes.h"

namespace app {

using texts::WMsg;

void RunBlockOp(TForm1* form, BlockOp op) {
    if (!op.refusal.isEmpty()) {
        form->ShowerrWind(ToAnsi(op.refusal));
        return;
    }
    if (!op.run) return;
    auto run = std::move(op.run);
    // The returned code is dropped because the block has already reported its failure.
    if (!form->startJob([run](JobContext& ctx) { run(ctx); }))
        form->ShowerrWind(ecr::ErrCodeToStr(308));
}

namespace block {

QString FromReg(const std::string& text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (char c : text)
        if (c != '\0') bytes += c;
    return FromAnsi(bytes);
}

QString TrimBlanks(const QString& text) {
    // For " a b " b stops at 1 and e at 4, giving "a b". With nothing but blanks b meets e and the
    // result is empty.
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == QLatin1Char(' ')) ++b;
    while (e > b && text[e - 1] == QLatin1Char(' ')) --e;
    return text.mid(b, e - b);
}

// The reference points into f and is valid only until f changes.
const std::string& Item(const ecr::TStringDynArray& f, size_t i) {
    if (i >= f.size()) throw std::out_of_range(W(WMsg::ListIndexOutOfBounds).arg(i).toStdString());
    return f[i];
}

int ItemInt(const ecr::TStringDynArray& f, size_t i) {
    const QString text = FromReg(Item(f, i));
    bool ok = false;
    // Surrounding white space is accepted, so " 12 " gives 12; an empty item throws.
    const int v = text.trimmed().toInt(&ok);
    if (!ok) throw std::invalid_argument(W(WMsg::NotAnInteger).arg(text).toStdString());
    return v;
}

bool Step(JobContext& ctx, TForm1* form, const std::string& line, ecr::TStringDynArray& f,
          int32_t& code) {
    code = ctx.exec(line, f);
    // The first field decides success, not the code exec returned, which is then overwritten with
    // 0.
    if (!f.empty() && f[0] == "0") {
        code = 0;
        return true;
    }
    // Code 314 counts as a stop only when the job was really asked to stop; otherwise it gets the
    // dialog like other failures.
    const bool stopped = ctx.stopped() && code == 314;
    const std::string text = ecr::ErrCodeToStr(code);
    // Captures copies, since f and code belong to the caller on the worker.
    ctx.gui([form, text, stopped] {
        if (stopped)
            form->msg_put(text);
        else
            form->ShowerrWind(text);
    });
    return false;
}

void FillPrintSizes(QComboBox* box) {
    for (const char* s : {"Нормальний 1X", "Виділений 1X", "Нормальний 2X", "Виділений 2X"})
        box->addItem(QString::fromUtf8(s));
}

QPushButton* HiddenButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    b->setVisible(false);
    return b;
}

}  // namespace block
}  // namespace app
