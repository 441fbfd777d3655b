// The protected passwords of page file D: sealed with this machine's key, plain values still
// read, values of another machine or altered ones told apart, the other lines loaded.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "page_file.h"
#include "password_vault.h"
#include "profile_archive.h"
#include "profile_fixture.h"

using namespace profiles;
using namespace profiles_test;

namespace {

// The order of the members matters: key is built from s and vault from key, and the scratch folder
// goes last. The fixture creates neither the config folder nor the key; the first Protect that
// needs a key makes both.
struct VaultTest : ::testing::Test {
    Scratch s;
    fs::path key = s.root() / "config" / "talvexio" / "profile.key";
    PasswordVault vault{key};
    RecordingFeedback fb;

    // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value.
    // After a failure the test goes on with whatever is in stored.
    std::string protect(const std::string& pw) {
        std::string stored, why;
        EXPECT_TRUE(vault.Protect(pw, &stored, &why)) << why;
        return stored;
    }

    // Values for page D without the header, so v[i] belongs to file line i + 1. The number in each
    // password and text shows at once if two lines are swapped: pageD("pw") has "pw1" first and
    // "line3" in v[2].
    std::vector<std::string> pageD(const std::string& pw) {
        std::vector<std::string> v(LayoutOf(Page::D).lines.size());
        for (size_t i = 0; i < v.size(); ++i) {
            const ValueForm f = LayoutOf(Page::D).lines[i].form;
            v[i] = f == ValueForm::Password  ? pw + std::to_string(i + 1)
                   : f == ValueForm::Integer ? "3"
                   : f == ValueForm::Flag0 || f == ValueForm::Flag1
                       ? "1"
                       : "line" + std::to_string(i + 1);
        }
        return v;
    }
};

}  // namespace

TEST_F(VaultTest, SealedValueOpensHereAndHidesThePassword) {
    // Letters that are no hex digits: the sealed text is hex, so it can never hold them by
    // chance, and finding them would mean the password leaked.
    const std::string secret = "qwzy";
    // The same password is sealed twice so the two results can be compared below.
    const std::string a = protect(secret), b = protect(secret);
    EXPECT_TRUE(PasswordVault::IsProtected(a));
    EXPECT_EQ(a.find(secret), std::string::npos);
    EXPECT_NE(a, b);  // a fresh nonce each time
    std::string pw;
    EXPECT_EQ(vault.Unprotect(a, &pw), PasswordVault::Opened::Opened);
    EXPECT_EQ(pw, secret);
    // The key lives in the config folder, this user's alone.
    EXPECT_EQ(fs::file_size(key), 32u);
    // The mask leaves only the nine permission bits, so set-group-ID or sticky bits do not disturb
    // the comparison. The key file must be 0600 and its folder 0700.
    EXPECT_EQ(fs::status(key).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(key.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    // Another program with the same key file opens it too.
    PasswordVault again(key);
    // A second vault object has nothing in memory from the first, so this proves that the key is
    // really read back from the file.
    EXPECT_EQ(again.Unprotect(a, &pw), PasswordVault::Opened::Opened);
    EXPECT_EQ(pw, secret);
}

TEST_F(VaultTest, PlainEmptyForeignAndAlteredValues) {
    const std::string sealed = protect("secret");
    PasswordVault other(s.root() / "other" / "profile.key");
    std::string dummy, why;
    ASSERT_TRUE(other.Protect("x", &dummy, &why));  // the other machine has a key of its own
    std::string altered = sealed;
    // Swaps one hex digit for another. The text keeps its length and is still valid hex, so only a
    // check of the sealed content itself can notice the change.
    altered[altered.size() - 3] = altered[altered.size() - 3] == '0' ? '1' : '0';
    struct Case {
        const char* what;
        const PasswordVault& by;
        std::string stored;
        PasswordVault::Opened want;
        std::string password;
    };
    PasswordVault no_key(s.root() / "nowhere" / "profile.key");
    // OtherKey means the value may be whole but belongs to another key, and having no key at all
    // counts as that too. The cut case loses two hex digits, one whole byte, so its length stays
    // even. Once the prefix is there, a value is never taken as plain, even with nothing after it.
    const Case cases[] = {
        {"plain", vault, "1234", PasswordVault::Opened::Plain, "1234"},
        {"empty", vault, "", PasswordVault::Opened::Plain, ""},
        {"other machine", other, sealed, PasswordVault::Opened::OtherKey, ""},
        {"machine without a key", no_key, sealed, PasswordVault::Opened::OtherKey, ""},
        {"altered", vault, altered, PasswordVault::Opened::Damaged, ""},
        {"cut", vault, sealed.substr(0, sealed.size() - 2), PasswordVault::Opened::Damaged, ""},
        {"prefix only", vault, "~pw1~", PasswordVault::Opened::Damaged, ""},
        {"not hex", vault, "~pw1~zz", PasswordVault::Opened::Damaged, ""},
    };
    for (const Case& c : cases) {
        // The starting text shows that Unprotect clears the result when it fails; a caller never
        // keeps an earlier password by mistake.
        std::string pw = "untouched";
        EXPECT_EQ(c.by.Unprotect(c.stored, &pw), c.want) << c.what;
        EXPECT_EQ(pw, c.password) << c.what;
    }
    EXPECT_FALSE(fs::exists(s.root() / "nowhere"));  // opening never makes a key
    // An empty password is stored as an empty line and not sealed, so a line without a password
    // stays recognisable as such.
    EXPECT_EQ(protect(""), "");
}

TEST_F(VaultTest, KeyThatCannotBeHadRefusesToSeal) {
    // A link at the key's place is never followed, a file of the wrong size never used.
    fs::create_directories(key.parent_path());
    // The target has the right size of 32 bytes, so its length cannot be the reason for the
    // refusal.
    writeFile(s.root() / "elsewhere.key", std::string(32, 'k'));
    fs::create_symlink(s.root() / "elsewhere.key", key);
    std::string stored, why;
    EXPECT_FALSE(vault.Protect("1", &stored, &why));
    EXPECT_FALSE(why.empty());
    // Removes the link itself, not the file it points to, so the next write makes an ordinary file
    // at the key's place.
    fs::remove(key);
    writeFile(key, "short");
    PasswordVault v2(key);
    EXPECT_FALSE(v2.Protect("1", &stored, &why));
    // The refused file is left as it was. Putting a new key in its place would make every value
    // sealed with the old one impossible to open.
    EXPECT_EQ(readFile(key), "short");
    EXPECT_TRUE(stored.empty());
}

TEST_F(VaultTest, PageDKeepsPasswordsProtectedInTheArchive) {
    ASSERT_TRUE(SavePage(Page::D, pageD("Sekret"), s.work(), "9", "Налаштування", vault, fb));
    std::optional<std::string> bytes;
    ZipError err;
    ASSERT_TRUE(ZipStore(s.work() / "9.ZIP").Read("PgD.prf", &bytes, &err));
    // Reads the member straight from the archive, past LoadPage, to see what is really stored.
    // These lines include the header, so the index is the file line.
    const auto lines = DecodePageFile(*bytes);
    // The two single passwords and the first and last of the run pwd1 to pwd8.
    for (size_t n : {1, 2, 75, 82}) {
        EXPECT_TRUE(PasswordVault::IsProtected(lines.at(n))) << n;
        EXPECT_EQ(lines[n].find("Sekret"), std::string::npos);
    }
    EXPECT_EQ(lines.at(3), "line3");
    ParsedPage page;
    ASSERT_EQ(LoadPage(Page::D, s.work() / "9.ZIP", "P", vault, fb, &page), LoadStatus::Loaded);
    EXPECT_EQ(page.values[0].value(), "Sekret1");
    EXPECT_EQ(page.values[81].value(), "Sekret82");
    EXPECT_TRUE(fb.dialogs.empty());
}

TEST_F(VaultTest, ArchiveOfAnotherMachineLoadsAllButItsPasswords) {
    ASSERT_TRUE(SavePage(Page::D, pageD("pw"), s.work(), "9", "P", vault, fb));
    // This vault has no key file yet, which is reported in the same way as a different key.
    PasswordVault elsewhere(s.root() / "other-machine" / "profile.key");
    ParsedPage page;
    // Drops what the save recorded, so the dialog count below is about the load alone.
    fb = RecordingFeedback{};
    ASSERT_EQ(LoadPage(Page::D, s.work() / "9.ZIP", "P", elsewhere, fb, &page), LoadStatus::Loaded);
    EXPECT_TRUE(page.other_key);
    for (size_t i = 0; i < page.values.size(); ++i) {
        const bool password = LayoutOf(Page::D).lines[i].form == ValueForm::Password;
        // A password that could not be opened has no value at all, which differs from an empty
        // one: the caller can leave that field alone instead of clearing it.
        EXPECT_EQ(page.values[i].has_value(), !password) << i + 1;
    }
    EXPECT_EQ(page.values[2].value(), "line3");
    // One dialog for the page, however many passwords are affected, and the load still counts as
    // done.
    ASSERT_EQ(fb.dialogs.size(), 1u);
    EXPECT_EQ(fb.dialogs[0], "PgD.prf: пароли защищены на другом компьютере и не загружены");
    EXPECT_EQ(fb.log.back(), "Профиль загружен для страницы 'P' (9.ZIP)");
    // The language is looked up when the message is made, so the same vault and archive now give
    // the Ukrainian text. The scope sets Russian again at its end, even if an ASSERT leaves the
    // test early.
    LangScope ua(texts::Lang::Ua);
    ASSERT_EQ(LoadPage(Page::D, s.work() / "9.ZIP", "P", elsewhere, fb, &page), LoadStatus::Loaded);
    EXPECT_EQ(fb.dialogs.back(), "PgD.prf: паролі захищені на іншому комп'ютері й не завантажені");
}

TEST_F(VaultTest, PlainPasswordsOfAnOldArchiveLoadUnchanged) {
    std::vector<std::string> lines{"Page D; Setting;"};
    auto values = pageD("0");
    lines.insert(lines.end(), values.begin(), values.end());
    lines[1] = "";
    makeZip(s.work() / "9.ZIP", {{"PgD.prf", EncodePageFile(lines)}});
    ParsedPage page;
    ASSERT_EQ(LoadPage(Page::D, s.work() / "9.ZIP", "P", vault, fb, &page), LoadStatus::Loaded);
    EXPECT_EQ(page.values[0].value(), "");
    EXPECT_EQ(page.values[1].value(), "02");
    EXPECT_EQ(page.values[74].value(), "075");
    EXPECT_FALSE(page.other_key);
    // Reading plain passwords needs no key and must not create one.
    EXPECT_FALSE(fs::exists(key));
}

TEST_F(VaultTest, NoKeyNoArchive) {
    // The config folder is a file: no key can be made, and no password is written in clear.
    writeFile(s.root() / "config", "x");
    EXPECT_FALSE(SavePage(Page::D, pageD("pw"), s.work(), "9", "P", vault, fb));
    // The refusal comes before any archive is written, so no partial file is left either.
    EXPECT_FALSE(fs::exists(s.work() / "9.ZIP"));
    ASSERT_EQ(fb.dialogs.size(), 1u);
    // rfind with position 0 tests for a prefix. Only the beginning is compared, because the text
    // after the path is not fixed here.
    EXPECT_EQ(fb.dialogs[0].rfind("Не удается подготовить ключ защиты паролей " + key.string(), 0),
              0u)
        << fb.dialogs[0];
}

TEST_F(VaultTest, KeyOpenToOthersIsRefusedAndNamedWithItsFix) {
    ASSERT_TRUE(SavePage(Page::D, pageD("pw"), s.work(), "9", "P", vault, fb));
    // Kept to compare byte for byte after the refused saves.
    const std::string archive = readFile(s.work() / "9.ZIP");
    struct Case {
        fs::perms mode;
        const char* shown;
    } const cases[] = {
        {fs::perms(0644), "0644"}, {fs::perms(0660), "0660"}, {fs::perms(0602), "0602"}};
    // One permission bit for group or others is enough for a refusal, whether it allows reading or
    // only writing, as in 0602.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        fs::permissions(key, c.mode);
        const std::string want = "Ключ защиты паролей " + key.string() +
                                 " доступен другим пользователям (права " + c.shown +
                                 ") и не используется; исправьте: chmod 600 " + key.string();
        // A fresh program: the key is not yet in memory.
        PasswordVault fresh(key);
        std::string stored, why;
        EXPECT_FALSE(fresh.Protect("1", &stored, &why));
        EXPECT_EQ(why, want);
        EXPECT_TRUE(stored.empty());
        // Opening says the same, not "sealed on another computer".
        RecordingFeedback lfb;
        ParsedPage page;
        ASSERT_EQ(LoadPage(Page::D, s.work() / "9.ZIP", "P", fresh, lfb, &page),
                  LoadStatus::Loaded);
        // The key is there but may not be used, so the value must not be blamed on another
        // computer. Passwords stay without a value while the other lines load.
        EXPECT_FALSE(page.other_key);
        EXPECT_FALSE(page.values[0].has_value());
        EXPECT_EQ(page.values[2].value(), "line3");
        ASSERT_EQ(lfb.dialogs.size(), 1u);
        EXPECT_EQ(lfb.dialogs[0], want);
        // A save with that key writes nothing.
        RecordingFeedback sfb;
        EXPECT_FALSE(SavePage(Page::D, pageD("new"), s.work(), "9", "P", fresh, sfb));
        EXPECT_EQ(sfb.dialogs, std::vector<std::string>{want});
        EXPECT_EQ(readFile(s.work() / "9.ZIP"), archive);
    }
    LangScope ua(texts::Lang::Ua);
    // The key still has the mode of the last case, hence 0602 in the text below.
    PasswordVault fresh(key);
    std::string stored, why;
    EXPECT_FALSE(fresh.Protect("1", &stored, &why));
    EXPECT_EQ(why, "Ключ захисту паролів " + key.string() +
                       " доступний іншим користувачам (права 0602) і не використовується; "
                       "виправте: chmod 600 " +
                       key.string());
}

TEST_F(VaultTest, DamagedOrUnreadableKeyIsReportedAsSuch) {
    const std::string sealed = protect("secret");
    const std::string good = readFile(key);
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string want;
    };
    // The cases run in this order on one path, so each sets both content and mode itself. No mode
    // gives group or others any right, which keeps the refusal for an open key out of the way. The
    // folder comes last because a file could not be written over it.
    const Case cases[] = {
        {"cut",
         [&] {
             writeFile(key, good.substr(0, 31));
             fs::permissions(key, fs::perms(0600));
         },
         "Ключ защиты паролей " + key.string() + " поврежден: в нем не 32 байта"},
        {"too long",
         [&] {
             writeFile(key, good + "x");
             fs::permissions(key, fs::perms(0600));
         },
         "Ключ защиты паролей " + key.string() + " поврежден: в нем не 32 байта"},
        {"no read permission",
         [&] {
             writeFile(key, good);
             fs::permissions(key, fs::perms(0200));
         },
         "Не удается прочитать ключ защиты паролей " + key.string() + ": " + std::strerror(EACCES)},
        {"a folder",
         [&] {
             fs::remove(key);
             fs::create_directory(key);
             fs::permissions(key, fs::perms(0700));
         },
         "Не удается прочитать ключ защиты паролей " + key.string() + ": " + std::strerror(EISDIR)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        // Root could read a file of mode 0200, so that right is taken away for the check. It comes
        // after make() and ends with each pass, so the next case is prepared with full rights.
        NoDacOverride no_override;
        PasswordVault fresh(key);
        std::string pw = "untouched", problem;
        // An unusable key has its own result, apart from OtherKey and Damaged, because the sealed
        // value may be perfectly good. Protect must give the same reason.
        EXPECT_EQ(fresh.Unprotect(sealed, &pw, &problem), PasswordVault::Opened::KeyUnusable);
        EXPECT_EQ(pw, "");
        EXPECT_EQ(problem, c.want);
        std::string stored, why;
        EXPECT_FALSE(fresh.Protect("1", &stored, &why));
        EXPECT_EQ(why, c.want);
    }
    // Put right, the key opens the value again.
    fs::remove(key);
    // Restores the saved bytes. A vault that had replaced the bad key with a new one would fail
    // below, since the value was sealed with the old key.
    writeFile(key, good);
    fs::permissions(key, fs::perms(0600));
    std::string pw;
    EXPECT_EQ(PasswordVault(key).Unprotect(sealed, &pw), PasswordVault::Opened::Opened);
    EXPECT_EQ(pw, "secret");
}
