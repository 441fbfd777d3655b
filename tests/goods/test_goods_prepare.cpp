// The queues a goods write is built from: the goods file from the table's view, a goods file
// chosen by the user, the rows of a goods CSV, and the quantity changes; and their files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs.h"
#include "cp1251.h"
#include "file_bytes.h"
#include "good_rec.h"
#include "goods_fixture.h"
#include "goods_packets.h"
#include "goods_prepare.h"
#include "goods_text.h"
#include "messages.h"
#include "work_dir.h"

namespace {

using goods::Field;
using goods::GoodsRecord;
using goods::GoodsTable;
using goods_test::Make;
using testing_support::readFile;
using testing_support::WorkDir;
using testing_support::writeFile;

std::string Cp(const std::string& utf8) {
    return ecr::Utf8ToCp1251(utf8);
}

// With the defaults the record is valid. Passing an empty tax or department spoils just that
// field, and the last argument sets ChQty, which the quantity packets are built from; Qty stays 2.
GoodsRecord Good(int code, std::optional<std::string> tax = "1",
                 std::optional<std::string> dep = "1", std::optional<std::string> chqty = "0") {
    return Make({false, std::to_string(code), "G" + std::to_string(code), "1.5", dep, tax, "2",
                 false, std::nullopt, false, false, false, chqty});
}

// The codes run without gaps from `first`, so the code of a record tells its place in the table.
std::vector<GoodsRecord> Goods(int first, int count) {
    std::vector<GoodsRecord> v;
    v.reserve(static_cast<size_t>(count));
    for (int c = first; c < first + count; ++c) v.push_back(Good(c));
    return v;
}

// No records is a normal result, not a failure: kind 2 is the summary also given for a filled
// table. Both files are written with no bytes in them.
TEST(MkECRGoodsDB, EmptyTableGivesEmptyFilesAndTheSummaryWithZero) {
    WorkDir dir;
    GoodsTable t;
    const goods::PreparedGoods p = goods::MkECRGoodsDB(t, dir.path());
    EXPECT_TRUE(p.records.empty());
    EXPECT_FALSE(p.limitReached);
    EXPECT_EQ(p.dialogKind, 2);
    const std::string file = Cp("Файл - ") + (dir.path() / "Goods.bin").string();
    EXPECT_EQ(p.dialog, Cp("Количество подготовленных товаров\n\rдля кассы:  0\n\r") + file);
    // The log opens with the transliteration state and closes with the count and the path. The
    // dialog says the same, but breaks the count text over two lines with LF CR.
    const std::vector<std::string> log = {
        "Transliterate off", Cp("Количество подготовленных товаров для кассы:  0"), file};
    EXPECT_EQ(p.log, log);
    ASSERT_TRUE(goods::WriteGoodsFiles(dir.path(), p));
    EXPECT_TRUE(WorkDir::exists("Goods.bin"));
    EXPECT_EQ(readFile("Goods.bin"), "");
    EXPECT_TRUE(WorkDir::exists("bstr.bin"));
    EXPECT_EQ(readFile("bstr.bin"), "");
}

// A bad record is skipped and the walk goes on, so code 3 is still prepared after code 2 failed.
// Every bad field is named, not just the first.
TEST(MkECRGoodsDB, BadRecordsAreNamedAndLeftOutTheSummaryCountsTheRest) {
    WorkDir dir;
    GoodsTable t;
    t.AppendRecords(
        {Good(1), Good(2, std::nullopt, "1"), Good(3), Good(123, std::nullopt, std::nullopt)});
    const goods::PreparedGoods p = goods::MkECRGoodsDB(t, dir.path());
    ASSERT_EQ(p.records.size(), 2u);
    // The first four bytes of a record are its code, low byte first.
    EXPECT_EQ(ecr::LeToInt32(p.records[0].substr(0, 4)), 1);
    EXPECT_EQ(ecr::LeToInt32(p.records[1].substr(0, 4)), 3);
    // One transliteration line, two errors, the count and the path.
    ASSERT_EQ(p.log.size(), 5u);
    EXPECT_EQ(p.log[1], Cp("Обнаружена ошибка, код товара: 2 Поле: Tax "));
    EXPECT_EQ(p.log[2], Cp("Обнаружена ошибка, код товара: 123 Поле: Tax Dep "));
    EXPECT_EQ(p.log[3], Cp("Количество подготовленных товаров для кассы:  2"));
}

// Values a goods.cds may hold that the editors would refuse: the file opens with them, and the
// goods file names them instead of sending them.
TEST(MkECRGoodsDB, NamesTheOddValuesAFileBrought) {
    WorkDir dir;
    GoodsRecord dep0 = Good(5), tax9dep0 = Good(6), code0 = Good(7), price = Good(8);
    // SetStoredText puts in what a file would bring, past the checks made on typing. Department 0
    // and tax 9 have no place in the table's ranges, and 1.005 is not a whole number of
    // hundredths.
    ASSERT_TRUE(dep0.SetStoredText(Field::Dep, "0"));
    ASSERT_TRUE(tax9dep0.SetStoredText(Field::Tax, "9"));
    ASSERT_TRUE(tax9dep0.SetStoredText(Field::Dep, "0"));
    ASSERT_TRUE(code0.SetStoredText(Field::Code, "0"));
    ASSERT_TRUE(price.SetStoredText(Field::Price, "1.005"));
    GoodsTable t;
    t.AppendRecords({dep0, tax9dep0, code0, price});
    const goods::PreparedGoods p = goods::MkECRGoodsDB(t, dir.path());
    ASSERT_EQ(p.log.size(), 7u);
    EXPECT_EQ(p.log[1], Cp("Обнаружена ошибка, код товара: 5 Поле: Dep "));
    EXPECT_EQ(p.log[2], Cp("Обнаружена ошибка, код товара: 6 Поле: Tax Dep "));
    // For a bad code the message names no field, whereas the record check lists "Code" among its
    // errors.
    EXPECT_EQ(p.log[3], Cp("Обнаружена ошибка, код товара: 0 Поле: "));  // only the code
    EXPECT_EQ(p.log[4], Cp("Обнаружена ошибка, код товара: 8 Поле: Price "));
    EXPECT_TRUE(p.records.empty());
}

// The filter leaves codes 3 to 6 and the sort turns them round. The goods file has to follow what
// the view shows, not the order in which the records were added.
TEST(MkECRGoodsDB, RecordsFollowTheViewFilterAndSort) {
    WorkDir dir;
    GoodsTable t;
    t.AppendRecords(Goods(1, 6));
    ASSERT_TRUE(t.SetFilter("Code > 2"));
    t.SortBy(Field::Code, false);
    const goods::PreparedGoods p = goods::MkECRGoodsDB(t, dir.path());
    std::vector<int32_t> codes;
    for (const auto& r : p.records) codes.push_back(ecr::LeToInt32(r.substr(0, 4)));
    EXPECT_EQ(codes, (std::vector<int32_t>{6, 5, 4, 3}));
}

// Exactly 5120 valid goods are prepared without complaint, a 5121st is refused; invalid records
// after the 5120th do not count against the limit.
TEST(MkECRGoodsDB, LimitIsExactly5120ValidRecords) {
    // `valid` counts the good records and `trailingBad` adds one without a tax after them. That
    // bad record separates the two rules: 5120 good ones and a bad one are within the limit, 5121
    // good ones are not.
    struct Case {
        int valid;
        bool trailingBad;
        bool limit;
    };
    for (const Case& c : {Case{5120, false, false}, Case{5120, true, false},
                          Case{5121, false, true}, Case{5200, false, true}}) {
        SCOPED_TRACE(c.valid);
        // Each case works in a directory of its own, because the absence of bstr.bin is part of
        // what is checked.
        WorkDir dir;
        GoodsTable t;
        t.AppendRecords(Goods(1, c.valid));
        if (c.trailingBad) t.AppendRecord(Good(999999, std::nullopt));
        const goods::PreparedGoods p = goods::MkECRGoodsDB(t, dir.path());
        EXPECT_EQ(p.records.size(), 5120u);
        EXPECT_EQ(p.limitReached, c.limit);
        ASSERT_TRUE(goods::WriteGoodsFiles(dir.path(), p));
        // Goods.bin is written in both outcomes and holds the first 5120 records of 70 bytes with
        // nothing between them.
        EXPECT_EQ(readFile("Goods.bin").size(), 5120u * 70);
        if (c.limit) {
            EXPECT_EQ(p.dialogKind, 1);
            EXPECT_EQ(p.dialog, Cp("Максимальное число записей = 5120 !!!\n\rСлишком много данных "
                                   "...\n\rТолько 5120 записей подготовлено"));
            // Above the limit the dialog text also ends the log, unchanged, in place of the count
            // and the path.
            EXPECT_EQ(p.log.back(), p.dialog);
            EXPECT_FALSE(WorkDir::exists("bstr.bin"));
        } else {
            EXPECT_EQ(p.dialogKind, 2);
            // An entry takes 72 bytes here, the 70 of the record and CR LF.
            EXPECT_EQ(readFile("bstr.bin").size(), 5120u * 72);
        }
    }
}

// The texts are fixed while the goods are prepared, so the language is put back before the checks
// and the next test starts in Russian.
TEST(MkECRGoodsDB, UkrainianTexts) {
    texts::SetActiveLang(texts::Lang::Ua);
    WorkDir dir;
    GoodsTable t;
    t.AppendRecords({Good(7, std::nullopt), Good(8)});
    const goods::PreparedGoods p = goods::MkECRGoodsDB(t, dir.path());
    texts::SetActiveLang(texts::Lang::Ru);
    EXPECT_EQ(p.log[1], Cp("Виявлено помилку, код товару: 7 Поле: Tax "));
    EXPECT_EQ(p.log[2], Cp("Кількість підготовлених товарів для каси: 1"));
}

// Bytes that a text codec or a line reader would change: LF, CR, 0x98 (no character in code
// page 1251) and zeros.
TEST(QueueFiles, HoldTheExactBytesAndCrLfAfterEachEntry) {
    WorkDir dir;
    GoodsTable t;
    // The numbers are chosen for their bytes. Code 2573 is stored as 0D 0A, and the price 33.38 is
    // 3338 hundredths, stored as 0A 0D. The department, the quantity and the barcode add 0A, 0D
    // and 0A, and their upper bytes are zeros.
    GoodsRecord r = Make({false, "2573", "\u0098x", "33.38", "11", "1", "0.013", false, "10", false,
                          false, false, "0"});  // code 0x0A0D, price 0x0D0A
    t.AppendRecord(r);
    const goods::PreparedGoods p = goods::MkECRGoodsDB(t, dir.path());
    ASSERT_EQ(p.records.size(), 1u);
    ASSERT_TRUE(goods::WriteGoodsFiles(dir.path(), p));
    const std::string rec = p.records[0];
    // The offsets follow from the layout: code 4 bytes, Addinf 1, department 1, price 4 and
    // barcode 8 put the price at 6 and the name at 18.
    EXPECT_EQ(rec.substr(0, 2), "\x0D\x0A");
    EXPECT_EQ(rec.substr(6, 2), "\x0A\x0D");
    EXPECT_EQ(static_cast<uint8_t>(rec[18]), 0x98);
    EXPECT_EQ(readFile("Goods.bin"), rec);
    // The entry itself contains CR LF, so this file has to be cut by length: looking for line ends
    // would split the record.
    EXPECT_EQ(readFile("bstr.bin"), rec + "\r\n");
}

// An empty file passes and gives no entries, while 69 and 141 bytes, one off a whole number of
// records, are refused without giving any part of them.
TEST(GoodsFileSend, SizeMustBeAMultipleOf70) {
    WorkDir dir;
    struct Case {
        size_t size;
        goods::GoodsFileRead want;
        size_t entries;
    };
    for (const Case& c :
         {Case{141, goods::GoodsFileRead::WrongSize, 0}, Case{0, goods::GoodsFileRead::Ok, 0},
          Case{140, goods::GoodsFileRead::Ok, 2}, Case{69, goods::GoodsFileRead::WrongSize, 0}}) {
        SCOPED_TRACE(c.size);
        std::string bytes(c.size, '\0');
        // A step of 7 keeps the two records of the 140-byte file different: the second starts with
        // 490 mod 256 = 234, the first with 0. Entries that are swapped or shifted would be
        // noticed.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
        writeFile("goods.bin", bytes);
        std::vector<std::string> entries;
        // The size starts at 1, so the case of 0 bytes proves that it is really set. It is also
        // reported for a wrong file, where the message needs it.
        uintmax_t size = 1;
        EXPECT_EQ(goods::ReadGoodsFile("goods.bin", entries, size), c.want);
        EXPECT_EQ(size, c.size);
        ASSERT_EQ(entries.size(), c.entries);
        for (size_t k = 0; k < entries.size(); ++k) EXPECT_EQ(entries[k], bytes.substr(k * 70, 70));
    }
    std::vector<std::string> entries;
    uintmax_t size = 0;
    EXPECT_EQ(goods::ReadGoodsFile("none.bin", entries, size), goods::GoodsFileRead::NotFound);
    EXPECT_EQ(goods::WrongGoodsFileText("goods.bin", 141, true),
              Cp("Неправильный файл goods.bin; fs=141"));
    EXPECT_EQ(goods::WrongGoodsFileText("goods.bin", 141, false),
              Cp("Неправильный файлgoods.bin; fs=141"));
    EXPECT_EQ(goods::GoodsFileCountText(0, true), Cp("Количество товаров для кассы:  0"));
    EXPECT_EQ(goods::GoodsFileCountText(2, false), Cp("Количество товаров для кассы: : 2"));
}

// Cell 0 is the row number and the fields begin at cell 1. One bad row does not stop the rest:
// four are dropped and the first and last remain. Cells are trimmed, which turns a name of blanks
// into an empty one. A comma is taken as the decimal separator too, and a name of 60 characters is
// cut to 48.
TEST(GoodsCsvWrite, RowsBecomeRecordsBadRowsAreNamed) {
    const std::vector<std::vector<std::string>> rows = {
        {"1", " 101 ", "43", "1", "12.50", "", "Хліб", "1.5"},  // empty barcode: the code
        {"2", "102", "0", "2", "", "5", "Milk", "1"},           // empty price: bad
        {"3", "103", "1", "0", "1", "7", "  ", "1"},            // empty name: bad
        {"4", "", "1", "1", "1", "7", "X", "1"},                // empty code: bad
        {"5", "104", "300", "1", "1", "7", "X", "1"},           // Addinf above 255: bad
        {"6", "105", "255", "0", "0,01", "-1", std::string(60, 'N'), "-2"},
    };
    const goods::QueueBuild b = goods::CsvRowsToQueue(rows);
    ASSERT_EQ(b.entries.size(), 2u);
    ecr::GoodRec g;
    ASSERT_TRUE(ecr::BinToGoodRec(b.entries[0], g));
    EXPECT_EQ(int32_t{g.Code}, 101);
    EXPECT_EQ(uint8_t{g.Addinf}, 43);
    EXPECT_EQ(uint8_t{g.Deptmnt}, 0);  // department 1 goes as 0
    EXPECT_EQ(int32_t{g.Price}, 1250);
    EXPECT_EQ(int64_t{g.Barcode}, 101);
    EXPECT_EQ(std::string(g.Name, 5), Cp("Хліб") + '\0');
    EXPECT_EQ(int32_t{g.Qty}, 1500);
    ASSERT_TRUE(ecr::BinToGoodRec(b.entries[1], g));
    EXPECT_EQ(uint8_t{g.Deptmnt}, 0);  // 0 stays 0
    EXPECT_EQ(int32_t{g.Price}, 1);
    EXPECT_EQ(int64_t{g.Barcode}, -1);
    EXPECT_EQ(std::string(g.Name, 48), std::string(48, 'N'));
    EXPECT_EQ(int32_t{g.Qty}, -2000);
    // Bad rows are named by their code, not by their number in the file, and keep the order of the
    // rows. An empty code leaves just blanks before the text.
    const std::vector<std::string> log = {Cp("102 Обнаружена ошибка"), Cp("103 Обнаружена ошибка"),
                                          Cp("  Обнаружена ошибка"), Cp("104 Обнаружена ошибка")};
    EXPECT_EQ(b.log, log);
    EXPECT_EQ(goods::QueueFileBytes(b.entries), b.entries[0] + "\r\n" + b.entries[1] + "\r\n");
}

// A packet is eight bytes, the quantity in thousandths and then the code. The amount is ChQty, not
// Qty, which Good sets to 2 for all of them. An empty ChQty is sent as 0 but stays empty in the
// text line. The record without a code and the two whose quantity does not fit give a log line and
// no packet.
TEST(QuantityPackets, OnePacketPerShownRecordInViewOrder) {
    WorkDir dir;
    GoodsTable t;
    t.AppendRecords({Good(101, "1", "1", "1.5"), Good(102, "1", "1", "0"),
                     Make({false, std::nullopt, "no code", "1", "1", "1", "1", false, std::nullopt,
                           false, false, false, "4"}),
                     Good(103, "1", "1", "2"), Good(104, "1", "1", "3000000"),
                     Good(105, "1", "1", "0.0005"), Good(106, "1", "1", std::nullopt)});
    const goods::QtyBuild b = goods::MkQtyPackets(t, ',');
    const std::vector<std::string> entries = {
        ecr::IntToBin(1500) + ecr::IntToBin(101), ecr::IntToBin(0) + ecr::IntToBin(102),
        ecr::IntToBin(2000) + ecr::IntToBin(103), ecr::IntToBin(0) + ecr::IntToBin(106)};
    EXPECT_EQ(b.entries, entries);
    const std::vector<std::string> lines = {"1,5;101;", "0;102;", "2;103;", ";106;"};
    EXPECT_EQ(b.lines, lines);
    // 3000000 makes 3000000000 thousandths, beyond 32 bits, and 0.0005 is half a thousandth. The
    // log uses the separator passed in, hence 0,0005.
    const std::vector<std::string> log = {
        Cp("Ошибка: Код: 0"), Cp("Код товара: 104 Количество не помещается в пакет: 3000000"),
        Cp("Код товара: 105 Количество не помещается в пакет: 0,0005")};
    EXPECT_EQ(b.log, log);

    ASSERT_TRUE(goods::WriteQtyFiles(dir.path(), b));
    // Entries and lines run in parallel, so packet k in the one file is line k in the other.
    EXPECT_EQ(readFile("qty_out.dat"), goods::QueueFileBytes(entries));
    EXPECT_EQ(readFile("qty_out.txt"), "1,5;101;\r\n0;102;\r\n2;103;\r\n;106;\r\n");
}

TEST(QuantityPackets, FilterSendsOnlyTheSelectedRecords) {
    GoodsTable t;
    t.AppendRecords(Goods(1, 5));
    // Rows are marked by position from 0, so 1 and 3 are the goods with codes 2 and 4. The filter
    // then hides the unmarked ones, and hidden records give no packet.
    t.MarkRows({1, 3});
    ASSERT_TRUE(t.SetFilter("x=true"));
    const goods::QtyBuild b = goods::MkQtyPackets(t, '.');
    ASSERT_EQ(b.entries.size(), 2u);
    // The code follows the four bytes of the quantity.
    EXPECT_EQ(ecr::LeToInt32(b.entries[0].substr(4)), 2);
    EXPECT_EQ(ecr::LeToInt32(b.entries[1].substr(4)), 4);
}

// There are two ways to be refused. Text that is no number, the empty string included, sets `nan`;
// a number that does not fit leaves it false and fills the error. The highest quantity is
// 2147483.647, exactly 2147483647 thousandths, and .648 is one too many. An accepted value comes
// back trimmed and with a point.
TEST(QuantityPackets, SetAllRefusesAValueThePacketCannotCarry) {
    struct Case {
        const char* typed;
        bool ok;
        bool nan;
        const char* text;
    };
    const Case cases[] = {
        {"5", true, false, "5"},
        {"1,5", true, false, "1.5"},
        {" 2.25 ", true, false, "2.25"},
        {"-3", true, false, "-3"},
        {"2147483.647", true, false, "2147483.647"},
        {"2147483.648", false, false, ""},
        {"2147483647", false, false, ""},
        {"0.0001", false, false, ""},
        {"abc", false, true, ""},
        {"", false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string text;
        bool nan = false;
        std::string error;
        EXPECT_EQ(goods::CheckQtyInput(c.typed, text, nan, &error), c.ok);
        EXPECT_EQ(nan, c.nan);
        if (c.ok) {
            EXPECT_EQ(text, c.text);
        } else if (!c.nan) {
            // The message repeats what was typed, without the blanks around it.
            EXPECT_EQ(error,
                      Cp("Количество не помещается в пакет: ") + std::string(goods::Trim(c.typed)));
        }
    }
}

}  // namespace

namespace {

TEST(GoodsCsvWrite, QueueFileHoldsTheEntriesAndNamesItself) {
    WorkDir dir;
    // The length is passed because the entry ends in a zero byte that a plain literal would lose.
    const std::vector<std::string> entries = {std::string("\x0A\x0D\x98\0", 4), "b"};
    std::string log;
    ASSERT_TRUE(goods::WriteGoodsCsvQueue(dir.path(), entries, log));
    // Nine bytes: four and one of data, with CR LF after each. The LF, CR, 0x98 and zero inside
    // the first entry must reach the file unchanged, so neither a text mode nor a code page may
    // touch them.
    EXPECT_EQ(readFile("Goodscsv.dat"), std::string("\x0A\x0D\x98\0\r\nb\r\n", 9));
    EXPECT_EQ(log, Cp("Дата Сохранен в ") + (dir.path() / "Goodscsv.dat").string());
}

}  // namespace
