// Removing a folder without ever following a link out of it.
#include <gtest/gtest.h>

#include "delete_dir.h"
#include "profile_fixture.h"

using namespace profiles;
using namespace profiles_test;

// Checks DeleteDir against real folder trees in a scratch area: its return value, what is left on
// disk and the dialogs raised. Each test puts what must survive outside the target and reads it
// back afterwards. Where permissions matter, the call runs inside a NoDacOverride block, because
// root would otherwise ignore the mode bits and the case would prove nothing.
TEST(DeleteDir, RemovesEverythingAndNothingBehindLinks) {
    Scratch s;
    const fs::path outside = s.root() / "outside";
    fs::create_directory(outside);
    writeFile(outside / "keep.txt", "keep");
    const fs::path dir = s.work() / "12345";
    fs::create_directories(dir / "sub" / "deeper");
    writeFile(dir / "PgA.prf", "a");
    writeFile(dir / "sub" / "deeper" / "x", "x");
    fs::create_directory_symlink(outside, dir / "to_outside");
    fs::create_directory_symlink(outside, dir / "sub" / "to_outside");
    fs::create_symlink(outside / "keep.txt", dir / "file_link");
    // Read-only entries, and a read-only folder holding one.
    writeFile(dir / "sub" / "ro.txt", "ro");
    fs::permissions(dir / "sub" / "ro.txt", fs::perms::owner_read);
    fs::permissions(dir / "PgA.prf", fs::perms::owner_read);
    // Set last, since files can no longer be created in sub without the write bit. Its entries
    // cannot be unlinked either until that bit is added back.
    fs::permissions(dir / "sub", fs::perms::owner_read | fs::perms::owner_exec);
    RecordingFeedback fb;
    bool gone;
    {
        NoDacOverride no_override;
        gone = DeleteDir(dir, fb);
    }
    EXPECT_TRUE(gone);
    // symlink_status looks at the path itself, so even a dangling link left there would count as
    // existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir)));
    EXPECT_TRUE(fb.dialogs.empty());
    EXPECT_EQ(readFile(outside / "keep.txt"), "keep");
    EXPECT_EQ(Scratch::list(outside), (std::vector<std::string>{"keep.txt"}));
}

TEST(DeleteDir, LinkGivenAsTheFolderIsOnlyUnlinked) {
    Scratch s;
    const fs::path outside = s.root() / "outside";
    fs::create_directory(outside);
    writeFile(outside / "keep.txt", "keep");
    fs::create_directory_symlink(outside, s.work() / "tmp");
    RecordingFeedback fb;
    EXPECT_TRUE(DeleteDir(s.work() / "tmp", fb));
    EXPECT_FALSE(fs::exists(fs::symlink_status(s.work() / "tmp")));
    EXPECT_EQ(readFile(outside / "keep.txt"), "keep");
}

TEST(DeleteDir, FolderInAReadOnlyParentIsEmptiedButNotGone) {
    Scratch s;
    const fs::path dir = s.work() / "tmp";
    fs::create_directories(dir / "locked");
    writeFile(dir / "locked" / "f", "f");
    writeFile(dir / "other", "o");
    RecordingFeedback fb;
    // The parent of the folder cannot be written: the folder itself stays, its entries go.
    fs::permissions(s.work(), fs::perms::owner_read | fs::perms::owner_exec);
    bool gone;
    {
        NoDacOverride no_override;
        gone = DeleteDir(dir, fb);
    }
    // Write permission has to come back before the file is created in this folder below.
    fs::permissions(s.work(), fs::perms::owner_all);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(fs::exists(dir));
    // Both entries went although the result was false: a failure on the folder itself does not
    // keep its contents.
    EXPECT_TRUE(Scratch::list(dir).empty());
    // And a missing folder is gone already; a file is no folder.
    EXPECT_TRUE(DeleteDir(s.work() / "never", fb));
    writeFile(s.work() / "file", "f");
    EXPECT_FALSE(DeleteDir(s.work() / "file", fb));
    EXPECT_TRUE(fs::exists(s.work() / "file"));
}
