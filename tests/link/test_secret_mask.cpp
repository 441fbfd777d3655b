// Passwords of command lines never stay in LastMsg, so last_event cannot show them.
#include <gtest/gtest.h>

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

class SecretMaskSim : public testing_support::SimLinkTest {};

TEST_F(SecretMaskSim, PasswordsReachTheRegisterButNotLastEvent) {
    EXPECT_EQ(exec("write_table;33;1;4321;"), "0;");
    // The register received the real password: masking changes the stored message, not the payload
    // or the reply.
    EXPECT_EQ(exec("read_table;33;1"), "0;4321;");
    // Sent again because read_table has meanwhile replaced the last message.
    exec("write_table;33;1;4321;");
    EXPECT_EQ(exec("last_event;"), "write_table;33;1;***;");
    // A refused password would otherwise appear in the error text, which quotes the item it could
    // not take.
    EXPECT_EQ(exec("write_table;5;1;12a4;"), "302;");
    EXPECT_EQ(exec("last_event;"), "Wrong  parameters ***");
    EXPECT_EQ(exec("Cashier_registration;1;x7;"), "302;");
    EXPECT_EQ(exec("last_event;"), "Wrong  parameters ***");
}
