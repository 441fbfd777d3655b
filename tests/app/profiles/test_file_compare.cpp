// Comparing two files byte for byte, and the lines the comparison logs.
#include <gtest/gtest.h>

#include "file_compare.h"
#include "profile_fixture.h"

using namespace profiles;
using namespace profiles_test;

// Covers the plain comparison, the reporting wrapper around it and the dialog texts in two
// languages. An unreadable file surfaces differently at each level: Are2FilesEqual throws, while
// CompareFilesReport shows a dialog and returns nullopt, which stays distinct from false for
// differing files.
TEST(FileCompare, EqualOnlyWithSameSizeAndBytes) {
    Scratch s;
    const std::string big(200000, 'z');
    std::string big_last = big;
    big_last.back() = 'y';
    struct Case {
        const char* what;
        std::string a, b;
        bool equal;
    };
    // The explicit length 7 (three bytes plus "text") is needed because the literal starts with a
    // zero byte; without it the string would be empty.
    const Case cases[] = {
        {"both empty", "", "", true},
        {"equal", std::string("\x00\x01\xFFtext", 7), std::string("\x00\x01\xFFtext", 7), true},
        {"equal, larger than one read", big, big, true},
        {"last byte differs", "abcdef", "abcdeg", false},
        {"last byte differs, large", big, big_last, false},
        {"first byte differs", "xbc", "abc", false},
        {"different size", "abc", "abcd", false},
        {"one empty", "", "a", false},
    };
    for (const Case& c : cases) {
        writeFile(s.work() / "1.bin", c.a);
        writeFile(s.work() / "2.bin", c.b);
        EXPECT_EQ(Are2FilesEqual(s.work() / "1.bin", s.work() / "2.bin"), c.equal) << c.what;
        // Swapped arguments make the shorter file come first in one call and second in the other,
        // so a check that stops at the end of one file is caught.
        EXPECT_EQ(Are2FilesEqual(s.work() / "2.bin", s.work() / "1.bin"), c.equal) << c.what;
    }
    EXPECT_TRUE(Are2FilesEqual(s.work() / "1.bin", s.work() / "1.bin"));
    EXPECT_THROW(Are2FilesEqual(s.work() / "1.bin", s.work() / "missing.bin"),
                 fs::filesystem_error);
}

TEST(FileCompare, LoggedLinesAndResult) {
    Scratch s;
    const fs::path a = s.work() / "x1.bin", b = s.work() / "x2.bin";
    writeFile(a, "same");
    writeFile(b, "same");
    RecordingFeedback fb;
    EXPECT_EQ(CompareFilesReport(a, b, fb), std::optional<bool>(true));
    EXPECT_EQ(fb.log, (std::vector<std::string>{"", " Файлы для сравнения:", "", " " + a.string(),
                                                " " + b.string(), "", "Файлы идентичны"}));
    // Still four bytes, so the sizes match and the content alone decides.
    writeFile(b, "diff");
    EXPECT_EQ(CompareFilesReport(a, b, fb), std::optional<bool>(false));
    EXPECT_EQ(fb.log.back(), "Файлы разные");
    EXPECT_TRUE(fb.dialogs.empty());
    // An unreadable file: an error, no result.
    fb = RecordingFeedback{};
    EXPECT_EQ(CompareFilesReport(a, s.work() / "gone.bin", fb), std::nullopt);
    ASSERT_EQ(fb.dialogs.size(), 1u);
    EXPECT_EQ(fb.dialogs[0].rfind("Не удается прочитать файл ", 0), 0u) << fb.dialogs[0];
    // The recorder was replaced before this call; otherwise the verdicts logged by the two earlier
    // comparisons would fail this loop.
    for (const auto& l : fb.log) {
        EXPECT_NE(l, "Файлы идентичны");
        EXPECT_NE(l, "Файлы разные");
    }
}

TEST(FileCompare, DialogTextsOfBothBuilds) {
    EXPECT_EQ(CompareDialogTitle(1), "Выберите файл 1 для сравнения");
    EXPECT_EQ(CompareCancelledText(2), "Открыть File2 отмена операции\r\nНичего не делать");
    // Holds until the test ends, then its destructor makes Russian active again, which the
    // expectations above and other tests rely on.
    LangScope ua(texts::Lang::Ua);
    EXPECT_EQ(CompareDialogTitle(2), "Виберіть файл 2 для порівняння");
    EXPECT_EQ(CompareCancelledText(1), "Відкрити File1 скасування операції\r\nНічого не робити");
    EXPECT_EQ(T(texts::WMsg::CmpBoxCaption), "Для порівняння 2 файлів");
}
