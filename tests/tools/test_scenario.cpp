// One shift end to end through the built programs: ecr-sim serves the register, ecrcmd runs the
// command lines. Goods are loaded, a receipt is sold and paid, the X report data and the journal
// are read, a Z report closes the shift, and the counters are read again.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "process.h"
#include "work_dir.h"

namespace fs = std::filesystem;

using testing_support::le;
using testing_support::readFile;

namespace {

// Runs ecrcmd in the current folder on the lines; returns its result lines.
std::vector<std::string> ecrcmd(const std::string& device, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    std::istringstream s(testing_support::runWithInput(
        {testing_support::binPath("tools/ecrcmd"), "--device", device}, text));
    std::vector<std::string> result;
    for (std::string line; std::getline(s, line);) result.push_back(line);
    return result;
}

class ScenarioTest : public ::testing::Test {
  protected:
    std::vector<std::string> run(const std::vector<std::string>& lines) {
        std::vector<std::string> all{"open_port;1;115200;"};
        all.insert(all.end(), lines.begin(), lines.end());
        auto r = ecrcmd(sim.path(), all);
        EXPECT_EQ(r.size(), all.size());
        if (!r.empty()) r.erase(r.begin());  // the version text
        return r;
    }

    // ecrcmd inherits the folder, so the reply files land here.
    testing_support::WorkDir work;
    const fs::path& dir = work.path();
    testing_support::SimProcess sim;
};

// Offsets in x1.bin.
constexpr size_t kZNumber = 89;
constexpr size_t kSalesTurnover = 91;  // five 8-byte amounts, tax groups 1 to 5
constexpr size_t kSalesReceipts = 331;

}  // namespace

TEST_F(ScenarioTest, OneShiftThroughEcrcmd) {
    ASSERT_FALSE(sim.path().empty());
    const auto day = run({
        "add_plu;101;0;1;12.50;4820000000011;Bread;100;",
        "add_plu;102;9;2;3.20;0;Milk;50;",  // weight goods, tax group 2,
        "open_receipt;0;",
        "Sale_PLU;0;2;101;",
        "Sale_PLU;0;1.5;102;",
        "pay;0;50.00;",
        "get_report;0;",
        "get_report;2;",
        "get_ej;",
        "read_table;5;1;",
    });
    ASSERT_EQ(day.size(), 10u);
    for (size_t i = 0; i < 9; ++i) EXPECT_TRUE(day[i].starts_with("0;")) << i << ": " << day[i];

    const std::string x1 = readFile(dir / "x1.bin");
    ASSERT_EQ(x1.size(), 339u);
    EXPECT_EQ(le(x1, kSalesTurnover, 8), 2500);     // 2 x 12.50 in tax group 1
    EXPECT_EQ(le(x1, kSalesTurnover + 8, 8), 480);  // 1.5 x 3.20 in tax group 2
    EXPECT_EQ(le(x1, kSalesReceipts, 4), 1);
    const int64_t zBefore = le(x1, kZNumber, 2);

    const std::string x2 = readFile(dir / "x2.bin");
    ASSERT_EQ(x2.size(), 1536u);
    EXPECT_EQ(le(x2, 0, 8), 2500);   // department 1, sales
    EXPECT_EQ(le(x2, 16, 4), 2000);  // 2.000 sold
    EXPECT_EQ(le(x2, 24, 8), 480);   // department 2

    const std::string ej = readFile(dir / "ej.bin");
    ASSERT_FALSE(ej.empty());
    EXPECT_EQ(ej[0], '\x01');
    EXPECT_NE(ej.find(std::string("\x00\xFA", 2)), std::string::npos);  // receipt opened
    EXPECT_NE(ej.find(std::string("\x00\xF8", 2)), std::string::npos);  // receipt closed

    // The Z report takes the service password as the report pages read it.
    std::string password = "0";
    if (day[9].starts_with("0;")) password = day[9].substr(2, day[9].find(';', 2) - 2);
    const auto night = run({
        "Execute_Z_report;" + password + ";",
        "get_report;0;",
        "get_report;2;",
        "get_ej;",
    });
    ASSERT_EQ(night.size(), 4u);
    for (const auto& r : night) EXPECT_EQ(r, "0;");

    const std::string x1z = readFile(dir / "x1.bin");
    ASSERT_EQ(x1z.size(), 339u);
    EXPECT_EQ(le(x1z, kZNumber, 2), zBefore + 1);
    EXPECT_EQ(le(x1z, kSalesTurnover, 8), 0);
    EXPECT_EQ(le(x1z, kSalesReceipts, 4), 0);
    EXPECT_EQ(readFile(dir / "x2.bin"), std::string(1536, '\0'));
    const std::string ejz = readFile(dir / "ej.bin");
    EXPECT_GT(ejz.size(), ej.size() + 500);  // the daily record
    EXPECT_NE(ejz.find(std::string("\x00\xFF", 2), ej.size()), std::string::npos);
}
