#include "main_form.h"

#include "page_jobs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include "control_check.h"
#include "cp1251.h"
#include "file_tools.h"
#include "goods_page.h"
#include "goods_transfers.h"
#include "model.h"
#include "other_settings_page.h"
#include "page_look.h"
#include "platform/printing.h"
#include "profile_buttons.h"
#include "range_dialog.h"
#include "receipt_page.h"
#include "reports_page.h"
#include "result_codes.h"
#include "settings_page.h"
#include "status_panel.h"

#include "goods_files_ui.h"
#include "goods_panel.h"

namespace app {

using texts::WMsg;

namespace {

// The separator the locale puts between the parts of a short date (or a time). A format
// whose parts stand apart by blanks only (the C locale's "d MMM yyyy") has none: fallback.
QChar separatorOf(const QString& format, QChar fallback) {
    // Letters, blanks and quote marks are skipped: "dd.MM.yyyy" gives a dot and "M/d/yy" a slash.
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\'')) return c;
    }
    return fallback;
}

// The scrolled content of the window: at least 900 by 650, and never smaller than what its
// pages need, so a taller group makes the form scroll instead of squeezing its neighbours.
class FormContent : public QWidget {
  public:
    QSize minimumSizeHint() const override {
        return QWidget::minimumSizeHint().expandedTo(QSize(900, 650));
    }
};

}  // namespace

TForm1::TForm1(FormOptions options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)), ini_(options_.iniPath) {
    setObjectName("Form1");
    if (options_.desktop) {
        desktop_ = options_.desktop;
    } else {
        own_desktop_ = std::make_unique<platform::QtDesktop>();
        desktop_ = own_desktop_.get();
    }
    if (!options_.endProgram) options_.endProgram = [] { QCoreApplication::exit(0); };
    link_.EcrModel.clear();
    const auto table = ports_;
    link_.sio.setResolver([table](int n) {
        std::lock_guard lock(table->mutex);
        const auto it = table->paths.find(n);
        return it == table->paths.end() ? std::string() : it->second;
    });
    JobRunner::Feedback feedback;
    feedback.status = [this](int panel, const QString& text) { putSts(panel, text); };
    feedback.log = [this](const QString& text) { msg_put(text); };
    feedback.error = [this](const QString& text) { ShowerrWind(ToAnsi(text)); };
    jobs_ = std::make_unique<JobRunner>(link_, std::move(feedback));
    // No new job once the window is closing or a disconnect waits for the running one.
    jobs_->admit = [this] { return !closing_ && !pending_disconnect_; };
    jobs_->idle = [this] { jobsIdle(); };
    connect(jobs_.get(), &JobRunner::jobStarted, this, &TForm1::jobStarted);
    connect(jobs_.get(), &JobRunner::jobFinished, this, &TForm1::jobFinished);
    gates_ = new JobControls(*jobs_, this);
    bindLinkHooks();
    buildWindow();
    // The register buttons rest while a job runs; a disconnect stays at hand to stop it.
    FormCreate();
    fitStartSize();
}

TForm1::~TForm1() {
    // Hidden while the window is still whole: its editors lose the focus now, and their
    // handlers reach a live window, not one that QWidget's destructor is closing.
    hide();
    // A running job ends between packets; nothing is killed.
    jobs_->shutdown();
    // The pages go while the window they call is still whole.
    delete takeCentralWidget();
    delete menuWidget();
}

// --- the worker ---

void TForm1::bindLinkHooks() {
    // The link calls these on the worker thread during a job; they join the job's queued
    // calls, so they reach the window in the order they happened.
    GuiQueue* q = &jobs_->gui();
    link_.hooks.status = [this, q](int panel, const std::string& text) {
        q->post([this, panel, text] { putSts(panel, FromAnsi(text)); });
    };
    link_.hooks.msg_put = [this, q](const std::string& text) {
        q->post([this, text] { msg_put(text); });
    };
    link_.hooks.disconnect = [this, q] {
        // The window follows once the job has ended (jobEnded sees the closed port).
        q->post([this] {
            if (!jobRunning()) linkLost();
        });
    };
    link_.hooks.beep = [this, q](int freq, int ms) {
        q->post([this, freq, ms] { desktop_->beep(freq, ms); });
    };
}

bool TForm1::startJob(std::function<void(JobContext&)> work,
                      std::function<void(const JobResult&)> done) {
    return jobs_->start(std::move(work), std::move(done));
}

void TForm1::jobsIdle() {
    if (closing_) {
        finishClose();
        return;
    }
    // A disconnect asked for during the job, or a port the link closed after a port error.
    if (pending_disconnect_ || (connected_ && !link_.PortOpened)) {
        pending_disconnect_ = false;
        bt_DiscnctClick();
    }
}

QWidget* TForm1::busyGate(QWidget* control) {
    auto* gate = new QWidget;
    gate->setObjectName(control->objectName() + "Gate");
    auto* l = new QHBoxLayout(gate);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(control);
    gates_->add(gate);
    return gate;
}

// --- window set-up ---

void TForm1::buildWindow() {
    setMinimumSize(400, 300);
    PageLook::PaintPage(this);

    DataExchange = new QTabWidget;
    DataExchange->setObjectName("DataExchange");
    DataExchange->setUsesScrollButtons(true);
    struct PageDef {
        const char* name;
        const char* caption;  // the design caption; setwords gives the build's text
    };
    static const PageDef kPages[] = {
        {"ConnctECRInfSheet", "Зв'язок та дані"},
        {"DBsheet", "DataBase"},
        {"Repssheet", "Звіти"},
        {"SettSheet", "Налаштування"},
        {"rcptsheet", "Параметри друку та чека"},
        {"ViewSheet", "Повідомлення програми"},
        {"othersettsheet", "Додаткові налаштування"},
    };
    for (const PageDef& p : kPages) {
        QWidget* page = nullptr;
        const QString name = QString::fromLatin1(p.name);
        if (name == "ConnctECRInfSheet") {
            page = buildConnectionPage();
        } else if (name == "Repssheet") {
            page = buildReportsPage();
            reportsPage_ = new reports::ReportsPage(*this, page);
        } else if (name == "ViewSheet") {
            page = buildLogPage();
        } else if (name == "DBsheet") {
            goodsPage_ = new goods::GoodsPage(*this);
            goodsTransfers_ = new goods::GoodsTransfers(*this, *goodsPage_);
            page = goodsPage_;
        } else if (name == "SettSheet") {
            page = settings_page_ = new SettingsPage(*this);
        } else if (name == "rcptsheet") {
            page = receipt_page_ = new ReceiptPage(*this);
        } else if (name == "othersettsheet") {
            page = other_settings_page_ = new OtherSettingsPage(*this);
        } else {
            page = new QWidget;
            new QVBoxLayout(page);
        }
        page->setObjectName(name);
        PageLook::PaintPage(page);
        DataExchange->addTab(page, QString::fromUtf8(p.caption));
    }
    DataExchange->setTabVisible(6, false);
    goodsFiles_ = new goods::GoodsFilesUi(*this, *goodsPage_);
    goodsPanel_ = new reports::GoodsPanel(*this, *reportsPage_, *goodsTransfers_);

    auto* content = new FormContent;
    content->setObjectName("FormContent");
    auto* cl = new QVBoxLayout(content);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(DataExchange);
    auto* scroll = new QScrollArea;
    scroll->setObjectName("FormScroll");
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    setCentralWidget(scroll);
    // The connection page's send and select buttons work on page D.
    connect(child<QPushButton>("bt_sndp1"), &QPushButton::clicked, settings_page_,
            &SettingsPage::bt_putp2Click);
    connect(child<QPushButton>("bt_seldeselp1"), &QPushButton::clicked, settings_page_,
            &SettingsPage::bt_seldeselallp2Click);
    profile_buttons_ = new ProfileButtons(*this);
    file_tools_ = new FileTools(*this);

    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar1");
    // The two panels share the bar; panel 1, which carries the messages, takes the larger part.
    for (int i = 0; i < 2; ++i) {
        panels_[i] = new StatusPanel;
        panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        panels_[i]->setMaximumWidth(i == 0 ? 600 : QWIDGETSIZE_MAX);
        bar->addWidget(panels_[i], i == 0 ? 1 : 2);
    }
    buildMenu();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (auto* t = child<QDateTimeEdit>("DateTimePicker3")) t->setTime(QTime::currentTime());
    });
}

void TForm1::fitStartSize() {
    // Page A whole at the running font: the scrolled content needs no scroll bar on it.
    QSize pages;
    for (int i = 0; i < DataExchange->count(); ++i)
        if (DataExchange->isTabVisible(i))
            pages = pages.expandedTo(DataExchange->widget(i)->sizeHint());
    // The tab row and the frame.
    const QSize tabs = (DataExchange->sizeHint() - pages).expandedTo(QSize(0, 0));
    auto* scroll = findChild<QScrollArea*>("FormScroll");
    const QSize content = (DataExchange->widget(0)->sizeHint() + tabs)
                              .expandedTo(scroll->widget()->minimumSizeHint());
    const int frame = 2 * scroll->frameWidth();
    QSize size(content.width() + frame, content.height() + frame + menuBar()->sizeHint().height() +
                                            statusBar()->sizeHint().height());
    size = size.expandedTo(QSize(1000, 760)).expandedTo(minimumSize());
    if (const QScreen* s = screen()) size = size.boundedTo(s->availableGeometry().size());
    resize(size);
}

QWidget* TForm1::buildLogPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption));
        b->setObjectName(name);
        bar->addWidget(b);
        return b;
    };
    connect(button("bt_svview", "Зберегти"), &QPushButton::clicked, this, &TForm1::bt_svviewClick);
    connect(button("bt_prnview", "Друк"), &QPushButton::clicked, this, &TForm1::bt_prnviewClick);
    connect(button("bt_Clear", "Очистити"), &QPushButton::clicked, this, &TForm1::bt_ClearClick);
    button("bt_whichEcr", "which ECR");  // has no action
    cb_msgenbl = new QCheckBox(QString::fromUtf8("Повідомлення дозволити/заборонити "));
    cb_msgenbl->setObjectName("cb_msgenbl");
    // The toggled signal also fires when code changes the box, so restoring "on" in FormCreate
    // writes the setting back once.
    connect(cb_msgenbl, &QCheckBox::toggled, this, &TForm1::cb_msgenblClick);
    bar->addWidget(cb_msgenbl);
    bar->addStretch();
    v->addLayout(bar);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName("Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font("Courier New");
    font.setStyleHint(QFont::Monospace);
    Memo1->setFont(font);
    QPalette mp = Memo1->palette();
    mp.setColor(QPalette::Base, Qt::black);
    mp.setColor(QPalette::Text, QColor(0x00, 0xFF, 0x00));
    Memo1->setPalette(mp);
    // Memo1Change watches the length of the log through this signal, so lines added by code count
    // as well as typed ones.
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TForm1::Memo1Change);
    v->addWidget(Memo1, 1);
    return page;
}

void TForm1::FormCreate() {
    // 1. The model and the icon.
    const QString model = FromAnsi(ReadIni("Ecr", "Model"));
    cb_ecrtyp->setEditText(model);
    applyModelIcon(model);
    // 3. The build's texts.
#ifndef NDEBUG
    // A table row the builders did not make would lose its text or profile line unseen.
    if (const QStringList problems = CheckControlTables(*this); !problems.isEmpty())
        qFatal("%s", qPrintable(problems.join('\n')));
#endif
    setwords();
    // 4. Device blocks start unticked and disabled.
    if (auto* cb = child<QCheckBox>("cb_status")) cb->setChecked(false);
    cb_statusClick();
    if (auto* g = child<QGroupBox>("grECRinf")) g->setEnabled(true);
    // 6. The receipt-state hint.
    if (auto* r = child<QLineEdit>("rcpt_sts")) r->setToolTip(W(WMsg::RcptStateHint));
    // 8, 9. No tab under the mouse yet; the caption.
    DataExchange->setProperty("tag", -1);
    ProgTitle = W(WMsg::Title);
    setWindowTitle(ProgTitle);
    // 10. The select toggles run twice: every block starts deselected.
    for (int i = 0; i < 2; ++i) reportsPage_->Button14Click();
    // 12. The scratch lists.
    TmpList.clear();
    TmpList3.clear();
    link_.BulkNoSave = false;
    // 13. Port settings and the working folder.
    readSettings();
    OkFlag = 0;
    // 14-17.
    link_.GdsSelMode = 0;
    const QLocale locale;
    const QChar ds = separatorOf(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('.'));
    const QChar ts = separatorOf(locale.timeFormat(QLocale::LongFormat), QLatin1Char(':'));
    ShortDateFormat = QString("dd%1MM%1yyyy").arg(ds);
    if (ds.unicode() < 0x80) link_.DateSep = static_cast<char>(ds.unicode());
    if (ts.unicode() < 0x80) link_.TimeSep = static_cast<char>(ts.unicode());
    link_.PortOpened = false;
    // The identity record that mk_pers writes is a setting of its own.
    const std::string identity = ReadIni("Ecr", "PersIdentity");
    link_.PersIdentity = identity == kIniMissing ? std::string() : identity;
    // 19. The log switch.
    cb_msgenbl->setChecked(QString::fromStdString(ReadIni("Options", "Msg")).toLower() == "on");
}

void TForm1::readSettings() {
    if (!ini_.exists()) {
        const QString path = QString::fromStdString(std::filesystem::absolute(ini_.path()));
        DlgVM(1, path + " - " + " " + W(WMsg::FileNotFound) + ". " + "\n\r" + "prtset");
        return;
    }
    ecr::TPortCfg& c = link_.PortCfg;
    struct NumKey {
        const char* key;
        int* target;
    };
    // The five numbers are collected in locals first. One that is not a whole number ends the
    // function before link_.PortCfg is touched, and the switches and the working folder are then
    // not read either.
    int port = 0, baud = 0, parity = 0, bits = 0, stop = 0;
    const NumKey keys[] = {{"Port", &port},
                           {"ibaudrate", &baud},
                           {"iparity", &parity},
                           {"ibytesize", &bits},
                           {"istopbits", &stop}};
    for (const NumKey& k : keys) {
        // A missing key returns kIniMissing, which is no number, so it is reported in the same way
        // as a wrong value.
        const QString v = QString::fromStdString(ReadIni("Options", k.key)).trimmed();
        bool ok = false;
        *k.target = v.toInt(&ok);
        if (!ok) {
            // The rest of the port settings keep their zero values.
            DlgVM(1, W(WMsg::NotAnInteger).arg(FromAnsi(v.toStdString())));
            return;
        }
    }
    c.PortNo = port;
    ecr::SetBaudIdx(c, baud);
    ecr::SetParityIdx(c, parity);
    ecr::SetDataBitsIdx(c, bits);
    ecr::SetStopBitsIdx(c, stop);
    // A missing switch reads as off, because IniToBool accepts just "T" and "t".
    c.RtsCts = IniToBool(ReadIni("Options", "Hw"));
    c.XonXoff = IniToBool(ReadIni("Options", "Sw"));
    c.DtrOn = IniToBool(ReadIni("Options", "Dtr"));
    c.RtsOn = IniToBool(ReadIni("Options", "Rts"));
    const std::string data_path = ReadIni("Options", "DataPath");
    if (data_path != kIniMissing) {
        const QString dir = FromAnsi(data_path);
        // Changes the current folder of the whole process, which is also where saveLog puts its
        // files. The link's WorkDir follows only when the change succeeded.
        if (!dir.isEmpty() && QDir(dir).exists() && QDir::setCurrent(dir))
            link_.WorkDir = QDir::currentPath().toStdString();
    }
}

void TForm1::FormShow() {
    Refresh();
    DefFilter = "Code > 1000 and Qty< 10";
    DataExchange->setCurrentIndex(0);
    if (auto* b = child<QPushButton>("bt_sndGds")) b->setEnabled(false);
}

void TForm1::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Qt sends a show event again when the window reappears, and the first-show set-up must not
    // reset the page and the filter then.
    if (!shown_once_) {
        shown_once_ = true;
        FormShow();
    }
}

void TForm1::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Activation before the first show is ignored, so FormActivate does not run ahead of FormShow.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && shown_once_) FormActivate();
}

bool TForm1::event(QEvent* e) {
    if (e->type() == QEvent::StatusTip) {
        // Hints go to panel 0; an empty one leaves it as it was.
        const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
        if (!tip.isEmpty()) panels_[0]->setPanelText(tip);
        // Consumed here, because QMainWindow would show the hint as a temporary message in the
        // status bar, covering the panels.
        return true;
    }
    return QMainWindow::event(e);
}

void TForm1::setIcon(const QString& name) {
    iconName = name;
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Icon_1 is drawn green and Icon_2 grey; other names get red.
    const QColor body = name == "Icon_1"   ? QColor(0x2E, 0x7D, 0x32)
                        : name == "Icon_2" ? QColor(0x75, 0x75, 0x75)
                                           : QColor(0xC6, 0x28, 0x28);
    p.setBrush(body);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(3, 10, 26, 19, 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(9, 3, 14, 9);
    p.end();
    setWindowIcon(QIcon(pm));
    if (qApp) qApp->setWindowIcon(QIcon(pm));
}

void TForm1::applyModelIcon(const QString& model_text) {
    // The first two entries of the model list get Icon_1 and an empty text gets Icon_2. Other text
    // gets Icon_4 and also calls hideitems().
    if (model_text == cb_ecrtyp->itemText(0) || model_text == cb_ecrtyp->itemText(1)) {
        setIcon("Icon_1");
    } else if (model_text.isEmpty()) {
        setIcon("Icon_2");
    } else {
        setIcon("Icon_4");
        hideitems();
    }
}

// --- range dialog ---

void TForm1::ViewBarRange() {
    RangeState s;
    s.RangeMode = RangeMode.toStdString();
    s.RangeFrom = RangeFrom.toStdString();
    s.RangeTo = RangeTo.toStdString();
    s.OkFlag = OkFlag;
    auto* dialog = new TForm3(s, this);
    desktop_->runModal(*dialog);
    delete dialog;
    RangeMode = QString::fromStdString(s.RangeMode);
    RangeFrom = QString::fromStdString(s.RangeFrom);
    RangeTo = QString::fromStdString(s.RangeTo);
    OkFlag = s.OkFlag;
}

void TForm1::appendLog(const QString& text) {
    if (Memo1) Memo1->appendPlainText(text);
}

void TForm1::clearReportGrid() {
    if (reportsPage_) reportsPage_->bt_clrRepClick();
}

void TForm1::setGoodsSendEnabled(bool on) {
    // Through the panel, so that the button keeps the state once a running job has ended.
    if (goodsPanel_ && goodsPanel_->bt_sndGds) goodsPanel_->setSendEnabled(on);
}

void TForm1::showPages() {
    if (DataExchange) DataExchange->setVisible(true);
}

void TForm1::onTestModeChanged(QObject* context, std::function<void(bool on)> fn) {
    connect(this, &TForm1::testModeChanged, context, std::move(fn));
}

void TForm1::setStatusTimer(bool on) {
    if (!Timer1) return;
    if (on)
        Timer1->start();
    else
        Timer1->stop();
}

// --- closing ---

void TForm1::closeEvent(QCloseEvent* e) {
    e->ignore();  // the window never closes by itself
    // The close button and the menu's exit thus share one path with the same questions.
    E1Click();
}

void TForm1::E1Click() {
    if (closing_) return;
    if (!DlgVM(3, W(WMsg::ExitQuestion))) return;
    // Nothing typed is lost: the goods table goes to its file first; when it cannot, the
    // program ends only when asked again with the reason.
    QString goods_error;
    if (goodsPage_ && !goodsPage_->saveForExit(&goods_error) &&
        !DlgVM(3, goods_error + "\n\r" + W(WMsg::ExitQuestion)))
        return;
    closing_ = true;
    // A running job ends between packets; its end finishes the close.
    stopJob();
    if (!jobRunning()) finishClose();
}

void TForm1::finishClose() {
    // The end of the program is requested once, even if this is reached again.
    if (ended_) return;
    ended_ = true;
    // Again, for what a job's end put into the table after the exit was asked for.
    if (goodsPage_) goodsPage_->saveForExit();
    TmpList.clear();
    TmpList3.clear();
    hide();
    options_.endProgram();
}

// --- settings file ---

std::string TForm1::ReadIni(const std::string& section, const std::string& key) const {
    return ini_.read(section, key);
}

bool TForm1::WriteIni(const std::string& section, const std::string& key,
                      const std::string& value) {
    std::string error;
    if (ini_.write(section, key, value, &error)) return true;
    const QString file = QString::fromStdString(ini_.path().string());
    const QString reason = QString::fromLocal8Bit(error.c_str());
    DlgVM(1, W(WMsg::FileWriteError).arg(file, reason));
    return false;
}

// --- feedback ---

void TForm1::putSts(int panel, const QString& text) {
    // Panels other than 0 and 1 are ignored, so a panel number from a job cannot index outside
    // panels_.
    if (panel < 0 || panel > 1) return;
    panels_[panel]->setPanelText(text);
    // repaint() draws at once, so the text appears even when the window's thread stays busy
    // afterwards.
    panels_[panel]->repaint();
}

void TForm1::ClrSts(int panel) {
    putSts(panel, QString());
}

void TForm1::ClrStsAll() {
    panels_[0]->setPanelText(QString());
    panels_[1]->setPanelText(QString());
}

QString TForm1::statusText(int panel) const {
    return panel >= 0 && panel < 2 ? panels_[panel]->text() : QString();
}

void TForm1::msg_put(const std::string& text) {
    // Clears both panels first, so a hint in panel 0 does not stay beside a newer message. With
    // the log switched off the message still reaches panel 1.
    ClrStsAll();
    const QString line = FromAnsi(text);
    if (cb_msgenbl->isChecked()) Memo1->appendPlainText(line.isEmpty() ? QString(" ") : line);
    putSts(1, line);
}

void TForm1::msg_put(const QString& text) {
    msg_put(ToAnsi(text));
}

void TForm1::ShowerrWind(const std::string& text) {
    // The log line is written after the dialog is closed. While the program is closing no dialog
    // appears, but the line is still written.
    DlgVM(1, FromAnsi(text));
    msg_put(text);
}

void TForm1::NoError() {
    putSts(1, FromAnsi(ecr::ErrCodeToStr(0)));
}

// The result matters for kind 3, the confirmation, to which a second question is added. A caller
// that asks while the window is closing gets false, the same as No.
bool TForm1::DlgVM(int kind, const QString& text) {
    if (closing_) return false;  // the program is ending: nobody is there to answer
    platform::MessageRequest r;
    r.text = text;
    switch (kind) {
        case 0:
            r.kind = platform::DlgKind::Warning;
            r.caption = W(WMsg::CapWarning);
            break;
        case 1:
            r.kind = platform::DlgKind::Error;
            r.caption = W(WMsg::CapError);
            break;
        case 2:
            r.kind = platform::DlgKind::Information;
            r.caption = W(WMsg::CapInformation);
            break;
        case 3:
            r.kind = platform::DlgKind::Confirmation;
            r.caption = W(WMsg::CapConfirmation);
            r.text = text + "\n\r" + W(WMsg::AreYouSure);
            r.yes = W(WMsg::Yes);
            r.no = W(WMsg::No);
            break;
        default:
            r.kind = platform::DlgKind::Plain;
            break;
    }
    return desktop_->message(this, r);
}

bool TForm1::AskYesNo(const QString& text) {
    if (closing_) return false;
    platform::MessageRequest r;
    r.kind = platform::DlgKind::YesNo;
    r.caption = W(WMsg::CapConfirmation);
    r.text = text;
    r.yes = W(WMsg::Yes);
    r.no = W(WMsg::No);
    return desktop_->message(this, r);
}

bool TForm1::AllesKlar() {
    if (link_.PortOpened && link_.PortReady && !jobRunning()) return true;
    const QString port = "COM" + QString::number(link_.PortCfg.PortNo) + " ";
    putSts(1, port + (link_.PortOpened ? W(WMsg::PortBusy) : W(WMsg::PortNotOpen)));
    return false;
}

// --- message log ---

QStringList TForm1::logLines() const {
    // Splitting an empty text would give one empty line, so an empty log is answered separately.
    if (Memo1->document()->isEmpty()) return {};
    return Memo1->toPlainText().split(QLatin1Char('\n'));
}

bool TForm1::saveLog() {
    ClrStsAll();
    const QDir dir = QDir::current();
    QString name = "Messages.txt";
    // Takes the first free name: Messages.txt, then Messages1.txt, Messages2.txt and so on.
    for (int i = 1; dir.exists(name); ++i) name = QString("Messages%1.txt").arg(i);
    // UTF-8: the log files are read on this machine.
    QByteArray data;
    for (const QString& line : logLines()) data += line.toUtf8() + "\r\n";
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(data) != data.size() ||
        !f.flush()) {
        const QString reason = f.errorString();
        f.close();
        f.remove();
        DlgVM(1, W(WMsg::FileWriteError).arg(dir.filePath(name), reason));
        return false;
    }
    f.close();
    CurFileName = name;
    // Written after the file is closed, so this line is in the log on screen but not in the saved
    // file.
    msg_put(W(WMsg::FileSaved) + ": " + dir.filePath(name));
    return true;
}

void TForm1::bt_svviewClick() {
    saveLog();
}

void TForm1::Memo1Change() {
    if (autosaving_ || Memo1->document()->blockCount() <= 5000) return;
    autosaving_ = true;
    // A log that cannot be saved is kept rather than emptied.
    if (saveLog()) {
        Memo1->clear();
        msg_put(W(WMsg::SavedAs) + " " + CurFileName);
        msg_put(W(WMsg::Cleared));
    }
    autosaving_ = false;
}

void TForm1::bt_ClearClick() {
    ClrStsAll();
    Memo1->clear();
}

void TForm1::bt_prnviewClick() {
    ClrStsAll();
    QPrinter printer;
    if (!desktop_->choosePrinter(this, printer)) return;
    const int copies = printer.copyCount();
    // A copy count of zero or less prints nothing.
    if (copies > 0) platform::PrintLines(printer, logLines(), copies);
}

void TForm1::cb_msgenblClick() {
    WriteIni("Options", "Msg", cb_msgenbl->isChecked() ? "on" : "off");
}

// --- working folder ---

void TForm1::View1Click() {
    ClrStsAll();
    const QString text = W(WMsg::CurrentDir) + ": " + QDir::currentPath();
    DlgVM(2, text);
    msg_put(text);
    // The clipboard gets the bare path, without the label shown in the dialog.
    if (QClipboard* cb = QGuiApplication::clipboard()) cb->setText(QDir::currentPath());
}

void TForm1::Opendirinfileexplorer1Click() {
    // The error text names the folder, so it can still be found by hand when no file manager
    // opens.
    if (desktop_->openUrl(QUrl::fromLocalFile(QDir::currentPath()))) return;
    ShowerrWind(ToAnsi(W(WMsg::NoFileManager) + ": " + QDir::currentPath()));
}

}  // namespace app
