// Goods file rows and table records: every field both ways, all-or-nothing conversion, the
// shown records in view order, and the replacing import's table file with its backup.
#include <gtest/gtest.h>

#include <filesystem>

#include "files_rows.h"
#include "goods_csv.h"
#include "goods_file_map.h"
#include "work_dir.h"

namespace fs = std::filesystem;
using goods::Field;
using goods::GoodsRecord;
using goods::files::GoodsFileRow;

TEST(FilesMap, EveryRowComesBackFromItsRecord) {
    for (const GoodsFileRow& row : testing_support::HardRows()) {
        GoodsRecord r;
        std::string error;
        ASSERT_TRUE(goods::files::ToRecord(row, r, &error)) << row.Name << ": " << error;
        EXPECT_EQ(goods::files::ToFileRow(r), row) << row.Name;
    }
}

TEST(FilesMap, ARowTheTableRefusesStopsTheWhole) {
    std::vector<GoodsFileRow> rows = testing_support::HardRows();
    rows[2].Tax = 9;  // past the table's range, as no file reader would hand it
    std::vector<GoodsRecord> out(1);
    int bad = 0;
    std::string error;
    EXPECT_FALSE(goods::files::ToRecords(rows, out, &bad, &error));
    EXPECT_EQ(bad, 3);
    EXPECT_NE(error.find("9"), std::string::npos) << error;  // the field by its title
    EXPECT_EQ(out.size(), 1u);
    rows[2].Tax = 5;
    ASSERT_TRUE(goods::files::ToRecords(rows, out, &bad, &error)) << error;
    EXPECT_EQ(out.size(), rows.size());
}

// A register's tax 6..8 (kept by the table) goes out to the goods CSV and comes back unchanged;
// typing it is still refused.
TEST(FilesMap, RegisterTaxesSurviveTheCsvRoundTrip) {
    std::vector<GoodsRecord> records;
    for (int bits = 0; bits < 8; ++bits) {
        GoodsRecord r;
        r.SetCode(100 + bits);
        r.SetText(Field::Name, "Tax " + std::to_string(bits + 1));
        ASSERT_TRUE(r.SetRegisterTax(bits));
        records.push_back(r);
    }
    const std::vector<GoodsFileRow> rows = goods::files::ToFileRows(records);
    const goods::files::GoodsImport back =
        goods::files::ParseGoodsCsv(goods::files::GoodsCsvFile(rows), "Goods.csv");
    ASSERT_TRUE(back.ok()) << back.error;
    std::vector<GoodsRecord> out;
    int bad = 0;
    std::string error;
    ASSERT_TRUE(goods::files::ToRecords(back.rows, out, &bad, &error)) << bad << ": " << error;
    ASSERT_EQ(out.size(), records.size());
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].Tax(), std::optional<int>(static_cast<int>(i) + 1));
        EXPECT_EQ(goods::files::ToFileRow(out[i]), rows[i]);
    }
    GoodsRecord typed;
    EXPECT_FALSE(typed.SetText(Field::Tax, "6"));
    EXPECT_TRUE(typed.SetText(Field::Tax, "5"));
}

TEST(FilesMap, ShownRecordsInViewOrder) {
    goods::GoodsTable t;
    std::vector<GoodsRecord> rs(4);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(rs[i].SetCode(10 - i));
    t.ReplaceAll(rs);
    ASSERT_TRUE(t.SetFilter("Code < 10"));
    t.SortBy(Field::Code, true);
    const std::vector<GoodsRecord> shown = goods::files::ShownRecords(t);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].Code(), 7);
    EXPECT_EQ(shown[2].Code(), 9);
}

TEST(FilesMap, InstallKeepsTheOldTable) {
    testing_support::WorkDir dir;
    bool kept = true;
    std::string error;
    ASSERT_TRUE(goods::files::InstallTableFile(dir.path(), "first", &kept, &error)) << error;
    EXPECT_FALSE(kept);  // there was no table before
    EXPECT_EQ(dir.read("goods.cds"), "first");
    EXPECT_FALSE(dir.exists("goods.old"));

    ASSERT_TRUE(goods::files::InstallTableFile(dir.path(), "second", &kept, &error)) << error;
    EXPECT_TRUE(kept);
    EXPECT_EQ(dir.read("goods.cds"), "second");
    EXPECT_EQ(dir.read("goods.old"), "first");
    ASSERT_TRUE(goods::files::InstallTableFile(dir.path(), "third", &kept, &error)) << error;
    EXPECT_EQ(dir.read("goods.old"), "second");

    // The backup cannot be made (a folder with something in it holds the name): the table
    // stays, and nothing is left behind.
    fs::remove(dir.path() / "goods.old");
    fs::create_directories(dir.path() / "goods.old" / "x");
    EXPECT_FALSE(goods::files::InstallTableFile(dir.path(), "fourth", &kept, &error));
    EXPECT_NE(error.find("goods.old"), std::string::npos) << error;
    EXPECT_EQ(dir.read("goods.cds"), "third");
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2);
}
