// ecrcmd against ecr-sim: lines in, result lines out, nothing else on standard output.
#include <gtest/gtest.h>

#include "process.h"

using testing_support::binPath;
using testing_support::runWithInput;
using testing_support::SimProcess;

TEST(Ecrcmd, RunsLinesAgainstTheSimulatedRegister) {
    SimProcess sim;
    int rc = -1;
    const std::string out =
        runWithInput({binPath("tools/ecrcmd"), "--device", sim.path(), "--port", "3"},
                     "open_port;3;115200;\r\n"
                     "empty_cmd;a;b;\n"
                     "bogus;\n"
                     "get_last_error;\n"
                     "close_port;\n"
                     "get_status;\n",
                     &rc);
    EXPECT_EQ(rc, 0);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(out.substr(start, nl - start));
    ASSERT_EQ(lines.size(), 6u) << out;
    EXPECT_EQ(lines[0].size(), 32u) << lines[0];  // the register's version text
    EXPECT_EQ(lines[1], "a _ b _ ");
    EXPECT_EQ(lines[2], "300;");
    EXPECT_EQ(lines[3].rfind("300;300-", 0), 0u);
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "305;");
}

// mk_pers writes the identity record given on the command line, and nothing without one.
TEST(Ecrcmd, PersonalizationTakesTheIdentityOption) {
    SimProcess sim;
    const std::string lines = "open_port;1;115200;\nmk_pers;\n";
    int rc = -1;
    std::string out = runWithInput({binPath("tools/ecrcmd"), "--device", sim.path(),
                                    "--pers-identity", "12345678901234567890КВ0123456789"},
                                   lines, &rc);
    EXPECT_EQ(rc, 0);
    ASSERT_NE(out.find('\n'), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.find('\n') + 1), "0;\n");
    out = runWithInput({binPath("tools/ecrcmd"), "--device", sim.path()}, lines, &rc);
    EXPECT_EQ(rc, 0);
    ASSERT_NE(out.find('\n'), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.find('\n') + 1), "307;\n");
    EXPECT_EQ(runWithInput({binPath("tools/ecrcmd"), "--device", "/x", "--pers-identity"}, "", &rc),
              "");
    EXPECT_EQ(rc, 2);
}

TEST(Ecrcmd, BadArgumentsAreRefused) {
    int rc = 0;
    EXPECT_EQ(runWithInput({binPath("tools/ecrcmd")}, "", &rc), "");
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(runWithInput({binPath("tools/ecrcmd"), "--device", "/x", "--port", "x"}, "", &rc),
              "");
    EXPECT_EQ(rc, 2);
}

TEST(Ecrcmd, UnmappedPortGives301) {
    int rc = -1;
    const std::string out = runWithInput({binPath("tools/ecrcmd"), "--device", "/dev/null-no-such"},
                                         "open_port;1;9600;\nopen_port;2;9600;\n", &rc);
    EXPECT_EQ(out, "\n\n");
    EXPECT_EQ(rc, 0);
}
