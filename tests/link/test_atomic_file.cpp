// The one file writer of the program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "atomic_file.h"
#include "work_dir.h"

namespace fs = std::filesystem;
using ecr::WriteFileAtomic;
using testing_support::WorkDir;

namespace {

// Only the files the test made: no temporary is left behind.
size_t entries() {
    size_t n = 0;
    // The condition is true for each entry; it uses e so that the loop only counts. Hidden names
    // count too, so a temporary left behind would show.
    for (const auto& e : fs::directory_iterator(".")) n += !e.path().empty();
    return n;
}

// 0 stands for a failed stat, and none of the expected modes equals it.
mode_t modeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Sets the process's umask for one test.
class UmaskScope {
  public:
    // umask returns the previous mask as it sets the new one, and that value is restored on
    // destruction. The mask belongs to the whole process, so without this it would leak into later
    // tests.
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

  private:
    mode_t old_;
};

}  // namespace

TEST(WriteFileAtomic, WritesAndReplaces) {
    WorkDir work;
    UmaskScope mask(022);
    // The length is given because the content holds a zero byte. 0644 below is 0666 without the
    // bits of 022.
    ASSERT_TRUE(WriteFileAtomic("a.bin", std::string("one\0two", 7)));
    EXPECT_EQ(WorkDir::read("a.bin"), std::string("one\0two", 7));
    EXPECT_EQ(modeOf("a.bin"), 0644u);
    ASSERT_TRUE(WriteFileAtomic(work.path() / "a.bin", ""));
    EXPECT_EQ(WorkDir::read("a.bin"), "");
    EXPECT_EQ(entries(), 1u);
}

TEST(WriteFileAtomic, AReplacedFileKeepsItsPermissions) {
    WorkDir work;
    std::ofstream("private.ini") << "old";
    ASSERT_EQ(::chmod("private.ini", 0600), 0);
    ASSERT_TRUE(WriteFileAtomic("private.ini", "new"));
    EXPECT_EQ(WorkDir::read("private.ini"), "new");
    EXPECT_EQ(modeOf("private.ini"), 0600u);
}

TEST(WriteFileAtomic, ANewFileTakesTheUmaskAReplacedOneKeepsItsMode) {
    WorkDir work;
    struct Case {
        mode_t umask, want;
    } const cases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {0, 0666}, {002, 0664}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.umask);
        UmaskScope mask(c.umask);
        // Each case needs a name not used before, since a replaced file would keep the earlier
        // mode. The number is decimal: mask 022 gives new18.
        const std::string name = "new" + std::to_string(c.umask);
        ASSERT_TRUE(WriteFileAtomic(name, "x"));
        EXPECT_EQ(modeOf(name), c.want);
    }
    // Whatever the umask, the mode of a file that is replaced stays.
    std::ofstream("shared.txt") << "old";
    ASSERT_EQ(::chmod("shared.txt", 0664), 0);
    // Under 077 a new file would be 0600, so 0664 can only come from the replaced one.
    UmaskScope mask(077);
    ASSERT_TRUE(WriteFileAtomic("shared.txt", "new"));
    EXPECT_EQ(modeOf("shared.txt"), 0664u);
    EXPECT_EQ(WorkDir::read("shared.txt"), "new");
}

TEST(WriteFileAtomic, ALinkIsReplacedNeverFollowed) {
    WorkDir work;
    std::ofstream("target") << "keep";
    fs::create_symlink("target", "reply.bin");
    ASSERT_TRUE(WriteFileAtomic("reply.bin", "answer"));
    // symlink_status looks at the name itself; status would follow a link.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status("reply.bin")));
    EXPECT_EQ(WorkDir::read("reply.bin"), "answer");
    EXPECT_EQ(WorkDir::read("target"), "keep");
}

TEST(WriteFileAtomic, ANameAtTheSystemsLimit) {
    WorkDir work;
    // 255 bytes is the usual limit for one name, so a temporary called by this name plus a suffix
    // could not be created.
    const std::string name(255, 'n');
    ASSERT_TRUE(WriteFileAtomic(name, "x"));
    EXPECT_EQ(WorkDir::read(name), "x");
    EXPECT_EQ(entries(), 1u);
}

TEST(WriteFileAtomic, AFailureLeavesEverythingAsItWas) {
    WorkDir work;
    std::string error;
    EXPECT_FALSE(WriteFileAtomic("no-such-folder/a.bin", "x", &error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    // A folder in the way: the rename fails, and no temporary is left.
    fs::create_directory("x1.bin");
    std::ofstream("x1.bin/inside") << "stays";
    // Cleared so that the first failure's text cannot pass for the second's.
    error.clear();
    EXPECT_FALSE(WriteFileAtomic("x1.bin", "data", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory("x1.bin"));
    EXPECT_EQ(WorkDir::read("x1.bin/inside"), "stays");
    EXPECT_EQ(entries(), 1u);
    EXPECT_FALSE(WriteFileAtomic("", "data"));
    EXPECT_EQ(entries(), 1u);
}
