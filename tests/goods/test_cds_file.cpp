// The goods table's XML data packet: round trips at every field's limits, files of the Windows
// tool, damaged files refused with the table unchanged, and the empty templates.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>

#include "cds_file.h"
#include "cds_refusal.h"
#include "file_bytes.h"
#include "goods_fixture.h"
#include "goods_templates.h"
#include "goods_text.h"
#include "work_dir.h"

namespace {

using goods::Field;
using goods::GoodsRecord;
using goods::GoodsTable;
using goods::Value;
using testing_support::WorkDir;
using testing_support::writeFile;

// Has nothing to do with the U16 of test_cds_binary.cpp, which writes two bytes. The unnamed
// namespaces keep the two apart, and the two Refusal types as well, when both files are linked
// into one program.
std::u16string U16(const std::string& utf8) {
    std::u16string u;
    EXPECT_TRUE(goods::Utf8ToUtf16(utf8, u));
    return u;
}

// Builds a record with every field set, at the upper or the lower end of what the checked Set
// accepts or of what the type can hold. A refused value fails the test under the name of its
// field.
GoodsRecord Limits(bool high) {
    GoodsRecord r;
    auto set = [&](Field f, Value v) { EXPECT_TRUE(r.Set(f, v)) << goods::FieldName(f); };
    for (Field f : {Field::X, Field::Div, Field::Recntdsbl, Field::Sldsbl, Field::Snglsl})
        set(f, Value::Of(high));
    set(Field::Code, Value::Of(int64_t{high ? 999999 : 1}));
    set(Field::Dep, Value::Of(high ? 64 : 1));
    set(Field::Tax, Value::Of(high ? 5 : 1));
    set(Field::Barcode, Value::Of(high ? INT64_MAX : INT64_MIN));
    set(Field::Price, Value::Of(high ? DBL_MAX : -DBL_MAX));
    set(Field::Qty, Value::Of(high ? 2147483.647 : -2147483.648));
    set(Field::ChQty, Value::Of(high ? 4.9406564584124654e-324 : 0.1));
    // 48 UTF-16 units: Cyrillic, or markup and a character outside the first plane.
    std::string name;
    // The high case gives ChQty the smallest positive double and the low case 0.1, which has no
    // exact binary form. Both come back equal only if the text carries enough digits.
    if (high) {
        for (int i = 0; i < 24; ++i) name += "Ёї";
    } else {
        // Quotes, angle brackets and the ampersand need escaping in an attribute. Tab, line feed
        // and carriage return need character references, since an XML parser turns them into
        // blanks otherwise. The last character takes two UTF-16 units, so the text has 24 units
        // and the loop adds 24 letters.
        name = "<a href=\"x\">&'\t\n\r</a> \U0001F34E";
        while (U16(name).size() < 48) name += "Ж";
    }
    set(Field::Name, Value::Of(U16(name)));
    // Guards the limit itself: a name of another length would still make the round trip but no
    // longer test the full width.
    EXPECT_EQ(r.Name().size(), 48u);
    return r;
}

TEST(GoodsFile, RoundTripKeepsEveryFieldAtItsLimits) {
    // The empty record is third, so back[2] below is the row whose fields must come back null
    // instead of zero.
    std::vector<GoodsRecord> rows = {Limits(true), Limits(false), GoodsRecord()};
    for (const GoodsRecord& r : goods_test::FiveGoods()) rows.push_back(r);
    const std::string packet = goods::WriteXmlPacket(rows);
    std::vector<GoodsRecord> back;
    std::string error;
    ASSERT_TRUE(goods::ReadDataPacket(packet, back, &error)) << error;
    ASSERT_EQ(back.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(back[i], rows[i]) << "row " << i;
    EXPECT_TRUE(back[2].IsNull(Field::Code));
    EXPECT_TRUE(back[2].IsNull(Field::Price));
    // The text must be stable too: the same rows give the same packet after a round trip.
    EXPECT_EQ(goods::WriteXmlPacket(back), packet);
}

TEST(GoodsFile, SavesAtomicallyAndLoadsIntoTheTable) {
    WorkDir dir;
    GoodsTable t;
    t.ReplaceAll(goods_test::FiveGoods());
    // The filter and the sort order are set before saving, to show that SaveGoodsFile ignores them
    // and SaveShownGoods follows them.
    ASSERT_TRUE(t.SetFilter("Code > 1000"));
    t.SortBy(Field::Code, false);
    std::string error;
    ASSERT_TRUE(goods::SaveGoodsFile("goods.cds", t, &error)) << error;
    ASSERT_TRUE(goods::SaveShownGoods("Data.cds", t, &error)) << error;
    // Only the file itself is left: the temporary one was renamed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2);

    GoodsTable all, shown;
    ASSERT_TRUE(goods::LoadGoodsFile("goods.cds", all, &error)) << error;
    ASSERT_TRUE(goods::LoadGoodsFile("Data.cds", shown, &error)) << error;
    EXPECT_EQ(all.Records(), goods_test::FiveGoods());  // all, in stored order
    ASSERT_EQ(shown.RecordCount(), 3u);                 // the view, in its order
    // The sort is descending, so the largest code comes first and 1001, the smallest above 1000,
    // comes last.
    EXPECT_EQ(shown.Record(0).Code(), 999999);
    EXPECT_EQ(shown.Record(2).Code(), 1001);

    // The folder does not exist, so the save must fail and name the path as it was given.
    EXPECT_FALSE(goods::SaveGoodsFile("no/such/folder/goods.cds", t, &error));
    EXPECT_NE(error.find("Не удается записать файл no/such/folder/goods.cds"), std::string::npos)
        << error;
}

TEST(GoodsFile, ReadsPacketsAsTheWindowsToolWritesThem) {
    // Signature, CR LF, a comment, names in other case and order, an extra field, properties of
    // the table, character references and Booleans in capitals.
    const std::string packet =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
        "<!-- exported -->\r\n"
        "<DATAPACKET Version=\"2.0\">\r\n <METADATA>\r\n  <FIELDS>\r\n"
        "   <FIELD attrname=\"code\" fieldtype=\"i8\"/>\r\n"
        "   <FIELD attrname=\"NAME\" fieldtype=\"string.uni\" WIDTH=\"96\"/>\r\n"
        "   <FIELD attrname=\"Extra\" fieldtype=\"string\" WIDTH=\"10\"/>\r\n"
        "   <FIELD attrname=\"x\" fieldtype=\"boolean\"/>"
        "<FIELD attrname=\"Dep\" fieldtype=\"ui1\"/><FIELD attrname=\"Price\" fieldtype=\"r8\"/>"
        "<FIELD attrname=\"Barcode\" fieldtype=\"i8\"/><FIELD attrname=\"Qty\" fieldtype=\"r8\"/>"
        "<FIELD attrname=\"Tax\" fieldtype=\"ui1\"/><FIELD attrname=\"Div\" fieldtype=\"boolean\"/>"
        "<FIELD attrname=\"Sldsbl\" fieldtype=\"boolean\"/>"
        "<FIELD attrname=\"RECNTDSBL\" fieldtype=\"boolean\"/>"
        "<FIELD attrname=\"Snglsl\" fieldtype=\"boolean\"/>"
        "<FIELD attrname=\"ChQty\" fieldtype=\"r8\"/>\r\n  </FIELDS>\r\n"
        "  <PARAMS LCID=\"1058\"/>\r\n </METADATA>\r\n <ROWDATA>\r\n"
        "  <ROW Extra=\"zz\" NAME=\"&#1046;ук &amp; Co &#x41;\" code=\"42\" x=\"TRUE\" "
        "Price=\"1.5E2\" RECNTDSBL=\"TRUE\" Qty='0.125' Tax=\"2\"/>\r\n"
        "  <ROW code=\"43\" RowState=\"0\"/>\r\n"
        " </ROWDATA>\r\n</DATAPACKET>\r\n";
    std::vector<GoodsRecord> rows;
    std::string error;
    ASSERT_TRUE(goods::ReadDataPacket(packet, rows, &error)) << error;
    ASSERT_EQ(rows.size(), 2u);
    // The references are decoded on reading: &#1046; is the letter Ж, &#x41; is A and &amp; is the
    // ampersand.
    EXPECT_EQ(rows[0].Text(Field::Name), "Жук & Co A");
    EXPECT_EQ(rows[0].Code(), 42);
    EXPECT_TRUE(rows[0].X());
    EXPECT_TRUE(rows[0].GetBool(Field::Recntdsbl));
    // An attribute missing from a row leaves its field empty. An empty Boolean reads as false and
    // an empty name as an empty text, while Dep can be told from zero by IsNull.
    EXPECT_FALSE(rows[0].GetBool(Field::Div));
    EXPECT_EQ(rows[0].Price(), 150.0);
    EXPECT_EQ(rows[0].Qty(), 0.125);
    EXPECT_EQ(rows[0].Tax(), 2);
    EXPECT_TRUE(rows[0].IsNull(Field::Dep));
    // RowState 0 marks an ordinary row and is accepted. The refusal test below uses 4, which is
    // not.
    EXPECT_EQ(rows[1].Code(), 43);
    EXPECT_EQ(rows[1].Name(), u"");
}

// Messages are plain literals here, since each case spells out its whole text.
struct Refusal {
    const char* what;
    std::string data;
    const char* message;
};

std::string Packet(const std::string& fields, const std::string& rows) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET "
           "Version=\"2.0\"><METADATA><FIELDS>" +
           fields + "</FIELDS><PARAMS/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

std::string Fields(const std::string& replace_from = "", const std::string& replace_to = "") {
    std::string f;
    for (Field x : goods::kStoredOrder) {
        const goods::FieldType t = goods::TypeOf(x);
        const char* type = t == goods::FieldType::Boolean    ? "boolean"
                           : t == goods::FieldType::Double   ? "r8"
                           : t == goods::FieldType::WideText ? "string.uni"
                           : t == goods::FieldType::Byte     ? "ui1"
                                                             : "i8";
        f += "<FIELD attrname=\"" + std::string(goods::FieldName(x)) + "\" fieldtype=\"" + type +
             "\"/>";
    }
    // Only the first match is replaced. The text has to occur in the generated list, because
    // replace throws std::out_of_range when find returns npos.
    if (!replace_from.empty()) f.replace(f.find(replace_from), replace_from.size(), replace_to);
    return f;
}

TEST(GoodsFile, RefusesDamagedXmlFilesAndKeepsTheTable) {
    const std::string good = goods::WriteXmlPacket(goods_test::FiveGoods());
    // One character more than a name may have.
    const std::string name49(49, 'n');
    const Refusal cases[] = {
        {"empty", "", "goods.cds: файл поврежден (файл обрывается)"},
        {"blanks", " \r\n", "goods.cds: файл поврежден (файл обрывается)"},
        {"cut in half", good.substr(0, good.size() / 2),
         "goods.cds: файл поврежден (файл обрывается)"},
        {"cut before the end tag", good.substr(0, good.rfind("</DATAPACKET>")),
         "goods.cds: файл поврежден (файл обрывается)"},
        {"other bytes", std::string("\x00\x01\x02garbage", 10),
         "goods.cds: файл поврежден (не пакет данных XML)"},
        {"other XML", "<html><body/></html>", "goods.cds: файл поврежден (не пакет данных XML)"},
        {"no fields", "<DATAPACKET Version=\"2.0\"/>",
         "goods.cds: файл поврежден (не пакет данных XML)"},
        {"missing field", Packet(Fields("<FIELD attrname=\"ChQty\" fieldtype=\"r8\"/>", ""), ""),
         "goods.cds: файл поврежден (нет поля ChQty)"},
        {"wrong field type",
         Packet(
             Fields("attrname=\"Code\" fieldtype=\"i8\"", "attrname=\"Code\" fieldtype=\"string\""),
             ""),
         "goods.cds: файл поврежден (поле Code неверного типа)"},
        {"department past its byte", Packet(Fields(), "<ROW Dep=\"5\"/><ROW Dep=\"256\"/>"),
         "goods.cds, запись 2: Dep: Отдел: значение 256 вне диапазона 0..255"},
        {"long name", Packet(Fields(), "<ROW Name=\"" + name49 + "\"/>"),
         "goods.cds, запись 1: Name: Наименование: длиннее 48 символов"},
        {"bad number", Packet(Fields(), "<ROW/><ROW/><ROW Price=\"abc\"/>"),
         "goods.cds, запись 3: Price: 'abc' не является числом"},
        {"bad Boolean", Packet(Fields(), "<ROW Div=\"yes\"/>"),
         "goods.cds, запись 1: Div: 'yes' не является логическим значением"},
        {"tags out of order", "<DATAPACKET>\n<METADATA>\n</DATAPACKET>",
         "goods.cds: файл поврежден (ошибка разметки в строке 3)"},
        {"bad reference", Packet(Fields(), "<ROW Name=\"a &foo; b\"/>"),
         "goods.cds: файл поврежден (ошибка разметки в строке 1)"},
        {"doctype", "<!DOCTYPE x [<!ENTITY a \"b\">]><DATAPACKET/>",
         "goods.cds: файл поврежден (ошибка разметки в строке 1)"},
        {"text after the end", good + "<ROW/>",
         "goods.cds: файл поврежден (ошибка разметки в строке 9)"},
        {"other encoding",
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + Packet(Fields(), "").substr(38),
         "goods.cds: файл поврежден (кодировка не UTF-8)"},
        {"not UTF-8", Packet(Fields(), "<ROW Name=\"\xCC\xEE\xEB\xEE\xEA\xEE\"/>"),
         "goods.cds: файл поврежден (кодировка не UTF-8)"},
        {"change log", Packet(Fields(), "<ROW Code=\"5\" RowState=\"4\"/>"),
         "goods.cds: файл поврежден (файл содержит журнал изменений)"},
    };
    WorkDir dir;
    for (const Refusal& c : cases) {
        // The helper is shared with the binary tests, so both forms are held to the same behaviour
        // on refusal.
        goods_test::ExpectCdsRefused(c.what, c.data, c.message);
    }
    GoodsTable t;
    std::string error;
    EXPECT_FALSE(goods::LoadGoodsFile("missing.cds", t, &error));
    // The end of the message is the system's own text for a missing file.
    EXPECT_EQ(error, "Не удается прочитать файл missing.cds: No such file or directory");
}

TEST(GoodsTemplates, AreEmptyBinaryTablesInTheFileFormat) {
    const std::filesystem::path folder =
        std::filesystem::path(TALVEXIO_SOURCE_DIR) / "goods" / "EmptyDB";
    for (const char* name : {goods::kGoodsTableFile, goods::kGoodsTmpFile}) {
        GoodsTable t;
        // The table is filled first, so a count of zero proves that loading replaced its contents
        // rather than left them alone.
        t.ReplaceAll(goods_test::FiveGoods());
        std::string error;
        ASSERT_TRUE(goods::LoadGoodsFile(folder / name, t, &error)) << error;
        EXPECT_EQ(t.RecordCount(), 0u);
        // The templates are compared byte for byte with the writer's output, so a change to the
        // binary layout or the field list means renewing both files.
        EXPECT_EQ(WorkDir::read((folder / name).string()), goods::WriteBinaryPacket({}));
    }
}

TEST(GoodsTemplates, CopiedIntoTheWorkingFolderWithTheirLogLines) {
    // Templates are expected in the EmptyDB folder under the program's folder. That folder exists
    // but is empty at first, so the copies fail for want of the files alone.
    WorkDir dir;
    const std::filesystem::path prog = dir.path() / "prog";
    std::filesystem::create_directories(prog / "EmptyDB");
    const std::filesystem::path work = dir.path() / "work";
    std::filesystem::create_directories(work);
    // An older table is in place beforehand, to show both that a failed copy leaves it alone and
    // that a successful one replaces it.
    writeFile((work / "goods.cds").string(), "old");
    std::vector<std::string> log;
    auto sink = [&](const std::string& line) { log.push_back(line); };

    // No templates: both copies fail, and are only logged.
    EXPECT_EQ(goods::GetEmptyDB(prog, work, sink), 0);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Ошибка Copy goods.cds to " + (work / "goods.cds").string(),
                       "Ошибка Copy goods.cds to " + (work / "goodstmp.cds").string()}));
    EXPECT_EQ(WorkDir::read((work / "goods.cds").string()), "old");

    // The sink only appends, so the lines of the failed run have to go before the log is compared
    // again.
    log.clear();
    const std::string empty = goods::WriteBinaryPacket({});
    writeFile((prog / "EmptyDB" / "goods.cds").string(), empty);
    writeFile((prog / "EmptyDB" / "goodstmp.cds").string(), empty);
    EXPECT_EQ(goods::GetEmptyDB(prog, work, sink), 2);
    EXPECT_EQ(log,
              (std::vector<std::string>{"Copy goods.cds to " + (work / "goods.cds").string(),
                                        "Copy goods.cds to " + (work / "goodstmp.cds").string()}));
    EXPECT_EQ(WorkDir::read((work / "goods.cds").string()), empty);  // overwritten
    EXPECT_EQ(WorkDir::read((work / "goodstmp.cds").string()), empty);
}

}  // namespace
