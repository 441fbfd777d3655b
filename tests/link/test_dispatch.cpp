/*
 * Follows a command line through the link: it is split into parameters, its escapes are undone,
 * the name is looked up, and the port and the parameter count are checked before a handler
 * answers. The splitting and matching helpers are tested alone first, then whole lines go through
 * ExecCmd with the port closed, so register commands end with 305. The folder commands at the end
 * change the current folder of the whole process, so those tests note the starting folder before
 * they move.
 */
#include <gtest/gtest.h>

#include <string>

#include <filesystem>

#include "cmd_table.h"
#include "ecr_link.h"
#include "work_dir.h"

using ecr::EcrLink;
using ecr::TStringDynArray;

TEST(SplitStr, Items) {
    // A separator closes an item and does not open a new one, so "a;;b;" gives three items and ";"
    // gives one empty item. Carriage returns and line feeds separate too, and a CR LF pair leaves
    // no empty item between its neighbours.
    struct Case {
        std::string sep, text;
        TStringDynArray items;
    } cases[] = {
        {";", "a;;b;", {"a", "", "b"}}, {";", "", {}},
        {";", "a;b", {"a", "b"}},       {";", "a\r\nb;c\nd\re;", {"a", "b", "c", "d", "e"}},
        {"::", "x::y::", {"x", "y"}},   {";", ";", {""}},
    };
    for (const auto& c : cases) {
        // The old entry shows that the output list is replaced, not appended to.
        TStringDynArray items{"stale"};
        ecr::SplitStr(c.sep, c.text, items);
        EXPECT_EQ(items, c.items) << c.text;
    }
}

TEST(SplitResult, EscapedSeparatorAndBackslash) {
    // Backslashes pair up from the left. Two before ";" make one backslash and leave the separator
    // working, giving "a\" and "b"; with three, the third escapes the ";" and the field stays
    // whole as "a\;b".
    struct Case {
        std::string text;
        TStringDynArray items;
    } cases[] = {
        {"0;a\\;b;", {"0", "a;b"}},
        {"0;a\\\\;b;", {"0", "a\\", "b"}},  // a field that ends in a backslash
        {"0;a\\\\\\;b;", {"0", "a\\;b"}},
        {"0;a\\b;", {"0", "a\\b"}},  // a lone backslash stays
        {"0;x\\", {"0", "x\\"}},
        {"0;;\\;;", {"0", "", ";"}},
    };
    for (const auto& c : cases) {
        TStringDynArray items{"stale"};
        ecr::SplitResult(c.text, items);
        EXPECT_EQ(items, c.items) << c.text;
    }
}

TEST(WildMatch, Cases) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"ABC", "a?c", true},
        {"abcdef", "ab*", true},
        {"abcd", "abc", false},
        {"ab", "ab**", true},
        {"ab", "abc", false},
        {"GET_STATUS", "get_status", true},
        {"get_statu", "get_status", false},
        {"", "", true},
        {"", "*", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ecr::WildMatch(c.text, c.pattern), c.match) << c.text << " " << c.pattern;
}

namespace {
struct CmdRun {
    int32_t code;
    std::string reply;
};
// The link keeps ParamList, LastErr, LastMsg and PrefixOn after the call, so a test that looks at
// them, or at what one command does to the next, must pass the same link again.
CmdRun run(EcrLink& l, const std::string& line) {
    l.CmdLine = line;
    CmdRun r;
    r.code = l.ExecCmd(r.reply);
    return r;
}
}  // namespace

TEST(ExecCmd, DispatcherCodesWithThePortClosed) {
    struct Case {
        std::string line;
        int32_t code;
        std::string reply;
    } cases[] = {
        {"get_statu;", 300, "300;"},
        {"get_status_x;", 300, "300;"},
        {"", 306, ""},
        {"   \t\r\n", 306, ""},
        {"get_status;", 305, "305;"},
        {"GET_STATUS;", 305, "305;"},
        {"pay;1;", 305, "305;"},  // the port check comes before the count check
        {"x3byone;", 300, "300;-1;"},
        {"execute_file;x;", 307, "307;"},
        {"empty_cmd;a;b;", 0, "a _ b _ "},
        {"close_port;1;", 303, ""},
    };
    for (const auto& c : cases) {
        EcrLink l;
        CmdRun r = run(l, c.line);
        EXPECT_EQ(r.code, c.code) << c.line;
        EXPECT_EQ(r.reply, c.reply) << c.line;
    }
}

TEST(ExecCmd, EscapedSeparatorsReachTheHandler) {
    EcrLink l;
    run(l, "empty_cmd;0;a\\;b;c##d;");
    ASSERT_EQ(l.ParamList.size(), 4u);
    EXPECT_EQ(l.ParamList[2], "a;b");
    EXPECT_EQ(l.ParamList[3], "c;d");
}

TEST(ExecCmd, EscapesAreUndoneLeftToRight) {
    // An escaped ";" counts as "##", and hashes are then paired from the left. So "#\;" acts like
    // "###": the first two make ";" and the odd one stays, giving ";#" and not "#;".
    struct Case {
        std::string param;  // as written on the line
        std::string want;   // as the handler gets it
    } cases[] = {
        {"###", ";#"},    {"####", ";;"}, {"#\\;", ";#"},   {"\\;#", ";#"},
        {"\\\\;", "\\;"}, {"a#b", "a#b"}, {"\\;\\;", ";;"}, {"#", "#"},
    };
    for (const auto& c : cases) {
        EcrLink l;
        run(l, "empty_cmd;" + c.param + ";");
        ASSERT_EQ(l.ParamList.size(), 2u) << c.param;
        EXPECT_EQ(l.ParamList[1], c.want) << c.param;
    }
}

TEST(ExecCmd, LongLinesOfEscapesAreUndoneInOnePass) {
    // Eight MiB of "#" and of "\;": undone in place, one hit at a time, this took hours.
    const size_t n = size_t{8} << 20;
    std::string hashes(n, '#');
    std::string escaped;
    escaped.reserve(n);
    for (size_t i = 0; i < n / 2; ++i) escaped += "\\;";
    EcrLink l;
    CmdRun r = run(l, "bogus;" + hashes + ";" + escaped + ";");
    EXPECT_EQ(r.code, 300);
    // The parameters are filled in even though the name is unknown: splitting and unescaping come
    // before the lookup.
    ASSERT_EQ(l.ParamList.size(), 3u);
    EXPECT_EQ(l.ParamList[1], std::string(n / 2, ';'));
    EXPECT_EQ(l.ParamList[2], std::string(n / 2, ';'));
    // The sum is 6 for "bogus;", n for each parameter and 1 for each closing separator. That is
    // the length of the line as given, before each pair shrank to one character.
    EXPECT_EQ(l.LastMsg.size(), 6 + n + 1 + n + 1);
}

TEST(ExecCmd, PrefixSwitchAndLastEvent) {
    EcrLink l;
    EXPECT_EQ(run(l, "show_error_flags;0;").reply, "");
    EXPECT_FALSE(l.PrefixOn);
    CmdRun dir = run(l, "get_dir;");
    EXPECT_FALSE(dir.reply.empty());
    EXPECT_NE(dir.reply.substr(0, 2), "0;");
    EXPECT_EQ(run(l, "show_error_flags;x;").code, 302);
    run(l, "show_error_flags;1;");
    EXPECT_TRUE(l.PrefixOn);
    EXPECT_EQ(run(l, "get_dir;").reply.substr(0, 2), "0;");

    run(l, "  get_status;  ");
    // The previous line comes back without its outer blanks, and without a "0;" although the
    // prefix is on again.
    EXPECT_EQ(run(l, "last_event;").reply, "get_status;");
    run(l, "pay;1;");
    EXPECT_EQ(l.LastErr, 305);
    // Asking for the last error must not reset it first, or the 305 left by the refused pay
    // command would be lost.
    EXPECT_EQ(run(l, "get_last_error;").reply,
              "305;305-\xCF\xEE\xF0\xF2 \xED\xE5 \xEE\xF2\xEA\xF0\xFB\xF2");
}

TEST(ExecCmd, SetDirFailureKeepsTheWorkingFolder) {
    EcrLink l;
    // A known value is planted so that a failed change that still overwrote the field would show.
    l.WorkDir = "/tmp";
    CmdRun r = run(l, "set_dir;/no/such/folder/here;");
    EXPECT_EQ(r.code, 302);
    EXPECT_EQ(r.reply, "302;");
    EXPECT_EQ(l.LastMsg.rfind("Err set_dir ", 0), 0u);
    EXPECT_EQ(l.WorkDir, "/tmp");
}

TEST(ExecCmd, EveryListedNameReachesItsHandler) {
    int handlers = 0;
    for (const auto& e : ecr::CmdNames) {
        EcrLink l;
        CmdRun r = run(l, std::string(e.name) + ";");
        if (!e.has_handler) {
            EXPECT_EQ(r.reply, "300;-1;") << e.name;
            continue;
        }
        ++handlers;
        // With the port closed a register command stops at the port check; a local one
        // answers for itself. Neither may fall through as a name without a handler.
        if (e.check) {
            EXPECT_EQ(r.reply, "305;") << e.name;
        }
        EXPECT_NE(r.reply.rfind("300;", 0), 0u) << e.name;
    }
    // This count changes whenever a name gains or loses a handler, so update it together with the
    // table.
    EXPECT_EQ(handlers, 75);
}

// Folder names on the command line are code page 1251; the file system's are UTF-8.
TEST(ExecCmd, SetDirAndGetDirSpeakCodePage1251) {
    testing_support::WorkDir dir;
    const std::filesystem::path top = std::filesystem::current_path();
    const std::string folder = "\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0";  // "папка", UTF-8
    std::filesystem::create_directory(folder);
    EcrLink l;
    CmdRun r = run(l, "set_dir;\xEF\xE0\xEF\xEA\xE0;");
    EXPECT_EQ(r.reply, "0;");
    EXPECT_EQ(std::filesystem::current_path(), top / folder);
    EXPECT_EQ(l.WorkDir, folder);
    r = run(l, "get_dir;");
    // The tail is six bytes, a slash and five letters at one byte each; in UTF-8 the letters alone
    // would take ten.
    EXPECT_EQ(r.reply.substr(r.reply.size() - 6), "/\xEF\xE0\xEF\xEA\xE0");
    // An absolute path and ".." are what set_dir is for.
    EXPECT_EQ(run(l, "set_dir;..;").reply, "0;");
    EXPECT_EQ(std::filesystem::current_path(), top);
    EXPECT_EQ(run(l, "set_dir;" + top.string() + ";").reply, "0;");
}

TEST(ExecCmd, SetDirRefusesANameCutByANulByte) {
    testing_support::WorkDir dir;
    const std::filesystem::path top = std::filesystem::current_path();
    std::filesystem::create_directory("a");
    EcrLink l;
    // The length 12 carries the NUL and the text behind it into the line. Folder "a" exists, so a
    // name cut at the NUL would succeed and move there; only a real refusal gives 302.
    CmdRun r = run(l, std::string("set_dir;a\0b;", 12));
    EXPECT_EQ(r.reply, "302;");
    EXPECT_EQ(l.LastMsg.rfind("Err set_dir ", 0), 0u);
    EXPECT_EQ(std::filesystem::current_path(), top);
    EXPECT_EQ(run(l, "set_dir;;").reply, "302;");
}

// A folder name holding ";" or "\" reads back whole from get_dir's result line.
TEST(ExecCmd, GetDirResultReadsBackWhole) {
    testing_support::WorkDir dir;
    std::filesystem::create_directory("x;y\\");
    std::filesystem::current_path("x;y\\");
    EcrLink l;
    TStringDynArray items;
    // The name ends in a backslash, which unescaped would swallow the separator after it.
    // Splitting the reply must undo exactly what get_dir put in.
    ecr::SplitResult(run(l, "get_dir;").reply, items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], "0");
    EXPECT_EQ(items[1], std::filesystem::current_path().string());
}
