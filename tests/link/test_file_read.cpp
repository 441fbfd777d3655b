// The one reader of the files the program shows (goods viewers, report files) and imports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "file_read.h"
#include "work_dir.h"

namespace fs = std::filesystem;
using ecr::FileBytes;
using ecr::ReadFileBytes;
using testing_support::WorkDir;

TEST(FileRead, WholeFileOrItsHeadWithTheSizeOnDisk) {
    WorkDir dir;
    // The explicit length 5 keeps the bytes after the NUL; built from the bare literal, the string
    // would end at "ab".
    std::ofstream("f.bin", std::ios::binary) << std::string("ab\0cd", 5);
    std::ofstream("empty.bin", std::ios::binary);

    FileBytes all = ReadFileBytes("f.bin");
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all.data, std::string("ab\0cd", 5));
    EXPECT_EQ(all.size, 5u);

    FileBytes head = ReadFileBytes("f.bin", 2);
    ASSERT_TRUE(head.ok());
    EXPECT_EQ(head.data, "ab");
    EXPECT_EQ(head.size, 5u);  // a too long file still says how long it is

    FileBytes none = ReadFileBytes("empty.bin");
    EXPECT_TRUE(none.ok());
    EXPECT_TRUE(none.data.empty());
    EXPECT_EQ(none.size, 0u);
}

TEST(FileRead, MissingFolderAndUnreadableAreToldApart) {
    WorkDir dir;
    FileBytes missing = ReadFileBytes("nothing.bin");
    EXPECT_EQ(missing.status, FileBytes::Status::Missing);
    EXPECT_EQ(missing.error, ENOENT);

    // On Linux a folder can be opened read-only and it is the read that fails with EISDIR, so a
    // successful open does not settle the status.
    fs::create_directory("folder");
    FileBytes folder = ReadFileBytes("folder");
    EXPECT_EQ(folder.status, FileBytes::Status::Unreadable);
    EXPECT_EQ(folder.error, EISDIR);
    EXPECT_TRUE(folder.data.empty());
}

TEST(FileRead, AFileBehindAShutFolderIsUnreadableNotMissing) {
    WorkDir dir;
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    fs::create_directory("shut");
    std::ofstream("shut/f.bin") << "x";
    // Without search permission on the folder the path cannot be resolved, so the error is EACCES
    // although the file exists and its own mode is untouched.
    fs::permissions("shut", fs::perms::none);
    FileBytes shut = ReadFileBytes("shut/f.bin");
    // Access is restored before the checks, so the folder can be entered and removed again
    // whatever they find.
    fs::permissions("shut", fs::perms::owner_all);
    EXPECT_EQ(shut.status, FileBytes::Status::Unreadable);
    EXPECT_EQ(shut.error, EACCES);
}
