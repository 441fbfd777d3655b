// The goods table's binary data packet: its layout byte for byte, every field type the reader
// takes and its null, the goods fields at their limits in both forms, values the editors would
// refuse but the stored types hold, and damaged or hostile packets refused with the table and
// its file unchanged.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "cds_binary.h"
#include "cds_file.h"
#include "cds_refusal.h"
#include "file_bytes.h"
#include "cp1251.h"
#include "goods_fixture.h"
#include "goods_text.h"
#include "work_dir.h"

namespace {

namespace cds = goods::cds;
using goods::Field;
using goods::GoodsRecord;
using goods::GoodsTable;
using goods::Value;
using testing_support::WorkDir;
using testing_support::writeFile;

// The expected packets below are put together from these helpers, which append through the Put
// functions of cds_binary.h. The lowest byte comes first, so U16(24) is 18 00, and the tests that
// patch single header bytes rely on that order.
std::string U16(uint16_t v) {
    std::string s;
    cds::PutU16(s, v);
    return s;
}
std::string U32(uint32_t v) {
    std::string s;
    cds::PutU32(s, v);
    return s;
}
std::string F64(double v) {
    std::string s;
    cds::PutDouble(s, v);
    return s;
}
// The cast to unsigned keeps a negative value's bit pattern: -1 becomes eight FF bytes.
std::string I64(int64_t v) {
    std::string s;
    cds::PutU64(s, static_cast<uint64_t>(v));
    return s;
}

// A field definition as the layout spells it out: name, size, type, attributes, properties.
std::string FieldBytes(const std::string& name, uint16_t size, uint16_t type,
                       const std::string& props = "", uint16_t nprops = 0) {
    // The name's length takes one byte. nprops has to match the number of properties already
    // encoded in props, because nothing else tells a reader where the next definition starts.
    // Without properties a definition takes the name's length plus 9 bytes, 13 for Code.
    return std::string(1, static_cast<char>(name.size())) + name + U16(size) + U16(type) + U16(0) +
           U16(nprops) + props;
}
std::string WidthBytes(uint16_t w) {
    // A property is a length byte, its name, the value's size, a type code and the value, 12 bytes
    // in all here. The width counts bytes, not characters: the 96 given for Name is room for 48
    // UTF-16 units.
    return std::string("\x05WIDTH") + U16(2) + U16(2) + U16(w);
}
// A header for the given definitions and packet properties.
std::string Header(uint16_t fields, uint32_t records, const std::string& defs,
                   const std::string& params = U16(0)) {
    // The fixed part is 24 bytes, and its last two hold the offset of the first record, which
    // moves with defs and params. For the thirteen goods fields it is 24 + 188 + 2 = 214. A test
    // that swaps a definition calls Header again, so the offset stays true and the definition is
    // the one thing wrong.
    const size_t at = 24 + defs.size() + params.size();
    // Tests patch this part by position: the header size is at byte 8, the field count at 12, the
    // record count at 14 and the first record's offset at 22.
    return std::string("\x96\x19\xE0\xBD", 4) + U32(1) + U32(24) + U16(fields) + U32(records) +
           U32(3) + U16(static_cast<uint16_t>(at)) + defs + params;
}

// The thirteen stored fields as the table writes them.
std::string GoodsDefs() {
    // The order is part of the format: a record's null flags and values follow it with no names
    // beside them. For Name the size 1 is that of the length prefix, while the room for the text
    // comes from WIDTH.
    return FieldBytes("X", 2, 3) + FieldBytes("Code", 8, 1) + FieldBytes("Dep", 1, 2) +
           FieldBytes("Price", 8, 4) + FieldBytes("Barcode", 8, 1) +
           FieldBytes("Name", 1, 0x4A, WidthBytes(96), 1) + FieldBytes("Qty", 8, 4) +
           FieldBytes("Tax", 1, 2) + FieldBytes("Div", 2, 3) + FieldBytes("Sldsbl", 2, 3) +
           FieldBytes("Recntdsbl", 2, 3) + FieldBytes("Snglsl", 2, 3) + FieldBytes("ChQty", 8, 4);
}

// A failed read is reported with its message but does not end the test, so the caller goes on with
// whatever rows were filled.
std::vector<GoodsRecord> Read(const std::string& bytes, std::string* error = nullptr) {
    std::vector<GoodsRecord> rows;
    std::string e;
    EXPECT_TRUE(goods::ReadDataPacket(bytes, rows, &e)) << e;
    if (error) *error = e;
    return rows;
}

// Values the setters refuse fail the test here. Fields not given stay empty, so Dep, Barcode, Qty,
// Tax and ChQty are null unless the caller sets them, while the Booleans are written as zeros.
GoodsRecord Goods(int64_t code, const std::u16string& name, double price) {
    GoodsRecord r;
    EXPECT_TRUE(r.SetCode(code));
    EXPECT_TRUE(r.SetName(name));
    EXPECT_TRUE(r.Set(Field::Price, Value::Of(price)));
    return r;
}

// The writer is compared with bytes spelled out by hand, so a mistake made alike in writer and
// reader still shows, which a round trip alone would miss.
TEST(BinaryGoodsFile, IsLaidOutFieldByFieldAsThePlatformWritesIt) {
    GoodsRecord r = Goods(7, u"Ж", 12.5);
    ASSERT_TRUE(r.SetText(Field::Dep, "3"));
    ASSERT_TRUE(r.SetBool(Field::X, true));
    ASSERT_TRUE(r.SetBool(Field::Snglsl, true));
    // Barcode, Qty, Tax and ChQty empty: null flags of fields 4, 6, 7 and 12.
    const std::string record = std::string(1, '\0') + std::string("\x00\x51\x00\x01", 4) + U16(1) +
                               I64(7) + std::string(1, '\x03') + F64(12.5) +
                               std::string("\x02\x16\x04", 3) + U16(0) + U16(0) + U16(0) + U16(1);
    // A null flag takes two bits, the first field in the lowest ones, and thirteen fields need
    // four bytes. 0x51 is 01 01 00 01 in binary, so of fields 4 to 7 only Name (5) has a value. A
    // null field has no bytes in the record at all, so Price is followed directly by the length of
    // Name.
    const std::string expected = Header(13, 1, GoodsDefs()) + record;
    EXPECT_EQ(goods::WriteBinaryPacket(std::vector<GoodsRecord>{r}), expected);
    // With no records the packet ends right after the definitions and the empty property list, at
    // byte 214.
    EXPECT_EQ(goods::WriteBinaryPacket(std::vector<GoodsRecord>{}), Header(13, 0, GoodsDefs()));
    EXPECT_EQ(Read(expected), std::vector<GoodsRecord>{r});
}

TEST(BinaryGoodsFile, BothFormsReadToTheSameTableAtEveryLimit) {
    std::vector<GoodsRecord> rows = goods_test::FiveGoods();
    std::u16string name48;
    // 24 pairs give 48 UTF-16 units, 96 bytes, which fills the declared width of Name exactly.
    for (int i = 0; i < 24; ++i) name48 += u"Ёї";
    rows.push_back(Goods(999999, name48, 99999.99));
    rows.push_back(Goods(1, u"A", 0.01));
    GoodsRecord big;
    ASSERT_TRUE(big.Set(Field::Barcode, Value::Of(INT64_MAX)));
    ASSERT_TRUE(big.Set(Field::Qty, Value::Of(-DBL_MAX)));
    // Code goes in through SetStored because this value is far outside the range a code may be
    // edited to. The packet must still hold it, as the column is a full eight-byte integer.
    ASSERT_TRUE(big.SetStored(Field::Code, Value::Of(INT64_MIN)));
    rows.push_back(big);
    rows.push_back(GoodsRecord());  // every field empty
    const std::string binary = goods::WriteBinaryPacket(rows);
    EXPECT_EQ(Read(binary), rows);
    EXPECT_EQ(Read(goods::WriteXmlPacket(rows)), rows);
    // Writing what was read has to give the same bytes, so opening and saving a table does not
    // change its file.
    EXPECT_EQ(goods::WriteBinaryPacket(Read(binary)), binary);
    EXPECT_TRUE(Read(goods::WriteBinaryPacket(std::vector<GoodsRecord>{})).empty());
}

// Every type the reader takes, in a table of the Windows tool's: goods fields in other integer
// and string types, other fields (dates, times, blobs, wide text) read and left aside.
TEST(BinaryGoodsFile, TakesEveryPlainFieldTypeAndItsNull) {
    // Names differ in case from the table's own and the order is different too, so fields have to
    // be matched by name without regard to case. Several types differ as well: Code, Dep and Price
    // arrive as four-byte or two-byte integers, Qty as a four-byte real and Name as one-byte
    // characters.
    const std::string defs =
        FieldBytes("code", 4, 1) + FieldBytes("NAME", 1, 0x49, WidthBytes(48), 1) +
        FieldBytes("x", 2, 3) + FieldBytes("Dep", 2, 1) + FieldBytes("Price", 4, 1) +
        FieldBytes("Barcode", 8, 2) + FieldBytes("Qty", 4, 4) + FieldBytes("Tax", 4, 2) +
        FieldBytes("Div", 2, 3) + FieldBytes("Sldsbl", 2, 3) + FieldBytes("RECNTDSBL", 2, 3) +
        FieldBytes("Snglsl", 2, 3) + FieldBytes("ChQty", 1, 1) + FieldBytes("When", 4, 6) +
        FieldBytes("At", 4, 7) + FieldBytes("Stamp", 8, 8) + FieldBytes("Blob", 4, 0x4B) +
        FieldBytes("Note", 2, 0x4A, WidthBytes(600), 1);
    float qty = 0.5f;
    std::string q(4, '\0');
    // Copying the bytes of the float gives the stored form directly, and it equals the file's
    // order on a little-endian machine. 0.5 is exact in four bytes, so the comparison with the
    // double 0.5 further down can be exact.
    std::memcpy(q.data(), &qty, 4);
    const std::string name = ecr::Utf16ToCp1251(u"Молоко");
    const int32_t day = cds::DayNumber(2024, 2, 29);
    // Eighteen fields at two bits each take 36 bits, hence five flag bytes. The values then follow
    // in the order of defs: FE is a one-byte -2 for ChQty, 3723004 is 01:02:03.004 in
    // milliseconds, and Stamp is the day times 86400000 plus that time. Blob has a four-byte
    // length before its data, Note a two-byte one.
    const std::string full = std::string(1, '\0') + std::string(5, '\0') + U32(42) +
                             std::string(1, static_cast<char>(name.size())) + name + U16(1) +
                             U16(64) + U32(150) + I64(4820000000001) + q + U32(2) + U16(0) +
                             U16(1) + U16(0) + U16(1) + std::string(1, '\xFE') +
                             U32(static_cast<uint32_t>(day)) + U32(3723004) +
                             F64(day * 86400000.0 + 3723004) + U32(3) + "\x01\x02\x03" + U16(4) +
                             std::string("a\0b\0", 4);
    // Every field null but the Booleans (0x55: four null fields a byte).
    const std::string empty = std::string(1, '\0') + std::string("\x45\x55\x00\x55\x05", 5) +
                              U16(0) + U16(0) + U16(0) + U16(0) + U16(0);
    // The flags of the second record follow the order of defs: 0x45 marks code, NAME and Dep but
    // not x, the 0x00 byte covers the four Booleans from Div to Snglsl, and 0x05 marks Blob and
    // Note. The five zero words are the values of the Booleans.
    const std::string packet = Header(18, 2, defs) + full + empty;
    const std::vector<GoodsRecord> rows = Read(packet);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Code(), 42);
    EXPECT_EQ(rows[0].Text(Field::Name), "Молоко");
    EXPECT_TRUE(rows[0].X());
    EXPECT_EQ(rows[0].Dep(), 64);
    EXPECT_EQ(rows[0].Price(), 150.0);
    EXPECT_EQ(rows[0].Barcode(), 4820000000001);
    EXPECT_EQ(rows[0].Qty(), 0.5);
    EXPECT_EQ(rows[0].Tax(), 2);
    EXPECT_TRUE(rows[0].GetBool(Field::Sldsbl));
    EXPECT_TRUE(rows[0].GetBool(Field::Snglsl));
    EXPECT_EQ(rows[0].ChQty(), -2.0);
    // Booleans are left out because this record stores them as false, not null. Name is left out
    // because its null is checked below as an empty text.
    for (Field f : goods::kStoredOrder) {
        if (goods::TypeOf(f) != goods::FieldType::Boolean && f != Field::Name) {
            EXPECT_TRUE(rows[1].IsNull(f)) << goods::FieldName(f);
        }
    }
    EXPECT_EQ(rows[1].Name(), u"");

    // The other fields' values as the layer gives them.
    cds::Layout l;
    std::string why;
    ASSERT_TRUE(cds::ReadLayout(packet, l, &why)) << why;
    // The goods reader drops the extra fields, so their values are checked one layer down.
    // ReadLayout has to succeed first, since the record reader takes its field types from the
    // layout, and cells come in file order: 13 is When, 16 Blob, 17 Note.
    cds::RecordReader rr(packet, l);
    std::vector<cds::Cell> cells;
    ASSERT_TRUE(rr.next(cells, &why)) << why;
    int y, m, d;
    // Three bytes are enough for the day: 29 February 2024 is day 738945, well below 2^24. The
    // casts to unsigned char keep bytes from 0x80 up from being sign-extended into the higher
    // ones.
    cds::CivilFromDay(static_cast<int32_t>(static_cast<unsigned char>(cells[13].raw[0]) |
                                           static_cast<unsigned char>(cells[13].raw[1]) << 8 |
                                           static_cast<unsigned char>(cells[13].raw[2]) << 16),
                      y, m, d);
    EXPECT_EQ((std::array{y, m, d}), (std::array{2024, 2, 29}));
    // Fixes the start of the count: the first day of year 1 is day 1, not 0.
    EXPECT_EQ(cds::DayNumber(1, 1, 1), 1);
    EXPECT_EQ(cells[16].raw, "\x01\x02\x03");
    EXPECT_EQ(cells[17].raw, std::string("a\0b\0", 4));
    // A width of 600 does not fit a one-byte length, which ends at 255, so this field's size is 2.
    EXPECT_EQ(l.fields[17].width(), 600u);
    ASSERT_TRUE(rr.next(cells, &why)) << why;
    EXPECT_TRUE(cells[16].null && cells[17].null);
    // Both records have been taken, so the reader must stand exactly at the end of the packet.
    EXPECT_TRUE(rr.done());
}

TEST(BinaryGoodsFile, OpensAndKeepsWhatTheEditorsWouldRefuse) {
    WorkDir dir;
    GoodsRecord odd;
    // SetStoredText checks only what the stored type can hold, unlike SetText, which is tried on
    // the same values at the end of this test.
    ASSERT_TRUE(odd.SetStoredText(Field::Code, "0"));
    ASSERT_TRUE(odd.SetStoredText(Field::Dep, "0"));
    ASSERT_TRUE(odd.SetStoredText(Field::Price, "1.005"));
    ASSERT_TRUE(odd.SetStoredText(Field::Tax, "7"));
    GoodsRecord odd2;
    ASSERT_TRUE(odd2.SetStoredText(Field::Code, "1234567"));
    ASSERT_TRUE(odd2.SetStoredText(Field::Dep, "255"));  // tax left empty
    // Both forms go through the same steps, so neither may be stricter than the other on loading.
    for (const std::string& packet : {goods::WriteBinaryPacket(std::vector<GoodsRecord>{odd, odd2}),
                                      goods::WriteXmlPacket(std::vector<GoodsRecord>{odd, odd2})}) {
        writeFile("goods.cds", packet);
        GoodsTable t;
        std::string error;
        ASSERT_TRUE(goods::LoadGoodsFile("goods.cds", t, &error)) << error;
        ASSERT_EQ(t.RecordCount(), 2u);
        EXPECT_EQ(t.Record(0).Text(Field::Code), "0");
        EXPECT_EQ(t.Record(0).Text(Field::Dep), "0");
        EXPECT_EQ(t.Record(0).Price(), 1.005);
        EXPECT_EQ(t.Record(0).Tax(), 7);
        EXPECT_EQ(t.Record(1).Code(), 1234567);
        EXPECT_EQ(t.Record(1).Dep(), 255);
        EXPECT_TRUE(t.Record(1).IsNull(Field::Tax));
        ASSERT_TRUE(goods::SaveGoodsFile("goods.cds", t, &error)) << error;
        GoodsTable again;
        ASSERT_TRUE(goods::LoadGoodsFile("goods.cds", again, &error)) << error;
        // Saving and loading again must not round or clamp the odd values, for example 1.005 to
        // whole hundredths.
        EXPECT_EQ(again.Records(), t.Records());
    }
    // A user's edit is still held to the register's ranges.
    GoodsRecord r = odd;
    EXPECT_FALSE(r.SetText(Field::Dep, "0"));
    EXPECT_FALSE(r.SetText(Field::Code, "0"));
    EXPECT_FALSE(r.SetText(Field::Tax, "7"));
    EXPECT_TRUE(r.SetText(Field::Dep, "64"));
}

// One damaged file: a label for failure output, the whole contents and the exact message. The
// message is a std::string because most are joined from a common prefix.
struct Refusal {
    const char* what;
    std::string data;
    std::string message;
};

TEST(BinaryGoodsFile, RefusesDamagedPacketsAndKeepsTheTableAndItsFile) {
    // Damage is made by changing one thing in a well-formed packet, so each message can be traced
    // to that change. The one-record packet is split at byte 214 into head and rec, which gives
    // the patches fixed positions to count from.
    const std::string good = goods::WriteBinaryPacket(goods_test::FiveGoods());
    const std::string defs = GoodsDefs();
    const std::string one = goods::WriteBinaryPacket(std::vector<GoodsRecord>{Goods(5, u"Ab", 1)});
    const std::string head = Header(13, 1, defs);
    const std::string rec = one.substr(head.size());
    auto withCount = [&](uint32_t n) {
        std::string s = one;
        const std::string c = U32(n);
        // Bytes 14 to 17 are the record count, and the data itself is left as it was.
        s.replace(14, 4, c);
        return s;
    };
    auto withNameDef = [&](const std::string& def) {
        std::string d = defs;
        const std::string name = FieldBytes("Name", 1, 0x4A, WidthBytes(96), 1);
        // def must encode exactly one definition, because the count in the header stays 13. Header
        // works out the first record's offset anew and declares no records.
        d.replace(d.find(name), name.size(), def);
        return Header(13, 0, d);
    };
    std::string long_name = head + rec;
    // The record's name of 2 characters (4 bytes) claims 98 bytes: past the width of 96.
    // Status, null flags, X, Code, Price (Dep and Barcode are empty), then Name's length.
    const size_t name_at = head.size() + 1 + 4 + 2 + 8 + 8;
    // 98 is past the width and also past the end of the data. The expected message names the
    // width, so that check has to come first.
    long_name[name_at] = static_cast<char>(98);
    std::string past_end = head + rec;
    // 90 is within the width of 96, but only 12 bytes follow the length: 4 of text and 8 of
    // Booleans. This reaches the check against the end of the data.
    past_end[name_at] = static_cast<char>(90);
    std::string lying = one;
    lying[8] = 28;  // header size
    std::string status = one;
    // A record begins with its status byte. Zero is an ordinary record, while 4 is refused as part
    // of a change log.
    status[head.size()] = 4;
    const std::string prefix = "goods.cds: файл поврежден (";
    // Messages also fix how early a refusal comes. A million records is refused without a record
    // number, before reading starts, while a count of two fails at record 2, after the first was
    // read. Sixty thousand fields are refused by their number, although no definitions follow. A
    // definition whose name cannot be read is reported by position, #6, counted from one.
    const Refusal cases[] = {
        {"header cut short", good.substr(0, 20), prefix + "файл обрывается)"},
        {"definitions cut short", good.substr(0, 100), prefix + "файл обрывается)"},
        {"last record cut short", good.substr(0, good.size() - 1),
         prefix + "запись 5: файл обрывается)"},
        {"more records than the data", withCount(1000000), prefix + "файл обрывается)"},
        {"a record count one too many", withCount(2), prefix + "запись 2: файл обрывается)"},
        {"length past the width", long_name,
         prefix + "запись 1: поле Name: значение длиннее поля)"},
        {"length past the end", past_end, prefix + "запись 1: файл обрывается)"},
        {"header size that lies", lying, prefix + "неверный заголовок двоичного пакета)"},
        {"sixty thousand declared fields",
         std::string("\x96\x19\xE0\xBD", 4) + U32(1) + U32(24) + U16(60000) + U32(0) + U32(3) +
             U16(24),
         prefix + "объявлено полей: 60000, допускается не более 1024)"},
        {"a name running past its field", withNameDef(std::string("\x7FName", 5)),
         prefix + "поле #6: описание повреждено)"},
        {"a property running past its field",
         withNameDef(FieldBytes("Name", 1, 0x4A, std::string("\x05WIDTH") + U16(200) + U16(2), 1)),
         prefix + "поле Name: описание повреждено)"},
        {"first record offset past the definitions",
         [&] {
             std::string s = one;
             // The offset goes from 214 to 215, one byte past where the definitions really end.
             s[22] = static_cast<char>(static_cast<unsigned char>(s[22]) + 1);
             return s;
         }(),
         prefix + "неверный заголовок двоичного пакета)"},
        {"a BCD field", withNameDef(FieldBytes("Name", 34, 5)),
         prefix + "поле Name неверного типа)"},
        {"an array field", withNameDef(FieldBytes("Name", 4, 0x81)),
         prefix + "поле Name неверного типа)"},
        {"a nested table", withNameDef(FieldBytes("Name", 4, 13)),
         prefix + "поле Name неверного типа)"},
        {"a goods field of another kind", withNameDef(FieldBytes("Name", 8, 8)),
         prefix + "поле Name неверного типа)"},
        {"a missing field", withNameDef(FieldBytes("Nom", 1, 0x4A, WidthBytes(96), 1)),
         prefix + "нет поля Name)"},
        {"a change log",
         Header(13, 0, defs,
                U16(1) +
                    std::string("\x0A"
                                "CHANGE_LOG") +
                    U16(4) + U16(0x81) + U32(1) + U32(1)),
         prefix + "файл содержит журнал изменений)"},
        {"a changed record", status, prefix + "файл содержит журнал изменений)"},
        {"a department past its byte",
         [&] {
             std::string d = defs;
             const std::string dep = FieldBytes("Dep", 1, 2);
             // Dep becomes a two-byte unsigned field, an accepted type, so the table's structure
             // is valid. Only the value 300 is wrong, and the message therefore names the record
             // and the field instead of calling the file damaged.
             d.replace(d.find(dep), dep.size(), FieldBytes("Dep", 2, 2));
             return Header(13, 1, d) + std::string(1, '\0') + std::string("\x00\x51\x00\x01", 4) +
                    U16(0) + I64(1) + U16(300) + F64(1) + std::string("\x02\x41\x00", 3) + U16(0) +
                    U16(0) + U16(0) + U16(0);
         }(),
         "goods.cds, запись 1: Dep: Отдел: значение 300 вне диапазона 0..255"},
    };
    WorkDir dir;
    for (const Refusal& c : cases) {
        goods_test::ExpectCdsRefused(c.what, c.data, c.message);
        // The refused file must still hold the same bytes: a failed load neither repairs nor
        // rewrites it.
        EXPECT_EQ(WorkDir::read("goods.cds"), c.data) << c.what;
    }
}

// A hostile XML goods.cds: very many declared fields and rows of attributes no field has. Each
// attribute is looked up in a hash, so this finishes quickly; the speed itself is benchmarked.
TEST(GoodsFile, ManyDeclaredFieldsAndUnknownAttributesStayLinear) {
    auto packet = [](size_t fields, size_t rows) {
        std::string p = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET><METADATA><FIELDS>";
        for (Field f : goods::kStoredOrder) {
            // Byte fields are declared i8 here as well, which the reader accepts for them.
            const goods::FieldType t = goods::TypeOf(f);
            p += "<FIELD attrname=\"" + std::string(goods::FieldName(f)) + "\" fieldtype=\"" +
                 (t == goods::FieldType::Boolean    ? "boolean"
                  : t == goods::FieldType::WideText ? "string.uni"
                  : t == goods::FieldType::Double   ? "r8"
                                                    : "i8") +
                 "\"/>";
        }
        for (size_t k = 0; k < fields; ++k)
            p += "<FIELD attrname=\"f" + std::to_string(k) + "\" fieldtype=\"i4\"/>";
        p += "</FIELDS></METADATA><ROWDATA>";
        for (size_t r = 0; r < rows; ++r) {
            p += "<ROW Code=\"" + std::to_string(r + 1) + "\"";
            // No declared field has a name starting with u, so each of these 2000 attributes per
            // row is looked up in vain.
            for (size_t k = 0; k < 2000; ++k) p += " u" + std::to_string(k) + "=\"1\"";
            p += "/>";
        }
        return p + "</ROWDATA></DATAPACKET>";
    };
    std::vector<GoodsRecord> rows;
    std::string error;
    // 20000 extra fields and the 13 goods fields make the 20013 in the message.
    EXPECT_FALSE(goods::ReadDataPacket(packet(20000, 1), rows, &error));
    EXPECT_EQ(error,
              "goods.cds: файл поврежден (объявлено полей: 20013, допускается не более 1024)");
    // 1013 fields stay under the limit of 1024, so the rows really are read: 200 rows with 2000
    // unknown attributes each, 400000 failed lookups.
    ASSERT_TRUE(goods::ReadDataPacket(packet(1000, 200), rows, &error)) << error;
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows[199].Code(), 200);
}

}  // namespace
