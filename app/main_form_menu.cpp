// The main menu, the about box, help, the working folder chooser and the test-mode switch.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "about_box.h"
#include "dir_frm.h"
#include "main_form.h"
#include "model.h"

namespace app {

using texts::WMsg;

void TForm1::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    S1 = bar->addMenu("ECR");
    S1->setObjectName("S1");
    S1->menuAction()->setObjectName("S1");
    S1->menuAction()->setStatusTip(QString::fromUtf8("Налаштування програми"));

    // Returns the new action so the caller can connect, hide or disable it. An empty key sequence
    // leaves the action without a shortcut; otherwise the keys work while this window is the
    // active one.
    auto item = [](QMenu* menu, const char* name, const char* design,
                   const QKeySequence& keys = {}) {
        QAction* a = menu->addAction(QString::fromUtf8(design));
        a->setObjectName(name);
        if (!keys.isEmpty()) {
            a->setShortcut(keys);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        return a;
    };
    // The menu and the action that represents it in the parent share one object name, so a lookup
    // by name must also give the type, QMenu or QAction. The status tip goes on the action because
    // that is what the parent menu highlights.
    auto submenu = [](QMenu* parent, const char* name, const char* design, const char* hint) {
        QMenu* m = parent->addMenu(QString::fromUtf8(design));
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        m->menuAction()->setStatusTip(QString::fromUtf8(hint));
        return m;
    };

    QMenu* po1 = submenu(S1, "Po1", "Порт", "Налаштування портів вводу-виводу");
    connect(item(po1, "Open1", "Відкрити", QKeySequence("Ctrl+Alt+O")), &QAction::triggered, this,
            &TForm1::bt_ConncktClick);
    connect(item(po1, "Close1", "Закрити", QKeySequence("Ctrl+Alt+C")), &QAction::triggered, this,
            &TForm1::bt_DiscnctClick);
    // The action is kept although it is hidden: its handler is already connected, so
    // setVisible(true) is enough to bring it into use.
    QAction* config = item(po1, "Config1", "Конфігурація");
    config->setVisible(false);
    connect(config, &QAction::triggered, this, &TForm1::Config1Click);

    QMenu* wd =
        submenu(S1, "WorkingDirectory1", "Робочий каталог", "Показати або змінити робочий каталог");
    connect(item(wd, "View1", "Показати"), &QAction::triggered, this, &TForm1::View1Click);
    connect(item(wd, "ChangeWD1", "Змінити"), &QAction::triggered, this, &TForm1::ChangeWD1Click);
    connect(item(wd, "Opendirinfileexplorer1", "Відкрити в провіднику"), &QAction::triggered, this,
            &TForm1::Opendirinfileexplorer1Click);

    QAction* font = item(S1, "AddUnicodeFont1", "Активувати шрифт (Arial Unicode)");
    font->setEnabled(false);
    connect(font, &QAction::triggered, this, &TForm1::AddUnicodeFont1Click);
    connect(item(S1, "About1", "Про програму"), &QAction::triggered, this, &TForm1::About1Click);
    QMenu* help = submenu(S1, "Help2", "Допомога", "");
    // A submenu is hidden through its menuAction, which takes the chm1 entry below out of sight
    // with it.
    help->menuAction()->setVisible(false);
    connect(item(help, "chm1", "Зміст довідки"), &QAction::triggered, this, &TForm1::chm1Click);
    QAction* exit = item(S1, "E1", "Вихід", QKeySequence("Ctrl+F4"));
    exit->setStatusTip(QString::fromUtf8("Вихід із програми"));
    connect(exit, &QAction::triggered, this, &TForm1::E1Click);
    QAction* dbg = item(S1, "est1", "Debg...");
    dbg->setVisible(false);
    connect(dbg, &QAction::triggered, this, &TForm1::btDbgClick);
    // A hidden menu item takes no keys, so its shortcut lives on the window.
    auto* dbgKeys = new QShortcut(QKeySequence("Ctrl+Alt+T"), this);
    dbgKeys->setObjectName("est1Shortcut");
    connect(dbgKeys, &QShortcut::activated, this, &TForm1::btDbgClick);
}

void TForm1::ChangeWD1Click() {
    ClrStsAll();
    // A running transfer writes its reply files into the folder it started in.
    if (jobRunning()) {
        AllesKlar();
        return;
    }
    TDirFrm chooser(QDir::currentPath(), this);
    const std::optional<QString> chosen = desktop_->chooseFolder(this, chooser);
    if (!chosen || chosen->isEmpty()) return;
    if (!QDir::setCurrent(*chosen)) {
        DlgVM(1, W(WMsg::FolderNotFound) + ": " + *chosen);
        return;
    }
    link_.WorkDir = QDir::currentPath().toStdString();
    WriteIni("Options", "DataPath", ToAnsi(QDir::currentPath()));
    msg_put(W(WMsg::CurrentDir) + ": " + QDir::currentPath());
}

void TForm1::About1Click() {
    // The model row by the same patterns as GetModelIdx, without touching the link, whose
    // state may belong to a running job; the model text as the window last saw it.
    const std::string text = ToAnsi(cb_ecrtyp->currentText());
    // idx is 1-based and 0 means that no pattern fits. The loop ends at the first match, so the
    // order of ModelPatterns decides when several fit: a first hit at i = 2 gives idx 3. The bound
    // 4 must not exceed the number of patterns.
    int idx = 0;
    for (int i = 0; i < 4 && idx == 0; ++i) {
        if (ecr::WildMatch(text, ecr::ModelPatterns[i])) idx = i + 1;
    }
    // Without a connection the box gets a null string for the model, though idx may still name a
    // row taken from the combo box. The box lives on the stack, so its link handler is
    // disconnected when this method returns.
    TAboutBox box(connected_ ? FromAnsi(ecrModel_) : QString(), idx, this);
    connect(&box, &TAboutBox::linkActivated, this,
            [this](const QString& url) { desktop_->openUrl(QUrl(url)); });
    msg_put(box.windowTitle());
    desktop_->runModal(box);
    FormActivate();
}

// A help file found in the program folder is not opened here: its path is left in the window's
// dynamic property "helpFile" for others to read. A missing file replaces the "Help" status with
// an error text and a beep.
void TForm1::chm1Click() {
    putSts(1, "Help");
    const QString file =
        QDir(QString::fromStdString(options_.programDir.string())).filePath("Q735.chm");
    if (QFileInfo::exists(file)) {
        setProperty("helpFile", file);
    } else {
        putSts(1, W(WMsg::FileNotFound) + " - Q735.chm");
        desktop_->beep(200, 100);
    }
}

void TForm1::AddUnicodeFont1Click() {
    // Never reachable: the item is disabled in every state of the menu.
    const QString file =
        QDir(QString::fromStdString(options_.programDir.string())).filePath("ARIALUNI.TTF");
    hide();
    QFontDatabase::addApplicationFont(file);
    show();
    update();
}

// Flips the flag on the link, so two calls restore the first state. The menu item, its window
// shortcut and the "D" button of the additional-settings block all end here. The signal goes out
// after the flag has changed, so receivers get the new state.
void TForm1::btDbgClick() {
    if (link_.TestMode) {
        link_.TestMode = false;
        msg_put(W(WMsg::TestModeOn) + " " + W(WMsg::TestModeOff));
    } else {
        link_.TestMode = true;
        msg_put(W(WMsg::TestModeOn));
    }
    // The settings page shows or hides its VAT write switch (preVAT) with it.
    emit testModeChanged(link_.TestMode);
}

}  // namespace app
