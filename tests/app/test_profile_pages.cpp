// The profile buttons of the window: each page's controls saved into the register's archive and
// put back, the status record of page C, the protected passwords of page D, the goods-base
// profile, failures that never read as success, a load that never talks to the register, and
// the two tools that no control reaches.
#include <sys/resource.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>
#include <csignal>
#include <cstring>

#include "../goods/goods_fixture.h"
#include "cds_file.h"
#include "file_tools.h"
#include "form_fixture.h"
#include "goods_page.h"
#include "page_file.h"
#include "password_vault.h"
#include "profile_buttons.h"
#include "qt_text.h"
#include "zip_store.h"

using profiles::LayoutLine;
using profiles::LayoutOf;
using profiles::Page;
using profiles::ValueForm;
using testing_app::Fixture;
using testing_app::iniFor;

// Lets Page be a test data column and be read back by QFETCH. It has to stand outside any
// namespace.
Q_DECLARE_METATYPE(profiles::Page)

namespace {

const std::string kModel = "KOVA-R 735QX  7351-1";
// Names the archive, here KV-0735_01.ZIP. Letters, digits, a dash and an underscore are accepted,
// unlike the serials refused in failuresNeverReadAsSuccess.
const QString kSerial = "KV-0735_01";

QString pageLetter(Page p) {
    // Relies on the enum running A, C, D, E, G from 0, as do the name tables of saveButton and
    // loadButton. A new page has to be added to all three in the same place.
    return QString("ACDEG").at(static_cast<int>(p));
}

QString lineName(const LayoutLine& line) {
    // Table lines share one control name, so the row is added to tell them apart: row 3 gives
    // name[3].
    QString n = QString::fromStdString(line.control);
    if (line.row > 0) n += "[" + QString::number(line.row) + "]";
    return n;
}

// The window with its profile buttons; a load dialog answers with answer (at first the archive
// of kSerial) once queued.
struct ProfileWindow {
    explicit ProfileWindow(bool with_register = false) : fx(with_register) {
        f = &fx.openWith(iniFor(fx.device(), kModel));
        pb = f->profileButtons();
        answer = archive();
        // Drops whatever was shown while the window opened, so that dialogs() counts only what the
        // test causes.
        fx.desktop.messages.clear();
    }
    // The next n file dialogs answer with answer.
    void queue(int n = 1) {
        // An empty answer is queued too, and stands for a cancelled dialog.
        for (int i = 0; i < n; ++i) fx.desktop.files << answer;
    }
    QString archive(const QString& serial = kSerial) const { return fx.path(serial + ".ZIP"); }
    QWidget* control(Page p, const LayoutLine& line) const {
        QWidget* page = pb->pageWidget(p);
        const QString name = QString::fromStdString(line.control);
        // The page is searched first, then the whole window, so a control that lies outside its
        // page is still found. The result is null when neither has it.
        QWidget* w = page ? page->findChild<QWidget*>(name) : nullptr;
        return w ? w : f->findChild<QWidget*>(name);
    }
    // The layout's controls the window lacks, by name.
    QStringList missing(Page p) const {
        QStringList out;
        for (const LayoutLine& line : LayoutOf(p).lines)
            if (!control(p, line)) out << lineName(line);
        return out;
    }
    void setSerial(const QString& s) { fx.child<QLineEdit>("Mbsernum")->setText(s); }
    // The member's lines, or none when the archive has no such member.
    std::optional<std::vector<std::string>> member(const std::string& name,
                                                   const QString& zip = {}) const {
        // The archive is opened afresh on each call, so this sees what is on disk. A failed read
        // and an absent member both give nullopt; a test that needs the member has to check for it
        // before using the lines.
        std::optional<std::string> data;
        profiles::ZipError err;
        profiles::ZipStore store(app::ToPath(zip.isEmpty() ? archive() : zip));
        if (!store.Read(name, &data, &err) || !data) return std::nullopt;
        return profiles::DecodePageFile(*data);
    }
    bool logged(const QString& start) const {
        // Searches the whole log since the window opened, so an earlier line with the same start
        // counts as well.
        for (const QString& l : f->logLines())
            if (l.startsWith(start)) return true;
        return false;
    }
    QStringList dialogs() const { return fx.dialogTexts(); }
    void click(const char* button) { fx.child<QPushButton>(button)->click(); }

    Fixture fx;
    app::TForm1* f = nullptr;
    app::ProfileButtons* pb = nullptr;
    std::optional<QString> answer;
};

// --- the controls through their own widgets, apart from the window's helper ---

QString timeFormat(app::TForm1& f) {
    // The separator comes from the register link, so the expected text follows its setting: with
    // ':' the format is HH:mm:ss.
    const QChar s = QLatin1Char(f.link().TimeSep);
    return QString("HH%1mm%1ss").arg(s);
}

// What the control shows, in the text its file line holds.
QString stateOf(app::TForm1& f, QWidget* w, const LayoutLine& line) {
    // Layout rows count from 1 and the value is in the second column, so row 3 reads item(2, 1).
    // The cell must hold an item, as item() returns null for an empty one.
    if (line.row > 0) return qobject_cast<QTableWidget*>(w)->item(line.row - 1, 1)->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked() ? "1" : "0";
    // QDateEdit and QTimeEdit both derive from QDateTimeEdit, so one cast takes both and the
    // line's form tells which part is stored.
    if (auto* d = qobject_cast<QDateTimeEdit*>(w))
        return line.form == ValueForm::Date ? d->date().toString(f.ShortDateFormat)
                                            : d->time().toString(timeFormat(f));
    if (auto* s = qobject_cast<QSpinBox*>(w)) return QString::number(s->value());
    // A ListPos line holds the index, -1 when nothing is selected; any other combo box line holds
    // the visible text.
    if (auto* c = qobject_cast<QComboBox*>(w))
        return line.form == ValueForm::ListPos ? QString::number(c->currentIndex())
                                               : c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    // A widget kind not handled above gives its class name. That text is the same before and after
    // clearing, so roundTrip fails on it and names the line.
    return "<" + QString::fromLatin1(w->metaObject()->className()) + ">";
}

// A value of its own for line i, or (cleared) one that differs from it.
void setControl(QWidget* w, const LayoutLine& line, int i, bool cleared) {
    const QString n = QString::number(i + 1);
    if (line.row > 0) {
        qobject_cast<QTableWidget*>(w)
            ->item(line.row - 1, 1)
            ->setText(cleared ? QString() : QString::fromUtf8("Відділ ") + n);
        return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setChecked((i % 3 != 0) != cleared);
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
        // Day 5 and month 3 differ, so swapped parts would be noticed, and the time has one-digit
        // parts that need their leading zero.
        if (line.form == ValueForm::Date)
            d->setDate(cleared ? QDate(2000, 1, 1) : QDate(2013, 3, 5));
        else
            d->setTime(cleared ? QTime(0, 0, 0) : QTime(14, 7, 9));
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
        const int span = s->maximum() - s->minimum() + 1;
        // Spreads the values over the allowed range. For a range of 1 to 16 and i = 5, span is 16,
        // 36 % 16 is 4, and v is 5.
        const int v = s->minimum() + (i * 7 + 1) % std::max(1, span);
        // Clearing goes to the minimum, or to the maximum when v is the minimum already, so the
        // two differ wherever the range holds more than one number.
        s->setValue(cleared ? (v == s->minimum() ? s->maximum() : s->minimum()) : v);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // Every fourth line has nothing selected, and an empty list takes the same branch, which
        // also keeps the modulo from dividing by zero. With 3 entries, i = 5 selects index 2.
        const int v = c->count() == 0 || i % 4 == 0 ? -1 : i % c->count();
        // No selection turns into entry 0 and any entry into no selection. This makes a difference
        // only if the list has entries.
        c->setCurrentIndex(cleared ? (v == -1 ? 0 : -1) : v);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // Cyrillic letters and a semicolon, so the text also tests how the page file encodes its
        // lines.
        QString text = QString::fromUtf8("з") + n + QString::fromUtf8("ґ;");
        // The serial names the archive, so page A must keep kSerial here; with another text the
        // save would not go to archive().
        if (line.control == "Mbsernum") text = kSerial;
        // Passwords are "71" followed by the line number: i = 75 gives 7176, which
        // passwordsNeverInClear searches for. Line i = 80 is left empty to cover an empty
        // password.
        if (line.form == ValueForm::Password) text = i == 80 ? QString() : "71" + n;
        // A text that is already empty becomes "x", so the cleared state differs there too.
        e->setText(cleared ? (text.isEmpty() ? "x" : QString()) : text);
    }
}

QStringList pageState(ProfileWindow& w, Page p) {
    QStringList out;
    // Each control must exist, as stateOf uses the pointer unchecked. roundTrip checks missing()
    // first for that reason.
    for (const LayoutLine& line : LayoutOf(p).lines) out << stateOf(*w.f, w.control(p, line), line);
    return out;
}

void setPage(ProfileWindow& w, Page p, bool cleared) {
    const auto& lines = LayoutOf(p).lines;
    for (size_t i = 0; i < lines.size(); ++i)
        setControl(w.control(p, lines[i]), lines[i], static_cast<int>(i), cleared);
}

// The member's value lines as window text, passwords opened with the window's key.
QStringList fileValues(ProfileWindow& w, Page p, const std::vector<std::string>& lines) {
    QStringList out;
    const auto& layout = LayoutOf(p).lines;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string v = lines[i];
        if (i - 1 < layout.size() && layout[i - 1].form == ValueForm::Password) {
            std::string plain;
            // Needs the key that sealed the file, hence the vault of the window under test.
            w.pb->vault().Unprotect(v, &plain);
            v = plain;
        }
        out << QString::fromStdString(v);
    }
    return out;
}

const char* saveButton(Page p) {
    // In the order of the enum. Page G's buttons end in 7, and the load table spells page C's with
    // a small c; object names are case-sensitive.
    const char* names[] = {"bt_svPrfA", "bt_svPrfC", "bt_svPrfD", "bt_svPrfE", "bt_svPrf7"};
    return names[static_cast<int>(p)];
}
const char* loadButton(Page p) {
    const char* names[] = {"bt_ldPrfA", "bt_ldPrfc", "bt_ldPrfD", "bt_ldPrfE", "bt_ldPrf7"};
    return names[static_cast<int>(p)];
}

// Presses a page's button; page G's tab is never shown, so its buttons are reached through
// their handlers.
void press(ProfileWindow& w, Page p, bool save) {
    if (p == Page::G) {
        save ? w.pb->bt_svPrf7Click() : w.pb->bt_ldPrf7Click();
        return;
    }
    w.click(save ? saveButton(p) : loadButton(p));
}

QString tabCaption(ProfileWindow& w) {
    auto* tabs = w.fx.child<QTabWidget>("DataExchange");
    // The caption of the tab that is open, which is not page G's even when page G is saved. The
    // log message is expected to name this one.
    return tabs->tabText(tabs->currentIndex());
}

void showPage(ProfileWindow& w, Page p) {
    auto* tabs = w.fx.child<QTabWidget>("DataExchange");
    // Page G is skipped, so whatever tab was open stays open.
    if (p != Page::G) tabs->setCurrentWidget(w.pb->pageWidget(p));
}

std::string readBytes(const QString& path) {
    return testing_app::readFile(path);
}

// The empty goods table of the program's templates.
std::string emptyGoods() {
    // TALVEXIO_SOURCE_DIR must be a string literal, since it is joined to the rest of the path at
    // compile time.
    return readBytes(QString(TALVEXIO_SOURCE_DIR "/goods/EmptyDB/goods.cds"));
}

// A one-bit bitmap of width x height with its pixel bytes all b.
std::string bitmap(int width, int height, unsigned char b) {
    // Bitmap rows are padded to whole 32-bit words. A width of 384 gives 415 / 32 = 12 words, or
    // 48 bytes.
    const int row = ((width + 31) / 32) * 4;
    // 14 bytes of file header, 40 of info header and two palette entries of 4 bytes each, all zero
    // until set.
    std::string s(62, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        // Low byte first, as the format wants: 62 is stored as 3E 00 00 00.
        for (int k = 0; k < 4; ++k) s[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    s[0] = 'B';
    s[1] = 'M';
    // Size of the whole file; two rows of 384 pixels make 62 + 96 = 158. The next two fields are
    // the offset of the pixels and the length of the info header.
    put32(2, static_cast<uint32_t>(62 + row * height));
    put32(10, 62);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    // One plane, and below it one bit per pixel. logoConversion overwrites byte 28 to make a
    // colour picture.
    s[26] = 1;
    s[28] = 1;
    s.append(static_cast<size_t>(row * height), static_cast<char>(b));
    return s;
}

}  // namespace

class ProfilePagesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(config_.isValid());
        // Has to be set before the first window is made, so that the password key lands in the
        // temporary folder and not in the user's own configuration.
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    void init() { texts::SetActiveLang(texts::Lang::Ru); }

    void buttonsBoundByName();
    void roundTrip_data();
    void roundTrip();
    void pageCKeepsTheStatusRecord();
    void pageALoadNamesTheNextArchive();
    void passwordsNeverInClear();
    void passwordsOfAnotherMachine();
    void badValueChangesNothing();
    void failuresNeverReadAsSuccess();
    void goodsProfile();
    void loadSendsNothingToTheRegister();
    void fileComparison();
    void logoConversion();

  private:
    // Shared by all the tests of a run, so a key file made in one test is still there in the next,
    // unless the test removes it.
    QTemporaryDir config_;
};

void ProfilePagesTest::buttonsBoundByName() {
    ProfileWindow w;
    // WA_ForceDisabled is set on a widget that was itself disabled, not on one that is off because
    // of its parent. So a button on a disabled page passes, while one switched off by itself
    // fails.
    for (const char* name :
         {"bt_svPrfA", "bt_ldPrfA", "bt_svPrfC", "bt_ldPrfc", "bt_svPrfD", "bt_ldPrfD", "bt_svPrfE",
          "bt_ldPrfE", "bt_svPrf7", "bt_ldPrf7", "Button5", "Button6"})
        // Page G's buttons lie on a page that is disabled as a whole.
        QVERIFY2(w.fx.child<QPushButton>(name) &&
                     !w.fx.child<QPushButton>(name)->testAttribute(Qt::WA_ForceDisabled),
                 name);
    auto* menu = w.fx.child<QMenu>("mnDBProfile");
    QVERIFY(menu);
    QVERIFY(w.fx.child<QAction>("Saveprofile1"));
    QVERIFY(w.fx.child<QAction>("LoadProfile1"));
    QMenu* shown = nullptr;
    // Replaces the opening of the menu, so the test only notes which menu was asked for. It refers
    // to the local variable shown and must not be called after this function ends.
    w.pb->popup = [&](QMenu& m) { shown = &m; };
    w.pb->btSvLoadPrfClick();
    QCOMPARE(shown, menu);
    // The key of the passwords lies in the user's config folder.
    QCOMPARE(QString::fromStdString(w.pb->vault().key_file().string()),
             config_.filePath("talvexio/profile.key"));
}

void ProfilePagesTest::roundTrip_data() {
    QTest::addColumn<Page>("page");
    QTest::addColumn<int>("fileLines");
    // The count is the header plus one line per layout entry, so 17 means 16 controls. Page C has
    // no row here because its save takes the status record and not the controls.
    QTest::newRow("A") << Page::A << 17;
    QTest::newRow("D") << Page::D << 168;
    QTest::newRow("E") << Page::E << 73;
    QTest::newRow("G") << Page::G << 16;
}

void ProfilePagesTest::roundTrip() {
    QFETCH(Page, page);
    QFETCH(int, fileLines);
    ProfileWindow w;
    // Has to be checked before setPage and pageState, which use the control pointers without a
    // null check.
    const QStringList missing = w.missing(page);
    QVERIFY2(missing.isEmpty(),
             qPrintable("page " + pageLetter(page) + " lacks controls: " + missing.join(", ")));
    showPage(w, page);
    // The tab does not change during the test, so the same caption is expected in the save message
    // and the load message.
    const QString caption = tabCaption(w);
    w.setSerial(kSerial);
    setPage(w, page, false);
    // Read back from the widgets instead of reusing the values that were set, because a widget may
    // adjust what it is given.
    const QStringList before = pageState(w, page);
    press(w, page, true);
    QVERIFY2(w.dialogs().isEmpty(), qPrintable(w.dialogs().join(" / ")));
    QCOMPARE(w.f->CurFileName, w.archive());
    QCOMPARE(
        w.f->logLines().last(),
        QString::fromUtf8("Профиль сохранен для страницы '%1' (%2.ZIP)").arg(caption, kSerial));

    // The file: its header, then the controls' values in layout order.
    {
        const auto lines = w.member(LayoutOf(page).member);
        QVERIFY(lines);
        QCOMPARE(int(lines->size()), fileLines);
        QCOMPARE(lines->front(), LayoutOf(page).header);
        QCOMPARE(fileValues(w, page, *lines), before);
    }

    setPage(w, page, true);
    const QStringList cleared = pageState(w, page);
    // Proves that each control really left its saved value. Without this, a control the load
    // forgets could still compare equal at the end.
    for (int i = 0; i < before.size(); ++i)
        QVERIFY2(cleared[i] != before[i], qPrintable(lineName(LayoutOf(page).lines[size_t(i)])));
    // Another page's controls stay as they are (page G's file holds no password).
    auto* srvpwd = w.fx.child<QLineEdit>("srvpwd");
    // srvpwd belongs to page D, so loading any other page must leave this text in place.
    if (page != Page::D) srvpwd->setText("untouched");
    // Emptied so that the later check proves the load itself set the name again. On page A the
    // serial edit is cleared too, so the archive has to come from the dialog.
    w.f->CurFileName.clear();
    w.queue();
    press(w, page, false);
    if (page != Page::D) QCOMPARE(srvpwd->text(), QString("untouched"));
    QVERIFY2(w.dialogs().isEmpty(), qPrintable(w.dialogs().join(" / ")));
    QCOMPARE(w.fx.desktop.fileRequests.size(), 1);
    const platform::FileRequest& asked = w.fx.desktop.fileRequests[0];
    QVERIFY(!asked.save);
    QCOMPARE(asked.title, QString::fromUtf8("Выберите файл (Zip)"));
    QCOMPARE(asked.filter, QString("ZIP  files *.zip|*.zip"));
    // Compared as QDir, so a trailing slash makes no difference.
    QCOMPARE(QDir(asked.folder), QDir(w.fx.path("")));
    QCOMPARE(w.f->CurFileName, w.archive());
    QCOMPARE(pageState(w, page), before);
    QCOMPARE(
        w.f->logLines().last(),
        QString::fromUtf8("Профиль загружен для страницы '%1' (%2.ZIP)").arg(caption, kSerial));
}

void ProfilePagesTest::pageCKeepsTheStatusRecord() {
    ProfileWindow w;
    showPage(w, Page::C);
    w.setSerial(kSerial);
    // Before any status read: the header and 19 empty lines, whatever the block shows.
    setPage(w, Page::C, false);
    w.click("bt_svPrfC");
    auto lines = w.member("PgC.prf");
    QVERIFY(lines);
    // The header and 19 empty lines. The controls were filled just before, so an empty line shows
    // that they are not the source.
    QCOMPARE(int(lines->size()), 20);
    QCOMPARE(lines->front(), std::string("Page C; Status info"));
    for (size_t i = 1; i < lines->size(); ++i) QCOMPARE((*lines)[i], std::string());

    // The record of a status read is what is saved, not the block.
    QStringList record;
    // Entries 9 to 14 are 1 for odd and 0 for even positions, because the controls they load into
    // are on/off ones. The rest are texts such as r1, each naming its position.
    for (int i = 1; i <= 19; ++i)
        record << (i >= 9 && i <= 14 ? QString(i % 2 ? "1" : "0") : "r" + QString::number(i));
    w.f->infstatus = record;
    w.click("bt_svPrfC");
    lines = w.member("PgC.prf");
    QVERIFY(lines);
    QCOMPARE(fileValues(w, Page::C, *lines), record);
    QCOMPARE(pageState(w, Page::C), pageState(w, Page::C));  // block untouched by the save

    // Loading fills the controls named like the fields, and leaves the record alone.
    setPage(w, Page::C, true);
    // Another record, so the check after the load can tell an untouched infstatus from one
    // overwritten by the file.
    w.f->infstatus = QStringList(19, "other");
    w.queue();
    w.click("bt_ldPrfc");
    QVERIFY2(w.dialogs().isEmpty(), qPrintable(w.dialogs().join(" / ")));
    QCOMPARE(pageState(w, Page::C), record);
    QCOMPARE(w.f->infstatus, QStringList(19, "other"));
    QVERIFY(w.logged(QString::fromUtf8("Профиль загружен для страницы")));
}

void ProfilePagesTest::pageALoadNamesTheNextArchive() {
    ProfileWindow w;
    w.setSerial(kSerial);
    setPage(w, Page::A, false);
    w.click("bt_svPrfA");
    // The load has to undo this change of serial: page A's file brings kSerial back into the edit.
    w.setSerial("OTHER1");
    w.queue();
    w.click("bt_ldPrfA");
    QCOMPARE(w.fx.child<QLineEdit>("Mbsernum")->text(), kSerial);
    // Saved without touching the serial again, so it must join page A's file in the archive of
    // kSerial, and OTHER1.ZIP must not appear.
    w.click("bt_svPrfD");
    QVERIFY(w.member("PgD.prf"));
    QVERIFY(!QFile::exists(w.archive("OTHER1")));
}

void ProfilePagesTest::passwordsNeverInClear() {
    ProfileWindow w;
    w.setSerial(kSerial);
    setPage(w, Page::D, false);
    w.fx.child<QLineEdit>("srvpwd")->setText("Secret-71594");
    w.fx.child<QLineEdit>("pwd3")->setText("k3pass");
    w.click("bt_svPrfD");
    QVERIFY2(w.dialogs().isEmpty(), qPrintable(w.dialogs().join(" / ")));
    const auto lines = w.member("PgD.prf");
    QVERIFY(lines);
    std::string text;
    // The whole member is searched, so a password that strayed into some other line would be found
    // too.
    for (const auto& l : *lines) text += l + "\n";
    for (const char* secret : {"Secret-71594", "k3pass", "7176"})
        QVERIFY2(text.find(secret) == std::string::npos, secret);
    for (size_t line : {1, 2, 75, 76, 77, 78, 79, 80, 82})
        QVERIFY2(profiles::PasswordVault::IsProtected((*lines)[line]),
                 qPrintable(QString::number(line)));
    QCOMPARE((*lines)[81], std::string());  // an empty password stays an empty line
    struct stat st {};
    QCOMPARE(::stat(config_.filePath("talvexio/profile.key").toLocal8Bit().constData(), &st), 0);
    // Readable and writable by the owner alone. The mask removes the file type bits that st_mode
    // also carries.
    QCOMPARE(st.st_mode & 0777, 0600u);

    // Back in clear in the edits.
    for (const char* name : {"srvpwd", "pwd3"}) w.fx.child<QLineEdit>(name)->clear();
    w.queue();
    w.click("bt_ldPrfD");
    QCOMPARE(w.fx.child<QLineEdit>("srvpwd")->text(), QString("Secret-71594"));
    QCOMPARE(w.fx.child<QLineEdit>("pwd3")->text(), QString("k3pass"));
}

void ProfilePagesTest::passwordsOfAnotherMachine() {
    QTemporaryDir carried;
    const QString zip = carried.filePath("moved.ZIP");
    {
        ProfileWindow w;
        w.setSerial(kSerial);
        setPage(w, Page::D, false);
        w.click("bt_svPrfD");
        // Copied into carried, which outlives this window, so that the second one can still open
        // the archive.
        QVERIFY(QFile::copy(w.archive(), zip));
    }
    // Another machine: a key of its own.
    QVERIFY(QFile::remove(config_.filePath("talvexio/profile.key")));
    ProfileWindow w;
    w.answer = zip;
    // A password edit with a text of its own and an ordinary edit that is empty: after the load
    // the first must be unchanged and the second filled.
    w.fx.child<QLineEdit>("admpwd")->setText("mine");
    w.fx.child<QLineEdit>("Cash1")->clear();
    w.queue();
    w.click("bt_ldPrfD");
    // Said plainly; the other lines load, the password edits keep what they showed.
    QCOMPARE(w.dialogs().size(), 1);
    QVERIFY2(w.dialogs()[0].contains("PgD.prf"), qPrintable(w.dialogs()[0]));
    QCOMPARE(w.fx.child<QLineEdit>("admpwd")->text(), QString("mine"));
    QVERIFY(!w.fx.child<QLineEdit>("Cash1")->text().isEmpty());
    QVERIFY(w.logged(QString::fromUtf8("Профиль загружен для страницы")));
}

void ProfilePagesTest::badValueChangesNothing() {
    ProfileWindow w;
    w.setSerial(kSerial);
    setPage(w, Page::D, false);
    w.click("bt_svPrfD");
    // A hand-edited file whose date line reads as no date.
    auto lines = *w.member("PgD.prf");
    lines[3] = "not a date";
    profiles::ZipError err;
    QVERIFY(profiles::ZipStore(app::ToPath(w.archive()))
                .Replace("PgD.prf", profiles::EncodePageFile(lines), &err));
    setPage(w, Page::D, true);
    const QStringList cleared = pageState(w, Page::D);
    w.queue();
    w.click("bt_ldPrfD");
    QCOMPARE(pageState(w, Page::D), cleared);
    QCOMPARE(w.dialogs(),
             QStringList{QString::fromUtf8("PgD.prf, строка 3: неверное значение 'not a date'")});
    QVERIFY(!w.logged(QString::fromUtf8("Профиль загружен")));
}

void ProfilePagesTest::failuresNeverReadAsSuccess() {
    ProfileWindow w;
    {
        // The new archive does not fit under the file size limit: its write stops part-way.
        w.setSerial("WRFAIL");
        setPage(w, Page::D, false);
        // Makes a small valid archive first, so that the failing save has something to lose.
        w.click("bt_svPrfA");
        const std::string before = readBytes(w.archive("WRFAIL"));
        QVERIFY(!before.empty());
        w.fx.desktop.messages.clear();
        struct rlimit old_limit {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
        // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // leaves the write to fail with EFBIG, the error the dialog must name.
        const auto old_handler = signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old_limit;
        // Room for the present archive and 64 bytes more, too little for page D's 168 lines. Only
        // the soft limit is lowered, so it can be raised again without privileges.
        small.rlim_cur = before.size() + 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        w.click("bt_svPrfD");
        // Limit and handler are put back before any check, because a failing check leaves the
        // function at once and later writes would still run into the limit.
        setrlimit(RLIMIT_FSIZE, &old_limit);
        signal(SIGXFSZ, old_handler);
        QCOMPARE(w.dialogs(), QStringList{QString::fromUtf8("Не удается записать файл %1: %2")
                                              .arg(w.archive("WRFAIL"),
                                                   QString::fromLocal8Bit(std::strerror(EFBIG)))});
        // Byte for byte the old archive: the part-written new one must not have replaced it.
        QCOMPARE(readBytes(w.archive("WRFAIL")), before);
        // The one saved message is page A's.
        QCOMPARE(w.f->logLines().filter(QString::fromUtf8("Профиль сохранен")).size(), 1);
        QFile::remove(w.archive("WRFAIL"));
    }
    // Saveprofile1Click further down needs a goods table to save.
    testing_app::writeFile(w.fx.path("goods.cds"), emptyGoods());
    // Something that is no archive stands where the archive is written.
    w.setSerial(kSerial);
    // A folder with the archive's name, which can be neither read as an archive nor written as a
    // file.
    QVERIFY(QDir().mkdir(w.archive()));
    for (Page p : {Page::A, Page::C, Page::D}) {
        // Cleared on each pass, so the check below asks for exactly one dialog per page.
        w.fx.desktop.messages.clear();
        press(w, p, true);
        QVERIFY2(w.dialogs().size() == 1, qPrintable(w.dialogs().join(" / ")));
    }
    w.fx.desktop.messages.clear();
    w.pb->Saveprofile1Click();
    QCOMPARE(w.dialogs().size(), 1);
    QVERIFY(w.f->goodsPage()->tableOpen());  // connected again all the same
    QVERIFY(QFileInfo(w.archive()).isDir());
    // The log still holds the one success from the WRFAIL archive, so a count of 1 means that none
    // of these saves added another.
    QCOMPARE(w.f->logLines().filter(QString::fromUtf8("Профиль сохранен")).size(), 1);

    // Board serials that are no plain name: refused, nothing written anywhere.
    for (const QString& bad :
         {QString("../KV1"), QString("KV/1"), QString("KV 1"), QString("  ")}) {
        w.fx.desktop.messages.clear();
        w.setSerial(bad);
        w.click("bt_svPrfA");
        QCOMPARE(w.dialogs().size(), 1);
    }
    // The last serial tried was two spaces, which is reported as empty.
    QCOMPARE(w.dialogs().last(), QString::fromUtf8("Серийный номер платы пустой"));
    QCOMPARE(w.f->logLines().filter(QString::fromUtf8("Профиль сохранен")).size(), 1);
    // Lists the folder to catch stray files. Two names the fixture set up are dropped, and
    // WRFAIL.ZIP was removed earlier.
    QStringList files = QDir(w.fx.path("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    files.removeAll("Q735Data_ru.ini");
    files.removeAll("EmptyDB");
    // entryList sorts by its own rules; plain string order puts the capital K before the small g,
    // as the expected list has it.
    std::sort(files.begin(), files.end());
    QCOMPARE(files, (QStringList{kSerial + ".ZIP", "goods.cds"}));

    // A chosen file that is no archive.
    testing_app::writeFile(w.fx.path("junk.zip"), "junk");
    w.answer = w.fx.path("junk.zip");
    w.fx.desktop.messages.clear();
    w.queue();
    w.click("bt_ldPrfD");
    QCOMPARE(w.dialogs().size(), 1);
    QVERIFY(!w.logged(QString::fromUtf8("Профиль загружен")));
    // Cancelled: nothing at all.
    w.answer.reset();
    // A cancelled load must add no line to the log, not even an error.
    const int lines = w.f->logLines().size();
    w.queue();
    w.click("bt_ldPrfA");
    QCOMPARE(w.f->logLines().size(), lines);
}

void ProfilePagesTest::goodsProfile() {
    ProfileWindow w;
    const auto records = goods_test::FiveGoods();
    {
        goods::GoodsTable t;
        t.ReplaceAll(records);
        std::string error;
        // Written before the goods page connects, so that bt_dataonClick opens a table with the
        // five records.
        QVERIFY2(goods::SaveGoodsFile(w.fx.path("goods.cds").toStdString(), t, &error),
                 error.c_str());
    }
    goods::GoodsPage* gp = w.f->goodsPage();
    w.fx.child<QTabWidget>("DataExchange")->setCurrentWidget(gp);
    gp->bt_dataonClick();
    QVERIFY(gp->tableOpen());
    w.setSerial(kSerial);
    // Page D and the goods in one archive.
    setPage(w, Page::D, false);
    // Saved first, so that the goods save below has to add to an existing archive and keep PgD.prf
    // in it.
    w.pb->bt_svPrfDClick();
    // Taken before the save, so the member can be compared with the file as it was.
    const std::string saved = readBytes(w.fx.path("goods.cds"));
    w.click("Button5");
    QVERIFY2(w.dialogs().isEmpty(), qPrintable(w.dialogs().join(" / ")));
    QVERIFY(gp->tableOpen());
    std::optional<std::string> member;
    profiles::ZipError err;
    QVERIFY(profiles::ZipStore(app::ToPath(w.archive())).Read("goods.cds", &member, &err));
    QCOMPARE(member.value_or(""), saved);
    QVERIFY(saved.rfind("\x96\x19\xE0\xBD", 0) == 0);  // the member is the binary packet
    QVERIFY(w.member("PgD.prf"));
    QCOMPARE(w.f->logLines().last(),
             QString::fromUtf8("Профиль сохранен для страницы '%1' (%2.ZIP)")
                 .arg(tabCaption(w), kSerial));

    // The table changes; the load brings the saved one back and keeps the changed one.
    gp->table().ReplaceAll({records[0]});
    gp->bt_DataOffClick();
    gp->bt_dataonClick();
    const std::string changed = readBytes(w.fx.path("goods.cds"));
    QVERIFY(changed != saved);
    w.queue();
    w.click("Button6");
    QVERIFY2(w.dialogs().isEmpty(), qPrintable(w.dialogs().join(" / ")));
    QCOMPARE(readBytes(w.fx.path("goods.cds")), saved);
    // The replaced table is kept as goods.old, so a load does not destroy what was there.
    QCOMPARE(readBytes(w.fx.path("goods.old")), changed);
    QVERIFY(gp->tableOpen());
    // The open table must show the loaded records as well; comparing the files alone would miss a
    // table still holding the old ones.
    QVERIFY(gp->table().Records() == records);
    QVERIFY(w.logged(QString::fromUtf8("Файл переименован goods.cds goods.old")));
    QVERIFY(w.logged(QString::fromUtf8("Профиль загружен для страницы '%1' (%2.ZIP)")
                         .arg(tabCaption(w), kSerial)));

    // Cancelled: the table stays connected and the files as they are.
    w.answer.reset();
    w.queue();
    w.click("Button6");
    QVERIFY(gp->tableOpen());
    // Still the earlier content: a cancelled load must not rename the file a second time.
    QCOMPARE(readBytes(w.fx.path("goods.old")), changed);
}

void ProfilePagesTest::loadSendsNothingToTheRegister() {
    ProfileWindow w(true);
    w.f->bt_ConncktClick();
    QVERIFY(w.fx.idle());
    QVERIFY(w.f->link().PortOpened);
    // Runs as a job, so idle() has to be awaited before the serial is read.
    w.f->bt_FillClick();  // the device information names the archive
    QVERIFY(w.fx.idle());
    const QString serial = w.fx.child<QLineEdit>("Mbsernum")->text();
    QCOMPARE(serial, QString("KV0735000117"));
    w.fx.child<QCheckBox>("cb_status")->setChecked(true);
    w.f->bt_getp5Click();
    QVERIFY(w.fx.idle());
    // The record page C saves. Without a status read its file would hold 19 empty lines, and the
    // comparison below would have nothing to show.
    QCOMPARE(w.f->infstatus.size(), 19);
    testing_app::writeFile(w.fx.path("goods.cds"), emptyGoods());
    w.fx.desktop.messages.clear();
    for (Page p : {Page::A, Page::C, Page::D, Page::E, Page::G}) press(w, p, true);
    w.pb->Saveprofile1Click();
    QVERIFY2(w.dialogs().isEmpty(), qPrintable(w.dialogs().join(" / ")));
    w.answer = w.archive(serial);
    const auto members = w.member("PgC.prf", *w.answer);
    QVERIFY(members);
    QCOMPARE(fileValues(w, Page::C, *members), w.f->infstatus);

    // Lets any traffic left over from the earlier jobs finish, so that the count taken next is a
    // settled one.
    QTest::qWait(200);
    const size_t frames = w.fx.simulator->frames().size();
    // Five page loads and one goods load, each with one file dialog.
    w.queue(6);
    for (Page p : {Page::A, Page::C, Page::D, Page::E, Page::G}) press(w, p, false);
    w.pb->LoadProfile1Click();
    QVERIFY2(w.dialogs().isEmpty(), qPrintable(w.dialogs().join(" / ")));
    QVERIFY(!w.f->jobRunning());
    // Time for a late frame to arrive; checked at once, the count could miss one that a load had
    // only just set off.
    QTest::qWait(300);
    QCOMPARE(w.fx.simulator->frames().size(), frames);
}

void ProfilePagesTest::fileComparison() {
    ProfileWindow w;
    app::FileTools* tools = w.f->fileTools();
    testing_app::writeFile(w.fx.path("a.bin"), std::string("\x01\x02\x03", 3));
    // Same length as a.bin and different only in the last byte, so the contents have to be
    // compared to the end.
    testing_app::writeFile(w.fx.path("b.bin"), std::string("\x01\x02\x04", 3));
    auto& answers = w.fx.desktop.files;
    // Made before the comparison starts, so the signal cannot be missed. The gauge is still
    // visible right after the click and hidden once the signal has come.
    QSignalSpy ended(tools, &app::FileTools::comparisonEnded);
    // The same path twice: both dialogs consume one answer each, in order.
    answers = {w.fx.path("a.bin"), w.fx.path("a.bin")};
    tools->Comparewith1Click();
    QCOMPARE(w.fx.child<QTabWidget>("DataExchange")->currentWidget()->objectName(),
             QString("ViewSheet"));
    QCOMPARE(w.f->logLines().last(), QString::fromUtf8("Файлы идентичны"));
    QCOMPARE(w.fx.desktop.beeps.last(), std::make_pair(4000, 25));
    QCOMPARE(tools->gauge()->value(), 100);
    QVERIFY(tools->gauge()->isVisible());
    QVERIFY(ended.wait(2000));
    QVERIFY(!tools->gauge()->isVisible());
    const auto& asked = w.fx.desktop.fileRequests;
    QCOMPARE(asked.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(asked[i].title, QString::fromUtf8("Выберите файл %1 для сравнения").arg(i + 1));
        QCOMPARE(asked[i].filter, QString("Binary files *.bin |*.bin|All files *.* |*.*"));
    }

    answers = {w.fx.path("a.bin"), w.fx.path("b.bin")};
    tools->Compare2Files();
    QCOMPARE(w.f->logLines().last(), QString::fromUtf8("Файлы разные"));
    QCOMPARE(w.fx.desktop.beeps.last(), std::make_pair(200, 300));
    // Waited for so that the gauge is hidden again; only then does the last check show that a
    // cancelled comparison leaves it hidden.
    QVERIFY(ended.wait(2000));

    // The second dialog cancelled: the box, nothing compared.
    answers = {w.fx.path("a.bin")};
    // Only one answer was queued, so the second dialog finds none and counts as cancelled.
    const int lines = w.f->logLines().size();
    tools->Compare2Files();
    QCOMPARE(w.f->logLines().size(), lines);
    const auto& box = w.fx.desktop.messages.last();
    QCOMPARE(box.caption, QString::fromUtf8("Для сравнения 2 файлов"));
    QCOMPARE(box.text, QString::fromUtf8("Открыть File2 отмена операции\r\nНичего не делать"));
    QVERIFY(!tools->gauge()->isVisible());
}

void ProfilePagesTest::logoConversion() {
    ProfileWindow w;
    app::FileTools* tools = w.f->fileTools();
    // A folder apart from the main one shows where each result goes: the .ecr lands beside the
    // picture, the .dat in the fixture's own folder.
    QVERIFY(QDir().mkdir(w.fx.path("pics")));
    testing_app::writeFile(w.fx.path("pics/Logo1.BMP"), bitmap(384, 2, 0x0F));
    w.answer = w.fx.path("pics/Logo1.BMP");
    w.queue();
    tools->SelectMonoBMP1Click();
    QVERIFY2(w.dialogs().isEmpty(), qPrintable(w.dialogs().join(" / ")));
    const std::string ecr = readBytes(w.fx.path("pics/Logo1.ecr"));
    std::string inverted;
    // The picture is two rows of 48 bytes, 96 in all. Each 0F is inverted to F0 and written as two
    // hex digits, which makes 192 characters.
    for (int i = 0; i < 96; ++i) inverted += "F0";
    QCOMPARE(ecr, inverted);
    const std::string dat = readBytes(w.fx.path("Logo1.dat"));
    // One text line per picture row: 48 bytes are 96 hex digits, followed by a carriage return and
    // line feed.
    QCOMPARE(dat, ecr.substr(0, 96) + "\r\n" + ecr.substr(96) + "\r\n");
    QVERIFY(!QFile::exists(w.fx.path("pics/Logo1.BMP.bmp")));

    // A colour bitmap is refused and nothing is written.
    std::string colour = bitmap(384, 2, 0);
    // Byte 28 holds the bits per pixel, now 24; the check must refuse the file on that field, as
    // the rest of the header is unchanged.
    colour[28] = 24;
    testing_app::writeFile(w.fx.path("pics/Logo1.BMP"), colour);
    // Left over from the good conversion; removed so that its absence afterwards proves the
    // refused one wrote nothing.
    QFile::remove(w.fx.path("Logo1.dat"));
    w.queue();
    tools->SelectMonoBMP1Click();
    QCOMPARE(w.dialogs().size(), 1);
    QVERIFY(!QFile::exists(w.fx.path("Logo1.dat")));

    // The header display logs the header fields.
    testing_app::writeFile(w.fx.path("pics/Logo1.BMP"), bitmap(384, 2, 0));
    w.queue();
    tools->S011Click();
    QCOMPARE(w.f->CurFileName, QString("logo.log"));
    // Width, height, one plane and one bit per pixel, then header fields that bitmap() leaves at
    // zero.
    QVERIFY(w.f->logLines().contains("384 2 1 1 0 0 0"));
}

// Supplies main() with the application object that the widgets need. The generated .moc is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ProfilePagesTest)
#include "test_profile_pages.moc"
