/*
 * Converts file values into the typed fields of a GoodsFileRow, checking them on the way in, and
 * fields back into text. There is one setter for each kind of cell: text, number and Boolean. Each
 * passes over ordnum, handles Name through SetName and finds its other targets through the pointer
 * helpers; whole numbers end in SetInt. A value is stored only after its checks, so a refused one
 * leaves the row as it was. FieldText is the way out, and with "." or "," as the separator
 * SetFieldText can read its text back.
 */
#include "goods_file_row.h"

#include <cmath>

#include "goods_file_text.h"
#include "window_messages.h"

namespace goods::files {

using texts::WMsg;
using texts::WText;

const std::array<FileField, kFileFieldCount> kFileGridOrder = {
    FileField::ordnum, FileField::X,       FileField::Code,      FileField::Name,
    FileField::Price,  FileField::Dep,     FileField::Tax,       FileField::Qty,
    FileField::Div,    FileField::Barcode, FileField::Recntdsbl, FileField::Sldsbl,
    FileField::Snglsl, FileField::ChQty,
};

namespace {

// Indexed by the FileField value, so the names must stay in the order of the enumeration.
constexpr std::string_view kNames[kFileFieldCount] = {
    "ordnum", "X",   "Code",    "Name",      "Price",  "Dep",    "Tax",
    "Qty",    "Div", "Barcode", "Recntdsbl", "Sldsbl", "Snglsl", "ChQty",
};

// The pointer doubles as a type test: null means that f is not Boolean. Otherwise it points into
// r, so the setters write through it and r must outlive it.
bool* BoolOf(GoodsFileRow& r, FileField f) {
    switch (f) {
        case FileField::X:
            return &r.X;
        case FileField::Div:
            return &r.Div;
        case FileField::Recntdsbl:
            return &r.Recntdsbl;
        case FileField::Sldsbl:
            return &r.Sldsbl;
        case FileField::Snglsl:
            return &r.Snglsl;
        default:
            return nullptr;
    }
}

// The same test for the floating fields. They have no range limits, so the setters write any
// finite number straight through the pointer.
std::optional<double>* FloatOf(GoodsFileRow& r, FileField f) {
    switch (f) {
        case FileField::Price:
            return &r.Price;
        case FileField::Qty:
            return &r.Qty;
        case FileField::ChQty:
            return &r.ChQty;
        default:
            return nullptr;
    }
}

// Returns false in every case, so that a caller can set the message and refuse in one statement;
// error may be null.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Integer fields: the range check of the table.
bool SetInt(GoodsFileRow& r, FileField f, std::optional<int64_t> v, std::string* error) {
    const std::string_view name = FileFieldName(f);
    auto range = [&](int64_t lo, int64_t hi) {
        // An empty value passes every range, which is how a blank cell clears the field.
        if (!v || (*v >= lo && *v <= hi)) return true;
        return Fail(error,
                    Format(WText(WMsg::GfOutOfRange),
                           {name, std::to_string(*v), std::to_string(lo), std::to_string(hi)}));
    };
    switch (f) {
        case FileField::Code:
            if (!range(kFileCodeMin, kFileCodeMax)) return false;
            r.Code = v;
            return true;
        case FileField::Barcode:
            // No range here: any 64-bit value is taken, as is an empty one.
            r.Barcode = v;
            return true;
        case FileField::Dep:
            if (!range(kFileDepMin, kFileDepMax)) return false;
            // The range check has already passed, so narrowing to int loses nothing.
            r.Dep = v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
            return true;
        case FileField::Tax:
            if (!range(kFileTaxMin, kFileTaxMax)) return false;
            r.Tax = v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
            return true;
        default:
            // The setters deal with ordnum, Name, Boolean and floating fields before they call
            // SetInt, so they do not get here.
            return false;
    }
}

bool SetName(GoodsFileRow& r, std::string_view utf8, std::string* error) {
    // Checked before the length, because Utf16Length does not refuse malformed bytes but counts
    // each as a character. A character beyond U+FFFF counts as two units: 24 of them fill a name
    // and a 25th is refused.
    if (!ValidUtf8(utf8)) return Fail(error, Format(WText(WMsg::GfNotUtf8), {"Name"}));
    if (Utf16Length(utf8) > kFileNameMax)
        return Fail(error,
                    Format(WText(WMsg::GfNameTooLong), {"Name", std::to_string(kFileNameMax)}));
    r.Name = std::string(utf8);
    return true;
}

}  // namespace

std::string_view FileFieldName(FileField f) {
    return kNames[static_cast<std::size_t>(f)];
}

std::optional<FileField> FindFileField(std::string_view name) {
    name = TrimBlanks(name);
    for (FileField f : kFileGridOrder)
        if (EqualNoCase(name, FileFieldName(f))) return f;
    return std::nullopt;
}

bool IsBooleanField(FileField f) {
    return f == FileField::X || f == FileField::Div || f == FileField::Recntdsbl ||
           f == FileField::Sldsbl || f == FileField::Snglsl;
}

std::string FieldText(const GoodsFileRow& row, FileField f, char decimal_sep) {
    // Generic, because Code and Barcode are 64-bit while Dep and Tax are int; an empty value gives
    // an empty text.
    auto num = [](const auto& v) { return v ? std::to_string(*v) : std::string(); };
    auto flt = [&](const std::optional<double>& v) {
        return v ? FloatText(*v, decimal_sep) : std::string();
    };
    auto boolean = [](bool b) { return std::string(b ? "True" : "False"); };
    switch (f) {
        case FileField::ordnum:
            return "";
        case FileField::X:
            return boolean(row.X);
        case FileField::Code:
            return num(row.Code);
        case FileField::Name:
            return row.Name;
        case FileField::Price:
            return flt(row.Price);
        case FileField::Dep:
            return num(row.Dep);
        case FileField::Tax:
            return num(row.Tax);
        case FileField::Qty:
            return flt(row.Qty);
        case FileField::Div:
            return boolean(row.Div);
        case FileField::Barcode:
            return num(row.Barcode);
        case FileField::Recntdsbl:
            return boolean(row.Recntdsbl);
        case FileField::Sldsbl:
            return boolean(row.Sldsbl);
        case FileField::Snglsl:
            return boolean(row.Snglsl);
        case FileField::ChQty:
            return flt(row.ChQty);
    }
    return "";
}

bool SetFieldText(GoodsFileRow& row, FileField f, std::string_view utf8, std::string* error) {
    if (f == FileField::ordnum) return true;
    // Comes before the trimming, so blanks at either end of a name are kept.
    if (f == FileField::Name) return SetName(row, utf8, error);
    // The conversions use the trimmed text, while the messages quote the value as it came. A cell
    // of blanks alone therefore counts as empty.
    const std::string_view text = TrimBlanks(utf8);
    const std::string_view name = FileFieldName(f);
    if (bool* b = BoolOf(row, f)) {
        if (text.empty() || EqualNoCase(text, "False")) {
            *b = false;
        } else if (EqualNoCase(text, "True")) {
            *b = true;
        } else {
            return Fail(error, Format(WText(WMsg::GfNotBoolean), {name, utf8}));
        }
        return true;
    }
    if (auto* d = FloatOf(row, f)) {
        if (text.empty()) {
            d->reset();
            return true;
        }
        double v = 0;
        if (!ParseFloatText(text, v))
            return Fail(error, Format(WText(WMsg::GfNotANumber), {name, utf8}));
        *d = v;
        return true;
    }
    if (text.empty()) return SetInt(row, f, std::nullopt, error);
    int64_t v = 0;
    if (!ParseIntText(text, v))
        return Fail(error, Format(WText(WMsg::GfNotAnInteger), {name, utf8}));
    // Parsing and range are separate refusals: for Dep, "6x" fails as not an integer above, while
    // "65" parses and fails here against 1..64.
    return SetInt(row, f, v, error);
}

bool SetFieldNumber(GoodsFileRow& row, FileField f, double value, std::string* error) {
    if (f == FileField::ordnum) return true;
    const std::string_view name = FileFieldName(f);
    if (!std::isfinite(value))
        return Fail(error, Format(WText(WMsg::GfNotANumber), {name, FloatText(value)}));
    // Rounded before the whole-number test, so that 5.0000000000000009 from a spreadsheet becomes
    // 5 and is accepted as a Code.
    value = RoundTo15(value);
    if (f == FileField::Name) return SetName(row, FloatText(value), error);
    if (bool* b = BoolOf(row, f)) {
        *b = value != 0;
        return true;
    }
    if (auto* d = FloatOf(row, f)) {
        *d = value;
        return true;
    }
    // 2^63 itself does not fit.
    if (std::trunc(value) != value || value < -0x1p63 || value >= 0x1p63)
        return Fail(error, Format(WText(WMsg::GfNotAnInteger), {name, FloatText(value)}));
    // The tests above make this cast exact: the value is whole and within 64 bits. SetInt may
    // still refuse it, as it does 1000000 for Code.
    return SetInt(row, f, static_cast<int64_t>(value), error);
}

bool SetFieldBool(GoodsFileRow& row, FileField f, bool value, std::string* error) {
    if (f == FileField::ordnum) return true;
    if (bool* b = BoolOf(row, f)) {
        *b = value;
        return true;
    }
    // Serves both as the text for Name and as the value quoted in the refusal: numeric fields do
    // not take true as 1.
    const std::string_view text = value ? "True" : "False";
    if (f == FileField::Name) return SetName(row, text, error);
    return Fail(error, Format(WText(WMsg::GfNotANumber), {FileFieldName(f), text}));
}

}  // namespace goods::files
