// Device information on page A and the status block of the reports page.
#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "main_form.h"
#include "page_jobs.h"

#include "control_tables.h"
#include "page_look.h"
#include "result_codes.h"

namespace app {

using texts::WMsg;

namespace {

// Answers vary in length, so a missing field reads as an empty string. For {"0", "5"} field 1 is
// "5" and field 2 is empty.
QString field(const ecr::TStringDynArray& f, size_t i) {
    return i < f.size() ? FromAnsi(f[i]) : QString();
}

// Each logical column takes two grid columns, label and box. Only the box gets an object name,
// since the label is not looked up later.
QLineEdit* box(QGridLayout* g, int row, int col, const char* name, const char* label) {
    auto* l = new QLabel(QString::fromUtf8(label));
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setReadOnly(true);
    g->addWidget(l, row, col * 2);
    g->addWidget(e, row, col * 2 + 1);
    return e;
}

QCheckBox* tick(QGridLayout* g, int row, int col, const char* name, const char* caption) {
    auto* c = new QCheckBox(QString::fromLatin1(caption));
    c->setObjectName(name);
    // The tick ignores clicks and keyboard focus but is not disabled, so it is not greyed.
    // setChecked from code still works, which is how ShowSts1 updates it.
    c->setAttribute(Qt::WA_TransparentForMouseEvents);  // shows the register's state only
    c->setFocusPolicy(Qt::NoFocus);
    g->addWidget(c, row, col);
    return c;
}

// A group on or greyed; the boxes inside follow, since a box paints its Base.
void paintBody(QWidget* w, bool on) {
    PageLook::PaintGroup(w, on);
    // The palette is read after PaintGroup, so what that call set is kept and only Base is
    // replaced on top of it.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, PageLook::Fill(w, on));
    w->setPalette(p);
}

void textColour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

}  // namespace

// Returns the page without a parent, like buildConnectionPage. The values are written later by
// object name, and controls::kPageC is read back by name too, so the names must match in both
// places.
QWidget* TForm1::buildReportsPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);

    auto* panel = new QFrame;
    panel->setObjectName("Panel28");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* tb = new QHBoxLayout(panel);
    auto* getp5 = new QPushButton(QString::fromUtf8("Отримати"));
    getp5->setObjectName("bt_getp5");
    connect(getp5, &QPushButton::clicked, this, &TForm1::bt_getp5Click);
    tb->addWidget(busyGate(getp5));
    for (const auto& [name, caption] :
         {std::pair{"bt_svPrfC", "Зберегти"}, std::pair{"bt_ldPrfc", "Завантажити"}}) {
        auto* b = new QPushButton(QString::fromUtf8(caption));
        b->setObjectName(name);
        b->setEnabled(false);  // the profile of this page comes with the profile pages
        tb->addWidget(b);
    }
    tb->addStretch();
    v->addWidget(panel);

    auto* group = new QGroupBox;
    group->setObjectName("GroupBox6");
    auto* gv = new QVBoxLayout(group);
    auto* head = new QHBoxLayout;
    auto* cb = new QCheckBox(QString::fromUtf8("     Статус"));
    cb->setObjectName("cb_status");
    connect(cb, &QCheckBox::toggled, this, &TForm1::cb_statusClick);
    head->addWidget(cb);
    // The three warnings start hidden. setBlocked shows them and copies the text and tooltip of
    // the last two into boxes on page A.
    for (const char* name : {"lb_ecrblckd", "lb_72hours", "lb_personalization"}) {
        auto* l = new QLabel;
        l->setObjectName(name);
        l->setStyleSheet("color: red");
        l->setVisible(false);
        head->addWidget(l);
    }
    head->addStretch();
    gv->addLayout(head);

    // The tick box sits in the header outside this body. cb_statusClick disables the body, and the
    // tick must stay clickable to enable it again.
    auto* body = new QWidget;
    body->setObjectName("gr_status");
    auto* bv = new QHBoxLayout(body);
    auto* sts = new QPushButton("R");
    sts->setObjectName("bt_gtSts");
    sts->setFixedWidth(28);
    connect(sts, &QPushButton::clicked, this, &TForm1::bt_gtStsClick);
    bv->addWidget(busyGate(sts), 0, Qt::AlignTop);

    auto* cur = new QGroupBox(QString::fromUtf8("Поточна зміна"));
    cur->setObjectName("grCurShift");
    auto* cg = new QGridLayout(cur);
    box(cg, 0, 0, "Shift_opn", "Зміна");
    box(cg, 1, 0, "ShiftNum", "Номер зміни");
    box(cg, 2, 0, "strt_date", "Дата початку");
    box(cg, 3, 0, "strt_time", "Час початку");
    box(cg, 4, 0, "shftinterval", "Тривалість");
    box(cg, 5, 0, "rcpt_sts", "Чек");
    box(cg, 6, 0, "LastClRcpt", "Останній чек");
    box(cg, 7, 0, "CashrN", "Касир");
    tick(cg, 8, 0, "cb_shift23", "> 23");
    tick(cg, 8, 1, "cb_shift24", "> 24");
    tick(cg, 9, 0, "cb_X2", "X2");
    tick(cg, 9, 1, "cb_X3", "X3");
    tick(cg, 10, 0, "cb_X5", "X5");
    tick(cg, 10, 1, "cb_X6", "X6");
    bv->addWidget(cur);

    auto* closed = new QGroupBox(QString::fromUtf8("Закриті зміни"));
    closed->setObjectName("grClosedShifts");
    auto* zg = new QGridLayout(closed);
    box(zg, 0, 0, "Z1Date", "Перший Z-звіт");
    box(zg, 1, 0, "repLastzrepn", "Останній Z-звіт");
    box(zg, 2, 0, "repLastzrepdate", "Дата останнього Z-звіту");
    box(zg, 3, 0, "Lstrcppreshift", "Останній чек попередньої зміни");
    box(zg, 4, 0, "ZRepbalance", "Залишок Z-звітів");
    // Rows 0 to 4 hold boxes; the stretch on the empty row 5 takes the spare height and keeps them
    // at the top.
    zg->setRowStretch(5, 1);
    bv->addWidget(closed);
    gv->addWidget(body);
    v->addWidget(group);
    v->addStretch();
    return page;
}

// The tick decides more than the look: bt_getp5Click reads the status only while it is set.
void TForm1::cb_statusClick() {
    const bool on = child<QCheckBox>("cb_status")->isChecked();
    auto* body = child<QWidget>("gr_status");
    body->setEnabled(on);
    paintBody(body, on);
}

// Resets both places that show a block: the labels on the reports page and the boxes L16 and L17
// on page A. Both pages must therefore be built before it runs.
void TForm1::hideblckedinfo() {
    for (const char* name : {"lb_ecrblckd", "lb_72hours", "lb_personalization"})
        child<QWidget>(name)->setVisible(false);
    for (const char* name : {"L16", "L17"}) {
        auto* e = child<QLineEdit>(name);
        e->clear();
        textColour(e, Qt::black);
        e->setToolTip(QString());
    }
}

// Fields 20 and 21 of get_status: the register refuses work until the reason is gone.
void TForm1::setBlocked(const ecr::TStringDynArray& f) {
    // The two fields are evaluated for model index 2 only. For another model the display is
    // cleared, so a warning from an earlier register cannot remain.
    if (link_.ModelIdx != 2) {
        hideblckedinfo();
        return;
    }
    struct Flag {
        size_t field;
        const char* label;
        const char* box;
    };
    const Flag flags[] = {{20, "lb_72hours", "L16"}, {21, "lb_personalization", "L17"}};
    bool any = false;
    for (const Flag& fl : flags) {
        auto* label = child<QLabel>(fl.label);
        auto* e = child<QLineEdit>(fl.box);
        // A short answer without the field counts as not blocked; any value but "0" counts as
        // blocked. With "1" in field 20 and "0" in field 21, L16 turns red with the text of
        // lb_72hours, L17 is cleared and lb_ecrblckd appears.
        const bool on = fl.field < f.size() && f[fl.field] != "0";
        label->setVisible(on);
        if (on) {
            e->setText(label->text());
            textColour(e, Qt::red);
            e->setToolTip(label->toolTip());
            msg_put(label->toolTip());
        } else {
            e->clear();
            textColour(e, Qt::black);
            e->setToolTip(QString());
        }
        any = any || on;
    }
    child<QWidget>("lb_ecrblckd")->setVisible(any);
}

// Reads the device data in one job. The job touches widgets only through ctx.gui, and a refused
// step after the model query does not stop the later ones, so one unsupported command costs only
// its own boxes.
void TForm1::bt_FillClick() {
    if (jobRunning()) {
        // The model query is turned away: its step fails with 308 and the reading stops.
        msg_put(ToAnsi(W(WMsg::Error)) + " 308 (Model)");
        return;
    }
    ClrStsAll();
    hideblckedinfo();
    auto* info = child<QGroupBox>("grECRinf");
    info->setEnabled(true);
    paintBody(child<QWidget>("grECRinfBody"), true);
    for (const char* name : {"L9", "L16", "L17", "L18"})
        PageLook::PaintFill(child<QWidget>(name), PageLook::kColor);

    // Carries the code of a refused model query from the job to the end handler, which closes the
    // port on 301. It stays 0 when the query succeeds.
    auto model_code = std::make_shared<int32_t>(0);
    startJob(
        [this, model_code](JobContext& ctx) {
            auto set = [&](const char* name, const QString& text) {
                // Name and text are captured by value because the function may run after this call
                // has returned. For the name only the pointer is copied, so it has to be a string
                // literal.
                ctx.gui([this, name, text] { child<QLineEdit>(name)->setText(text); });
            };
            ecr::TStringDynArray f;
            bool halt = false;  // a stop ends the reading at once
            // Sends one command and leaves its answer in f, which the next call overwrites. A
            // refusal is logged with its code and the suffix, and the boxes of that step keep
            // their earlier text. After a stop, each further call returns false without sending.
            auto run = [&](const char* line, const char* suffix) {
                if (halt) return false;
                const int32_t code = ctx.exec(line, f);
                if (f[0] == "0") return true;
                // Checked before the error text is built, so a stop is logged once as such and not
                // as a failure of the command it interrupted.
                if (ctx.stopped()) {
                    halt = true;
                    ctx.log(FromAnsi(ecr::ErrCodeToStr(code)));
                    return false;
                }
                const std::string text =
                    ToAnsi(W(WMsg::Error)) + " " + std::to_string(code) + suffix;
                ctx.gui([this, text] { msg_put(text); });
                if (std::string_view(line) == "read_table;0;1;") *model_code = code;
                return false;
            };
            const QString none = " - ";

            // The one step the rest depends on: without a model answer nothing more is asked.
            if (!run("read_table;0;1;", " (Model)")) return;
            set("Model", field(f, 1));
            if (run("get_date_time;", " (Date;time)")) {
                set("pg1_curdate", field(f, 1));
                set("pg1_curtime", field(f, 2));
            }
            if (run("read_table;16;1", " (Service date)")) set("srvDate1", field(f, 1));
            if (run("get_fm_status", "")) {
                // An answer of "0" alone means success without data, and the three boxes then show
                // a dash instead of staying empty.
                const bool only_code = f.size() == 1;
                set("NumTaxratechg", only_code ? none : field(f, 5));
                set("Numofzrep", only_code ? none : field(f, 7));
                set("NumResets", only_code ? none : field(f, 9));
            }
            if (run("get_dev_id;1;", " (Serial number)")) set("SerNum", field(f, 2));
            if (run("read_fm_table;0;1", "(Board number)")) {
                set("ManufactDate", field(f, 2));
                set("Mbsernum", field(f, 3));
            }
            if (run("read_fm_table;1;1", "( fm_table;1;1;)")) {
                // One field means no data and six fields a full record. An answer of another
                // length changes none of the three boxes.
                if (f.size() == 1) {
                    set("FiscDate", none);
                    set("FiscNumber", none);
                    set("DevNum", none);
                } else if (f.size() == 6) {
                    set("FiscDate", field(f, 2));
                    set("FiscNumber", field(f, 5));
                    set("DevNum", field(f, 4));
                }
            }
            if (run("read_fm_table;3;0;", " (Last z report)"))
                set("pg1_lastzdate", f.size() == 1 ? none : field(f, 2));
            if (run("read_table;35;1;", " (SoftVersion)")) set("SoftVersion", field(f, 1));
            if (halt) return;
            // Sent without run because its failure goes to StepFailed, which needs the code and
            // the stop state. Both are taken here, in the job, before the call is passed to the
            // window.
            const int32_t code = ctx.exec("get_status;", f);
            const bool stopped = ctx.stopped();
            if (f[0] != "0")
                ctx.gui([this, code, stopped] { StepFailed(*this, code, stopped); });
            else
                ctx.gui([this, f] { setBlocked(f); });
            ctx.gui([this] {
                auto get = [this](const char* name) { return child<QLineEdit>(name)->text(); };
                // The entries are told apart by position only, so the order must not change. They
                // are read back from the boxes and so hold exactly what page A shows, dashes
                // included.
                ECRinfo = {get("Model"),       get("SoftVersion"),
                           get("SerNum"),      get("ManufactDate"),
                           get("Mbsernum"),    get("FiscDate"),
                           get("FiscNumber"),  get("L9"),
                           get("DevNum"),      get("pg1_curdate"),
                           get("pg1_curtime"), get("pg1_lastzdate"),
                           get("Numofzrep"),   get("NumTaxratechg"),
                           get("NumResets"),   get("srvDate1")};
            });
        },
        [this, model_code](const JobResult&) {
            // A refused model query with a port error: the register is gone.
            if (*model_code == 301 && link_.PortOpened) bt_DiscnctClick();
        });
}

// With no open port the user gets error 305 and no job is started.
void TForm1::bt_getp1Click() {
    ClrStsAll();
    if (link_.PortOpened)
        bt_FillClick();
    else
        ShowerrWind(ecr::ErrCodeToStr(305));
}

// An unticked status group with an open port means there is nothing to read, and the click ends
// without a message.
void TForm1::bt_getp5Click() {
    ClrStsAll();
    if (!link_.PortOpened)
        ShowerrWind(ecr::ErrCodeToStr(305));
    else if (child<QCheckBox>("cb_status")->isChecked())
        bt_gtStsClick();
}

// Reads the status block as a chain: fiscal memory state, register status, shift length, first and
// last Z report. Unlike bt_FillClick, the first failed command ends it, and what was shown up to
// then stays.
void TForm1::bt_gtStsClick() {
    if (jobRunning()) {
        // The first command is turned away; the read ends there.
        ReportBusy(*this);
        return;
    }
    ClrStsAll();
    hideblckedinfo();
    auto e = [this](const char* name) { return child<QLineEdit>(name); };
    // These two are emptied first because the read may not reach them; the interval is written
    // only for an open shift.
    e("shftinterval")->clear();
    e("LastClRcpt")->clear();
    // Copied before the job starts, so the job splits and joins with fixed separators and does not
    // read link_ for them.
    const char date_sep = link_.DateSep;
    const char time_sep = link_.TimeSep;
    startJob([this, date_sep, time_sep](JobContext& ctx) {
        auto set = [&](const char* name, const QString& text) {
            ctx.gui([this, name, text] { child<QLineEdit>(name)->setText(text); });
        };
        ecr::TStringDynArray f;
        auto run = [&](const char* line) {
            const int32_t code = ctx.exec(line, f);
            // StepFailed reports the failure here, so callers just return on false.
            if (f[0] == "0") return true;
            const bool stopped = ctx.stopped();
            ctx.gui([this, code, stopped] { StepFailed(*this, code, stopped); });
            return false;
        };

        if (!run("get_fm_status;")) return;
        {
            // The balance is field 8 minus field 7 and needs both as numbers: "120" and "1825"
            // give 1705. If either does not convert, the box is emptied.
            bool ok7 = false, ok8 = false;
            const long long z7 = field(f, 7).trimmed().toLongLong(&ok7);
            const long long z8 = field(f, 8).trimmed().toLongLong(&ok8);
            set("ZRepbalance", ok7 && ok8 ? QString::number(z8 - z7) : QString());
        }
        if (!run("get_status;")) return;
        const QString cashier = field(f, 1);
        set("CashrN", cashier == "0" ? " -" : cashier);
        const QString shift_raw = field(f, 2);
        set("Shift_opn", shift_raw);
        static const WMsg kRcpt[] = {WMsg::RcptClosed, WMsg::RcptSale, WMsg::RcptPayment,
                                     WMsg::RcptReturn};
        bool num_ok = false;
        const int rs = field(f, 3).toInt(&num_ok);
        set("rcpt_sts", num_ok && rs >= 0 && rs <= 3 ? W(kRcpt[rs]) : QString("???"));
        const QString start_date = field(f, 10);
        const QString start_time = field(f, 11);
        set("strt_date", start_date);
        set("strt_time", start_time);
        set("ShiftNum", field(f, 13));
        set("LastClRcpt", field(f, 14));
        set("Lstrcppreshift", field(f, 15));
        // f is captured as a copy, since the next command reuses it before or while the window
        // handles this answer.
        ctx.gui([this, f] { setBlocked(f); });

        // The length is worked out for the raw value "1" only. Until the words are set further
        // down the box shows that raw value, so an early return here leaves it standing.
        if (shift_raw == "1") {
            auto data_error = [&] { ctx.status(1, W(WMsg::DataError)); };
            // Day comes first: with '.' as separator "05.03.24" splits into 05, 03 and 24, and the
            // two-digit year becomes 2024. A text that does not give exactly three parts is
            // reported as a data error and ends the read.
            const QStringList d = start_date.split(QChar::fromLatin1(date_sep));
            const QStringList t = start_time.split(QChar::fromLatin1(time_sep));
            if (d.size() != 3 || t.size() != 3) {
                data_error();
                return;
            }
            const QString year =
                d[2].trimmed().size() == 2 ? "20" + d[2].trimmed() : d[2].trimmed();
            const QDateTime start(QDate(year.toInt(), d[1].toInt(), d[0].toInt()),
                                  QTime(t[0].toInt(), t[1].toInt(), t[2].toInt()));
            if (!run("get_date_time_sep")) return;
            const QDateTime now(
                QDate(field(f, 3).toInt(), field(f, 2).toInt(), field(f, 1).toInt()),
                QTime(field(f, 4).toInt(), field(f, 5).toInt(), field(f, 6).toInt()));
            // Text that is no number converts to 0, and a day or month of 0 makes the date
            // invalid, so such answers are caught here before the subtraction.
            if (!start.isValid() || !now.isValid()) {
                data_error();
                return;
            }
            // The absolute value keeps the length positive if the register's clock is behind the
            // start. Hours are not wrapped at 24: 93784 seconds give 26, 03 and 04.
            const qint64 secs = std::llabs(start.secsTo(now));
            // Passed once but used twice: arg replaces both %2 marks in the pattern.
            const QChar sep = QChar::fromLatin1(time_sep);
            set("shftinterval", QString("%1%2%3%2%4")
                                    .arg(secs / 3600, 2, 10, QLatin1Char('0'))
                                    .arg(sep)
                                    .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
                                    .arg(secs % 60, 2, 10, QLatin1Char('0')));
        }
        // Any value but "0" counts as an open shift, a wider test than the one for the length
        // above.
        if (shift_raw != "0") {
            set("Shift_opn", W(WMsg::ShiftOpen));
        } else {
            set("Shift_opn", W(WMsg::ShiftClosed));
            // The start and number sent for a closed shift were already written above, so they are
            // replaced by dashes here.
            for (const char* name : {"ShiftNum", "strt_date", "strt_time"}) set(name, " -");
        }
        if (!run("read_fm_table;3;1;")) return;
        set("Z1Date", f.size() == 1 ? " - " : field(f, 2));
        if (!run("read_fm_table;3;0;")) return;
        set("repLastzrepn", f.size() == 1 ? " - " : field(f, 1));
        set("repLastzrepdate", f.size() == 1 ? " - " : field(f, 2));

        ctx.gui([this] {
            auto e = [this](const char* name) { return child<QLineEdit>(name); };
            // The status record holds page C's file lines, in their order.
            infstatus.clear();
            // Rebuilt in table order from what the boxes show, and only after every command has
            // succeeded; an earlier return leaves the previous record in place. Rows not marked as
            // saved are skipped, so positions in infstatus follow the saved rows and not the
            // table's row numbers.
            for (const controls::Control& c : controls::kPageC.rows) {
                if (!c.save.saved) continue;
                if (c.kind == controls::Kind::Check)
                    infstatus << (child<QCheckBox>(c.name)->isChecked() ? "1" : "0");
                else
                    infstatus << e(c.name)->text();
            }
        });
    });
}

// A short form of the status read: one get_status, whose answer ShowSts1 displays. Code, stop
// state and a copy of the answer travel to the window together.
void TForm1::GetSts1() {
    if (jobRunning()) {
        ReportBusy(*this);
        return;
    }
    startJob([this](JobContext& ctx) {
        ecr::TStringDynArray f;
        const int32_t code = ctx.exec("get_status;", f);
        const bool stopped = ctx.stopped();
        ctx.gui([this, code, stopped, f] {
            // A stop that came after the register answered leaves the answer standing.
            if (stopped && (f.empty() || f[0] != "0")) {
                StepFailed(*this, code, stopped);
                return;
            }
            ShowSts1(code, f);
        });
    });
}

// On a refused or empty answer only the error is shown, and the boxes keep their values. The empty
// test must come first, since f[0] is read right after it.
void TForm1::ShowSts1(int32_t code, const ecr::TStringDynArray& f) {
    if (f.empty() || f[0] != "0") {
        ShowerrWind(ecr::ErrCodeToStr(code));
        return;
    }
    child<QLineEdit>("CashrN")->setText(field(f, 1));
    const char* const boxes[] = {"cb_X2", "cb_X3", "cb_X5", "cb_X6"};
    // Fields 4 to 7 map to the four ticks in order, so i = 2 puts field 6 into cb_X5. Only "1"
    // sets a tick; a missing field clears it.
    for (size_t i = 0; i < 4; ++i) child<QCheckBox>(boxes[i])->setChecked(field(f, 4 + i) == "1");
    setBlocked(f);
    // Reached only with a good answer, after the boxes and the block display are up to date.
    NoError();
}

}  // namespace app
