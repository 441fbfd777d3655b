#include "goods_file_row.h"

#include <cmath>

#include "goods_file_text.h"
#include "window_messages.h"

namespace goods::files {

using texts::WMsg;
using texts::WText;

namespace {

bool* BoolOf(GoodsFileRow& r, Field f) {
    switch (f) {
        case Field::X:
            return &r.X;
        case Field::Div:
            return &r.Div;
        case Field::Recntdsbl:
            return &r.Recntdsbl;
        case Field::Sldsbl:
            return &r.Sldsbl;
        case Field::Snglsl:
            return &r.Snglsl;
        default:
            return nullptr;
    }
}

std::optional<double>* FloatOf(GoodsFileRow& r, Field f) {
    switch (f) {
        case Field::Price:
            return &r.Price;
        case Field::Qty:
            return &r.Qty;
        case Field::ChQty:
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
bool SetInt(GoodsFileRow& r, Field f, std::optional<int64_t> v, std::string* error) {
    const std::string_view name = FieldName(f);
    auto range = [&](int64_t lo, int64_t hi) {
        if (!v || (*v >= lo && *v <= hi)) return true;
        return Fail(error,
                    Format(WText(WMsg::GfOutOfRange),
                           {name, std::to_string(*v), std::to_string(lo), std::to_string(hi)}));
    };
    switch (f) {
        case Field::Code:
            if (!range(kCodeMin, kCodeMax)) return false;
            r.Code = v;
            return true;
        case Field::Barcode:
            r.Barcode = v;
            return true;
        case Field::Dep:
            if (!range(kDepMin, kDepMax)) return false;
            r.Dep = v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
            return true;
        case Field::Tax:
            if (!range(kTaxMin, kTaxKeptMax)) return false;
            r.Tax = v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
            return true;
        default:
            return false;
    }
}

bool SetName(GoodsFileRow& r, std::string_view utf8, std::string* error) {
    if (!ValidUtf8(utf8)) return Fail(error, Format(WText(WMsg::GfNotUtf8), {"Name"}));
    if (Utf16Length(utf8) > kNameMax)
        return Fail(error, Format(WText(WMsg::GfNameTooLong), {"Name", std::to_string(kNameMax)}));
    r.Name = std::string(utf8);
    return true;
}

}  // namespace

std::string FieldText(const GoodsFileRow& row, Field f, char decimal_sep) {
    auto num = [](const auto& v) { return v ? std::to_string(*v) : std::string(); };
    auto flt = [&](const std::optional<double>& v) {
        return v ? FloatText(*v, decimal_sep) : std::string();
    };
    auto boolean = [](bool b) { return std::string(b ? "True" : "False"); };
    switch (f) {
        case Field::ordnum:
            return "";
        case Field::X:
            return boolean(row.X);
        case Field::Code:
            return num(row.Code);
        case Field::Name:
            return row.Name;
        case Field::Price:
            return flt(row.Price);
        case Field::Dep:
            return num(row.Dep);
        case Field::Tax:
            return num(row.Tax);
        case Field::Qty:
            return flt(row.Qty);
        case Field::Div:
            return boolean(row.Div);
        case Field::Barcode:
            return num(row.Barcode);
        case Field::Recntdsbl:
            return boolean(row.Recntdsbl);
        case Field::Sldsbl:
            return boolean(row.Sldsbl);
        case Field::Snglsl:
            return boolean(row.Snglsl);
        case Field::ChQty:
            return flt(row.ChQty);
    }
    return "";
}

bool SetFieldText(GoodsFileRow& row, Field f, std::string_view utf8, std::string* error) {
    if (f == Field::ordnum) return true;
    if (f == Field::Name) return SetName(row, utf8, error);
    const std::string_view text = TrimBlanks(utf8);
    const std::string_view name = FieldName(f);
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
    return SetInt(row, f, v, error);
}

bool SetFieldNumber(GoodsFileRow& row, Field f, double value, std::string* error) {
    if (f == Field::ordnum) return true;
    const std::string_view name = FieldName(f);
    if (!std::isfinite(value))
        return Fail(error, Format(WText(WMsg::GfNotANumber), {name, FloatText(value)}));
    value = RoundTo15(value);
    if (f == Field::Name) return SetName(row, FloatText(value), error);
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
    return SetInt(row, f, static_cast<int64_t>(value), error);
}

bool SetFieldBool(GoodsFileRow& row, Field f, bool value, std::string* error) {
    if (f == Field::ordnum) return true;
    if (bool* b = BoolOf(row, f)) {
        *b = value;
        return true;
    }
    const std::string_view text = value ? "True" : "False";
    if (f == Field::Name) return SetName(row, text, error);
    return Fail(error, Format(WText(WMsg::GfNotANumber), {FieldName(f), text}));
}

}  // namespace goods::files
