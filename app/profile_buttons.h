// The profile buttons of the window's pages: each page's save and load of its page file in the
// register's profile archive, and the goods page's profile of the goods table file. Values go
// from the controls to the file and back by the controls' names in the order of the page's
// layout; a load only fills controls and never talks to the register. The window owns one of
// these, and with it the one key that protects the passwords of page D.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>

#include "page_layouts.h"
#include "password_vault.h"

class QMenu;
class QWidget;

namespace app {

class TForm1;
struct ValueFormats;

class ProfileButtons : public QObject {
    Q_OBJECT

  public:
    // Binds and enables the profile buttons it finds by name; the goods page gets its popup
    // menu mnDBProfile. The key lives in key_file (empty: the user's config folder).
    explicit ProfileButtons(TForm1& form, std::filesystem::path key_file = {});

    // --- page A, connection and device information ---
    void bt_svPrfAClick() { savePage(profiles::Page::A); }
    void bt_ldPrfAClick() { loadPage(profiles::Page::A); }
    // --- page C, the status block of the reports page ---
    void bt_svPrfCClick() { savePage(profiles::Page::C); }
    void bt_ldPrfcClick() { loadPage(profiles::Page::C); }
    // --- page D, settings ---
    void bt_svPrfDClick() { savePage(profiles::Page::D); }
    void bt_ldPrfDClick() { loadPage(profiles::Page::D); }
    // --- page E, receipt ---
    void bt_svPrfEClick() { savePage(profiles::Page::E); }
    void bt_ldPrfEClick() { loadPage(profiles::Page::E); }
    // --- page G, additional settings ---
    void bt_svPrf7Click() { savePage(profiles::Page::G); }
    void bt_ldPrf7Click() { loadPage(profiles::Page::G); }
    // --- goods page ---
    void Saveprofile1Click();
    void LoadProfile1Click();
    void Button5Click() { Saveprofile1Click(); }
    void Button6Click() { LoadProfile1Click(); }
    void btSvLoadPrfClick();  // bound to nothing

    // One page's save or load; true when the archive was written or the page filled.
    bool savePage(profiles::Page page);
    bool loadPage(profiles::Page page);

    profiles::PasswordVault& vault() { return vault_; }
    // The page widget whose controls the page file holds.
    QWidget* pageWidget(profiles::Page page) const;

    // The popup of mnDBProfile; tests replace it.
    std::function<void(QMenu&)> popup;

  private:
    void bind(const char* button, void (ProfileButtons::*handler)());
    // The load dialog: an existing archive, nothing when cancelled.
    std::optional<QString> chooseArchive();
    ValueFormats formats() const;
    QString caption() const;
    std::string boardSerial() const;
    // Names of the layout's controls the window lacks or cannot show the line's form in.
    QStringList unfitControls(profiles::Page page) const;

    TForm1& form_;
    profiles::PasswordVault vault_;
    QMenu* mnDBProfile = nullptr;
};

}  // namespace app
