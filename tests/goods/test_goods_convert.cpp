// The record-to-table and table-to-record rules, field by field, and the read's text forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cds_file.h"
#include "codecs.h"
#include "cp1251.h"
#include "goods_convert.h"
#include "goods_fixture.h"
#include "messages.h"

namespace {

using goods::Field;
using goods::GoodsRecord;
using goods_test::Make;

// The name is taken as raw bytes, so Cyrillic callers convert it with Cp first. At most sizeof
// r.Name bytes are copied: a name of 48 fills the field with no zero behind it, and a longer one
// is cut instead of running over Qty.
ecr::GoodRec Rec(int32_t code, uint8_t addinf, uint8_t dept, int32_t price, int64_t barcode,
                 std::string_view name, int32_t qty) {
    ecr::GoodRec r;
    r.Code = code;
    r.Addinf = addinf;
    r.Deptmnt = dept;
    r.Price = price;
    r.Barcode = barcode;
    std::memcpy(r.Name, name.data(), std::min(name.size(), sizeof r.Name));
    r.Qty = qty;
    return r;
}

std::string Cp(const char* utf8) {
    return ecr::Utf8ToCp1251(utf8);
}

// A case lists the fields it is about, and the others go unchecked.
struct ReadCase {
    const char* what;
    ecr::GoodRec rec;
    std::vector<std::pair<Field, std::string>> texts;  // the table's texts after the read
};

// Addinf packs the tax group and the flags. 0x2B is 0x20 + 0x08 + 3: recount disabled, weighed
// goods, and tax bits 3, shown as 4 because the table counts from 1. Departments shift the same
// way, 5 to 6. Prices are in hundredths and quantities in thousandths, so 1234 reads 12.34 and
// 1500 reads 1.5.
TEST(RecordToTable, EveryFieldByItsRule) {
    const ReadCase cases[] = {
        {"flags 0x2B: tax bits 3, weight, recount",
         Rec(7, 0x2B, 5, 1234, 4820000000001, "Milk", 1500),
         {{Field::X, "False"},
          {Field::Code, "7"},
          {Field::Name, "Milk"},
          {Field::Price, "12.34"},
          {Field::Dep, "6"},
          {Field::Tax, "4"},
          {Field::Qty, "1.5"},
          {Field::Div, "True"},
          {Field::Barcode, "4820000000001"},
          {Field::Recntdsbl, "True"},
          {Field::Sldsbl, "False"},
          {Field::Snglsl, "False"},
          {Field::ChQty, "0"}}},
        {"sale disabled and single sale, department 0, tax group 0",
         Rec(8, 0x50, 0, 5, 0, "x", -250),
         {{Field::Tax, "1"},
          {Field::Dep, "1"},
          {Field::Sldsbl, "True"},
          {Field::Snglsl, "True"},
          {Field::Div, "False"},
          {Field::Price, "0.05"},
          {Field::Qty, "-0.25"},
          {Field::Barcode, "0"}}},
        {"tax bits 5, 6 and 7 are kept as 6, 7 and 8",
         Rec(9, 0x05, 63, 0, -1, "a", 0),
         {{Field::Tax, "6"}, {Field::Dep, "64"}, {Field::Barcode, "-1"}}},
        {"tax bits 7",
         Rec(10, 0x07 | 0x08, 0, 0, 0, "a", 0),
         {{Field::Tax, "8"}, {Field::Div, "True"}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The note starts with old text to prove that a clean record empties it.
        std::string note = "stale";
        const GoodsRecord r = goods::TableRecordOf(c.rec, &note);
        EXPECT_EQ(note, "");
        for (const auto& [f, text] : c.texts) EXPECT_EQ(r.Text(f), text) << goods::FieldName(f);
    }
}

TEST(RecordToTable, NameLosesTrailingBlanksControlsAndZeroBytes) {
    // Cyrillic from code page 1251, zero padding, a blank and a control byte at the end.
    std::string name = Cp("Хліб житній");
    // The length has to be given, since a string built from a plain literal would stop at the
    // first zero.
    name += std::string("\0\0", 2) + "x";  // a zero inside is dropped, the rest kept
    name += " \x01 ";
    const GoodsRecord r = goods::TableRecordOf(Rec(1, 0, 0, 0, 0, name, 0));
    EXPECT_EQ(r.Text(Field::Name), "Хліб житнійx");
    // Both extremes of the field: 48 zeros give an empty name, and 48 letters without a terminator
    // are read by length and kept whole.
    EXPECT_EQ(goods::TrimmedName(Rec(1, 0, 0, 0, 0, std::string(48, '\0'), 0)), "");
    EXPECT_EQ(goods::TrimmedName(Rec(1, 0, 0, 0, 0, std::string(48, 'A'), 0)),
              std::string(48, 'A'));
}

TEST(RecordToTable, ValuesTheTableCannotHoldStayEmptyAndAreNamed) {
    std::string note;
    // The code is one above the highest the table takes, 999999, and department 64 would be shown
    // as 65, one above its highest. The note prints the register's own code, as the table's field
    // is empty by then.
    GoodsRecord r = goods::TableRecordOf(Rec(1000000, 0, 64, 100, 0, "a", 0), &note);
    EXPECT_TRUE(r.IsNull(Field::Code));
    EXPECT_TRUE(r.IsNull(Field::Dep));
    EXPECT_EQ(note, Cp("Код товара: 1000000 Поле: Code Dep "));
    // The same string is used again, and the note for the second record replaces the first. Code 0
    // counts as a value the table cannot hold.
    r = goods::TableRecordOf(Rec(0, 0, 0, 100, 0, "a", 0), &note);
    EXPECT_TRUE(r.IsNull(Field::Code));
    EXPECT_EQ(note, Cp("Код товара: 0 Поле: Code "));
}

// `addinf` is compared for valid cases only, so the 0 in a case with errors says nothing about the
// record.
struct PrepCase {
    const char* what;
    goods_test::GoodSpec wanted;
    std::string errors;  // "" for a valid record
    uint8_t addinf = 0;
};

// Specs are filled by position: after the first flag come code, name, price, department, tax and
// quantity. With every flag set and tax 3 the byte is 0x78 + 2 = 0x7A.
TEST(TableToRecord, EveryFieldByItsRule) {
    const auto n = std::nullopt;
    // Limits follow from the register's units. 1.005 is 100.5 hundredths and 0.0001 a tenth of a
    // thousandth, neither of them whole. A price of 1000000 needs 100000000 hundredths, one more
    // than the highest accepted, and a quantity of 3000000 needs 3000000000 thousandths, more than
    // 32 bits hold.
    const PrepCase cases[] = {
        {"every flag with tax 3 gives 0x7A",
         {false, "5", "N", "1", "1", "3", "0", true, "0", true, true, true, n},
         "",
         0x7A},
        {"tax 1 is group 0",
         {false, "5", "N", "1", "1", "1", "0", false, n, false, false, false, n},
         "",
         0x00},
        {"empty tax and department",
         {false, "5", "N", "1", n, n, "0", false, n, false, false, false, n},
         "Tax Dep ",
         0},
        {"empty price",
         {false, "5", "N", n, "1", "1", "0", false, n, false, false, false, n},
         "Price ",
         0},
        {"a price of a thousandth",
         {false, "5", "N", "1.005", "1", "1", "0", false, n, false, false, false, n},
         "Price ",
         0},
        {"a quantity of a ten-thousandth",
         {false, "5", "N", "1", "1", "1", "0.0001", false, n, false, false, false, n},
         "Qty ",
         0},
        {"a price above the register's limit",
         {false, "5", "N", "1000000", "1", "1", "0", false, n, false, false, false, n},
         "Price ",
         0},
        {"empty code and every error in field order",
         {false, n, "N", n, n, n, "3000000", false, n, false, false, false, n},
         "Code Tax Price Qty Dep ",
         0},
        {"empty barcode and quantity are 0",
         {false, "5", "N", "2", "2", "2", n, false, n, false, false, false, n},
         "",
         0x01},
    };
    for (const PrepCase& c : cases) {
        SCOPED_TRACE(c.what);
        const goods::RecordCheck check = goods::RegisterRecordOf(Make(c.wanted));
        EXPECT_EQ(check.errors, c.errors);
        EXPECT_EQ(check.ok(), c.errors.empty());
        if (c.errors.empty()) {
            // EXPECT_EQ takes its arguments by reference, so the braces hand it a copy of the
            // field instead of the field in the record.
            EXPECT_EQ(uint8_t{check.rec.Addinf}, c.addinf);
            EXPECT_EQ(int32_t{check.rec.Code}, 5);
        }
    }
}

// The barcode is 2^53 + 1, the first whole number a double cannot hold, so a detour through
// floating point would change it. Tax 5 becomes group 4 and department 64 becomes 63.
TEST(TableToRecord, FieldsGoIntoTheRecordLikeTheRegisterHasThem) {
    const goods::RecordCheck c =
        goods::RegisterRecordOf(Make({false, "999999", "Хліб", "12.34", "64", "5", "-2.5", false,
                                      "9007199254740993", false, false, false, "7"}));
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(int32_t{c.rec.Code}, 999999);
    EXPECT_EQ(uint8_t{c.rec.Addinf}, 4);
    EXPECT_EQ(uint8_t{c.rec.Deptmnt}, 63);
    EXPECT_EQ(int32_t{c.rec.Price}, 1234);
    EXPECT_EQ(int64_t{c.rec.Barcode}, 9007199254740993);
    EXPECT_EQ(int32_t{c.rec.Qty}, -2500);
    EXPECT_EQ(std::string(c.rec.Name, 4), Cp("Хліб"));
    EXPECT_EQ(std::string(c.rec.Name + 4, 44), std::string(44, '\0'));
}

// The comparison covers all 48 bytes: the digits are followed by zeros up to the end of the field,
// not by blanks.
TEST(TableToRecord, AnEmptyNameGoesOutAsTheCodesDigits) {
    const goods::RecordCheck c =
        goods::RegisterRecordOf(Make({false, "4711", std::nullopt, "1", "1", "1", "0", false,
                                      std::nullopt, false, false, false, std::nullopt}));
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(std::string(c.rec.Name, 48), "4711" + std::string(44, '\0'));
}

TEST(TableToRecord, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    GoodsRecord r = Make({false, "1", "", "1", "1", "1", "0", false, std::nullopt, false, false,
                          false, std::nullopt});
    // The table itself accepts the character. It is replaced only when the record is prepared, one
    // question mark for one character.
    ASSERT_TRUE(r.SetName(u"Tea \u4E2D"));
    const goods::RecordCheck c = goods::RegisterRecordOf(r);
    EXPECT_EQ(std::string(c.rec.Name, 5), "Tea ?");
}

// A register record read into the table and prepared again is the same 70 bytes, tax bits 5..7
// included, and survives the table's file on the way.
TEST(RoundTrip, RegisterRecordThroughTheTableAndItsFileIsUnchanged) {
    // The values sit at the edges: the lowest 64-bit barcode, both ends of the 32-bit quantity, a
    // negative price, the highest code and a name without a terminator. The lowest barcode is
    // written as a subtraction because its digits alone do not fit a signed 64-bit literal.
    const std::vector<ecr::GoodRec> recs = {
        Rec(1, 0x2B, 0, 1234, 4820000000001, Cp("Молоко 2,5%"), 1500),
        Rec(999999, 0x7C, 63, 99999999, -9223372036854775807 - 1, std::string(48, 'Z'), 2147483647),
        Rec(42, 0x05, 10, -100, 0, "a", -2147483647 - 1),
        Rec(43, 0x06 | 0x40, 1, 0, 1, "b", 0),
        Rec(44, 0x07 | 0x10, 2, 1, 2, "c", 1),
    };
    std::vector<GoodsRecord> rows;
    for (const auto& rec : recs) rows.push_back(goods::TableRecordOf(rec));
    std::vector<GoodsRecord> loaded;
    std::string error;
    // The rows go through the XML packet as well, so a value lost in writing or parsing shows up
    // as a changed record below.
    ASSERT_TRUE(goods::ReadDataPacket(goods::WriteXmlPacket(rows), loaded, &error)) << error;
    ASSERT_EQ(loaded.size(), recs.size());
    for (size_t i = 0; i < recs.size(); ++i) {
        SCOPED_TRACE(i);
        const goods::RecordCheck c = goods::RegisterRecordOf(loaded[i]);
        ASSERT_TRUE(c.ok()) << c.errors;
        EXPECT_EQ(ecr::GoodRecToBin(c.rec), ecr::GoodRecToBin(recs[i]));
    }
}

// SetText follows the rule for typing and stops at 5, while SetRegisterTax takes the bits as read:
// 5 is stored as 6. Three bits reach 7 at most, so 8 is refused.
TEST(RecordToTable, TypedTaxStaysOneToFive) {
    GoodsRecord r;
    EXPECT_FALSE(r.SetText(Field::Tax, "6"));
    EXPECT_TRUE(r.SetRegisterTax(5));
    EXPECT_EQ(r.Text(Field::Tax), "6");
    EXPECT_FALSE(r.SetRegisterTax(8));
}

// Numbers are written short here, 12,5 and 2,5, with the separator given. Department 2 and tax
// bits 1 appear in table form as 3 and 2.
TEST(ReadTexts, PluTxtLineHasEveryFieldAndATabAfterEach) {
    const GoodsRecord r = goods::TableRecordOf(Rec(12, 0x09, 2, 1250, 77, Cp("Сир"), 2500));
    EXPECT_EQ(goods::PluTxtLine(r, ','),
              Cp("False\t12\tСир\t12,5\t3\t2\t2,5\tTrue\t77\tFalse\tFalse\tFalse\t0\t"));
}

// This line is built from the register record, not from the table: Addinf stays whole as 43
// (0x2B), while the department is shown from 1. Unlike the PLU line, prices keep two decimals and
// quantities three, so 1500 is 1,500.
TEST(ReadTexts, GoodsEcrCsvLineUsesTheUsersSeparatorAndTheRegistersName) {
    const ecr::GoodRec rec = Rec(12, 0x2B, 0, 1234, 77, Cp("Сир  "), 1500);
    EXPECT_EQ(goods::GoodsEcrCsvLine(rec, ','), Cp("12;43;1;12,34;77;Сир;1,500;"));
    EXPECT_EQ(goods::GoodsEcrCsvLine(rec, '.'), Cp("12;43;1;12.34;77;Сир;1.500;"));
}

TEST(ReadTexts, ViewerRowShowsTheRecordsFields) {
    const auto row = goods::GoodsBinRow(Rec(3, 17, 4, 5, 6, "Name", 7));
    const std::array<std::string, 7> want = {"3", "17", "5", "0.05", "6", "Name", "0.007"};
    EXPECT_EQ(row, want);
}

// One letter may become several, as Щ gives Ch and Ї gives Yi, and only the first of them is a
// capital. The hard sign in Объём vanishes. A name can therefore grow or shrink.
TEST(Translit, CyrillicLettersBecomeLatinOthersStay) {
    EXPECT_EQ(goods::TranslitName(u"Щука Ёж Її, 5 шт."), u"Chuka Yezh Yiyi, 5 sht.");
    EXPECT_EQ(goods::TranslitName(u"Объём"), u"Obyem");
}

// The note is worded during the call, so the language can be put back before the check, and must
// be, because later tests share it.
TEST(Texts, UkrainianBuildLinesComeFromItsTable) {
    texts::SetActiveLang(texts::Lang::Ua);
    std::string note;
    goods::TableRecordOf(Rec(0, 0, 0, 0, 0, "a", 0), &note);
    texts::SetActiveLang(texts::Lang::Ru);
    EXPECT_EQ(note, Cp("Код товару: 0 Поле: Code "));
}

}  // namespace
