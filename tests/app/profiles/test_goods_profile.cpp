// The goods-base profile: "goods.cds" into the archive and back, "goods.old" kept, the table
// switched on again whatever happens, and no success message after a failure.
#include <gtest/gtest.h>

#include "goods_profile.h"
#include "profile_fixture.h"

using namespace profiles;
using namespace profiles_test;

namespace {

// Runs the goods save and load on real files in a scratch folder. The table passed to both is
// built from two callbacks that note "off" and "on" in switches, while fb collects log lines and
// dialogs. A test lays out goods.cds, goods.old and 555.ZIP, calls save() or load(), then compares
// file contents, messages and the switch order. Where a save merely prepares a load, fb and often
// switches are reset in between, because many checks compare whole lists.
struct GoodsTest : ::testing::Test {
    Scratch s;
    PasswordVault vault{s.root() / "config" / "profile.key"};
    RecordingFeedback fb;
    std::vector<std::string> switches;  // "off" / "on" in the order they ran
    bool table_writes = true;           // false: the table cannot be written back
    // Both lambdas capture this, so table_writes is read when the table is switched off, not when
    // the fixture is built; a test can flip it halfway.
    GoodsTable table{[this] {
                         switches.push_back("off");
                         return table_writes;
                     },
                     [this] { switches.push_back("on"); }};
    fs::path zip = s.work() / "555.ZIP";
    fs::path goods = s.work() / "goods.cds";
    fs::path old = s.work() / "goods.old";

    bool save() { return SaveGoodsProfile(s.work(), "555", "Товари", table, fb); }
    LoadStatus load() { return LoadGoodsProfile(s.work(), zip, "Товари", table, fb); }
    std::string archived() {
        std::optional<std::string> data;
        ZipError err;
        ZipStore(zip).Read("goods.cds", &data, &err);
        return data.value_or("<missing>");
    }
    // Compares the whole list, so it holds for one operation since the start of the test or the
    // last clear().
    void expectSwitchedOnce() { EXPECT_EQ(switches, (std::vector<std::string>{"off", "on"})); }
};

// Copied byte for byte, a zero byte and a 0xFF included.
const std::string kTable("<?xml version=\"1.0\"?><DATAPACKET>...</DATAPACKET>\r\n\x00\xFF", 53);

}  // namespace

TEST_F(GoodsTest, SaveIntoANewArchive) {
    writeFile(goods, kTable);
    ASSERT_TRUE(save());
    // kTable is 49 characters of text, CR LF, a zero byte at index 51 and 0xFF at 52. std::string
    // compares by length, so a copy that stopped at the zero byte would show.
    EXPECT_EQ(archived(), kTable);
    EXPECT_EQ(fb.log,
              (std::vector<std::string>{zip.string(), "Файл : " + zip.string(),
                                        "Профиль сохранен для страницы 'Товари' (555.ZIP)"}));
    expectSwitchedOnce();
    EXPECT_EQ(Scratch::list(s.work()), (std::vector<std::string>{"555.ZIP", "goods.cds"}));
}

TEST_F(GoodsTest, GoodsAndPageDShareTheArchiveInEitherOrder) {
    writeFile(goods, kTable);
    std::vector<std::string> d(LayoutOf(Page::D).lines.size(), "0");
    for (int order = 0; order < 2; ++order) {
        // Without this the second pass would find both members left by the first, and a writer
        // that dropped the other's member could go unnoticed.
        fs::remove(zip);
        if (order == 0) {
            ASSERT_TRUE(save());
            ASSERT_TRUE(SavePage(Page::D, d, s.work(), "555", "P", vault, fb));
        } else {
            ASSERT_TRUE(SavePage(Page::D, d, s.work(), "555", "P", vault, fb));
            ASSERT_TRUE(save());
            // Counted from the end because messages of the first pass and of SavePage come before.
            // An existing archive gives this copy line where a new one gives the bare path.
            EXPECT_EQ(fb.log[fb.log.size() - 3], "Copy goods.cds to " + zip.string());
        }
        auto names = zipNames(zip);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"PgD.prf", "goods.cds"}));
        EXPECT_EQ(archived(), kTable);
    }
}

TEST_F(GoodsTest, SaveWithoutTableOrSerialTouchesNothing) {
    EXPECT_FALSE(save());
    EXPECT_EQ(fb.log, (std::vector<std::string>{" goods.cds: Файл не найден"}));
    writeFile(goods, kTable);
    EXPECT_FALSE(SaveGoodsProfile(s.work(), " ", "Товари", table, fb));
    // One entry after two failed saves: the missing table was just logged, the blank serial number
    // raises the dialog.
    EXPECT_EQ(fb.dialogs, (std::vector<std::string>{"Серийный номер платы пустой"}));
    // The serial number becomes the archive's file name, so a path in it would lead out of the
    // work folder.
    EXPECT_FALSE(SaveGoodsProfile(s.work(), "../555", "Товари", table, fb));
    // All three refusals come before the table is switched off.
    EXPECT_TRUE(switches.empty());
    EXPECT_EQ(Scratch::list(s.work()), (std::vector<std::string>{"goods.cds"}));
}

TEST_F(GoodsTest, FailedArchiveWriteIsNoSaveAndTheTableComesBack) {
    writeFile(goods, kTable);
    fs::create_directory(zip);  // something that is no archive stands in the way
    EXPECT_FALSE(save());
    // The write fails after the table was switched off, so the way out through the error must
    // still switch it on.
    expectSwitchedOnce();
    EXPECT_FALSE(fb.dialogs.empty());
    for (const auto& l : fb.log) EXPECT_EQ(l.find("Профиль сохранен"), std::string::npos) << l;
}

TEST_F(GoodsTest, LoadKeepsTheOldTableAsBackup) {
    writeFile(goods, kTable);
    ASSERT_TRUE(save());
    writeFile(goods, "table 2");
    writeFile(old, "older backup");
    fb = RecordingFeedback{};
    switches.clear();
    ASSERT_EQ(load(), LoadStatus::Loaded);
    EXPECT_EQ(readFile(goods), kTable);
    EXPECT_EQ(readFile(old), "table 2");
    EXPECT_EQ(fb.log,
              (std::vector<std::string>{"Файл переименован goods.cds goods.old",
                                        "Профиль загружен для страницы 'Товари' (555.ZIP)"}));
    // Has to stand before the second load, which adds another off and on to the list.
    expectSwitchedOnce();
    // A second load: the table of before it becomes the backup.
    writeFile(goods, "table 3");
    ASSERT_EQ(load(), LoadStatus::Loaded);
    EXPECT_EQ(readFile(old), "table 3");
    EXPECT_EQ(readFile(goods), kTable);
    EXPECT_EQ(Scratch::list(s.work()),
              (std::vector<std::string>{"555.ZIP", "goods.cds", "goods.old"}));
}

TEST_F(GoodsTest, LoadIntoAFolderWithoutTable) {
    writeFile(goods, kTable);
    ASSERT_TRUE(save());
    fs::remove(goods);
    fb = RecordingFeedback{};
    ASSERT_EQ(load(), LoadStatus::Loaded);
    EXPECT_EQ(readFile(goods), kTable);
    // With no table to move aside there is no backup and no rename message.
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(fb.log,
              (std::vector<std::string>{"Профиль загружен для страницы 'Товари' (555.ZIP)"}));
}

TEST_F(GoodsTest, ArchiveWithoutGoodsLeavesTheFilesAlone) {
    makeZip(zip, {{"PgA.prf", "a"}});
    writeFile(goods, "mine");
    writeFile(old, "backup");
    EXPECT_EQ(load(), LoadStatus::NoMember);
    EXPECT_EQ(fb.log, (std::vector<std::string>{"Нет сохраненных данных для страницы 'Товари' "}));
    EXPECT_EQ(readFile(goods), "mine");
    EXPECT_EQ(readFile(old), "backup");
    // Even a load that finds no goods.cds in the archive switches the table off, so it must come
    // back on this path too.
    expectSwitchedOnce();
}

TEST_F(GoodsTest, FailedBackupKeepsTheTable) {
    writeFile(goods, kTable);
    ASSERT_TRUE(save());
    writeFile(goods, "mine");
    // A non-empty folder named goods.old: the old table cannot be moved aside.
    fs::create_directory(old);
    writeFile(old / "x", "x");
    fb = RecordingFeedback{};
    switches.clear();
    EXPECT_EQ(load(), LoadStatus::Failed);
    EXPECT_EQ(readFile(goods), "mine");
    EXPECT_EQ(fb.log.front(), "Error File  rename goods.cds goods.old");
    EXPECT_EQ(fb.dialogs.size(), 1u);
    for (const auto& l : fb.log) EXPECT_EQ(l.find("Профиль загружен"), std::string::npos) << l;
    expectSwitchedOnce();
    EXPECT_EQ(Scratch::list(s.work()),
              (std::vector<std::string>{"555.ZIP", "goods.cds", "goods.old"}));
}

TEST_F(GoodsTest, FailedCopyKeepsTheTable) {
    writeFile(goods, kTable);
    ASSERT_TRUE(save());
    writeFile(goods, "mine");
    fb = RecordingFeedback{};
    // Without write permission on the folder its files can still be read, but no entry can be
    // created, renamed or removed.
    fs::permissions(s.work(), fs::perms::owner_read | fs::perms::owner_exec);
    LoadStatus st;
    {
        NoDacOverride no_override;
        st = load();
    }
    // Put back before the checks, as the scratch folder cannot be emptied while it is not
    // writable.
    fs::permissions(s.work(), fs::perms::owner_all);
    EXPECT_EQ(st, LoadStatus::Failed);
    EXPECT_EQ(readFile(goods), "mine");
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(fb.log.front(), "Ошибка  Copy goods.cds to " + s.work().string() + "/");
    for (const auto& l : fb.log) EXPECT_EQ(l.find("Профиль загружен"), std::string::npos) << l;
    EXPECT_EQ(Scratch::list(s.work()), (std::vector<std::string>{"555.ZIP", "goods.cds"}));
}

TEST_F(GoodsTest, UnreadableArchiveIsReportedAndTheTableComesBack) {
    writeFile(zip, "not a zip");
    writeFile(goods, "mine");
    EXPECT_EQ(load(), LoadStatus::Failed);
    EXPECT_EQ(fb.dialogs.size(), 1u);
    EXPECT_EQ(readFile(goods), "mine");
    expectSwitchedOnce();
}

TEST_F(GoodsTest, MessagesOfTheUkrainianBuild) {
    LangScope ua(texts::Lang::Ua);
    EXPECT_FALSE(save());
    EXPECT_EQ(fb.log.back(), " goods.cds: Файл не знайдено");
    writeFile(goods, kTable);
    ASSERT_TRUE(save());
    EXPECT_EQ(fb.log.back(), "Профіль збережений для сторінки 'Товари' (555.ZIP)");
    ASSERT_EQ(load(), LoadStatus::Loaded);
    // goods.cds is still there from the save, so the load renames it first; that message stands
    // just before the success line.
    EXPECT_EQ(fb.log[fb.log.size() - 2], "Файл перейменований goods.cds goods.old");
}

TEST_F(GoodsTest, TableThatCannotBeWrittenEndsTheOperationWithItStillOpen) {
    writeFile(goods, kTable);
    ASSERT_TRUE(save());
    const std::string before = readFile(zip);
    writeFile(goods, "table 2");
    table_writes = false;
    switches.clear();
    fb = RecordingFeedback{};
    EXPECT_FALSE(save());
    EXPECT_EQ(readFile(zip), before);
    // The load gives up at the same point as the save, before goods.cds is moved, hence no
    // goods.old.
    EXPECT_EQ(load(), LoadStatus::Failed);
    EXPECT_EQ(readFile(goods), "table 2");
    EXPECT_FALSE(fs::exists(old));
    // The open table is never switched on again over itself.
    EXPECT_EQ(switches, (std::vector<std::string>{"off", "off"}));
    for (const auto& l : fb.log) {
        EXPECT_EQ(l.find("Профиль сохранен"), std::string::npos) << l;
        EXPECT_EQ(l.find("Профиль загружен"), std::string::npos) << l;
    }
}
