// The one "%1".."%9" filler of the message templates.
#include <gtest/gtest.h>

#include "text_format.h"

using texts::Format;

TEST(TextFormat, FillsArgumentsAndLeavesEverythingElse) {
    struct Case {
        const char* what;
        std::string pattern;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"in order", "file %1: %2", "file a.txt: gone"},
        {"out of order and twice", "%2 %1 %2", "gone a.txt gone"},
        {"no number", "100% of %", "100% of %"},
        {"%0 is no argument", "%0%1", "%0a.txt"},
        {"%% before a number", "%%1", "%a.txt"},
        {"% at the end", "%1%", "a.txt%"},
        // The copies differed here once; a short call now shows in the text.
        {"missing argument stays", "%1 of %3, %9", "a.txt of %3, %9"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.pattern, {"a.txt", "gone"}), c.want) << c.what;
    // An argument's own "%2" is not filled again.
    EXPECT_EQ(Format("%1-%2", {"%2", "x"}), "%2-x");
    EXPECT_EQ(Format("%1 and %2", {}), "%1 and %2");
}
