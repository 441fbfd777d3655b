/*
 * Converts goods records between the register's packed form and the table's typed form, and writes
 * the text forms of register records. On a read, TableRecordOf fills a table record, which
 * PluTxtLine can then print, while GoodsEcrCsvLine and GoodsBinRow print the register record
 * directly. On the way back, RegisterRecordOf takes the table's texts through the parsers and
 * gathers error words instead of stopping. Names are UTF-16 in the table and code page 1251 in the
 * register and in the lines built here. The functions share no mutable state.
 */
#include "goods_convert.h"

#include <algorithm>
#include <cstring>

#include "codecs.h"
#include "cp1251.h"

namespace goods {
namespace {

using texts::WMsg;

// Replaces every '.', so it is given number texts only; a name passed through it would have its
// full stops changed as well.
std::string WithSeparator(std::string text, char decimal_sep) {
    std::replace(text.begin(), text.end(), '.', decimal_sep);
    return text;
}

// "Код товара: 1000000 Поле: Code " for values the table refuses (each word ends in a blank).
std::string RefusedValueNote(int64_t code, std::string_view field) {
    std::string line = AnsiText(WMsg::GtGoodsCode);
    line += ": ";
    line += std::to_string(code);
    line += ' ';
    line += AnsiText(WMsg::GtField);
    line += ": ";
    line += field;
    return line;
}

struct Translit {
    char16_t from;
    const char16_t* to;
};

// Searched from the start for an exact match, so capital and small letters have entries of their
// own. An empty spelling removes the letter. Some spellings are shared (З and Ц both give "Z", Й
// and Ы both give "Y"), so the result cannot be turned back into Cyrillic.
constexpr Translit kTranslit[] = {
    {u'А', u"A"},  {u'а', u"a"},  {u'Б', u"B"},  {u'б', u"b"},  {u'В', u"V"},  {u'в', u"v"},
    {u'Г', u"G"},  {u'г', u"g"},  {u'Д', u"D"},  {u'д', u"d"},  {u'Е', u"E"},  {u'е', u"e"},
    {u'Ж', u"Zh"}, {u'ж', u"zh"}, {u'З', u"Z"},  {u'з', u"z"},  {u'И', u"I"},  {u'и', u"i"},
    {u'Й', u"Y"},  {u'й', u"y"},  {u'К', u"K"},  {u'к', u"k"},  {u'Л', u"L"},  {u'л', u"l"},
    {u'М', u"M"},  {u'м', u"m"},  {u'Н', u"N"},  {u'н', u"n"},  {u'О', u"O"},  {u'о', u"o"},
    {u'П', u"P"},  {u'п', u"p"},  {u'Р', u"R"},  {u'р', u"r"},  {u'С', u"S"},  {u'с', u"s"},
    {u'Т', u"T"},  {u'т', u"t"},  {u'У', u"U"},  {u'у', u"u"},  {u'Ф', u"F"},  {u'ф', u"f"},
    {u'Х', u"Kh"}, {u'х', u"kh"}, {u'Ц', u"Z"},  {u'ц', u"z"},  {u'Ч', u"Ch"}, {u'ч', u"ch"},
    {u'Ш', u"Sh"}, {u'ш', u"sh"}, {u'Щ', u"Ch"}, {u'щ', u"ch"}, {u'Ъ', u""},   {u'ъ', u""},
    {u'Ы', u"Y"},  {u'ы', u"y"},  {u'Ь', u""},   {u'ь', u""},   {u'Э', u"E"},  {u'э', u"e"},
    {u'Ю', u"Yu"}, {u'ю', u"yu"}, {u'Я', u"Ya"}, {u'я', u"ya"}, {u'Ё', u"Ye"}, {u'ё', u"ye"},
    {u'Є', u"Ye"}, {u'є', u"ye"}, {u'І', u"I"},  {u'і', u"i"},  {u'Ї', u"Yi"}, {u'ї', u"yi"},
};

}  // namespace

std::string AnsiText(texts::WMsg id) {
    return ecr::Utf8ToCp1251(texts::WText(id));
}

std::string TrimmedName(const ecr::GoodRec& rec) {
    // The bytes are compared as unsigned: Cyrillic letters of code page 1251 lie above 127, and
    // where char is signed they would be negative, count as below the blank and be cut off the
    // end.
    size_t end = sizeof rec.Name;
    while (end > 0 && static_cast<unsigned char>(rec.Name[end - 1]) <= ' ') --end;
    std::string out;
    out.reserve(end);
    // Zero bytes before the last visible character are skipped, not taken as the end of the name:
    // "AB", a zero byte, "C" and two blanks give "ABC".
    for (size_t i = 0; i < end; ++i)
        if (rec.Name[i] != '\0') out += rec.Name[i];
    return out;
}

GoodsRecord TableRecordOf(const ecr::GoodRec& rec, std::string* note) {
    GoodsRecord r;
    std::string refused;
    if (!r.SetCode(int64_t{rec.Code})) refused += "Code ";
    // Zero bytes are gone already and code page 1251 has no surrogates: the name always fits.
    r.SetName(ecr::Cp1251ToUtf16(TrimmedName(rec)));
    r.SetText(Field::Price, ecr::SumToStr(rec.Price));
    // Widened before the addition, so the sum cannot wrap in the narrower type of the record; a
    // stored 0 becomes department 1.
    if (!r.Set(Field::Dep, Value::Of(int64_t{rec.Deptmnt} + 1))) refused += "Dep ";
    r.SetRegisterTax(rec.Addinf & ecr::kTaxGroupMask);
    r.SetText(Field::Qty, ecr::QtyToStr(rec.Qty));
    r.SetBool(Field::Div, rec.Addinf & ecr::kWeightGoods);
    r.Set(Field::Barcode, Value::Of(int64_t{rec.Barcode}));
    r.SetBool(Field::Recntdsbl, rec.Addinf & ecr::kRecountDisabled);
    r.SetBool(Field::Sldsbl, rec.Addinf & ecr::kSaleDisabled);
    r.SetBool(Field::Snglsl, rec.Addinf & ecr::kSingleSale);
    r.Set(Field::ChQty, Value::Of(0.0));
    // A given note is overwritten on success too, so an empty note means that both the code and
    // the department were accepted.
    if (note) *note = refused.empty() ? std::string() : RefusedValueNote(rec.Code, refused);
    return r;
}

std::string PluTxtLine(const GoodsRecord& r, char decimal_sep) {
    static constexpr Field kOrder[] = {
        Field::X,      Field::Code,   Field::Name, Field::Price,   Field::Dep,
        Field::Tax,    Field::Qty,    Field::Div,  Field::Barcode, Field::Recntdsbl,
        Field::Sldsbl, Field::Snglsl, Field::ChQty};
    std::string line;
    for (Field f : kOrder) {
        line += f == Field::Name ? ecr::Utf16ToCp1251(r.Name()) : r.Text(f, decimal_sep);
        line += '\t';
    }
    return line;
}

std::string GoodsEcrCsvLine(const ecr::GoodRec& rec, char decimal_sep) {
    std::string line;
    line += std::to_string(rec.Code);
    line += ';';
    line += std::to_string(rec.Addinf);
    line += ';';
    line += std::to_string(rec.Deptmnt + 1);
    line += ';';
    line += WithSeparator(ecr::SumToStr(rec.Price), decimal_sep);
    line += ';';
    line += std::to_string(int64_t{rec.Barcode});
    line += ';';
    line += TrimmedName(rec);
    line += ';';
    line += WithSeparator(ecr::QtyToStr(rec.Qty), decimal_sep);
    line += ';';
    return line;
}

std::array<std::string, 7> GoodsBinRow(const ecr::GoodRec& rec) {
    // The same values in the same order as GoodsEcrCsvLine, but price and quantity keep the
    // separator that SumToStr and QtyToStr write.
    return {std::to_string(rec.Code),
            std::to_string(rec.Addinf),
            std::to_string(rec.Deptmnt + 1),
            ecr::SumToStr(rec.Price),
            std::to_string(int64_t{rec.Barcode}),
            TrimmedName(rec),
            ecr::QtyToStr(rec.Qty)};
}

// Every field is tried even after an error, so one pass names all the bad ones. The record is
// filled in either way and is meant to be used only when ok() is true.
RecordCheck RegisterRecordOf(const GoodsRecord& r, bool translit) {
    RecordCheck c;
    ecr::GoodRec& g = c.rec;

    // The word's first letter tells the two causes apart: "Code " for an empty code, "code " for
    // one that ParseCode refuses.
    const std::string code_text = r.Text(Field::Code);
    int32_t code = 0;
    if (code_text.empty())
        c.errors += "Code ";
    else if (!ecr::ParseCode(code_text, code))
        c.errors += "code ";
    g.Code = code;
    // The table's code is kept in 64 bits beside the 32-bit one, so a record can still be
    // identified when its code was refused. A code of 0 makes ok() false even without an error
    // word.
    c.code = r.Code().value_or(0);

    // Tax 1..5 are the groups 0..4; 6..8 are the bits 5..7 a register record brought.
    uint8_t tax = 0;
    uint8_t addinf = 0;
    // Tax 3 is stored as 2 and Tax 6 as 5. The lower bound matters for the subtraction: 0 would
    // wrap to 255 and set all the flag bits. The flags are added afterwards because the tax value
    // is assigned, not merged.
    if (!ecr::ParseByte(r.Text(Field::Tax), tax) || tax < kTaxMin || tax > kTaxKeptMax)
        c.errors += "Tax ";
    else
        addinf = static_cast<uint8_t>(tax - 1);
    if (r.GetBool(Field::Div)) addinf |= ecr::kWeightGoods;
    if (r.GetBool(Field::Sldsbl)) addinf |= ecr::kSaleDisabled;
    if (r.GetBool(Field::Recntdsbl)) addinf |= ecr::kRecountDisabled;
    if (r.GetBool(Field::Snglsl)) addinf |= ecr::kSingleSale;
    g.Addinf = addinf;

    int32_t price = 0;
    if (!ecr::ParsePrice(r.Text(Field::Price), price)) c.errors += "Price ";
    g.Price = price;

    int64_t barcode = 0;
    if (!ecr::ParseInt64(r.Text(Field::Barcode), barcode)) c.errors += "Barcode ";
    g.Barcode = barcode;

    std::u16string wide(r.Name());
    // Spelled out before the conversion and the cut to the field's size, since a letter can become
    // two: a name that fits in Cyrillic may lose its end in Latin.
    if (translit) wide = TranslitName(wide);
    std::string name = ecr::Utf16ToCp1251(wide);
    // A name can also become empty here by transliteration, for example one made only of soft
    // signs; the code's text then stands in for it.
    if (name.empty()) name = code_text;
    // The rest of the field is zero-filled, which TrimmedName removes on a read. A name that fills
    // the field has no terminating zero, so the field must not be read as a C string.
    std::memset(g.Name, 0, sizeof g.Name);
    std::memcpy(g.Name, name.data(), std::min(name.size(), sizeof g.Name));

    int32_t qty = 0;
    if (!ecr::ParseQty(r.Text(Field::Qty), qty)) c.errors += "Qty ";
    g.Qty = qty;

    uint8_t dept = 0;
    if (!ecr::ParseDept(r.Text(Field::Dep), dept)) c.errors += "Dep ";
    g.Deptmnt = dept;
    return c;
}

std::u16string TranslitName(std::u16string_view name) {
    std::u16string out;
    out.reserve(name.size() + name.size() / 4);
    for (char16_t ch : name) {
        // "Объём" becomes "Obyem": ъ adds nothing and ё adds two letters. Anything without an
        // entry, such as Latin letters and digits, is copied.
        const auto it = std::find_if(std::begin(kTranslit), std::end(kTranslit),
                                     [ch](const Translit& t) { return t.from == ch; });
        if (it == std::end(kTranslit))
            out += ch;
        else
            out += it->to;
    }
    return out;
}

}  // namespace goods
