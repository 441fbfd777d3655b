// Page A: the connection group, the port list, connecting and the model choice.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "main_form.h"
#include "page_jobs.h"
#include "model.h"
#include "port_cfg.h"
#include "result_codes.h"

namespace app {

using texts::WMsg;

namespace {

// The object name is the key: other methods find the widget through child<T>(name), so a name
// changed here must change in each lookup too.
QPushButton* makeButton(const char* name, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    return b;
}

// Rows are added in table order, so row i stands for items[i]. FormActivate and CfgOKClick rely on
// that when they pass row numbers straight to and from the index fields of PortCfg.
QComboBox* makeList(const char* name, const char* const* items, int count) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    for (int i = 0; i < count; ++i) c->addItem(QString::fromLatin1(items[i]));
    return c;
}

QCheckBox* makeCheck(const char* name, const char* caption) {
    auto* c = new QCheckBox(QString::fromLatin1(caption));
    c->setObjectName(name);
    return c;
}

// One label and read-only box of the device-information group.
void infoRow(QGridLayout* g, int row, int col, const char* label, const char* edit,
             const char* design) {
    auto* l = new QLabel(QString::fromUtf8(design));
    l->setObjectName(label);
    auto* e = new QLineEdit;
    e->setObjectName(edit);
    e->setReadOnly(true);
    g->addWidget(l, row, col * 2);
    g->addWidget(e, row, col * 2 + 1);
}

}  // namespace

// Returns the page without a parent, so the caller has to give it one. Widgets kept in members are
// used directly later; others are reached by object name, as refreshPortPath, hideitems, showitems
// and the connect code do.
QWidget* TForm1::buildConnectionPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);

    // Model and interface.
    auto* top = new QHBoxLayout;
    auto* lbSel = new QLabel(QString::fromUtf8("Модель ЕККА"));
    lbSel->setObjectName("lbSelEcrmod");
    cb_ecrtyp = new QComboBox;
    cb_ecrtyp->setObjectName("cb_ecrtyp");
    cb_ecrtyp->setEditable(true);
    // The box is editable so that code can show any text in it, such as the model string a
    // register reports. NoInsert keeps typed text from becoming a row, so rows 0 and 1 stay tied
    // to ModelPatterns[0] and [1].
    cb_ecrtyp->setInsertPolicy(QComboBox::NoInsert);
    cb_ecrtyp->addItem(QString::fromLatin1(ecr::ModelPatterns[0]));
    cb_ecrtyp->addItem(QString::fromLatin1(ecr::ModelPatterns[1]));
    cb_ecrtyp->setMinimumWidth(220);
    // activated fires for a choice made by the user, not for setCurrentIndex, so the connect
    // handler can move the selection without running cb_ecrtypSelect.
    connect(cb_ecrtyp, &QComboBox::activated, this, &TForm1::cb_ecrtypSelect);
    auto* lbIf = new QLabel(QString::fromUtf8("Інтерфейс"));
    lbIf->setObjectName("Lbinterfconn");
    auto* ifList = new QComboBox;
    ifList->setObjectName("ComboBox2");
    ifList->addItem("RS-232");
    ifList->setEnabled(false);
    top->addWidget(lbSel);
    top->addWidget(cb_ecrtyp);
    top->addSpacing(20);
    top->addWidget(lbIf);
    top->addWidget(ifList);
    top->addStretch();
    v->addLayout(top);

    // Block toolbar of page A.
    auto* panel3 = new QFrame;
    panel3->setObjectName("Panel3");
    panel3->setFrameShape(QFrame::StyledPanel);
    auto* tb = new QHBoxLayout(panel3);
    auto* labels = new QVBoxLayout;
    labels->addWidget(new QLabel(QString::fromUtf8("Виберіть необхідні для")));
    labels->addWidget(new QLabel(QString::fromUtf8("редагування блоки")));
    tb->addLayout(labels);
    QPushButton* getp1 = makeButton("bt_getp1", QString::fromUtf8("Отримати"));
    connect(getp1, &QPushButton::clicked, this, &TForm1::bt_getp1Click);
    tb->addWidget(busyGate(getp1));
    // Sending and block selection work on page D (bound when that page is built); the
    // profiles come with the profile pages.
    tb->addWidget(busyGate(makeButton("bt_sndp1", QString::fromUtf8("Відправити"))));
    tb->addWidget(makeButton("bt_seldeselp1", QString::fromUtf8("Вибрати/Скасувати")));
    for (const auto& [name, caption] :
         {std::pair{"bt_svPrfA", "Зберегти"}, std::pair{"bt_ldPrfA", "Завантажити"}}) {
        QPushButton* b = makeButton(name, QString::fromUtf8(caption));
        b->setEnabled(false);
        tb->addWidget(b);
    }
    tb->addStretch();
    v->addWidget(panel3);

    // Connection group: base settings in the first row, the details below.
    ConnSet = new QGroupBox(QString::fromUtf8("Параметри з'єднання"));
    ConnSet->setObjectName("ConnSet");
    auto* cv = new QVBoxLayout(ConnSet);
    auto* base = new QHBoxLayout;
    cbPort = new QComboBox;
    cbPort->setObjectName("cbPort");
    cbPort->setMinimumWidth(90);
    // The signal also fires when Refresh clears the box and when the first entry goes into an
    // empty one, so the path label follows the list while it is rebuilt.
    connect(cbPort, &QComboBox::currentIndexChanged, this, [this] { refreshPortPath(); });
    auto* path = new QLabel;
    path->setObjectName("lbPortPath");
    path->setMinimumWidth(160);
    QPushButton* refresh = makeButton("BitBtn1", QString::fromUtf8("↻"));
    refresh->setToolTip(QString::fromUtf8("Оновити список портів"));
    connect(refresh, &QPushButton::clicked, this, &TForm1::Refresh);
    cbBaudRate = makeList("cbBaudRate", ecr::BaudNames, ecr::kBaudCount);
    // Row 16 is a starting choice; FormActivate replaces it with the configured BaudIdx.
    cbBaudRate->setCurrentIndex(16);
    QPushButton* conn = makeButton("bt_Connckt", QString::fromUtf8("Підключити"));
    connect(conn, &QPushButton::clicked, this, &TForm1::bt_ConncktClick);
    QPushButton* disc = makeButton("bt_Discnct", QString::fromUtf8("Відключити"));
    connect(disc, &QPushButton::clicked, this, &TForm1::bt_DiscnctClick);
    QPushButton* save = makeButton("CfgOK", QString::fromUtf8("Зберегти"));
    connect(save, &QPushButton::clicked, this, [this] { CfgOKClick(); });
    QPushButton* details = makeButton("bt_detailset", QString::fromUtf8("Деталі"));
    connect(details, &QPushButton::clicked, this, &TForm1::bt_detailsetClick);
    QPushButton* t0 = makeButton("bt_T0", "T0");
    t0->setVisible(false);
    auto* t0box = new QComboBox;
    t0box->setObjectName("T0Box");
    t0box->addItems({"T0*0.5", "T0*1", "T0*2", "T0*4"});
    t0box->setVisible(false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{cbPort, refresh, path, cbBaudRate, busyGate(conn), disc,
                                         busyGate(save), details, t0, t0box})
        base->addWidget(w);
    base->addStretch();
    cv->addLayout(base);

    ConnDetails = new QWidget;
    ConnDetails->setObjectName("ConnDetails");
    auto* dg = new QGridLayout(ConnDetails);
    cbParity = makeList("cbParity", ecr::ParityNames, ecr::kParityCount);
    cbByteSize = makeList("cbByteSize", ecr::DataBitsNames, ecr::kDataBitsCount);
    cbByteSize->setCurrentIndex(3);
    cbStopBits = makeList("cbStopBits", ecr::StopBitsNames, ecr::kStopBitsCount);
    chHw = makeCheck("chHw", "RTS/CTS");
    chSw = makeCheck("chSw", "XON/XOFF");
    chDtr = makeCheck("chDtr", "DTR");
    chRts = makeCheck("chRts", "RTS");
    // With RTS/CTS flow control the handshake drives the RTS line, so setting it by hand is locked
    // out while chHw is ticked. toggled fires on a change only, which is why FormActivate applies
    // the same rule itself.
    connect(chHw, &QCheckBox::toggled, this, [this](bool on) { chRts->setEnabled(!on); });
    // Design captions; the build's texts replace them at start.
    const std::pair<const char*, const char*> labels3[] = {
        {"lbParity", "Parity"}, {"lbByteSize", "Data bits"}, {"lbStopBits", "Stop bits"}};
    // Runs parallel to labels3: entry i of both goes into grid row i, so the two must keep the
    // same order and length.
    QWidget* lists[] = {cbParity, cbByteSize, cbStopBits};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromLatin1(labels3[i].second));
        l->setObjectName(labels3[i].first);
        dg->addWidget(l, i, 0);
        dg->addWidget(lists[i], i, 1);
    }
    dg->addWidget(chHw, 0, 2);
    dg->addWidget(chSw, 1, 2);
    dg->addWidget(chDtr, 0, 3);
    dg->addWidget(chRts, 1, 3);
    // The empty column 4 takes the spare width and keeps the lists and ticks together on the left.
    dg->setColumnStretch(4, 1);
    ConnDetails->setVisible(false);
    cv->addWidget(ConnDetails);
    cv->addStretch();
    // 130 is the height with the details folded. bt_detailsetClick switches between 130 and 325,
    // and CfgOKClick goes back to 130, so the three places must agree.
    ConnSet->setFixedHeight(130);
    v->addWidget(ConnSet);

    // Device information.
    auto* info = new QGroupBox(QString::fromUtf8("Інформація по ЕККА"));
    info->setObjectName("grECRinf");
    auto* iv = new QVBoxLayout(info);
    QPushButton* fill = makeButton("bt_Fill", "R");
    fill->setFixedWidth(28);
    connect(fill, &QPushButton::clicked, this, &TForm1::bt_FillClick);
    iv->addWidget(busyGate(fill), 0, Qt::AlignLeft);
    auto* body = new QGroupBox;
    body->setObjectName("grECRinfBody");
    auto* g = new QGridLayout(body);
    struct Row {
        const char* label;
        const char* edit;
        const char* design;
    };
    // The order of the rows decides the place on the grid. The second name of a row is the object
    // name of its box, through which bt_FillClick and setBlocked write the values.
    static const Row kRows[] = {
        {"lbModel", "Model", "Модель"},
        {"lbSoftVers", "SoftVersion", "Версія  ПЗ"},
        {"lbSerNum", "SerNum", "Серійний номер"},
        {"lbManufDate", "ManufactDate", "Дата виготовлення"},
        {"lbMbSerNum", "Mbsernum", "Серійний номер плати"},
        {"lbRegDat", "FiscDate", "Дата фіскалізації"},
        {"lbRegFNum", "FiscNumber", "Фіскальний номер"},
        {"lbObjNumber", "L9", ""},
        {"lbDevNum", "DevNum", "Номер пристрою"},
        {"lbCurDat", "pg1_curdate", "Поточна дата"},
        {"lbCurTim", "pg1_curtime", "Поточний час"},
        {"lbLastZRepDate", "pg1_lastzdate", "Дата останнього Z-звіту"},
        {"lbNumZRep", "Numofzrep", "Кількість Z-звітів"},
        {"lbNumTaxRateCh", "NumTaxratechg", "Зміни ставок ПДВ"},
        {"lbNumResets", "NumResets", "Аварійні скидання ОЗП"},
        {"lbServDate", "srvDate1", "Дата сервісного обслуговування"},
        {"lb_L16", "L16", ""},
        {"lb_L17", "L17", ""},
        {"lb_L18", "L18", ""},
    };
    int i = 0;
    for (const Row& r : kRows) {
        // Ten rows to a column pair. Entry 12, Numofzrep, gets row 12 % 10 = 2 and pair 12 / 10 =
        // 1, so its label sits in grid column 2 and its box in column 3.
        infoRow(g, i % 10, i / 10, r.label, r.edit, r.design);
        ++i;
    }
    iv->addWidget(body);
    v->addWidget(info);
    v->addStretch();
    return page;
}

// --- port list and settings ---

namespace {
// Qt::UserRole itself is taken: addItem(name, device) stores the device path there, and
// refreshPortPath reads it back with itemData(i).
constexpr int kPortRole = Qt::UserRole + 1;     // the entry's port number
constexpr int kMissingRole = Qt::UserRole + 2;  // the [Ports] device is not there
}  // namespace

// Takes the mutex because Refresh replaces the map under it. The result is a copy, so nothing
// refers to the map after the lock is released. A port without an entry gives an empty string.
QString TForm1::portPath(int port) const {
    std::lock_guard lock(ports_->mutex);
    const auto it = ports_->paths.find(port);
    return it == ports_->paths.end() ? QString() : QString::fromStdString(it->second);
}

// Gives the port number of a list entry, or -1 for a row outside the list or a text without a
// number. CfgOKClick takes a negative result as nothing to save.
int TForm1::itemPort(int index) const {
    if (index < 0 || index >= cbPort->count()) return -1;
    const QVariant v = cbPort->itemData(index, kPortRole);
    // The stored number comes first because a missing device is listed with a remark after its
    // name, and that text no longer converts. A bare "COM7" without the role gives mid(3) = "7"
    // and so 7.
    if (v.isValid()) return v.toInt();
    // An entry of the form "COM<n>".
    bool ok = false;
    const int n = cbPort->itemText(index).mid(3).toInt(&ok);
    return ok ? n : -1;
}

// Shows the device path behind the selected entry. It can be called by a signal before the label
// is on the form, hence the quiet return when the lookup finds nothing.
void TForm1::refreshPortPath() {
    auto* l = child<QLabel>("lbPortPath");
    if (!l) return;
    const int i = cbPort->currentIndex();
    if (i < 0) {
        l->setText(QString());
        return;
    }
    const QString path = cbPort->itemData(i).toString();
    l->setText(cbPort->itemData(i, kMissingRole).toBool() ? path + " - " + W(WMsg::DeviceNotFound)
                                                          : path);
}

// Rebuilds the list in three steps: collect the port map, publish it in ports_ for portPath, then
// add the entries. The selection is lost with clear() and comes back through FormActivate at the
// end.
void TForm1::Refresh() {
    cbPort->clear();
    // The [Ports] map of the settings file, with the machine's new devices added once each.
    std::map<int, std::string> map;
    for (const auto& [key, value] : ini_.section("Ports")) {
        const QString k = QString::fromStdString(key).trimmed();
        bool ok = false;
        const int n = k.mid(3).toInt(&ok);
        // The prefix matches in either case and the number must lie in 1 to 255: "com12" is taken
        // as 12, while "COM0", "COM256" and "COMx" are skipped. "COM5" and "COM05" both mean 5,
        // and emplace keeps the one met first.
        if (k.left(3).compare("COM", Qt::CaseInsensitive) == 0 && ok && n >= 1 && n <= 255 &&
            !value.empty())
            map.emplace(n, value);
    }
    if (options_.scanDevices) {
        for (const std::string& dev : platform::FindSerialDevices(options_.scan)) {
            bool known = false;
            for (const auto& [n, path] : map) known = known || path == dev;
            if (known) continue;
            // A new device takes the lowest free number: with 1, 2 and 4 in the map it becomes
            // COM3. Once 1 to 255 are all used the search for devices ends.
            int n = 1;
            while (n <= 255 && map.count(n)) ++n;
            if (n > 255) break;
            // Written to the settings before it enters the map, so a new device is listed only
            // under a number the file has accepted. A failed write ends the loop, and the devices
            // after it are not added either.
            if (!WriteIni("Ports", "COM" + std::to_string(n), dev)) break;
            map.emplace(n, dev);
        }
    }
    {
        // The lock covers just the copy. The device checks below work on the local map, so a slow
        // one cannot hold up a reader of ports_.
        std::lock_guard lock(ports_->mutex);
        ports_->paths = map;
    }
    for (const auto& [n, path] : map) {
        const QString name = "COM" + QString::number(n);
        const QString device = QString::fromStdString(path);
        // The overload with an error code does not throw. A path that cannot be examined gives
        // false and is listed as missing, like one that does not exist.
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            // Unplugged or mistyped: listed, so the settings keep their port and say why.
            const QString why = W(WMsg::DeviceNotFound);
            cbPort->addItem(name + " (" + why + ")", device);
            cbPort->setItemData(cbPort->count() - 1, device + " - " + why, Qt::ToolTipRole);
            // The number must be stored as data here, since the remark in the entry's text keeps
            // itemPort from reading it there.
            cbPort->setItemData(cbPort->count() - 1, n, kPortRole);
            cbPort->setItemData(cbPort->count() - 1, true, kMissingRole);
            continue;
        }
        // A device that exists but is not reported free gets no entry, unlike a missing one. It
        // stays in ports_, so portPath still knows it.
        if (!platform::IsComPortFree(path)) continue;
        cbPort->addItem(name, device);
        cbPort->setItemData(cbPort->count() - 1, device, Qt::ToolTipRole);
        cbPort->setItemData(cbPort->count() - 1, n, kPortRole);
        msg_put(W(WMsg::PortListUpdated));
    }
    FormActivate();
}

// Copies PortCfg into the controls, the reverse of CfgOKClick. When no entry carries PortNo the
// index stays -1, the box shows no selection, and CfgOKClick refuses to save until a port is
// chosen.
void TForm1::FormActivate() {
    ecr::TPortCfg& c = link_.PortCfg;
    int index = -1;
    for (int i = 0; i < cbPort->count() && index < 0; ++i) {
        if (itemPort(i) == c.PortNo) index = i;
    }
    cbPort->setCurrentIndex(index);
    // Called directly because setCurrentIndex sends no signal when the index does not change, and
    // the label could then keep an old text.
    refreshPortPath();
    cbBaudRate->setCurrentIndex(c.BaudIdx);
    cbParity->setCurrentIndex(c.ParityIdx);
    cbByteSize->setCurrentIndex(c.DataBitsIdx);
    cbStopBits->setCurrentIndex(c.StopBitsIdx);
    chHw->setChecked(c.RtsCts);
    chSw->setChecked(c.XonXoff);
    chRts->setChecked(c.RtsOn);
    chDtr->setChecked(c.DtrOn);
    chRts->setEnabled(!c.RtsCts);
    // The line settings belong to a running job until it ends.
    if (!jobRunning()) {
        // The timeouts follow the speed, so they are looked up again here. The clamp keeps the
        // table index in 0 to kBaudCount - 1: an index of -1 reads entry 0.
        c.Time3000 = ecr::Time3000Tbl[std::clamp(c.BaudIdx, 0, ecr::kBaudCount - 1)];
        c.Time50 = ecr::Time50Tbl[std::clamp(c.BaudIdx, 0, ecr::kBaudCount - 1)];
    }
    cbPort->setEnabled(!link_.PortOpened);
}

// Takes the controls over into PortCfg and the settings file. True means the settings were
// applied, even if the file could not be written; bt_ConncktClick goes on to the port only after
// true.
bool TForm1::CfgOKClick() {
    ClrStsAll();
    if (jobRunning()) {
        // The line settings belong to the running job.
        AllesKlar();
        return false;
    }
    // The number after "COM"; no entry is a conversion error and nothing is saved.
    const int port = itemPort(cbPort->currentIndex());
    if (port < 0) {
        // The message quotes what stands after "COM": for an entry "COMx" that is "x", and with no
        // entry selected it is empty.
        const QString entry = cbPort->currentIndex() < 0 ? QString() : cbPort->currentText();
        DlgVM(1, W(WMsg::NotAnInteger).arg(entry.mid(3)));
        return false;
    }
    ecr::TPortCfg& c = link_.PortCfg;
    // An open port keeps the number it was opened under.
    if (!link_.PortOpened) c.PortNo = port;
    ecr::SetBaudIdx(c, cbBaudRate->currentIndex());
    ecr::SetParityIdx(c, cbParity->currentIndex());
    ecr::SetDataBitsIdx(c, cbByteSize->currentIndex());
    ecr::SetStopBitsIdx(c, cbStopBits->currentIndex());
    c.RtsCts = chHw->isChecked();
    c.XonXoff = chSw->isChecked();
    c.RtsOn = chRts->isChecked();
    c.DtrOn = chDtr->isChecked();
    // Built after the setters have run, so the file gets the indexes PortCfg now holds. The port
    // is the chosen entry, which can differ from PortNo while a port is open.
    const std::pair<const char*, std::string> keys[] = {
        {"ibaudrate", std::to_string(c.BaudIdx)},
        {"Port", std::to_string(port)},
        {"iparity", std::to_string(c.ParityIdx)},
        {"ibytesize", std::to_string(c.DataBitsIdx)},
        {"istopbits", std::to_string(c.StopBitsIdx)},
        {"Hw", BoolToIni(c.RtsCts)},
        {"Sw", BoolToIni(c.XonXoff)},
        {"Dtr", BoolToIni(c.DtrOn)},
        {"Rts", BoolToIni(c.RtsOn)},
        {"DataPath", ToAnsi(QDir::currentPath() + "/")},
    };
    // A settings file that cannot be written is reported once; the settings still apply.
    for (const auto& [key, value] : keys) {
        // Leaving the loop at the first failure keeps it to one report instead of one for each
        // key.
        if (!WriteIni("Options", key, value)) break;
    }
    msg_put("COM" + std::to_string(port) + ", " + ToAnsi(W(WMsg::PortSettingsSaved)));
    // Folds the details away. The flag must be cleared along with the height and visibility, or
    // the next click on the details button would only turn it off and open nothing.
    ConnSet->setFixedHeight(130);
    ConnDetails->setVisible(false);
    bt_detailsetpress = false;
    return true;
}

void TForm1::bt_detailsetClick() {
    bt_detailsetpress = !bt_detailsetpress;
    ConnDetails->setVisible(bt_detailsetpress);
    ConnSet->setFixedHeight(bt_detailsetpress ? 325 : 130);
}

// --- connecting ---

QString TForm1::portName() const {
    // Uses the number in PortCfg, not the list selection, so messages name the port the link is
    // set to.
    return "COM" + QString::number(link_.PortCfg.PortNo);
}

// Switched off while connected and on again after a disconnect or a failed attempt, so the line
// cannot be changed under an open port. bt_Discnct is left out on purpose: it has to stay usable.
void TForm1::connectionControlsEnabled(bool on) {
    for (const char* name :
         {"cb_ecrtyp", "bt_Connckt", "bt_detailset", "cbPort", "cbBaudRate", "BitBtn1"}) {
        if (auto* w = child<QWidget>(name)) w->setEnabled(on);
    }
}

// Saves the settings, then hands the slow part to a job: open the port and ask for the model. The
// second function given to startJob evaluates the outcome, and only its last lines mark the form
// as connected.
void TForm1::bt_ConncktClick() {
    if (jobRunning()) {
        // The port belongs to the running job: 308, nothing is saved or sent.
        AllesKlar();
        return;
    }
    ClrStsAll();
    child<QWidget>("T0Box")->setVisible(false);
    WrBaseFrom = 2;
    if (!CfgOKClick()) return;
    // An open port is not opened again and the model is not queried; the two buttons are greyed
    // and the log says so.
    if (link_.PortOpened) {
        child<QWidget>("bt_Connckt")->setEnabled(false);
        child<QWidget>("bt_detailset")->setEnabled(false);
        msg_put(portName() + " " + W(WMsg::PortAlreadyOpen));
        return;
    }
    struct Answer {
        bool opened = false;
        std::string cause;
        int32_t code = 0;
        ecr::TStringDynArray f;
    };
    // Shared by the two functions below: the job fills it and the end handler reads it. This
    // method has returned by then, so a local variable would be gone.
    auto a = std::make_shared<Answer>();
    // Looked up before the job starts, so an error message names the path the port had at the time
    // of the attempt, even if the list is refreshed later.
    const QString path = portPath(link_.PortCfg.PortNo);
    startJob(
        [a](JobContext& ctx) {
            a->opened = ctx.link.OpenCom();
            if (!a->opened) {
                // Fetched straight after the failed open, while the system's last error still
                // belongs to it.
                a->cause = ctx.link.sio.lastOsError();
                return;
            }
            // Asks for the model. On success field 0 of the answer is "0" and field 1 holds the
            // model text.
            a->code = ctx.exec("read_table;0;1;", a->f);
        },
        [this, a, path](const JobResult& r) {
            if (r.failed) {
                // The job may have failed before or after the port was opened. An open port is
                // closed through the normal disconnect; the next line frees the controls in the
                // other case as well.
                if (link_.PortOpened) bt_DiscnctClick();
                connectionControlsEnabled(true);
                return;
            }
            // Must be tested before a->f[0] is read: when the port did not open no command was
            // sent, so f is empty and has no element 0.
            if (!a->opened) {
                connectionControlsEnabled(true);
                // The code stays 301; the log says why the system refused the port.
                std::error_code ec;
                const std::string prefix = ecr::ErrCodeToStr(301) + ": " + ToAnsi(portName());
                // Two causes share code 301. A port without a path or with a path that does not
                // exist is logged as device not found; otherwise the log carries the system's own
                // reason.
                if (path.isEmpty() || !std::filesystem::exists(path.toStdString(), ec))
                    msg_put(prefix + " " + ToAnsi(path) + " - " + ToAnsi(W(WMsg::DeviceNotFound)));
                else
                    msg_put(prefix + " " + ToAnsi(W(WMsg::PortOpenFailed)) + " (" + a->cause + ")");
                return;
            }
            if (a->f[0] != "0") {
                StepFailed(*this, a->code, r.stopped);
                // A register that cannot be identified is not kept half-connected.
                if (link_.PortOpened) bt_DiscnctClick();
                connectionControlsEnabled(true);
                return;
            }
            // An answer of just "0" has no model field; the text is then empty instead of a read
            // past the end.
            const std::string text = a->f.size() > 1 ? a->f[1] : std::string();
            link_.EcrModel = text;
            // ModelIdx counts from 1 while ModelPatterns and the rows of cb_ecrtyp count from 0.
            // Index 2 therefore means ModelPatterns[1] and row 1.
            link_.ModelIdx = link_.GetModelIdx(text);
            msg_put(text + "; #" + std::to_string(link_.ModelIdx) + ";");
            switch (link_.ModelIdx) {
                case 1:
                case 2:
                    msg_put("#" + std::string(ecr::ModelPatterns[link_.ModelIdx - 1]) + "#");
                    cb_ecrtyp->setCurrentIndex(link_.ModelIdx - 1);
                    break;
                default:
                    // 3 and 4 have a pattern to log but no row in the list, so they end as
                    // unsupported. For other numbers the table is not read, which keeps the index
                    // in range.
                    if (link_.ModelIdx == 3 || link_.ModelIdx == 4)
                        msg_put("#" + std::string(ecr::ModelPatterns[link_.ModelIdx - 1]) + "#");
                    DlgVM(2, W(WMsg::Connected) + ": " + "\n\r" + "\"" + FromAnsi(text) + "\"" +
                                 "\n\r" + W(WMsg::ModelNotSupported));
                    // In test mode an unsupported model is announced and the connection then
                    // completes like a normal one. Otherwise the port is closed and the return
                    // skips the lines that mark the form as connected.
                    if (link_.TestMode) {
                        DlgVM(2, W(WMsg::TestModeOn));
                    } else {
                        bt_DiscnctClick();
                        link_.EcrModel.clear();
                        return;
                    }
                    break;
            }
            S1->setTitle(FromAnsi(link_.EcrModel));
            // Comes after setCurrentIndex, which puts the pattern text into the edit field. In
            // this order the box ends up showing the text the register sent.
            cb_ecrtyp->setEditText(FromAnsi(link_.EcrModel));
            connectionControlsEnabled(false);
            // linkLost acts only when this is set, so a port error during the attempt itself is
            // left to the handler above.
            connected_ = true;
            ecrModel_ = link_.EcrModel;
            ShowStatusN();
        });
}

// Works in one or two rounds. With no job running it closes at once. With one running it asks for
// a stop, notes the wish in pending_disconnect_ and returns, and the closing happens on the second
// call.
void TForm1::bt_DiscnctClick() {
    ClrStsAll();
    if (jobRunning()) {
        // The port stays with the running job until it has stopped between packets; its end
        // comes back here.
        stopJob();
        pending_disconnect_ = true;
        return;
    }
    // The wish is dropped before the port is closed, so a disconnect that has been carried out is
    // not asked for again.
    pending_disconnect_ = false;
    link_.CloseCom();
    connectionControlsEnabled(true);
    // Cleared before ShowStatusN, which adds the line settings to the window title as long as
    // PortOpened is true.
    link_.PortOpened = false;
    connected_ = false;
    ecrModel_.clear();
    ShowStatusN();
    msg_put(portName() + " " + W(WMsg::PortClosed));
    link_.EcrModel.clear();
    cbPort->setEnabled(true);
}

// The link closed the port after a port error: the window goes back to disconnected.
void TForm1::linkLost() {
    // A finished disconnect clears connected_, so further reports of the same loss do nothing.
    if (!connected_) return;
    bt_DiscnctClick();
}

// Rebuilds the whole title each time. For an open port 3 with RTS/CTS it reads " -- COM3," then
// speed, parity, data bits and stop bits, then ",RTS/CTS". The four indexes go into the name
// tables unchecked, so PortCfg must hold valid ones.
void TForm1::ShowStatusN() {
    QString caption = ProgTitle + " ";
    if (link_.PortOpened) {
        const ecr::TPortCfg& c = link_.PortCfg;
        caption += " -- COM" + QString::number(c.PortNo) + "," +
                   QString::fromLatin1(ecr::BaudNames[c.BaudIdx]) + "," +
                   QString::fromLatin1(ecr::ParityNames[c.ParityIdx]) + "," +
                   QString::fromLatin1(ecr::DataBitsNames[c.DataBitsIdx]) + "," +
                   QString::fromLatin1(ecr::StopBitsNames[c.StopBitsIdx]);
        if (c.RtsCts) caption += ",RTS/CTS";
        if (c.XonXoff) caption += ",XON/XOFF";
    }
    setWindowTitle(caption);
}

void TForm1::Config1Click() {
    DataExchange->setCurrentIndex(0);
}

// --- the model list ---

void TForm1::cb_ecrtypSelect(int row) {
    // The tabs are hidden while groups and pages change and shown again at the end, whichever row
    // was chosen.
    DataExchange->setVisible(false);
    if (cb_ecrtyp->currentText().isEmpty()) cb_ecrtyp->setEditText(W(WMsg::EcrNotChosen));
    // Only these two rows come from ModelPatterns. For another row nothing is stored and the
    // visible groups stay as they are.
    if (row == 0 || row == 1) {
        const QString text = cb_ecrtyp->itemText(row);
        cb_ecrtyp->setEditText(text);
        // The result is not used: if the file cannot be written the choice still holds for this
        // run.
        WriteIni("Ecr", "Model", ToAnsi(text));
        S1->setTitle(text);
        setIcon("Icon_1");
        showitems();
    }
    DataExchange->setVisible(true);
}

// The state without a chosen model: tab 0 stays with the model list, and E1 is the one action
// named here that remains enabled. The lookups are used unchecked, so each name must exist with
// the type given.
void TForm1::hideitems() {
    for (const char* name : {"grECRinf", "Panel3", "ConnSet", "Lbinterfconn", "ComboBox2"})
        child<QWidget>(name)->setVisible(false);
    for (int i = 1; i <= 6; ++i) DataExchange->setTabVisible(i, false);
    S1->setTitle(cb_ecrtyp->currentText());
    for (const char* name :
         {"Po1", "WorkingDirectory1", "AddUnicodeFont1", "About1", "Help2", "Open1", "Close1"})
        child<QAction>(name)->setEnabled(false);
    child<QAction>("E1")->setEnabled(true);
}

// The counterpart of hideitems, though not an exact mirror: it shows tabs 1 to 5, so tab 6 stays
// hidden, and AddUnicodeFont1 stays disabled.
void TForm1::showitems() {
    for (const char* name : {"ConnSet", "grECRinf", "Panel3", "Lbinterfconn", "ComboBox2"})
        child<QWidget>(name)->setVisible(true);
    // Making the list visible does not make it usable; with RS-232 as its single entry there is
    // nothing to choose.
    child<QWidget>("ComboBox2")->setEnabled(false);
    for (int i = 1; i <= 5; ++i) DataExchange->setTabVisible(i, true);
    S1->setTitle(cb_ecrtyp->currentText());
    for (const char* name :
         {"Po1", "WorkingDirectory1", "About1", "Help2", "E1", "Open1", "Close1"})
        child<QAction>(name)->setEnabled(true);
    child<QAction>("AddUnicodeFont1")->setEnabled(false);
}

}  // namespace app
