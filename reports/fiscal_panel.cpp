#include "fiscal_panel.h"

#include <QAction>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSpinBox>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>

#include "fm_daily.h"
#include "fm_range.h"
#include "open_file_dialog.h"
#include "page_host.h"
#include "qt_text.h"
#include "result_codes.h"

namespace reports {
namespace {

using app::ToPath;
using app::U;
using app::W;
using texts::WMsg;

// Made without a parent, like the other helpers' widgets; the layout it is put into later gives it
// an owner.
QPushButton* RunButton(const char* name, const char* hint) {
    auto* b = new QPushButton(QStringLiteral("Виконати"));
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromUtf8(hint));
    return b;
}

QDateEdit* Picker(const char* name, const char* hint) {
    auto* d = new QDateEdit(QDate::currentDate());
    d->setObjectName(QString::fromLatin1(name));
    d->setToolTip(QString::fromUtf8(hint));
    d->setCalendarPopup(true);
    // The register's packed dates start on 01.01.2000.
    d->setMinimumDate(QDate(2000, 1, 1));
    return d;
}

// Starts at 1, although 0 can be entered; the top is the largest 32-bit number.
QSpinBox* Number(const char* name, const char* hint) {
    auto* s = new QSpinBox;
    s->setObjectName(QString::fromLatin1(name));
    s->setToolTip(QString::fromUtf8(hint));
    s->setRange(0, std::numeric_limits<int32_t>::max());
    s->setValue(1);
    return s;
}

QLabel* Caption(const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text));
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Hands the date on as three numbers, so no date format comes into it.
CalDate ToCal(const QDate& d) {
    return {d.year(), d.month(), d.day()};
}

}  // namespace

FiscalPanel::FiscalPanel(app::PageHost& form, GridHost grid, QWidget* parent)
    : QWidget(parent), form_(form), grid_(std::move(grid)) {
    setObjectName(QStringLiteral("FiscalPanel"));
    auto* g = new QGridLayout(this);

    bt_701 = RunButton("bt_701", "Роздрукувати фіскальний звіт 701 на ЕККА");
    Bt_702 = RunButton("Bt_702", "Роздрукувати фіскальний звіт 702 на ЕККА");
    bt_703 = RunButton("bt_703", "Роздрукувати фіскальний звіт 703 на ЕККА");
    bt_704 = RunButton("bt_704", "Роздрукувати фіскальний звіт 704 на ЕККА");
    bt_705 = RunButton("bt_705", "Роздрукувати фіскальний звіт 705 на ЕККА");
    DateTimePicker2 = Picker("DateTimePicker2", "Початкове значення дати");
    DateTimePicker4 = Picker("DateTimePicker4", "Кінцеве значення дати");
    DateTimePicker5 = Picker("DateTimePicker5", "Початкове значення дати");
    DateTimePicker6 = Picker("DateTimePicker6", "Кінцеве значення дати");
    SpinEdit1 = Number("SpinEdit1", "Початкове значення");
    SpinEdit2 = Number("SpinEdit2", "Кінцеве значення");
    SpinEdit3 = Number("SpinEdit3", "Початкове значення");
    SpinEdit4 = Number("SpinEdit4", "Кінцеве значення");

    int row = 0;
    g->addWidget(Caption("lb_701", "Звіт фіскальної пам''яті 701"), row, 0);
    g->addWidget(gate(bt_701), row++, 3);
    struct Ranged {
        const char* label;
        const char* text;
        QWidget* start;
        QWidget* end;
        QPushButton* run;
    };
    const Ranged ranged[] = {
        {"lb_702", "Звіт фіскальної пам'яті по датах 702", DateTimePicker2, DateTimePicker4,
         Bt_702},
        {"lb_703", "Звіт фіскальної пам'яті по датах, скорочений 703", DateTimePicker5,
         DateTimePicker6, bt_703},
        {"lb_704", "Звіт фіскальної пам'яті по номерах 704", SpinEdit1, SpinEdit2, bt_704},
        {"lb_705", "Звіт фіскальної пам'яті по номерах, скорочений 705", SpinEdit3, SpinEdit4,
         bt_705},
    };
    for (const Ranged& r : ranged) {
        g->addWidget(Caption(r.label, r.text), row, 0);
        g->addWidget(r.start, row, 1);
        g->addWidget(r.end, row, 2);
        g->addWidget(gate(r.run), row++, 3);
    }

    fiscrepnum = new QSpinBox;
    fiscrepnum->setObjectName(QStringLiteral("fiscrepnum"));
    fiscrepnum->setToolTip(QStringLiteral(
        "При вводі значення, що перевищує кількість звітів виводяться всі, в іншому випадку "
        "вказаний запис."));
    fiscrepnum->setRange(1, 2560);
    bt_f3 = new QPushButton(QStringLiteral("Отримати"));
    bt_f3->setObjectName(QStringLiteral("bt_f3"));
    bt_f3->setToolTip(QStringLiteral("Отримати вибрані щоденні звіти із фіскальної пам'яті"));
    bt_rdfmtbl3 = new QPushButton(QStringLiteral("Відкрити"));
    bt_rdfmtbl3->setObjectName(QStringLiteral("bt_rdfmtbl3"));
    bt_rdfmtbl3->setToolTip(
        QStringLiteral("Відкрити файл з отриманими денними звітами із фіскальної пам'яті"));
    g->addWidget(Caption("lb_fiscrepnum", "Допустимий діапазон вводу  [1.. 2560 ]"), row, 0);
    g->addWidget(fiscrepnum, row, 1);
    g->addWidget(gate(bt_f3), row, 2);
    g->addWidget(bt_rdfmtbl3, row++, 3);

    // The service-report access code: five digits, kept in the settings file.
    FmAccessCode = new QLineEdit;
    FmAccessCode->setObjectName(QStringLiteral("FmAccessCode"));
    FmAccessCode->setToolTip(QStringLiteral("Код доступу до сервісних звітів 701-705"));
    FmAccessCode->setMaxLength(5);
    FmAccessCode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this));
    FmAccessCode->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    FmAccessCode->setText(QString::fromStdString(accessCode()));
    g->addWidget(Caption("lb_FmAccessCode", "Код доступу"), row, 0);
    g->addWidget(FmAccessCode, row++, 1);
    g->setRowStretch(row, 1);
    g->setColumnStretch(4, 1);

    FM1_ = new QAction(QStringLiteral("FM"), this);
    FM1_->setObjectName(QStringLiteral("FM1"));

    connect(bt_701, &QPushButton::clicked, this, &FiscalPanel::bt_701Click);
    connect(Bt_702, &QPushButton::clicked, this, &FiscalPanel::Bt_702Click);
    connect(bt_703, &QPushButton::clicked, this, &FiscalPanel::bt_703Click);
    connect(bt_704, &QPushButton::clicked, this, &FiscalPanel::bt_704Click);
    connect(bt_705, &QPushButton::clicked, this, &FiscalPanel::bt_705Click);
    connect(bt_f3, &QPushButton::clicked, this, &FiscalPanel::bt_f3Click);
    connect(bt_rdfmtbl3, &QPushButton::clicked, this, &FiscalPanel::bt_rdfmtbl3Click);
    connect(FM1_, &QAction::triggered, this, &FiscalPanel::FM1Click);
    connect(FmAccessCode, &QLineEdit::editingFinished, this, &FiscalPanel::FmAccessCodeChange);
}

QWidget* FiscalPanel::gate(QWidget* control) {
    auto* g = new QWidget;
    g->setObjectName(control->objectName() + QStringLiteral("Gate"));
    auto* l = new QHBoxLayout(g);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(control);
    // The register buttons rest while a job runs; their own enabled state is the block's.
    if (!gates_) gates_ = new app::JobControls(form_.jobs(), this);
    gates_->add(g);
    return g;
}

void FiscalPanel::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The window's short date form is set once the settings are read.
    if (!form_.ShortDateFormat.isEmpty()) {
        // Done at every showing, so a format set or changed since the last one is picked up.
        for (QDateEdit* d : {DateTimePicker2, DateTimePicker4, DateTimePicker5, DateTimePicker6})
            d->setDisplayFormat(form_.ShortDateFormat);
    }
}

// Reads the stored code, not the text in the field: what the user types counts for a report once
// FmAccessCodeChange has saved it.
std::string FiscalPanel::accessCode() const {
    return AccessCodeOrDefault(
        form_.ReadIni(std::string(kAccessCodeSection), std::string(kAccessCodeKey)));
}

void FiscalPanel::FmAccessCodeChange() {
    const std::string text = FmAccessCode->text().toStdString();
    // editingFinished also comes when the field is left without a change; nothing is checked or
    // written then.
    if (text == accessCode()) return;
    if (!IsAccessCode(text)) {
        form_.DlgVM(0, W(WMsg::FmAccessCodeBad));
        // A refused code does not stay in the field, which goes back to the one the reports will
        // use.
        FmAccessCode->setText(QString::fromStdString(accessCode()));
        return;
    }
    // If the settings cannot be written, the field returns to the code still in force instead of
    // showing one that was not saved.
    if (!form_.WriteIni(std::string(kAccessCodeSection), std::string(kAccessCodeKey), text))
        FmAccessCode->setText(QString::fromStdString(accessCode()));
}

// --- the reports the register prints ---

void FiscalPanel::runReport(const std::string& line) {
    auto out = std::make_shared<std::optional<app::Answer>>();
    app::RunJob(
        form_,
        [line, out, sent = commandSent_](app::JobContext& ctx) {
            if (sent) sent(line);
            out->emplace(ctx.ask(line));
        },
        [this, out](const app::JobResult& r) {
            if (r.failed || !*out) return;
            const app::Answer& a = **out;
            if (a.ok())
                form_.NoError();
            else
                app::StepFailed(form_, a.code(), r.stopped);
        });
}

// The window shows the general text of code 302; the message line then names the cause, a start
// after the end.
void FiscalPanel::refuseRange() {
    form_.ShowerrWind(ecr::ErrCodeToStr(302));
    form_.msg_put(W(WMsg::RangeStartAfterEnd));
}

void FiscalPanel::bt_701Click() {
    form_.ClrStsAll();
    form_.msg_put(U(FmReportLogLine(701)));
    runReport(FmReport701Line(accessCode()));
}

void FiscalPanel::byDates(int report, QDateEdit* start, QDateEdit* end) {
    form_.ClrStsAll();
    // The dates are the pickers' own: no date text of the PC's locale is read back.
    const QDate s = start->date();
    const QDate e = end->date();
    from_ = s.toString(form_.ShortDateFormat);
    to_ = e.toString(form_.ShortDateFormat);
    form_.msg_put(U(FmReportLogLine(report, from_.toStdString(), to_.toStdString())));
    std::string line;
    std::string bad;
    if (FmReportDatesLine(report, accessCode(), ToCal(s), ToCal(e), line, &bad) != 0) {
        if (bad.empty())
            refuseRange();
        else
            form_.msg_put(W(WMsg::FmWrongParam) + ": " + U(bad));
        return;
    }
    runReport(line);
}

void FiscalPanel::byNumbers(int report, QSpinBox* start, QSpinBox* end) {
    form_.ClrStsAll();
    from_ = QString::number(start->value());
    to_ = QString::number(end->value());
    form_.msg_put(U(FmReportLogLine(report, from_.toStdString(), to_.toStdString())));
    std::string line;
    if (FmReportNumbersLine(report, accessCode(), start->value(), end->value(), line) != 0) {
        refuseRange();
        return;
    }
    runReport(line);
}

// The pickers do not pair up by number: 702 uses 2 and 4, while 703 uses 5 and 6.
void FiscalPanel::Bt_702Click() {
    byDates(702, DateTimePicker2, DateTimePicker4);
}

void FiscalPanel::bt_703Click() {
    byDates(703, DateTimePicker5, DateTimePicker6);
}

void FiscalPanel::bt_704Click() {
    byNumbers(704, SpinEdit1, SpinEdit2);
}

void FiscalPanel::bt_705Click() {
    byNumbers(705, SpinEdit3, SpinEdit4);
}

// --- daily records ---

void FiscalPanel::bt_f3Click() {
    form_.ClrStsAll();
    grid_.take();
    grid_.grid->clear();
    grid_.notify(Fit::None);
    from_ = QString::number(fiscrepnum->value());
    const std::string line = FmDailyFetchLine(fiscrepnum->value());
    struct Out {
        int32_t code = 0;
        ecr::TStringDynArray fields;
        std::string file;
    };
    auto out = std::make_shared<Out>();
    app::RunJob(
        form_,
        [line, out, sent = commandSent_](app::JobContext& ctx) {
            if (sent) sent(line);
            out->code = ctx.exec(line, out->fields);
            out->file = ctx.link.FmFileName;
        },
        [this, out](const app::JobResult& r) {
            if (r.failed) return;
            const ecr::TStringDynArray& f = out->fields;
            if (f.empty() || f[0] != "0") {
                app::StepFailed(form_, out->code, r.stopped);
                return;
            }
            if (f.size() <= 1) {
                form_.msg_put(W(WMsg::FmNoReports));
                return;
            }
            const QString file = app::FromAnsi(out->file);
            form_.CurFileName = file;
            form_.msg_put(W(WMsg::FmSavedIn) + " " + QDir::current().filePath(file));
            // The link names its reply files in code page 1251, byte for byte.
            showDaily(std::filesystem::path(out->file), true, false);
        });
}

void FiscalPanel::bt_rdfmtbl3Click() {
    form_.ClrStsAll();
    OpenFileAsk ask;
    ask.objectName = "OpenDialog1";
    ask.title = W(WMsg::FmChooseFile) + " ";
    ask.filter =
        QStringLiteral("FM reports files *.bin  (") +
        QString::fromLatin1(kFmDailyFilter.data(), static_cast<qsizetype>(kFmDailyFilter.size())) +
        QStringLiteral(")");
    ask.folder = QDir::currentPath();
    const std::optional<QString> file = AskOpenFile(form_, ask);
    if (!file) return;
    form_.CurFileName = *file;
    form_.msg_put(W(WMsg::FmFile) + ": " + *file);
    showDaily(ToPath(*file), false, true);
}

void FiscalPanel::showDaily(const std::filesystem::path& path, bool csv, bool opening) {
    ReportGrid& grid = *grid_.grid;
    grid_.take();
    grid.clear();
    const FmDailyFile f = ReadFmDailyFile(path, form_.link().DateSep);
    if (f.code == 311) {
        grid_.notify(Fit::None);
        form_.msg_put(U(f.message));
        return;
    }
    if (f.code != 0) {
        // A size that is not a whole number of records: nothing of it is shown, and the
        // message names the real error, never the text of code 0.
        grid_.notify(Fit::None);
        form_.ShowerrWind(ecr::ErrCodeToStr(f.code));
        if (opening) form_.msg_put(U(f.message));
        return;
    }
    grid.setColCount(static_cast<int>(kFmDailyColumns));
    const std::vector<std::string> titles = FmDailyTitles();
    grid.setRow(0, std::span<const std::string>(titles));
    grid.reserveRows(static_cast<int>(f.lines.size()) + 2);
    int row = 1;
    RowFn sink([&grid, &row](Cells cells) {
        grid.setRow(row++, cells);
        grid.addRow();
    });
    FmDailyRows(f, sink);
    grid_.notify(Fit::Autosize);
    if (!csv) return;
    // The copy goes to the working folder, beside the records file.
    const std::filesystem::path copy = FmDailyCsvPath(std::filesystem::current_path(), path);
    std::string error;
    if (!WriteFmDailyCsv(f, copy, &error))
        form_.DlgVM(1,
                    W(WMsg::FileWriteError)
                        .arg(app::FromAnsi(copy.string()), QString::fromLocal8Bit(error.c_str())));
}

// --- the range file ---

void FiscalPanel::FM1Click() {
    const FmRangeResult r =
        ReadFMBin(std::filesystem::path(kFmRangeFile), std::filesystem::current_path());
    if (r.code == 311 || r.code == 312)
        form_.ShowerrWind(app::ToAnsi(U(r.message)));
    else
        form_.msg_put(U(r.message));
}

}  // namespace reports
