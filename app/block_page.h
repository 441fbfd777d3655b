// What the three settings pages share: the block toolbar, blocks with their check boxes, the
// select/deselect toggle, a registry of block operations and the batch that runs the ticked
// blocks' operations in a fixed order as one job on the window's worker.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "block_run.h"
#include "page_look.h"

class QCheckBox;
class QGroupBox;

namespace app {

class JobControls;
class PageHost;

struct BlockDef {
    const char* checkBox;    // the block check box, e.g. "cb_prhead"
    const char* body;        // the block body, e.g. "gr_prhead"
    const char* outer;       // the outer group, e.g. "gre_prhead"
    const char* caption;     // design caption of the block, with its leading blanks
    const char* boxCaption;  // design caption of the check box itself (most have none)
    bool clearsStatus;       // the check box clears the status bar first
    bool paintBody;          // false: the block's extras colour it instead of the body
};

// One step of a batch: the operation op runs when the block of checkBox is ticked, with status
// in status-bar panel 1 while it runs.
struct BatchStep {
    QString checkBox;
    QString status;
    QString op;
};

struct BatchDef {
    bool needPort = true;        // no open port: the error dialog of code 305, nothing is sent
    bool report = true;          // the final report in panel 1 and the log
    bool quietPortLoss = false;  // a lost port needs no report: the window disconnects
    bool checkValues = false;    // a send: each block's check runs before its first step
    std::vector<BatchStep> steps;
};

class BlockPage : public QWidget {
    Q_OBJECT

  public:
    explicit BlockPage(PageHost& form, QWidget* parent = nullptr);

    // --- block operations, by their handler names ("bt_gtHeadClick") ---
    // Plugs in an operation; the page's batches run it in their fixed order while its block
    // is ticked. Until an operation is set, its step is skipped.
    void setOp(const QString& name, BlockPrepare prepare);
    bool hasOp(const QString& name) const;
    // Runs one operation as a job of its own (the block's hidden "R"/"W" button).
    bool runOp(const QString& name);
    // A check of the block's values before a batch sends it: an empty text lets the block run;
    // any other text refuses the whole block with code 302, naming what cannot be sent.
    void setCheck(const QString& checkBox, std::function<QString()> check);
    // Controls besides the body that follow the block check box (true: ticked). They run
    // after the body's own state is set.
    void setExtras(const QString& checkBox, std::function<void(bool ticked)> extras);

    QCheckBox* blockBox(const QString& checkBox) const;
    QGroupBox* body(const QString& checkBox) const;
    QGroupBox* outer(const QString& checkBox) const;
    bool ticked(const QString& checkBox) const;

    // Disabled while any register job of the window runs.
    void addRegisterButton(QWidget* w);
    // Sees every command line of this page's jobs, on the worker thread.
    void setLineObserver(LineObserver observer) { observer_ = std::move(observer); }
    PageHost& form() const { return form_; }

  protected:
    // The toolbar panel: the two labels and the read, send, select/deselect, profile save and
    // profile load buttons; the profile buttons are disabled here.
    QWidget* makeToolbar(const char* panel, const char* read, const char* send, const char* toggle,
                         const char* save, const char* load, const char* toggleCaption);
    QGroupBox* makeBlock(const BlockDef& def);
    // The check-box rule: the body enabled with the window colours when ticked, disabled with
    // the page colour and grey text when not, then the block's extras.
    void blockClicked(const QString& checkBox, bool user = true);
    // Inverts the page's flag and sets every block box of the page from it.
    void toggleAll(bool clearStatus);
    // Every block unticked and greyed; the toggle's flag false.
    void initialState();
    // Runs work as a job of its own; false (and the busy report) when another job runs.
    bool runWork(BlockWork work);
    // Runs the ticked steps of def as one job; false when nothing started.
    bool runBatch(const BatchDef& def);
    template <class T>
    T* child(const QString& name) const {
        return findChild<T*>(name);
    }

  private:
    struct Block {
        BlockDef def;
        QCheckBox* box = nullptr;
        QGroupBox* body = nullptr;
        QGroupBox* outer = nullptr;
        std::function<void(bool)> extras;
        std::function<QString()> check;
    };
    Block* find(const QString& checkBox);
    const Block* find(const QString& checkBox) const;
    void report(int32_t first);

    PageHost& form_;
    std::vector<Block> blocks_;
    std::map<QString, BlockPrepare> ops_;
    JobControls* register_buttons_;  // rest while any register job of the window runs
    LineObserver observer_;
    bool toggle_ = false;
};

}  // namespace app
