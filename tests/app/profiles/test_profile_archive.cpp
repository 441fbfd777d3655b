// Saving and loading pages through the register's archive: the round trip of every page, the
// board serial that names the archive, the messages of both builds, what a failure leaves.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "page_file.h"
#include "profile_archive.h"
#include "sanitizers.h"
#include "profile_fixture.h"

using namespace profiles;
using namespace profiles_test;

namespace {

// Distinct values for every line of a page, in the forms of its lines.
std::vector<std::string> sampleValues(Page page) {
    // The values depend only on the line's index and form, so two calls for the same page give
    // equal lists. The tests rely on this: they save one list and compare what comes back with it.
    const PageLayout& l = LayoutOf(page);
    std::vector<std::string> v;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        switch (l.lines[i].form) {
            case ValueForm::Text:
                // Indices 3, 10, 17 and so on are left empty, so an empty text has to survive the
                // round trip too. The others mix Cyrillic, a semicolon and ґ; index 5 gives
                // "Значення 6 ; ґ", the text the Python check expects after the header and five
                // other lines.
                v.push_back(i % 7 == 3 ? "" : "Значення " + n + " ; ґ");
                break;
            case ValueForm::Flag0:
            case ValueForm::Flag1:
                // Indices 0, 3, 6 and so on are off and the rest on, so a run of flags holds both
                // states.
                v.push_back(FlagText(i % 3 != 0));
                break;
            case ValueForm::ListPos:
                // Cycles through -1, 0, 1, 2, 3. The cast comes before the subtraction because
                // size_t cannot hold -1: index 0 would wrap to a huge number instead.
                v.push_back(std::to_string(static_cast<int>(i % 5) - 1));
                break;
            case ValueForm::Integer:
                v.push_back(std::to_string(i * 7));
                break;
            case ValueForm::Date:
                v.push_back("05.03.2013");
                break;
            case ValueForm::Time:
                v.push_back("14:07:09");
                break;
            case ValueForm::Password:
                // A password line at index 80 gets an empty value; elsewhere the line number
                // follows "71", so index 81 gives "7182". The round trip then covers empty and
                // filled passwords alike.
                v.push_back(i == 80 ? "" : "71" + n);
                break;
        }
    }
    return v;
}

std::vector<std::string> plain(const ParsedPage& p) {
    std::vector<std::string> v;
    // A line without a value becomes a marker text, so a comparison can tell it from a line that
    // was loaded as empty.
    for (const auto& x : p.values) v.push_back(x.value_or("<not loaded>"));
    return v;
}

// Googletest builds a new fixture for each test, so folder, vault and recorded messages start
// afresh. The member order matters: vault takes its path from s, which must therefore be
// constructed first.
struct ArchiveTest : ::testing::Test {
    Scratch s;
    // The key path lies under the root but outside the work folder, so the tests can demand that
    // the work folder lists nothing but archives.
    PasswordVault vault{s.root() / "config" / "profile.key"};
    RecordingFeedback fb;
    fs::path cwd = fs::current_path();

    // The working directory belongs to the whole process. It is noted when the fixture is built
    // and compared here, so a save or load that changed it and did not change it back fails the
    // test that ran it.
    void TearDown() override { EXPECT_EQ(fs::current_path(), cwd); }

    // Shortens the usual call and drops the archive path that SavePage gives back; tests that
    // check that path or pass their own limits call SavePage directly. Feedback goes to the shared
    // fb, so messages pile up over several saves unless a test clears them.
    bool save(Page p, const std::vector<std::string>& values, const std::string& serial = "12345",
              const std::string& caption = "Сторінка") {
        fs::path archive;
        return SavePage(p, values, s.work(), serial, caption, vault, fb, &archive);
    }
};

}  // namespace

TEST_F(ArchiveTest, EveryPageRoundTrips) {
    for (Page p : {Page::A, Page::C, Page::D, Page::E, Page::G}) {
        const PageLayout& l = LayoutOf(p);
        SCOPED_TRACE(l.member);
        const auto values = sampleValues(p);
        // On failure the last dialog is printed, as it holds the reason the user would have been
        // given.
        ASSERT_TRUE(save(p, values)) << (fb.dialogs.empty() ? "" : fb.dialogs.back());
        // The member has exactly the layout's lines, the header first.
        std::optional<std::string> bytes;
        ZipError err;
        // The member is read straight from the archive and decoded here, not only through
        // LoadPage. A mistake made the same way in saving and loading would cancel out in the
        // round trip, but not in this check of the file's own lines.
        ASSERT_TRUE(ZipStore(s.work() / "12345.ZIP").Read(l.member, &bytes, &err));
        const auto lines = DecodePageFile(*bytes);
        ASSERT_EQ(lines.size(), l.FileLines());
        EXPECT_EQ(lines[0], l.header);
        ParsedPage loaded;
        ASSERT_EQ(LoadPage(p, s.work() / "12345.ZIP", "Сторінка", vault, fb, &loaded),
                  LoadStatus::Loaded);
        EXPECT_EQ(plain(loaded), values);
    }
    // All five pages in one archive, nothing else in the folder.
    EXPECT_EQ(zipNames(s.work() / "12345.ZIP"),
              (std::vector<std::string>{"PgA.prf", "PgC.prf", "PgD.prf", "PgE.prf", "PgG.prf"}));
    // The listing also shows that five saves in a row left no temporary file behind.
    EXPECT_EQ(Scratch::list(s.work()), (std::vector<std::string>{"12345.ZIP"}));
    EXPECT_TRUE(fb.dialogs.empty());
}

TEST_F(ArchiveTest, PageDThenPageAThenPageDAgain) {
    auto d = sampleValues(Page::D);
    ASSERT_TRUE(save(Page::D, d));
    ASSERT_TRUE(save(Page::A, sampleValues(Page::A)));
    // Keeps the inflated bytes of page A's member from before page D is saved again, to be
    // compared byte for byte afterwards.
    const std::string a_before = [&] {
        std::optional<std::string> b;
        ZipError e;
        ZipStore(s.work() / "12345.ZIP").Read("PgA.prf", &b, &e);
        return *b;
    }();
    // Only one value differs from the first save, so the load at the end can find the new date
    // only if the second save really replaced the member.
    d[2] = "06.04.2014";
    ASSERT_TRUE(save(Page::D, d));
    // Page D is still first: saving again keeps a member's place. Deleting and appending it would
    // give PgA.prf, PgD.prf.
    EXPECT_EQ(zipNames(s.work() / "12345.ZIP"), (std::vector<std::string>{"PgD.prf", "PgA.prf"}));
    std::optional<std::string> a_after;
    ZipError e;
    ZipStore(s.work() / "12345.ZIP").Read("PgA.prf", &a_after, &e);
    EXPECT_EQ(*a_after, a_before);
    ParsedPage loaded;
    ASSERT_EQ(LoadPage(Page::D, s.work() / "12345.ZIP", "x", vault, fb, &loaded),
              LoadStatus::Loaded);
    EXPECT_EQ(loaded.values[2].value(), "06.04.2014");
}

TEST_F(ArchiveTest, SaveMessagesOfEachPage) {
    const std::string zip = (s.work() / "12345.ZIP").string();
    struct Case {
        Page page;
        std::vector<std::string> log;
    };
    // Page A first (new archive, no file message); then the archive exists.
    const Case cases[] = {
        {Page::A, {"Профиль сохранен для страницы 'P' (12345.ZIP)"}},
        {Page::C, {"Профиль сохранен для страницы 'P' (12345.ZIP)"}},
        {Page::D, {zip + "/PgD.prf", "Профиль сохранен для страницы 'P' (12345.ZIP)"}},
        {Page::E,
         {"Файл существует: " + zip, zip + "/PgE.prf",
          "Профиль сохранен для страницы 'P' (12345.ZIP)"}},
        {Page::G, {zip + "/PgG.prf", "Профиль сохранен для страницы 'P' (12345.ZIP)"}},
    };
    // The cases share one archive and must run in this order: the first save creates it and the
    // later ones find it there. Pages D, E and G also name their member inside the archive, and
    // page E alone says first that the file exists.
    for (const Case& c : cases) {
        fb.log.clear();
        ASSERT_TRUE(save(c.page, sampleValues(c.page), "12345", "P"));
        EXPECT_EQ(fb.log, c.log) << LayoutOf(c.page).member;
    }
    // Into a new archive pages C, D, E and G name it first.
    for (Page p : {Page::C, Page::D, Page::E, Page::G}) {
        // Without the removal the save would find the archive of the previous round, and the
        // message about a new file would not come.
        fs::remove(zip);
        fb.log.clear();
        ASSERT_TRUE(save(p, sampleValues(p), "12345", "P"));
        EXPECT_EQ(fb.log.front(), "Файл: " + zip) << LayoutOf(p).member;
    }
}

TEST_F(ArchiveTest, MessagesOfTheUkrainianBuild) {
    // Holds for the rest of the test, so every message below is expected in Ukrainian.
    LangScope ua(texts::Lang::Ua);
    // The caption contains an apostrophe, the same character the message uses as its quote; it has
    // to appear unchanged between the quotes.
    ASSERT_TRUE(save(Page::A, sampleValues(Page::A), "777", "Зв'язок"));
    EXPECT_EQ(fb.log.back(), "Профіль збережений для сторінки 'Зв'язок' (777.ZIP)");
    ParsedPage loaded;
    EXPECT_EQ(LoadPage(Page::A, s.work() / "777.ZIP", "Зв'язок", vault, fb, &loaded),
              LoadStatus::Loaded);
    EXPECT_EQ(fb.log.back(), "Профіль завантажений для сторінки 'Зв'язок' (777.ZIP)");
    EXPECT_EQ(LoadPage(Page::E, s.work() / "777.ZIP", "Чек", vault, fb, &loaded),
              LoadStatus::NoMember);
    // The space after the closing quote belongs to the expected text; the Russian message ends the
    // same way.
    EXPECT_EQ(fb.log.back(), "Немає збережених даних для сторінки 'Чек' ");
    EXPECT_FALSE(save(Page::A, sampleValues(Page::A), ""));
    EXPECT_EQ(fb.dialogs.back(), "Серійний номер плати порожній");
    EXPECT_EQ(LoadDialogTitle(), "Виберіть файл (Zip)");
}

TEST_F(ArchiveTest, BoardSerialNamesTheArchiveOrIsRefused) {
    struct Case {
        std::string serial;
        const char* archive;  // nullptr: refused
        // Tells the two refusals apart: a serial that is blank after trimming has its own message,
        // while one with a character that is not accepted is quoted back.
        bool empty;
    };
    // Blanks around a serial are trimmed, so "  AB-12_c \t" names AB-12_c.ZIP, but a blank inside
    // refuses it, as do slashes, dots, a backslash and a Cyrillic letter. The last case has a NUL
    // in the middle: the length 5 keeps what follows it, and the literal is split because "\034"
    // would be read as one octal character.
    const Case cases[] = {
        {"12345", "12345.ZIP", false},
        {"  AB-12_c \t", "AB-12_c.ZIP", false},
        {"", nullptr, true},
        {"   ", nullptr, true},
        {"12/34", nullptr, false},
        {"/tmp/x", nullptr, false},
        {"..", nullptr, false},
        {"../12", nullptr, false},
        {"12 34", nullptr, false},
        {"12.34", nullptr, false},
        {"12\\34", nullptr, false},
        {"Ж12", nullptr, false},
        {std::string("12\0"
                     "34",
                     5),
         nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.serial + "'");
        // Starts each case without messages, so that exactly one dialog can be demanded below.
        fb = RecordingFeedback{};
        fs::path archive;
        const bool ok =
            SavePage(Page::A, sampleValues(Page::A), s.work(), c.serial, "P", vault, fb, &archive);
        if (c.archive) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(archive, s.work() / c.archive);
            EXPECT_TRUE(fs::exists(s.work() / c.archive));
            // Later cases expect an empty work folder, so the archive of an accepted serial must
            // go before the next round.
            fs::remove(s.work() / c.archive);
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(archive.empty());
        ASSERT_EQ(fb.dialogs.size(), 1u);
        // A message shown as a dialog is recorded in the log as well, so after a single refusal
        // both lists are equal.
        EXPECT_EQ(fb.log, fb.dialogs);
        // The blank serial's message is compared whole. The other only has to begin with the given
        // text: rfind with position 0 can match nowhere but at the start.
        if (c.empty)
            EXPECT_EQ(fb.dialogs[0], "Серийный номер платы пустой");
        else
            EXPECT_EQ(fb.dialogs[0].rfind("Серийный номер платы недопустим: '", 0), 0u)
                << fb.dialogs[0];
        EXPECT_TRUE(Scratch::list(s.work()).empty());
        // A serial such as "../12" taken as a path would put its archive here, one level above the
        // work folder.
        EXPECT_EQ(Scratch::list(s.root()), (std::vector<std::string>{"work"}));
    }
}

TEST_F(ArchiveTest, ChangedSerialWritesASecondArchive) {
    ASSERT_TRUE(save(Page::A, sampleValues(Page::A), "111"));
    // The whole file is kept, not just its list of members, so any rewriting of the first archive
    // under the new serial would show. The second archive must hold page D alone: page A is not
    // carried over.
    const std::string first = readFile(s.work() / "111.ZIP");
    ASSERT_TRUE(save(Page::D, sampleValues(Page::D), "222"));
    EXPECT_EQ(readFile(s.work() / "111.ZIP"), first);
    EXPECT_EQ(zipNames(s.work() / "222.ZIP"), (std::vector<std::string>{"PgD.prf"}));
}

TEST_F(ArchiveTest, LoadWithoutMemberChangesNothing) {
    ASSERT_TRUE(save(Page::A, sampleValues(Page::A)));
    const auto before = Scratch::list(s.work());
    ParsedPage loaded;
    EXPECT_EQ(LoadPage(Page::E, s.work() / "12345.ZIP", "Чек", vault, fb, &loaded),
              LoadStatus::NoMember);
    // The result object stays as it was, so a caller can pass it without losing anything when the
    // page is not in the archive.
    EXPECT_TRUE(loaded.values.empty());
    EXPECT_EQ(fb.log.back(), "Нет сохраненных данных для страницы 'Чек' ");
    EXPECT_EQ(Scratch::list(s.work()), before);
}

TEST_F(ArchiveTest, FailuresAreReportedAndNeverFollowedBySaved) {
    const fs::path zip = s.work() / "12345.ZIP";
    // Not an archive: refused, kept as it was.
    writeFile(zip, "garbage");
    EXPECT_FALSE(save(Page::D, sampleValues(Page::D)));
    ASSERT_EQ(fb.dialogs.size(), 1u);
    // Only the beginning is compared, since the text after the colon is the reason given by the
    // zip reading, which this test does not fix.
    EXPECT_EQ(fb.dialogs[0].rfind("Не удается прочитать архив " + zip.string() + ": ", 0), 0u);
    EXPECT_EQ(readFile(zip), "garbage");
    ParsedPage loaded;
    EXPECT_EQ(LoadPage(Page::D, zip, "x", vault, fb, &loaded), LoadStatus::Failed);
    // A hostile archive names its member.
    makeZip(zip, {{"../PgA.prf", "x"}});
    EXPECT_EQ(LoadPage(Page::A, zip, "x", vault, fb, &loaded), LoadStatus::Failed);
    EXPECT_EQ(fb.dialogs.back(),
              "Архив " + zip.string() + " содержит недопустимый элемент '../PgA.prf'");
    // A folder that cannot be written.
    fs::remove(zip);
    // With read and execute alone the folder can still be searched and listed, but no file can be
    // created in it, so it is the save itself that fails.
    fs::permissions(s.work(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        // Permission bits do not hold back a process that may override them, as root does, and the
        // save would then succeed. The inner block limits the guard to this one save.
        NoDacOverride no_override;
        EXPECT_FALSE(save(Page::A, sampleValues(Page::A)));
    }
    // The rights come back before the checks, so that a failing check cannot leave behind a folder
    // that nobody can clear.
    fs::permissions(s.work(), fs::perms::owner_all);
    EXPECT_EQ(fb.dialogs.back(),
              "Не удается записать файл " + zip.string() + ": " + std::strerror(EACCES));
    // The log was not cleared during the test, so this covers the refused archive, both failed
    // loads and the folder without write permission together.
    for (const auto& line : fb.log) EXPECT_EQ(line.find("Профиль сохранен"), std::string::npos);
    EXPECT_EQ(Scratch::list(s.root()), (std::vector<std::string>{"config", "work"}));
}

TEST_F(ArchiveTest, ValuesThePageCannotTakeAreAFailureNotALoad) {
    ASSERT_TRUE(save(Page::D, sampleValues(Page::D)));
    // Drops the messages of the save above, so the lists at the end hold only what the load
    // reported.
    fb = RecordingFeedback{};
    ParsedPage loaded;
    size_t seen = 0;
    // Stands in for a page that turns its values down: it notes how many it was given, supplies
    // the message and returns false.
    const PageApply refuse = [&](const ParsedPage& p, std::string* message) {
        seen = p.values.size();
        *message = "no date";
        return false;
    };
    EXPECT_EQ(LoadPage(Page::D, s.work() / "12345.ZIP", "x", vault, fb, &loaded, {}, refuse),
              LoadStatus::Failed);
    // The callback received every line of the page, so it runs after the file has been parsed in
    // full. Its refusal still leaves the caller's object empty.
    EXPECT_EQ(seen, LayoutOf(Page::D).lines.size());
    EXPECT_TRUE(loaded.values.empty());
    // The callback's own text is reported, once and with nothing added.
    EXPECT_EQ(fb.log, (std::vector<std::string>{"no date"}));
    EXPECT_EQ(fb.dialogs, (std::vector<std::string>{"no date"}));
}

TEST_F(ArchiveTest, ZipBombIsRefusedOnLoad) {
    const fs::path zip = s.work() / "12345.ZIP";
    // 65 MiB of zeros is 68,157,440 bytes inflated but very little compressed, so the size of the
    // file on disk gives no warning. No limits are passed, so the default ones must refuse it.
    makeZip(zip, {{"PgA.prf", std::string(size_t{65} << 20, '\0')}});
    ParsedPage loaded;
    EXPECT_EQ(LoadPage(Page::A, zip, "x", vault, fb, &loaded), LoadStatus::Failed);
    EXPECT_EQ(fb.dialogs.back(), "Архив " + zip.string() + ": элемент 'PgA.prf' слишком большой");
}

TEST_F(ArchiveTest, ArchiveReadByPythonZipfile) {
    int status = 0;
    // A trial run first: where Python or its zipfile module is not there, the test is skipped
    // instead of failing for a reason outside the code under test.
    run("python3 -c 'import zipfile' 2>/dev/null", &status);
    if (status != 0) GTEST_SKIP() << "no python3";
    ASSERT_TRUE(save(Page::D, sampleValues(Page::D)));
    ASSERT_TRUE(save(Page::A, sampleValues(Page::A)));
    // An independent reader checks the checksums, the UTF-16 little-endian byte order mark and the
    // CRLF ends. As the text ends in CRLF, split gives one empty piece too many, hence len(lines)
    // - 1: page A prints 17, its header and 16 values. Method 8 is deflate.
    const std::string script =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "for i in z.infolist():\n"
        "    raw = z.read(i)\n"
        "    assert raw[:2] == b'\\xff\\xfe'\n"
        "    text = raw.decode('utf-16')\n"
        "    lines = text.split('\\r\\n')\n"
        "    assert lines[-1] == ''\n"
        "    print(i.filename, i.compress_type, len(lines) - 1, lines[0], lines[6], sep='|')\n";
    writeFile(s.root() / "check.py", script);
    const std::string out =
        run("python3 " + (s.root() / "check.py").string() + " " + (s.work() / "12345.ZIP").string(),
            &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out,
              "PgD.prf|8|168|Page D; Setting;|Значення 6 ; ґ\n"
              "PgA.prf|8|17|Page A; Info about ECR;|Значення 6 ; ґ\n");
}

TEST_F(ArchiveTest, SavingBesideLargeMembersKeepsThemAndAnyRefusalSaysWhy) {
    const fs::path zip = s.work() / "12345.ZIP";
    // Goods tables far larger than the room the test gives the archive to inflate.
    const std::string goods(size_t{6} << 20, '\0');
    makeZip(zip, {{"goods.cds", goods}, {"old.cds", goods}, {"PgD.prf", "x"}});
    fs::path archive;
    // One member may inflate to 8 MiB and all together to 4 MiB. Each 6 MiB table passes the first
    // limit but alone breaks the second, so the save can succeed only if it does not inflate the
    // members it keeps.
    const ZipLimits limits{size_t{8} << 20, 100, size_t{4} << 20};
    ASSERT_TRUE(SavePage(Page::A, sampleValues(Page::A), s.work(), "12345", "P", vault, fb,
                         &archive, limits));
    EXPECT_EQ(zipNames(zip),
              (std::vector<std::string>{"goods.cds", "old.cds", "PgD.prf", "PgA.prf"}));
    ParsedPage loaded;
    // Loading under the same limits works because only the wanted small member is inflated.
    EXPECT_EQ(LoadPage(Page::A, zip, "x", vault, fb, &loaded, limits), LoadStatus::Loaded);
    // The user's messages of the two new refusals, in both builds.
    const struct {
        ZipError error;
        std::string ru, ua;
    } cases[] = {
        {{ZipError::Kind::TotalTooLarge, "goods.cds", std::to_string(size_t{256} << 20)},
         "Архив " + zip.string() + " не распакован: его элементы вместе больше 256 МБ",
         "Архів " + zip.string() + " не розпаковано: його елементи разом більші за 256 МБ"},
        {{ZipError::Kind::NoMemory, "goods.cds", ""},
         "Недостаточно памяти для архива " + zip.string() + "; ничего не изменено",
         "Недостатньо пам'яті для архіву " + zip.string() + "; нічого не змінено"},
    };
    // Each error is reported twice into one recorder: in Russian, then inside a scope that
    // switches to Ukrainian and ends before the next case. The order of the expected pair follows
    // from that.
    for (const auto& c : cases) {
        RecordingFeedback rfb;
        ReportZipError(zip, c.error, rfb);
        {
            LangScope ua(texts::Lang::Ua);
            ReportZipError(zip, c.error, rfb);
        }
        EXPECT_EQ(rfb.dialogs, (std::vector<std::string>{c.ru, c.ua}));
        EXPECT_EQ(rfb.log, rfb.dialogs);
    }
}

TEST_F(ArchiveTest, MemoryRunningOutWhileLoadingIsAMessage) {
    if (testing_support::kShadowMemory) GTEST_SKIP() << "the sanitizer reserves more than any limit";
    const fs::path zip = s.work() / "12345.ZIP";
    // A page file of 48 MiB: under the member cap, but its lines need twice that again.
    makeZip(zip, {{"PgD.prf", std::string(size_t{48} << 20, 'a')}});
    const std::string before = readFile(zip);
    // The body runs in a child process, so the lowered limit ends with it and the other tests keep
    // their memory. VmSize is given in kilobytes, hence the shift by 10 before 80 MiB are added.
    // _exit ends the child without running destructors, and its code carries the three conditions
    // back to the parent.
    EXPECT_EXIT(
        {
            std::ifstream in("/proc/self/status");
            std::string word;
            uint64_t kb = 0;
            while (in >> word && word != "VmSize:") {
            }
            in >> kb;
            struct rlimit lim;
            getrlimit(RLIMIT_AS, &lim);
            lim.rlim_cur = (kb << 10) + (size_t{80} << 20);
            setrlimit(RLIMIT_AS, &lim);
            ParsedPage loaded;
            const bool failed =
                LoadPage(Page::D, zip, "x", vault, fb, &loaded) == LoadStatus::Failed;
            const bool told = !fb.dialogs.empty() &&
                              fb.dialogs.back() == "Недостаточно памяти для архива " +
                                                       zip.string() + "; ничего не изменено";
            _exit(failed && told && loaded.values.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Checked in the parent, as the child worked on the same file on disk.
    EXPECT_EQ(readFile(zip), before);
}
