/*
 * Carries out the exchanges between the goods page and the cash register: reading goods, sending
 * goods or quantities, the base parameters, and deletion. The page builds the controls and this
 * class connects them. A handler checks its conditions, gathers what the exchange needs and starts
 * a job, which talks to the register and reaches the screen through ctx.gui. Prepared records wait
 * in queue, counted by PreparedCount, until askWriteMode() has settled how to write them and
 * StartPutPLU() sends them.
 */
#include "goods_transfers.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <memory>

#include "base_params.h"
#include "goods_convert.h"
#include "goods_packets.h"
#include "goods_page.h"
#include "goods_prepare.h"
#include "goods_read.h"
#include "goods_text.h"
#include "grid_sort.h"
#include "page_helpers.h"
#include "page_host.h"
#include "page_jobs.h"
#include "page_look.h"
#include "pult.h"
#include "result_codes.h"
#include "wrt_gds.h"

namespace goods {

using app::W;
using texts::WMsg;

// The page is the parent and deletes this object. The control pointers are copied once, here, so
// the page must be fully built before this runs.
GoodsTransfers::GoodsTransfers(app::PageHost& form, GoodsPage& page)
    : QObject(&page), form_(form), page_(page), c_(page.transferControls()) {
    setObjectName("GoodsTransfers");
    // The way to end a running transfer between packets.
    bt_stopTransfer = app::MakeStopButton(form_, "bt_stopTransfer", QString::fromUtf8("Зупинити"),
                                          QString::fromUtf8("Зупинити обмін з ЕККА"));
    // The button goes before the stretch that ends the bar. As buildBlockBar() leaves it, the
    // layout has five items, so the index is 4 and the stretch moves to 5.
    if (auto* bar = qobject_cast<QHBoxLayout*>(c_.Panel27->layout()))
        bar->insertWidget(bar->count() - 1, bt_stopTransfer);

    connect(c_.Button2, &QPushButton::clicked, this, &GoodsTransfers::Button2Click);
    connect(c_.bt_getdbp, &QPushButton::clicked, this, &GoodsTransfers::bt_getdbpClick);
    connect(c_.bt_setdbp, &QPushButton::clicked, this, &GoodsTransfers::bt_setdbpClick);
    connect(c_.Button4, &QPushButton::clicked, this, &GoodsTransfers::Button4Click);
    connect(c_.bt_combGet, &QToolButton::clicked, this, &GoodsTransfers::bt_combGetClick);
    connect(c_.bt_combPut, &QToolButton::clicked, this, &GoodsTransfers::bt_combPutClick);
    connect(c_.bt_mkdatabin, &QPushButton::clicked, this, &GoodsTransfers::bt_mkdatabinClick);
    connect(c_.bt_putbasebin, &QPushButton::clicked, this, &GoodsTransfers::bt_putbasebinClick);
    connect(c_.bt_mkorputbindata, &QPushButton::clicked, this,
            &GoodsTransfers::bt_mkorputbindataClick);
    connect(c_.cb_wrbase, &QCheckBox::clicked, this, &GoodsTransfers::cb_wrbaseClick);
    connect(c_.Prepare1, &QAction::triggered, this, &GoodsTransfers::Prepare1Click);
    connect(c_.puttoECR1, &QAction::triggered, this, &GoodsTransfers::puttoECR1Click);
    connect(c_.bt_chQty, &QPushButton::clicked, this, &GoodsTransfers::bt_chQtyClick);
    connect(c_.bt_putqty, &QToolButton::clicked, this, &GoodsTransfers::bt_putqtyClick);
    connect(c_.PrepareDatawithquantity1, &QAction::triggered, this,
            &GoodsTransfers::PrepareDatawithquantity1Click);
    connect(c_.PutQty1, &QAction::triggered, this, &GoodsTransfers::PutQty1Click);
    connect(c_.chqty1, &QAction::triggered, this, &GoodsTransfers::chqty1Click);
    connect(c_.MenuItem15, &QAction::triggered, this, &GoodsTransfers::MenuItem15Click);
    connect(c_.PrepareData1, &QAction::triggered, this, &GoodsTransfers::PrepareData1Click);
    connect(c_.cb_dltgds, &QCheckBox::clicked, this, &GoodsTransfers::cb_dltgdsClick);
    connect(c_.bt_dltgds, &QPushButton::clicked, this, &GoodsTransfers::bt_dltgdsClick);
    connect(c_.RcrdsDlt, &QAction::triggered, this, &GoodsTransfers::RcrdsDltClick);

    // The widgets added here follow the job state by themselves. bt_putbasebin is left out because
    // it also depends on cb_wrbase, so the watcher below sets it.
    auto* controls = new app::JobControls(form_.jobs(), this);
    // The list mixes push buttons and tool buttons, and a braced list needs one element type,
    // hence the casts.
    for (QWidget* w : {static_cast<QWidget*>(c_.Button2), static_cast<QWidget*>(c_.Button4),
                       static_cast<QWidget*>(c_.bt_dltgds), static_cast<QWidget*>(c_.bt_combGet),
                       static_cast<QWidget*>(c_.bt_combPut)})
        controls->add(w);
    controls->add(c_.puttoECR1);
    controls->add(c_.PutQty1);
    controls->addStop(bt_stopTransfer);
    // The base write waits for its check box as well.
    controls->watch(
        [this](bool idle) { c_.bt_putbasebin->setEnabled(idle && c_.cb_wrbase->isChecked()); });
}

// --- helpers ---

bool GoodsTransfers::busy() {
    // True means that a job is running and the user has already been told, so callers just return.
    if (!form_.jobRunning()) return false;
    app::ReportBusy(form_);
    return true;
}

// Same sense as busy(): true means stop, with the error already shown.
bool GoodsTransfers::portClosed() {
    if (form_.link().PortOpened) return false;
    form_.ShowerrWind(ecr::ErrCodeToStr(305));
    return true;
}

// The opposite sense to busy() and portClosed(): true means go on. When it returns false, the
// message has already been shown.
bool GoodsTransfers::needTable() {
    if (page_.tableOpen()) return true;
    form_.DlgVM(1, W(WMsg::GdsNotConnected));
    form_.putSts(1, W(WMsg::GdsNotConnected));
    return false;
}

char GoodsTransfers::decimalSep() const {
    const QString dp = QLocale::system().decimalPoint();
    // Only a comma is kept as a comma; any other system separator becomes a point.
    return dp == QLatin1String(",") ? ',' : '.';
}

std::filesystem::path GoodsTransfers::workDir() const {
    return app::WorkDir();
}

// Builds the callbacks through which a transfer reports. Each one passes its work to ctx.gui with
// its own copy of the text, because the transfer does not touch widgets itself. The callbacks hold
// ctx by reference, so the sink must not be kept after the job has ended.
TransferSink GoodsTransfers::sinkFor(app::JobContext& ctx) {
    app::PageHost* f = &form_;
    TransferSink s;
    s.log = [&ctx, f](const std::string& t) { ctx.gui([f, t] { f->msg_put(t); }); };
    s.error = [&ctx, f](const std::string& t) { ctx.gui([f, t] { f->ShowerrWind(t); }); };
    s.status = [&ctx, f](int panel, const std::string& t) {
        ctx.gui([f, panel, t] { f->putSts(panel, app::FromAnsi(t)); });
    };
    s.progress = app::StatusProgress(ctx, form_);
    // The transfer asks this to learn whether it should stop.
    s.stopped = [&ctx] { return ctx.stopped(); };
    return s;
}

// Returns nothing when the dialog is cancelled or gives no file name, so the caller needs a single
// test.
std::optional<QString> GoodsTransfers::openFile(const QString& title, const QStringList& filters,
                                                const QString& proposed) {
    QFileDialog dialog(form_.dialogParent(), title, QDir::currentPath());
    dialog.setObjectName("OpenDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Names match their filter in any case: "goods*.bin" shows the "Goods.bin" the preparation
    // writes (no QDir::CaseSensitive).
    dialog.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs);
    dialog.setNameFilters(filters);
    // Selects the proposed name in advance; an empty one leaves the selection alone.
    if (!proposed.isEmpty()) dialog.selectFile(proposed);
    form_.desktop().runModal(dialog);
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString file = dialog.selectedFiles().front();
    if (file.isEmpty()) return {};
    return file;
}

// --- reading ---

std::optional<std::pair<std::string, std::string>> GoodsTransfers::checkedRange() {
    // Reads the bounds as the range dialog left them, without surrounding spaces. They are parsed
    // only as a check and go on as text. The first wrong bound is named in the log and ends the
    // read.
    std::pair<std::string, std::string> range{form_.RangeFrom.trimmed().toStdString(),
                                              form_.RangeTo.trimmed().toStdString()};
    for (const std::string& bound : {range.first, range.second}) {
        int32_t code = 0;
        if (!GoodsTransfer::ParseRangeBound(bound, code)) {
            form_.msg_put(GoodsTransfer::WrongBoundLine(bound));
            return std::nullopt;
        }
    }
    return range;
}

void GoodsTransfers::Button2Click() {
    form_.ClrStsAll();
    if (busy() || portClosed()) return;
    // Clearing the switch runs the page's filter handler only if it was on, since toggled is not
    // emitted without a change. The direct FilterOff() call covers a switch that was already off.
    c_.cbfltronoff->setChecked(false);
    page_.table().FilterOff();
    bt_combGetClick();
}

// Can be started on its own or from Button2Click(). It offers the full range, lets the user
// confirm it, reads the goods into a file inside the job and, after the job, has ReadPLUR() bring
// that file into the table.
void GoodsTransfers::bt_combGetClick() {
    if (busy()) return;
    form_.RangeFrom = "1";
    form_.RangeTo = "999999";
    form_.RangeMode = "gds";
    form_.ViewBarRange();
    if (!form_.OkFlag) return;
    const auto range = checkedRange();
    if (!range) return;
    const std::string first = range->first, last = range->second;
    const std::filesystem::path file = workDir() / kPluFile;
    // Shared by the job, which writes it, and the completion, which reads it; both may run after
    // this method has returned.
    auto outcome = std::make_shared<ReadOutcome>();
    app::RunJob(
        form_,
        [this, first, last, file, outcome](app::JobContext& ctx) {
            GoodsTransfer t(ctx.link, sinkFor(ctx));
            *outcome = t.GetPLU(first, last, file);
        },
        [this, outcome](const app::JobResult& r) {
            if (r.failed) return;
            // A read without data goes on to ReadPLUR() as well, which logs GtNoData if the file
            // cannot be loaded. With any other status the table stays as it is.
            if (outcome->status == ReadOutcome::Status::Done ||
                outcome->status == ReadOutcome::Status::NoData)
                ReadPLUR();
        });
}

// Loads the read file first, so a bad one leaves the table untouched. Then the table is closed,
// which writes it, opened again, cleared if the user agrees, filled, and closed once more to store
// the new rows. The text copy follows, and the table is opened for the user.
void GoodsTransfers::ReadPLUR() {
    form_.TmpList.clear();
    PluFill fill;
    if (!LoadPluFile(workDir() / kPluFile, decimalSep(), fill)) {
        form_.msg_put(W(WMsg::GtNoData));
        return;
    }
    // Counted now, because the records are moved into the table below and the status lines still
    // need the number.
    const size_t n = fill.records.size();
    form_.msg_put(QString::number(n) + " " + W(WMsg::GdsRecords));
    for (const std::string& note : fill.notes) form_.msg_put(note);
    if (!page_.bt_DataOffClick()) return;  // the table could not be written: it stays
    // Asked while the table is closed; the answer is applied once it is open again.
    const bool clear = form_.DlgVM(3, W(WMsg::GtClearBase));
    page_.bt_dataonClick();
    // bt_dataonClick() returns no result here, so whether the table opened has to be asked
    // separately.
    if (!page_.tableOpen()) return;
    GoodsTable& table = page_.table();
    if (clear) {
        table.Clear();
        form_.msg_put(W(WMsg::GtBaseCleared));
    } else {
        form_.msg_put(W(WMsg::GtAppended));
    }
    {
        // The hiding ends with this block, before the table is closed and reopened below.
        const HiddenWhile hidden{c_.DBGrid1, c_.DBNavigator2};
        form_.putSts(1, W(WMsg::GtRecord) + QString(" %1 / %2").arg(n).arg(n));
        table.AppendRecords(std::move(fill.records));
        form_.putSts(1, QString("# %1").arg(n));
    }
    if (!page_.bt_DataOffClick()) return;
    std::string error;
    if (!WriteBytes(workDir() / kPluTxtFile, fill.pluTxt, &error)) {
        form_.ShowerrWind(error);
        return;
    }
    form_.msg_put(W(WMsg::GtDone));
    page_.bt_dataonClick();
}

// --- writing ---

void GoodsTransfers::Button4Click() {
    form_.ClrStsAll();
    if (busy() || portClosed()) return;
    // Five visible columns are taken for the quantity view that PrepareDatawithquantity1Click()
    // sets up; any other number sends whole goods. A change to the columns shown in either view
    // can therefore change what this button sends.
    if (page_.visibleColumnCount() == 5) {
        form_.msg_put(W(WMsg::GtQtyChange));
        PutQty1Click();
    } else {
        form_.msg_put(W(WMsg::GtSendActive));
        bt_combPutClick();
    }
}

// Turns the table into register records, writes them to the work directory and only then puts them
// in queue. False means that the user has seen the reason and queue is unchanged.
bool GoodsTransfers::prepareGoods() {
    if (!needTable()) return false;
    // Stores a value still being typed in a cell, so that it gets into the prepared records.
    page_.postEdit();
    const HiddenWhile hidden{c_.DBGrid1};
    const PreparedGoods p = MkECRGoodsDB(page_.table(), workDir());
    form_.CurFileName = QString::fromLatin1(kGoodsFile);
    std::string error;
    if (!WriteGoodsFiles(workDir(), p, &error)) {
        form_.DlgVM(1, app::FromAnsi(error));
        return false;
    }
    // The closing lines (the limit's text, or the summary's two) follow their dialog.
    const size_t closing = p.limitReached ? 1 : 2;
    for (size_t i = 0; i + closing < p.log.size(); ++i) form_.msg_put(p.log[i]);
    form_.DlgVM(p.dialogKind, app::FromAnsi(p.dialog));
    // Relies on the log holding at least closing lines.
    for (size_t i = p.log.size() - closing; i < p.log.size(); ++i) form_.msg_put(p.log[i]);
    queue = p.records;
    PreparedCount = queue.size();
    return true;
}

// The dialog works on s, and its choices are copied out even when it is cancelled, so callers must
// go by the returned value before they use WrAddMode or WrBaseFrom.
bool GoodsTransfers::askWriteMode() {
    WrtGdsState s;
    TWrtGds dialog(s, QString::number(PreparedCount), form_.dialogParent());
    form_.desktop().runModal(dialog);
    form_.OkFlag = s.OkFlag;
    WrAddMode = s.WrAddMode;
    form_.WrBaseFrom = s.WrBaseFrom;
    return s.OkFlag == 1;
}

// Prepares, asks for the mode and sends. Cancelling the mode dialog still leaves the files written
// and the records in queue.
void GoodsTransfers::bt_combPutClick() {
    form_.ClrStsAll();
    if (busy()) return;
    if (!prepareGoods()) return;
    c_.DBGrid1->viewport()->update();
    if (askWriteMode()) StartPutPLU();
}

// Preparation alone: nothing is sent, so neither the port nor a running job is checked.
void GoodsTransfers::bt_mkdatabinClick() {
    form_.ClrStsAll();
    prepareGoods();
}

void GoodsTransfers::Prepare1Click() {
    bt_mkdatabinClick();
}

// Checks for a job again, because the mode dialog has been open since the caller's own check. The
// job works on copies, so a later preparation that replaces queue does not disturb the records
// being sent.
void GoodsTransfers::StartPutPLU() {
    if (busy()) return;
    const std::vector<std::string> records = queue;
    const bool add = WrAddMode;
    const int32_t from = form_.WrBaseFrom;
    app::RunJob(form_, [this, records, add, from](app::JobContext& ctx) {
        GoodsTransfer t(ctx.link, sinkFor(ctx));
        t.StartPutPLU(records, add, from);
    });
}

// Sends a file prepared earlier instead of the current table. The blank flag affects only the
// wording of the size error and of the record count.
void GoodsTransfers::sendGoodsFile(bool blank) {
    form_.ClrStsAll();
    if (busy() || portClosed()) return;
    const std::optional<QString> name =
        openFile(W(WMsg::GtChooseFile) + " ", {"Binary files *.bin (goods*.bin)"}, "goods.bin");
    if (!name) return;
    form_.CurFileName = *name;
    // Drops the records of an earlier preparation, so a file that fails to read cannot lead to the
    // old ones being sent.
    queue.clear();
    uintmax_t size = 0;
    switch (ReadGoodsFile(ToPath(*name), queue, size)) {
        case GoodsFileRead::Ok:
            break;
        case GoodsFileRead::NotFound:
            form_.DlgVM(1, W(WMsg::FileNotFound));
            return;
        case GoodsFileRead::WrongSize:
            form_.DlgVM(1, app::FromAnsi(WrongGoodsFileText(app::ToAnsi(*name), size, blank)));
            return;
        case GoodsFileRead::ReadError:
            form_.DlgVM(1, W(WMsg::GdsFileReadError).arg(*name, QString()));
            return;
    }
    form_.DlgVM(2, app::FromAnsi(GoodsFileCountText(queue.size(), blank)));
    // A file can be read without error and still hold no records; the count is shown first, then
    // the sending stops.
    if (queue.empty()) {
        form_.DlgVM(1, "No Data");
        return;
    }
    PreparedCount = queue.size();
    if (askWriteMode()) StartPutPLU();
}

void GoodsTransfers::bt_putbasebinClick() {
    sendGoodsFile(true);
}

void GoodsTransfers::puttoECR1Click() {
    sendGoodsFile(false);
}

void GoodsTransfers::bt_mkorputbindataClick() {
    form_.ClrStsAll();
    c_.mn_goodsbinio->popup(QCursor::pos());
}

// Opens or locks the file block. The last line uses the same condition as the watcher in the
// constructor, and the two must agree, or the button would change state when a job ends.
void GoodsTransfers::cb_wrbaseClick() {
    const bool on = c_.cb_wrbase->isChecked();
    c_.gr_wrbase->setEnabled(on);
    app::PageLook::PaintGroup(c_.gr_wrbase, on);
    c_.bt_mkdatabin->setEnabled(on);
    c_.bt_putbasebin->setEnabled(on && !form_.jobRunning());
}

// --- quantities ---

void GoodsTransfers::bt_chQtyClick() {
    form_.ClrStsAll();
    PrepareDatawithquantity1Click();
}

void GoodsTransfers::PrepareDatawithquantity1Click() {
    form_.ClrStsAll();
    if (!page_.tableOpen()) page_.bt_dataonClick();
    // Columns are chosen by field, not by position, so moving a column in the model does not
    // matter. A field not listed is shown, including ChQty, which the page hides at the start; a
    // new field would appear here too unless it is added to the list.
    for (int c = 0; c < page_.model().columnCount(); ++c) {
        switch (GoodsModel::columnField(c)) {
            case Field::Price:
            case Field::Dep:
            case Field::Tax:
            case Field::Qty:
            case Field::Div:
            case Field::Barcode:
            case Field::Recntdsbl:
            case Field::Sldsbl:
            case Field::Snglsl:
                c_.DBGrid1->setColumnHidden(c, true);
                break;
            default:
                c_.DBGrid1->setColumnHidden(c, false);
                break;
        }
    }
    c_.Pult->presetQuantityView();
}

// Builds quantity packets from the table, writes them to files and sends them as one job. If the
// files cannot be written, nothing is sent.
void GoodsTransfers::PutQty1Click() {
    form_.ClrStsAll();
    if (busy() || !needTable()) return;
    page_.postEdit();
    form_.CurFileName = QString::fromLatin1(kQtyDatFile);
    form_.TmpList.clear();
    form_.TmpList3.clear();
    // Declared outside the block, because its entries are still needed for the job after the grid
    // is shown again.
    QtyBuild b;
    {
        const HiddenWhile hidden{c_.DBGrid1};
        b = MkQtyPackets(page_.table(), decimalSep());
        for (const std::string& line : b.log) form_.msg_put(line);
        std::string error;
        if (!WriteQtyFiles(workDir(), b, &error)) {
            form_.ShowerrWind(error);
            return;
        }
    }
    app::RunJob(form_, [this, entries = std::move(b.entries)](app::JobContext& ctx) {
        GoodsTransfer t(ctx.link, sinkFor(ctx));
        t.SendPackets(kQtyPrefix, entries);
    });
}

void GoodsTransfers::bt_putqtyClick() {
    form_.ClrStsAll();
    c_.mn_putQty->popup(QCursor::pos());
}

// Asks for one value and puts it into a quantity column of the shown rows. The name CHQTY selects
// ChQty; any other name means Qty.
void GoodsTransfers::setAllShown(const char* field_name) {
    const Field field = std::string_view(field_name) == "CHQTY" ? Field::ChQty : Field::Qty;
    QInputDialog dialog(form_.dialogParent());
    dialog.setObjectName("InputDialog");
    dialog.setWindowTitle(W(WMsg::GdsQtyCaption));
    dialog.setLabelText(W(WMsg::GdsEnterValue));
    dialog.setInputMode(QInputDialog::TextInput);
    form_.desktop().runModal(dialog);
    if (dialog.result() != QDialog::Accepted) {
        form_.desktop().beep(200, 500);
        return;
    }
    page_.GdsFieldName = QString::fromLatin1(field_name);
    std::string text;
    bool not_a_number = false;
    std::string error;
    // A value the goods packet cannot carry is refused here, not dropped at the send.
    if (!CheckQtyInput(dialog.textValue().toStdString(), text, not_a_number, &error)) {
        form_.ShowerrWind(error);
        return;
    }
    // An open cell editor is closed first, so that its value is stored before the new one is
    // written and not over it.
    page_.postEdit();
    const HiddenWhile hidden{c_.DBGrid1};
    page_.table().SetAllShownText(field, text);
}

void GoodsTransfers::chqty1Click() {
    setAllShown("CHQTY");
}

void GoodsTransfers::MenuItem15Click() {
    setAllShown("QTY");
}

void GoodsTransfers::PrepareData1Click() {
    form_.ClrStsAll();
    needTable();
}

// --- goods-base parameters ---

namespace {

// Reports a reply that came but could not be understood, as opposed to a refusal, which goes to
// StepFailed(). The text is taken as UTF-8 and converted to the ANSI form that ShowerrWind() is
// given.
void BadReply(app::JobContext& ctx, app::PageHost& form, const std::string& error) {
    ctx.gui([&form, error] { form.ShowerrWind(app::ToAnsi(QString::fromStdString(error))); });
}

}  // namespace

// Reads the counting lock, then the range, each as its own request. A failure ends the job at that
// step: if the range fails, the check box already shows the register's lock while the two range
// boxes keep their old values.
void GoodsTransfers::bt_getdbpClick() {
    form_.ClrStsAll();
    app::PageHost& form = form_;
    app::RunJob(form_, [this, &form](app::JobContext& ctx) {
        const app::Answer lock_answer = ctx.ask(std::string(kGdbpReadLockLine));
        const GdbpLockReply lock = ParseGdbpLockReply(lock_answer.fields());
        if (lock.status == GdbpStatus::Refused)
            return app::StepFailed(ctx, form, lock_answer.code());
        if (lock.status == GdbpStatus::BadReply) return BadReply(ctx, form, lock.error);
        ctx.gui([this, on = lock.locked] { c_.glbldsblrecnt1->setChecked(on); });
        const app::Answer range_answer = ctx.ask(std::string(kGdbpReadRangeLine));
        const GdbpRangeReply range = ParseGdbpRangeReply(range_answer.fields());
        if (range.status == GdbpStatus::Refused)
            return app::StepFailed(ctx, form, range_answer.code());
        if (range.status == GdbpStatus::BadReply) return BadReply(ctx, form, range.error);
        ctx.gui([this, lo = range.lowest, hi = range.highest] {
            c_.SpinEdit10->setValue(lo);
            c_.SpinEdit11->setValue(hi);
        });
        ctx.gui([&form] { form.NoError(); });
    });
}

void GoodsTransfers::bt_setdbpClick() {
    form_.ClrStsAll();
    // Both request lines are built before the job starts, so changes to the controls while it runs
    // do not affect what is written.
    const std::string lock_line = GdbpWriteLockLine(c_.glbldsblrecnt1->isChecked());
    const std::string range_line =
        GdbpWriteRangeLine(c_.SpinEdit10->value(), c_.SpinEdit11->value());
    app::PageHost& form = form_;
    app::RunJob(form_, [&form, lock_line, range_line](app::JobContext& ctx) {
        const app::Answer lock = ctx.ask(lock_line);
        // A refused lock leaves the range unwritten.
        if (!lock.ok()) return app::StepFailed(ctx, form, lock.code());
        ctx.gui([&form] {
            form.NoError();
            form.ClrStsAll();
        });
        const app::Answer range = ctx.ask(range_line);
        if (!range.ok()) return app::StepFailed(ctx, form, range.code());
        ctx.gui([&form] { form.NoError(); });
    });
}

// --- deletion ---

void GoodsTransfers::cb_dltgdsClick() {
    const bool on = c_.cb_dltgds->isChecked();
    c_.gr_dltgds->setEnabled(on);
    // The page disabled each of these by itself, so unlocking the group would not be enough.
    // RadioButton3 is not in the list and stays disabled.
    for (QWidget* w : {static_cast<QWidget*>(c_.rb_codeNum), static_cast<QWidget*>(c_.rb_barcode),
                       static_cast<QWidget*>(c_.rb_coderange), static_cast<QWidget*>(c_.rb_total)})
        w->setEnabled(on);
    c_.bt_dltgds->setEnabled(on && !form_.jobRunning());
    app::PageLook::PaintGroup(c_.gr_dltgds, on);
}

// Gathers the values of all the deletion methods, whichever is chosen, and leaves it to
// DeleteGoods() to use those that belong to the mode.
void GoodsTransfers::bt_dltgdsClick() {
    form_.ClrStsAll();
    if (busy() || portClosed()) return;
    const int mode = page_.takeGdsSelMode();
    // The whole base goes for good: asked first.
    if (mode == 2 && !form_.DlgVM(3, W(WMsg::GtDeleteAllAsk))) return;
    // Only the whole-base and range deletions set a file name; for other modes CurFileName keeps
    // its earlier value.
    if (mode == 2 || mode == 3)
        form_.CurFileName = QString::fromLatin1(mode == 2 ? kDeleteAllFile : kDeleteRangeFile);
    form_.TmpList.clear();
    const std::string barcode = c_.barcodedlt->text().toStdString();
    const int32_t code = c_.spe_codeNum->value();
    const int32_t first = c_.spe_coderange1->value();
    const int32_t last = c_.spe_coderange2->value();
    const std::filesystem::path dir = workDir();
    app::RunJob(form_, [this, mode, barcode, code, first, last, dir](app::JobContext& ctx) {
        GoodsTransfer t(ctx.link, sinkFor(ctx));
        t.DeleteGoods(mode, barcode, code, first, last, dir);
    });
}

// Deletes the shown rows from the table only; no job is started, so the register keeps its goods.
void GoodsTransfers::RcrdsDltClick() {
    page_.postEdit();
    GoodsTable& table = page_.table();
    {
        const HiddenWhile hidden{c_.DBNavigator2, c_.DBGrid1};
        // The row ids are held in a separate list, so it does not change while the rows are being
        // deleted.
        const std::vector<RowId> shown = table.View();
        table.DeleteRows(shown);
    }
    // Counted after the deletion, so the line tells how many records are in view now.
    form_.msg_put(QString::fromStdString(RecordsLine(table.ViewCount())));
    c_.DBGrid1->viewport()->update();
}

void GoodsTransfers::bt_stopTransferClick() {
    form_.stopJob();
}

}  // namespace goods
