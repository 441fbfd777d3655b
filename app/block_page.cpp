#include "block_page.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <set>

#include "link_worker.h"
#include "page_host.h"
#include "page_jobs.h"
#include "result_codes.h"

namespace app {

using texts::WMsg;

namespace {

// The outer group of a block: its check box sits on the caption line, over the caption's
// leading blanks, or over the whole caption once the box has a text of its own.
class BlockFrame : public QGroupBox {
  public:
    BlockFrame(const QString& title, QCheckBox* box) : QGroupBox(title), box_(box) {
        // The box is a child of the frame but in no layout, so place() has to position it by hand.
        box_->setParent(this);
        box_->setAutoFillBackground(true);
        box_->installEventFilter(this);
    }

  protected:
    bool event(QEvent* e) override {
        // The base class goes first so that the frame's own handling is done before the box is
        // placed.
        const bool r = QGroupBox::event(e);
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show ||
            e->type() == QEvent::LayoutRequest)
            place();
        return r;
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        // The box's size hint can change without the frame being resized, for example with a new
        // font.
        if (o == box_ && (e->type() == QEvent::LayoutRequest || e->type() == QEvent::FontChange))
            place();
        return QGroupBox::eventFilter(o, e);
    }

  private:
    void place() {
        QSize s = box_->sizeHint();
        // With its own text the box must hide the caption: a hint of 60 and a caption 100 wide
        // give 112. In a frame 90 wide this is cut to 78, keeping 6 pixels free at each side.
        if (!box_->text().isEmpty())
            s.setWidth(std::max(s.width(), QFontMetrics(font()).horizontalAdvance(title()) + 12));
        box_->setGeometry(6, 0, std::min(s.width(), std::max(0, width() - 12)), s.height());
        // Keeps the box above siblings added to the frame later, such as the body.
        box_->raise();
    }

    QCheckBox* box_;
};

}  // namespace

BlockPage::BlockPage(PageHost& form, QWidget* parent)
    : QWidget(parent), form_(form), register_buttons_(new JobControls(form.jobs(), this)) {}

// --- building ---

QWidget* BlockPage::makeToolbar(const char* panel, const char* read, const char* send,
                                const char* toggle, const char* save, const char* load,
                                const char* toggleCaption) {
    // The bar is returned without a parent; the caller has to put it into a layout.
    auto* bar = new QFrame;
    bar->setObjectName(panel);
    bar->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(bar);
    auto* labels = new QVBoxLayout;
    labels->addWidget(new QLabel(QString::fromUtf8("Виберіть необхідні для")));
    labels->addWidget(new QLabel(QString::fromUtf8("редагування блоки")));
    h->addLayout(labels);
    const std::pair<const char*, const char*> buttons[] = {
        {read, "Отримати"}, {send, "Відправити"},  {toggle, toggleCaption},
        {save, "Зберегти"}, {load, "Завантажити"},
    };
    for (const auto& [name, caption] : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(caption));
        b->setObjectName(name);
        h->addWidget(b);
        // Comparing pointers is enough here, since the table holds the very pointers passed in as
        // arguments.
        if (name == save || name == load) b->setEnabled(false);  // the profile pages bind them
        if (name == read || name == send) addRegisterButton(b);
    }
    h->addStretch();
    return bar;
}

QGroupBox* BlockPage::makeBlock(const BlockDef& def) {
    auto* box = new QCheckBox(QString::fromUtf8(def.boxCaption));
    box->setObjectName(def.checkBox);
    auto* outer = new BlockFrame(QString::fromUtf8(def.caption), box);
    outer->setObjectName(def.outer);
    auto* v = new QVBoxLayout(outer);
    v->setContentsMargins(4, 4, 4, 4);
    auto* body = new QGroupBox;
    body->setObjectName(def.body);
    v->addWidget(body);
    Block b;
    // The definition is copied but its strings are not, so they must outlive the page; literals
    // do.
    b.def = def;
    b.box = box;
    b.body = body;
    b.outer = outer;
    blocks_.push_back(std::move(b));
    // The handler keeps the name, not a pointer to the Block, because a later push_back may move
    // the stored blocks.
    const QString name = QString::fromLatin1(def.checkBox);
    // toggled also fires when code changes the box, so toggleAll updates the bodies through this
    // same handler.
    connect(box, &QCheckBox::toggled, this, [this, name] { blockClicked(name); });
    return outer;
}

void BlockPage::addRegisterButton(QWidget* w) {
    register_buttons_->add(w);
}

// --- lookups ---

BlockPage::Block* BlockPage::find(const QString& checkBox) {
    // The pointer returned stays valid only until another block is made.
    for (Block& b : blocks_)
        if (QLatin1String(b.def.checkBox) == checkBox) return &b;
    return nullptr;
}

const BlockPage::Block* BlockPage::find(const QString& checkBox) const {
    for (const Block& b : blocks_)
        if (QLatin1String(b.def.checkBox) == checkBox) return &b;
    return nullptr;
}

QCheckBox* BlockPage::blockBox(const QString& checkBox) const {
    const Block* b = find(checkBox);
    return b ? b->box : nullptr;
}

QGroupBox* BlockPage::body(const QString& checkBox) const {
    const Block* b = find(checkBox);
    return b ? b->body : nullptr;
}

QGroupBox* BlockPage::outer(const QString& checkBox) const {
    const Block* b = find(checkBox);
    return b ? b->outer : nullptr;
}

bool BlockPage::ticked(const QString& checkBox) const {
    const Block* b = find(checkBox);
    return b && b->box->isChecked();
}

// --- the registry ---

void BlockPage::setOp(const QString& name, BlockPrepare prepare) {
    ops_[name] = std::move(prepare);
}

bool BlockPage::hasOp(const QString& name) const {
    const auto it = ops_.find(name);
    // A name registered with an empty function counts as not set.
    return it != ops_.end() && it->second;
}

void BlockPage::setCheck(const QString& checkBox, std::function<QString()> check) {
    if (Block* b = find(checkBox)) b->check = std::move(check);
}

void BlockPage::setExtras(const QString& checkBox, std::function<void(bool)> extras) {
    if (Block* b = find(checkBox)) {
        b->extras = std::move(extras);
        // Applies the box's present state to the new extras at once, without clearing the status
        // bar.
        blockClicked(checkBox, false);
    }
}

// --- check boxes and the toggle ---

void BlockPage::blockClicked(const QString& checkBox, bool user) {
    Block* b = find(checkBox);
    if (!b) return;
    if (user && b->def.clearsStatus) form_.ClrStsAll();
    const bool on = b->box->isChecked();
    b->body->setEnabled(on);
    if (b->def.paintBody) PageLook::PaintGroup(b->body, on);
    if (b->extras) b->extras(on);
}

void BlockPage::toggleAll(bool clearStatus) {
    if (clearStatus) form_.ClrStsAll();
    toggle_ = !toggle_;
    // The flag decides, not the boxes. With the flag false and one of two boxes ticked by hand,
    // the first call ticks only the other; the ticked box does not change and emits nothing.
    for (Block& b : blocks_) b.box->setChecked(toggle_);
}

void BlockPage::initialState() {
    toggle_ = false;
    for (Block& b : blocks_) {
        // Without the block, unticking would run blockClicked as a user's click and could clear
        // the status bar.
        const QSignalBlocker quiet(b.box);
        b.box->setChecked(false);
    }
    // Runs for each block, since one that was already unticked still needs its grey look.
    for (Block& b : blocks_) blockClicked(QLatin1String(b.def.checkBox), false);
}

// --- running operations ---

bool BlockPage::runOp(const QString& name) {
    const auto it = ops_.find(name);
    if (it == ops_.end() || !it->second) return false;
    // The controls are read here, before the job starts. An empty result means there is nothing to
    // run.
    BlockWork work = it->second();
    if (!work) return false;
    return runWork(std::move(work));
}

bool BlockPage::runWork(BlockWork work) {
    PageHost* f = &form_;
    const LineObserver observer = observer_;
    // Turned away: the window says why (port closed, or another job holds it).
    return RunJob(
        form_,
        [f, work, observer](JobContext& ctx) {
            BlockRun run(ctx, *f, observer);
            try {
                work(run);
            } catch (const PortGone&) {
            } catch (const JobStopped&) {
            } catch (const BlockError& e) {
                const QString text = e.text;
                run.gui([f, text] { f->ShowerrWind(ToAnsi(text)); });
            }
        },
        {}, [f] { f->AllesKlar(); });
}

bool BlockPage::runBatch(const BatchDef& def) {
    form_.ClrStsAll();
    if (def.needPort && !form_.link().PortOpened) {
        form_.ShowerrWind(ecr::ErrCodeToStr(305));
        return false;
    }
    // Every ticked block's controls are read now, on this thread, in batch order.
    struct Planned {
        QString status;
        BlockWork work;
    };
    std::vector<Planned> plan;
    std::set<QString> refused;
    for (const BatchStep& step : def.steps) {
        const Block* b = find(step.checkBox);
        if (!b || !b->box->isChecked() || refused.count(step.checkBox) || !hasOp(step.op)) continue;
        if (def.checkValues && b->check) {
            const QString what = b->check();
            if (!what.isEmpty()) {
                refused.insert(step.checkBox);
                plan.push_back({step.status, [what](BlockRun& r) { r.refuse(what); }});
                continue;
            }
        }
        if (BlockWork w = ops_.at(step.op)()) plan.push_back({step.status, std::move(w)});
    }
    if (plan.empty()) {
        if (def.report) form_.msg_put(W(WMsg::SetNoBlock));
        return false;
    }
    PageHost* f = &form_;
    const LineObserver observer = observer_;
    BlockPage* self = this;
    return RunJob(
        form_,
        [f, self, def, plan, observer](JobContext& ctx) {
            BlockRun run(ctx, *f, observer);
            bool aborted = false;
            bool cut_short = false;
            const bool was_open = ctx.link.PortOpened;
            try {
                for (const Planned& p : plan) {
                    // A port that closed under an earlier block ends the batch without a word.
                    if (was_open && !run.portOpen()) throw PortGone{};
                    if (run.stopped()) {
                        cut_short = true;
                        break;
                    }
                    run.setBlockText(p.status);
                    if (!p.status.isEmpty()) run.putSts(1, p.status);
                    p.work(run);
                }
            } catch (const PortGone&) {
            } catch (const JobStopped&) {
                cut_short = true;
            } catch (const BlockError& e) {
                // A field that does not convert ends the batch with its message, like an exception.
                aborted = true;
                const QString text = e.text;
                run.gui([f, text] { f->ShowerrWind(ToAnsi(text)); });
            }
            if (!aborted && def.report) {
                // A batch stopped before its end is never reported as done.
                int32_t first = run.firstFailure();
                if (first == 0 && cut_short) first = 314;
                const bool lost = was_open && !run.portOpen();
                if (!(lost && def.quietPortLoss)) run.gui([self, first] { self->report(first); });
            }
        },
        {}, [f] { f->AllesKlar(); });
}

void BlockPage::report(int32_t first) {
    if (first == 0)
        form_.NoError();
    else
        form_.msg_put(ecr::ErrCodeToStr(first));
}

}  // namespace app
