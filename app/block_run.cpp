#include "block_run.h"

#include <QPlainTextEdit>

#include "codecs.h"
#include "link_worker.h"
#include "page_host.h"
#include "result_codes.h"

namespace app {

using texts::WMsg;

BlockRun::BlockRun(JobContext& ctx, PageHost& form, LineObserver observer)
    : ctx_(ctx), form_(form), observer_(std::move(observer)), port_was_open_(ctx.link.PortOpened) {}

Answer BlockRun::exec(const std::string& line) {
    if (!ctx_.link.PortOpened && (port_was_open_ || port_failed_)) throw PortGone{};
    if (ctx_.stopped()) throw JobStopped{};
    if (observer_) observer_(line);
    Answer a = ctx_.ask(line);
    const int32_t code = a.code();
    last_err_ = code;
    if (!a.ok()) fail(code);
    if (code == 301 || code == 305) port_failed_ = true;
    return a;
}

void BlockRun::fail(int32_t code) {
    // Later failures do not replace the first. An answer that is not ok despite code 0 is recorded
    // as 304, since 0 would read as success.
    if (first_failure_ == 0) first_failure_ = code != 0 ? code : 304;
}

bool BlockRun::stopped() const {
    return ctx_.stopped();
}

const ecr::EcrLink& BlockRun::link() const {
    return ctx_.link;
}

bool BlockRun::portOpen() const {
    return ctx_.link.PortOpened;
}

void BlockRun::gui(std::function<void()> fn) {
    ctx_.gui(std::move(fn));
}

void BlockRun::clrStsAll() {
    PageHost* f = &form_;
    const QString keep = block_text_;
    gui([f, keep] {
        f->ClrStsAll();
        if (!keep.isEmpty()) f->putSts(1, keep);
    });
}

void BlockRun::putSts(int panel, const QString& text) {
    PageHost* f = &form_;
    gui([f, panel, text] { f->putSts(panel, text); });
}

void BlockRun::noError() {
    PageHost* f = &form_;
    gui([f] { f->NoError(); });
}

void BlockRun::errorDialog(int32_t code) {
    PageHost* f = &form_;
    gui([f, code] { f->ShowerrWind(ecr::ErrCodeToStr(code)); });
}

void BlockRun::errorLine(int32_t code) {
    PageHost* f = &form_;
    gui([f, code] {
        const QString text = W(WMsg::Error) + " " + QString::number(code);
        f->putSts(0, text);
        f->appendLog(text);
    });
}

void BlockRun::msgPut(const QString& text) {
    PageHost* f = &form_;
    gui([f, text] { f->msg_put(text); });
}

void BlockRun::refuse(const QString& what) {
    fail(302);
    last_err_ = 302;
    PageHost* f = &form_;
    gui([f, what] { f->ShowerrWind(ecr::ErrCodeToStr(302) + ": " + ToAnsi(what)); });
}

}  // namespace app
