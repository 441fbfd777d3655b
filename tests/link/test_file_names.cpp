// Reply-file names on the command line: code page 1251 text that becomes the file system's
// UTF-8 name, and always a file in the current folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "codecs.h"
#include "sim_fixture.h"
#include "work_dir.h"

namespace {

using testing_support::SimLinkTest;
using testing_support::WorkDir;

class FileNames : public SimLinkTest {
  protected:
    void SetUp() override {
        SimLinkTest::SetUp();
        // Answers that every one of these commands keeps in its file.
        simulator->script("57", sim::Answer::ok(sim::Bytes(70, 0x31)));
        simulator->script("58", sim::Answer::ok(sim::Bytes(9, 0x32)));
        simulator->script("04", sim::Answer::ok(sim::Bytes(28, 0x33)));
        simulator->script("04" + ecr::IntToBin(3), sim::Answer::ok(sim::Bytes(264, 0)));
    }
    // The names in the folder, as the file system spells them.
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator("."))
            out.push_back(e.path().filename().string());
        return out;
    }
    WorkDir dir;
};

TEST_F(FileNames, CodePage1251NamesBecomeUtf8Files) {
    struct Case {
        std::string line;
        std::string file;  // UTF-8
    };
    const Case cases[] = {
        {"get_plus;1;3;\xF2\xEE\xE2\xE0\xF0.bin;", "товар.bin"},
        // Cut to 16 characters of the code page, not 16 bytes of UTF-8.
        {"get_plus;1;3;\xF2\xEE\xE2\xE0\xF0\xED\xFB\xE9_\xF1\xEF\xE8\xF1\xEE\xEA.bin;",
         "товарный_список."},
        {"get_ej;\xE6.bin;", "ж.bin"},
        {"get_ej;1;0;0;\xE6\xF3\xF0.bin;", "жур.bin"},
        {"read_fm_table;5;1;\xEF\xE5\xF0\xF1;", "перс.bin"},
        {"read_fm_table;4;1;\xF4\xEC;", "фм40.bin"},
        {"read_fm_table;3;1;\xE4\xED\xE8;", "дни3_1.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(exec(c.line).substr(0, 2), "0;");
        EXPECT_EQ(names(), std::vector<std::string>{c.file});
        std::filesystem::remove(c.file);
    }
}

TEST_F(FileNames, NamesWithAFolderPartAreRefused) {
    const testing_support::Refusal cases[] = {
        {"get_plus;1;2;../plu.bin;", "302;", "Wrong  parameters ../plu.bin"},
        {"get_plus;1;2;/tmp/plu.bin;", "302;", "Wrong  parameters /tmp/plu.bin"},
        {"get_plus;1;2;..;", "302;", "Wrong  parameters .."},
        {"get_plus;1;2;sub\\p.bin;", "302;", "Wrong  parameters sub\\p.bin"},
        {"get_ej;../ej.bin;", "302;", "Wrong  parameters ../ej.bin"},
        {"get_ej;/tmp/ej.bin;", "302;", "Wrong  parameters /tmp/ej.bin"},
        {"get_ej;..;", "302;", "Wrong  parameters .."},
        {"get_ej;.;", "302;", "Wrong  parameters ."},
        {"get_ej;1;0;0;sub/ej.bin;", "302;", "Wrong  parameters sub/ej.bin"},
        {"get_ej;1;0;0;..\\ej.bin;", "302;", "Wrong  parameters ..\\ej.bin"},
        {"read_fm_table;5;1;..;", "302;", "Wrong  parameters .."},
        {"read_fm_table;3;1; .. ;", "302;", "Wrong  parameters  .. "},
        {"read_fm_table;4;1;/tmp/x;", "302;", "Wrong  parameters /tmp/x"},
        {"read_fm_table;5;1;d/x;", "302;", "Wrong  parameters d/x"},
    };
    expectRefusedBeforeSending(cases);
    // A NUL byte would cut the name short.
    for (const char* cmd : {"get_plus;1;2;", "get_ej;", "read_fm_table;5;1;"}) {
        SCOPED_TRACE(cmd);
        EXPECT_EQ(exec(std::string(cmd) + std::string("a\0b;", 4)), "302;");
    }
    EXPECT_TRUE(payloads().empty());
    EXPECT_TRUE(names().empty());
}

}  // namespace
