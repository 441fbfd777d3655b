// A stop asked of the goods file readers and writers: each ends with FileStopped between
// records, what it was to fill stays as it was, no file is written or replaced, and the .xls
// helper is killed and reaped. Without a stop, or with one never asked, the work is whole.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "cds_file.h"
#include "file_stop.h"
#include "file_bytes.h"
#include "files_python.h"
#include "goods_csv.h"
#include "goods_file_map.h"
#include "goods_html.h"
#include "goods_spreadsheet.h"
#include "messages.h"
#include "work_dir.h"

namespace {

using goods::files::FileStop;
using goods::files::FileStopped;
using goods::files::GoodsFileRow;
using goods::files::kStopEvery;
using std::string;
using testing_support::WorkDir;

// Enough records for a few stop points.
constexpr std::size_t kRows = 3 * kStopEvery + 5;

std::vector<GoodsFileRow> ManyRows() {
    std::vector<GoodsFileRow> rows(kRows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].Code = static_cast<int64_t>(i + 1);
        rows[i].Name = "Товар " + std::to_string(i + 1);
        rows[i].Price = 1.5;
        rows[i].Dep = 1;
        rows[i].Tax = 1;
        rows[i].Qty = 2;
        rows[i].ChQty = 0;
    }
    return rows;
}

std::vector<goods::GoodsRecord> ManyRecords() {
    std::vector<goods::GoodsRecord> records;
    int bad = 0;
    std::string why;
    EXPECT_TRUE(goods::files::ToRecords(ManyRows(), records, &bad, &why)) << why;
    return records;
}

// A stop asked from its n-th look on (1: at once); counts the looks.
struct Asked {
    int from = 1;
    int looks = 0;
    FileStop stop() {
        return [this] { return ++looks >= from; };
    }
};

std::vector<goods::files::GoodsFileColumn> Columns() {
    std::vector<goods::files::GoodsFileColumn> cols;
    for (goods::Field f : goods::kGridOrder) cols.push_back({f, string(goods::FieldName(f))});
    return cols;
}

class FileStopTest : public ::testing::Test {
  protected:
    void SetUp() override { texts::SetActiveLang(texts::Lang::Ru); }
    WorkDir dir_;
};

TEST_F(FileStopTest, ReadersEndWithTheStopAndFillNothing) {
    const std::vector<goods::GoodsRecord> records = ManyRecords();
    ASSERT_EQ(records.size(), kRows);
    const string csv = goods::files::GoodsCsvFile(ManyRows());
    const string xml = goods::WriteXmlPacket(records);
    const string bin = goods::WriteBinaryPacket(records);
    std::string err;
    ASSERT_TRUE(goods::files::WriteGoodsXlsx("in.xlsx", ManyRows(), Columns(),
                                             goods::files::XlsxExport::Excel, &err))
        << err;

    for (int from : {1, 2}) {
        SCOPED_TRACE(from);
        Asked a{from};
        EXPECT_THROW(goods::files::ParseGoodsCsv(csv, "in.csv", a.stop()), FileStopped);
        EXPECT_EQ(a.looks, from);

        for (const string* packet : {&xml, &bin}) {
            Asked p{from};
            std::vector<goods::GoodsRecord> out(1);
            EXPECT_THROW(goods::ReadDataPacket(*packet, out, &err, "in.cds", p.stop()),
                         FileStopped);
            EXPECT_EQ(p.looks, from);
            EXPECT_EQ(out.size(), 1u);  // as it was
        }

        Asked s{from};
        EXPECT_THROW(goods::files::ReadGoodsSpreadsheet("in.xlsx", s.stop()), FileStopped);
        EXPECT_EQ(s.looks, from);
    }

    // A stop never asked is looked at every kStopEvery records, and the read is whole.
    Asked never{1 << 30};
    const goods::files::GoodsImport whole = goods::files::ParseGoodsCsv(csv, "in.csv", never.stop());
    ASSERT_TRUE(whole.ok()) << whole.error;
    EXPECT_EQ(whole.rows.size(), kRows);
    EXPECT_EQ(never.looks, static_cast<int>(kRows / kStopEvery));
    std::vector<goods::GoodsRecord> out;
    ASSERT_TRUE(goods::ReadDataPacket(bin, out, &err, "in.cds", never.stop())) << err;
    EXPECT_EQ(out.size(), kRows);
    const goods::files::GoodsImport sheet = goods::files::ReadGoodsSpreadsheet("in.xlsx", never.stop());
    ASSERT_TRUE(sheet.ok()) << sheet.error;
    EXPECT_EQ(sheet.rows.size(), kRows);
}

TEST_F(FileStopTest, WritersEndWithTheStopAndLeaveTheOldFile) {
    const std::vector<GoodsFileRow> rows = ManyRows();
    const std::vector<goods::GoodsRecord> records = ManyRecords();
    const string old = "the old file\n";
    std::string err;
    // Asked at once, or only at the last look before the bytes would be written.
    for (int from : {1, static_cast<int>(kRows / kStopEvery) + 1}) {
        SCOPED_TRACE(from);
        for (const char* name : {"out.csv", "out.htm", "out.xlsx"}) {
            SCOPED_TRACE(name);
            testing_support::writeFile(name, old);
            Asked a{from};
            const string file(name);
            if (file == "out.csv") {
                EXPECT_THROW(goods::files::WriteGoodsCsv(name, rows, &err, a.stop()), FileStopped);
            } else if (file == "out.htm") {
                EXPECT_THROW(
                    {
                        const goods::files::GoodsHtml html =
                            goods::files::GoodsHtmlLines(rows, Columns(), {}, a.stop());
                        goods::files::WriteGoodsHtml(name, html, &err, a.stop());
                    },
                    FileStopped);
            } else {
                EXPECT_THROW(goods::files::WriteGoodsXlsx(name, rows, Columns(),
                                                          goods::files::XlsxExport::ExcelC, &err,
                                                          a.stop()),
                             FileStopped);
            }
            EXPECT_EQ(testing_support::readFile(name), old);
        }
    }
    Asked p;
    EXPECT_THROW(goods::WriteXmlPacket(records, p.stop()), FileStopped);
    EXPECT_THROW(goods::WriteBinaryPacket(records, p.stop()), FileStopped);
    EXPECT_THROW(goods::files::GoodsClipboardText(rows, Columns(), '.', p.stop()), FileStopped);
    // Only temporary files of our own were made, and none is left.
    for (const auto& e : std::filesystem::directory_iterator("."))
        EXPECT_TRUE(e.path().filename() == "out.csv" || e.path().filename() == "out.htm" ||
                    e.path().filename() == "out.xlsx")
            << e.path();
}

// The helper of an .xls read is killed when the stop is asked, and reaped before the read ends.
TEST_F(FileStopTest, XlsHelperIsKilledAndReaped) {
    const std::vector<testing_support::FixtureRow> rows = {{string("CODE")}, {1.0}};
    ASSERT_EQ(testing_support::MakeSpreadsheet("in.xls", {{"Goods", rows}}), "");
    const auto helper = dir_.path() / "helper";
    testing_support::writeFile(helper.string(), "#!/bin/sh\n: > started.$$\nexec /bin/sleep 60\n");
    std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
    goods::files::SetXlsHelper(helper, std::chrono::seconds(60));
    // Asked once the helper has started: it may write no bytes, its pid is in a file's name.
    pid_t pid = 0;
    const FileStop stop = [&pid] {
        for (const auto& e : std::filesystem::directory_iterator("."))
            if (e.path().extension() != ".xls" && e.path().stem() == "started")
                pid = std::stoi(e.path().extension().string().substr(1));
        return pid != 0;
    };
    const auto start = std::chrono::steady_clock::now();
    try {
        const goods::files::GoodsImport r = goods::files::ReadGoodsSpreadsheet("in.xls", stop);
        ADD_FAILURE() << "not stopped: " << r.error;
    } catch (const FileStopped&) {
    }
    goods::files::SetXlsHelper({});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    ASSERT_NE(pid, 0);
    // Reaped: no longer a child of ours.
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
