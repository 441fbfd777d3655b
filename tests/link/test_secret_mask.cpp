// Passwords of command lines never stay in LastMsg, so last_event cannot show them.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "ecr_link.h"
#include "secret_mask.h"
#include "sim_fixture.h"

using ecr::MaskSecretMsg;
using ecr::MaskSecrets;

// What is hidden depends on the table and record numbers, read without regard to blanks or letter
// case: table 5 is masked, table 55 is not. From the value onwards all fields that hold something
// become ***, and an escaped ";" does not end a field. Empty fields stay as they are.
TEST(SecretMask, Lines) {
    struct Case {
        const char* line;
        const char* masked;
    } cases[] = {
        {"write_table;5;1;1234;", "write_table;5;1;***;"},
        {"write_table;5;1;1234", "write_table;5;1;***"},
        {"write_table;33;1;4321;", "write_table;33;1;***;"},
        {"write_table;2;3;99;", "write_table;2;3;***;"},
        {"WRITE_TABLE; 2 ;3;99;extra;", "WRITE_TABLE; 2 ;3;***;***;"},
        {"write_table;5;1;;", "write_table;5;1;;"},  // nothing to hide
        {"write_table;5;1;12\\;34;", "write_table;5;1;***;"},
        {"Cashier_registration;1;1234;", "Cashier_registration;1;***;"},
        {"cashier_registration;1;", "cashier_registration;1;"},
        {"write_table;3;1;Name;", "write_table;3;1;Name;"},
        {"write_table;55;1;1234;", "write_table;55;1;1234;"},
        {"read_table;5;1", "read_table;5;1"},
        {"get_status;", "get_status;"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MaskSecrets(c.line), c.masked) << c.line;
}

// The second argument is the command line the message arose from; it decides whether an item in
// the message is secret. "12a4" is hidden for table 5 and shown for table 3.
TEST(SecretMask, Messages) {
    const std::string line = "write_table;5;1;12a4;";
    EXPECT_EQ(MaskSecretMsg(line, line), "write_table;5;1;***;");
    EXPECT_EQ(MaskSecretMsg("Wrong  parameters 12a4", line), "Wrong  parameters ***");
    // A parameter error that names the table or the record keeps its item.
    EXPECT_EQ(MaskSecretMsg("Wrong  parameters 1", "write_table;5;1;x1;"), "Wrong  parameters 1");
    // The message holds the item as "a;b" while the line holds it escaped, so the two must be
    // compared in unescaped form.
    EXPECT_EQ(MaskSecretMsg("Wrong  parameters a;b", "write_table;5;1;a\\;b;"),
              "Wrong  parameters ***");
    EXPECT_EQ(MaskSecretMsg("Wrong  parameters 12a4", "write_table;3;1;12a4;"),
              "Wrong  parameters 12a4");
}

TEST(SecretMask, LastEventWithThePortClosed) {
    ecr::EcrLink l;
    std::string reply;
    l.CmdLine = "write_table;5;1;1234;";
    // The command fails because no port is open, yet its line is still remembered for last_event
    // and so must already be masked.
    EXPECT_EQ(l.ExecCmd(reply), 305);
    l.CmdLine = "last_event;";
    l.ExecCmd(reply);
    EXPECT_EQ(reply, "write_table;5;1;***;");
}

// The dispatcher trims every byte up to 0x20 around the name and matches it without regard
// to case: the masking must take the same lines for the same commands.
TEST(SecretMask, ControlBytesAroundTheNameStillMask) {
    struct Cmd {
        const char* name;
        const char* before;  // the items between the name and the password
    } cmds[] = {
        {"write_table", "2;1;"},
        {"write_table", "5;1;"},
        {"write_table", "33;1;"},
        {"Cashier_registration", "1;"},
    };
    const std::string secret = "Secret444";
    for (const Cmd& c : cmds) {
        for (int b = 0x01; b <= 0x20; ++b) {
            const std::string ctl(1, static_cast<char>(b));
            std::string mixed = c.name;
            for (size_t i = 0; i < mixed.size(); i += 2)
                mixed[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[i])));
            const std::string lines[] = {
                c.name + ctl + ";" + c.before + secret + ";",
                ctl + c.name + ";" + c.before + secret + ";",
                ctl + mixed + ctl + ctl + ";" + c.before + secret + ";" + ctl,
                // A line break splits items for the dispatcher as ";" does.
                std::string(c.name) + "\r\n" + c.before + secret + "\n",
            };
            for (const std::string& line : lines) {
                SCOPED_TRACE(testing::PrintToString(line));
                const std::string masked = MaskSecrets(line);
                EXPECT_EQ(masked.find(secret), std::string::npos);
                EXPECT_NE(masked.find(ecr::kSecretMask), std::string::npos);
                EXPECT_EQ(MaskSecretMsg("Wrong  parameters " + secret, line),
                          "Wrong  parameters ***");

                // The port is closed, so the handler stops early; last_event shows the line.
                ecr::EcrLink l;
                std::string reply;
                l.CmdLine = line;
                l.ExecCmd(reply);
                EXPECT_EQ(l.LastMsg.find(secret), std::string::npos) << l.LastMsg;
                l.CmdLine = "last_event;";
                l.ExecCmd(reply);
                EXPECT_EQ(reply.find(secret), std::string::npos) << reply;
            }
        }
    }
    // The bytes around the line stay; only the password goes.
    EXPECT_EQ(MaskSecrets("\x02write_table\x01;2;1;Secret444;\x03"),
              "\x02write_table\x01;2;1;***;\x03");
    // A name the dispatcher does not take is not masked either.
    EXPECT_EQ(MaskSecrets("write_table\x7f;5;1;1234;"), "write_table\x7f;5;1;1234;");
}

class SecretMaskSim : public testing_support::SimLinkTest {};

TEST_F(SecretMaskSim, PasswordsReachTheRegisterButNotLastEvent) {
    EXPECT_EQ(exec("write_table;33;1;4321;"), "0;");
    EXPECT_EQ(exec("read_table;33;1"), "0;4321;");
    exec("write_table;33;1;4321;");
    EXPECT_EQ(exec("last_event;"), "write_table;33;1;***;");
    EXPECT_EQ(exec("write_table;5;1;12a4;"), "302;");
    EXPECT_EQ(exec("last_event;"), "Wrong  parameters ***");
    EXPECT_EQ(exec("Cashier_registration;1;x7;"), "302;");
    EXPECT_EQ(exec("last_event;"), "Wrong  parameters ***");
    // A control byte after the name: the command runs, and still hides its password.
    EXPECT_EQ(exec("write_table\x02;33;1;5150;"), "0;");
    EXPECT_EQ(exec("read_table;33;1"), "0;5150;");
    exec("write_table\x02;33;1;5150;");
    EXPECT_EQ(exec("last_event;"), "write_table\x02;33;1;***;");
    EXPECT_EQ(exec("\x1fwrite_table\x02;5;1;51a0;"), "302;");
    EXPECT_EQ(exec("last_event;"), "Wrong  parameters ***");
}
