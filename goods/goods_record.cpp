#include "goods_record.h"

#include <cmath>
#include <cstring>

#include "goods_text.h"
#include "window_messages.h"

namespace goods {
namespace {

using texts::WMsg;
using texts::WText;

// One bit per Boolean field in flags_. The 0 for other fields doubles as the test for a field that
// is not Boolean: GetBool then reads false and SetBool refuses.
uint8_t FlagBit(Field f) {
    switch (f) {
        case Field::X:
            return 1;
        case Field::Div:
            return 2;
        case Field::Recntdsbl:
            return 4;
        case Field::Sldsbl:
            return 8;
        case Field::Snglsl:
            return 16;
        default:
            return 0;
    }
}

void Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

bool OutOfRange(std::string* error, Field f, int64_t v, int64_t lo, int64_t hi) {
    Fail(error, Format(WText(WMsg::GdsOutOfRange),
                       {FieldTitle(f), std::to_string(v), std::to_string(lo), std::to_string(hi)}));
    return false;
}

bool WrongValue(std::string* error, Field f) {
    Fail(error, Format(WText(WMsg::GdsWrongValue), {FieldTitle(f)}));
    return false;
}

// Lowers A to Z in a only, so b must be given in lower case: "TRUE" matches "true", but "true"
// would not match "TRUE".
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (x != b[i]) return false;
    }
    return true;
}

}  // namespace

std::string NotANumberMessage(Field f, std::string_view text) {
    const FieldType t = TypeOf(f);
    const WMsg id =
        (t == FieldType::Int64 || t == FieldType::Byte) ? WMsg::NotAnInteger : WMsg::GdsNotANumber;
    return Format(WText(id), {text});
}

// Name, the Booleans and ordnum have no null bit and come out as not null, so an empty name reads
// as an empty text and not as Null.
bool GoodsRecord::IsNull(Field f) const {
    switch (f) {
        case Field::Code:
            return nulls_ & kNullCode;
        case Field::Barcode:
            return nulls_ & kNullBarcode;
        case Field::Price:
            return nulls_ & kNullPrice;
        case Field::Qty:
            return nulls_ & kNullQty;
        case Field::ChQty:
            return nulls_ & kNullChQty;
        case Field::Dep:
            return nulls_ & kNullDep;
        case Field::Tax:
            return nulls_ & kNullTax;
        default:
            return false;
    }
}

bool GoodsRecord::GetBool(Field f) const {
    return flags_ & FlagBit(f);
}

Value GoodsRecord::Get(Field f) const {
    // Null is tested first, since a field set to null keeps its former number in the member and
    // the bit alone tells that it no longer counts.
    if (IsNull(f)) return Value::Null();
    switch (f) {
        case Field::ordnum:
            return Value::Null();
        case Field::X:
        case Field::Div:
        case Field::Recntdsbl:
        case Field::Sldsbl:
        case Field::Snglsl:
            return Value::Of(GetBool(f));
        case Field::Code:
            return Value::Of(code_);
        case Field::Barcode:
            return Value::Of(barcode_);
        case Field::Dep:
            return Value::Of(static_cast<int64_t>(dep_));
        case Field::Tax:
            return Value::Of(static_cast<int64_t>(tax_));
        case Field::Price:
            return Value::Of(price_);
        case Field::Qty:
            return Value::Of(qty_);
        case Field::ChQty:
            return Value::Of(chqty_);
        case Field::Name:
            return Value::Of(std::u16string(Name()));
    }
    return Value::Null();
}

std::string GoodsRecord::Text(Field f, char decimal_sep) const {
    if (f == Field::ordnum || IsNull(f)) return {};
    switch (TypeOf(f)) {
        case FieldType::Boolean:
            return GetBool(f) ? "True" : "False";
        case FieldType::WideText:
            return Utf16ToUtf8(Name());
        case FieldType::Double: {
            const double v = f == Field::Price ? price_ : f == Field::Qty ? qty_ : chqty_;
            return FloatToText(v, decimal_sep);
        }
        default: {
            const int64_t v = f == Field::Code      ? code_
                              : f == Field::Barcode ? barcode_
                              : f == Field::Dep     ? dep_
                                                    : tax_;
            return std::to_string(v);
        }
    }
}

std::string GoodsRecord::DisplayText(Field f, char decimal_sep) const {
    if (f == Field::Price && !IsNull(f)) return FormatHashHash(price_, decimal_sep);
    return Text(f, decimal_sep);
}

bool GoodsRecord::SetBool(Field f, bool v) {
    const uint8_t bit = FlagBit(f);
    if (!bit) return false;
    flags_ = v ? (flags_ | bit) : (flags_ & ~bit);
    return true;
}

// The bits count from 0 and the record from 1, so 0 is stored as 1 and 3 as 4. The null bit is
// cleared here because the value does not pass through setInt.
bool GoodsRecord::SetRegisterTax(int bits) {
    if (bits < 0 || bits >= kTaxKeptMax) return false;
    tax_ = static_cast<uint8_t>(bits + 1);
    nulls_ &= ~kNullTax;
    return true;
}

bool GoodsRecord::SetCode(std::optional<int64_t> v, std::string* error) {
    return setInt(Field::Code, v, error);
}

bool GoodsRecord::SetName(std::u16string_view v, std::string* error) {
    if (v.size() > kNameMax) {
        Fail(error, Format(WText(WMsg::GdsNameTooLong),
                           {FieldTitle(Field::Name), std::to_string(kNameMax)}));
        return false;
    }
    // Zero units and broken surrogate pairs could not be written to the file and read back.
    for (size_t i = 0; i < v.size(); ++i) {
        const char16_t c = v[i];
        if (c == 0) return WrongValue(error, Field::Name);
        // A high surrogate must be followed at once by a low one. The pair is stepped over
        // together, so its low half does not reach the branch below that refuses a lone one: D83D
        // DE00 passes, D83D 0041 is refused.
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= v.size() || v[i + 1] < 0xDC00 || v[i + 1] > 0xDFFF)
                return WrongValue(error, Field::Name);
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return WrongValue(error, Field::Name);
        }
    }
    std::memcpy(name_, v.data(), v.size() * sizeof(char16_t));
    // Clears what a longer former name left behind the new end. name_len_ marks the length, not a
    // zero unit, since a name of kNameMax units leaves no room for one.
    std::memset(name_ + v.size(), 0, (kNameMax - v.size()) * sizeof(char16_t));
    name_len_ = static_cast<uint8_t>(v.size());
    return true;
}

bool GoodsRecord::setInt(Field f, std::optional<int64_t> v, std::string* error, bool stored) {
    uint16_t bit;
    switch (f) {
        case Field::Code:
            if (v && !stored && (*v < kCodeMin || *v > kCodeMax))
                return OutOfRange(error, f, *v, kCodeMin, kCodeMax);
            bit = kNullCode;
            if (v) code_ = *v;
            break;
        case Field::Barcode:
            bit = kNullBarcode;
            if (v) barcode_ = *v;
            break;
        case Field::Dep:
            if (v && stored && (*v < 0 || *v > 255)) return OutOfRange(error, f, *v, 0, 255);
            if (v && !stored && (*v < kDepMin || *v > kDepMax))
                return OutOfRange(error, f, *v, kDepMin, kDepMax);
            bit = kNullDep;
            if (v) dep_ = static_cast<uint8_t>(*v);
            break;
        case Field::Tax:
            if (v && stored && (*v < 0 || *v > 255)) return OutOfRange(error, f, *v, 0, 255);
            if (v && !stored && (*v < kTaxMin || *v > kTaxMax))
                return OutOfRange(error, f, *v, kTaxMin, kTaxMax);
            bit = kNullTax;
            if (v) tax_ = static_cast<uint8_t>(*v);
            break;
        default:
            return WrongValue(error, f);
    }
    nulls_ = v ? (nulls_ & ~bit) : (nulls_ | bit);
    return true;
}

bool GoodsRecord::setDouble(Field f, std::optional<double> v, std::string* error) {
    // Infinity and NaN are refused before anything is stored; a NaN would make a record unequal to
    // itself in operator==.
    if (v && !std::isfinite(*v)) return WrongValue(error, f);
    uint16_t bit;
    double* slot;
    switch (f) {
        case Field::Price:
            bit = kNullPrice, slot = &price_;
            break;
        case Field::Qty:
            bit = kNullQty, slot = &qty_;
            break;
        case Field::ChQty:
            bit = kNullChQty, slot = &chqty_;
            break;
        default:
            return WrongValue(error, f);
    }
    // The table's sort key is built from the bits of the double, where -0.0 and 0.0 differ, so one
    // form of zero keeps equal values together.
    if (v) *slot = *v == 0 ? 0.0 : *v;  // no negative zero
    nulls_ = v ? (nulls_ & ~bit) : (nulls_ | bit);
    return true;
}

bool GoodsRecord::Set(Field f, const Value& v, std::string* error) {
    return set(f, v, error, false);
}

bool GoodsRecord::SetStored(Field f, const Value& v, std::string* error) {
    return set(f, v, error, true);
}

bool GoodsRecord::SetText(Field f, std::string_view utf8, std::string* error) {
    return setText(f, utf8, error, false);
}

bool GoodsRecord::SetStoredText(Field f, std::string_view utf8, std::string* error) {
    return setText(f, utf8, error, true);
}

bool GoodsRecord::set(Field f, const Value& v, std::string* error, bool stored) {
    if (f == Field::ordnum) {
        Fail(error, Format(WText(WMsg::GdsReadOnly), {FieldTitle(f)}));
        return false;
    }
    switch (TypeOf(f)) {
        case FieldType::Boolean:
            if (v.kind == Value::Kind::Null) return SetBool(f, false);
            if (v.kind != Value::Kind::Bool) return WrongValue(error, f);
            return SetBool(f, v.b);
        case FieldType::WideText:
            if (v.kind == Value::Kind::Null) return SetName({}, error);
            if (v.kind != Value::Kind::Text) return WrongValue(error, f);
            return SetName(v.text, error);
        case FieldType::Double:
            if (v.kind == Value::Kind::Null) return setDouble(f, std::nullopt, error);
            if (v.kind == Value::Kind::Int) return setDouble(f, static_cast<double>(v.i), error);
            if (v.kind == Value::Kind::Double) return setDouble(f, v.d, error);
            return WrongValue(error, f);
        default:
            if (v.kind == Value::Kind::Null) return setInt(f, std::nullopt, error);
            if (v.kind == Value::Kind::Int) return setInt(f, v.i, error, stored);
            if (v.kind == Value::Kind::Double) {
                // A whole number inside the 64-bit range only.
                if (!std::isfinite(v.d) || std::trunc(v.d) != v.d || v.d < -0x1p63 ||
                    v.d >= 0x1p63) {
                    Fail(error, NotANumberMessage(f, FloatToText(v.d, '.')));
                    return false;
                }
                return setInt(f, static_cast<int64_t>(v.d), error, stored);
            }
            return WrongValue(error, f);
    }
}

bool GoodsRecord::setText(Field f, std::string_view utf8, std::string* error, bool stored) {
    if (f == Field::ordnum) return Set(f, Value::Null(), error);
    const FieldType t = TypeOf(f);
    if (t == FieldType::WideText) {
        std::u16string name;
        if (!Utf8ToUtf16(utf8, name)) return WrongValue(error, f);
        return SetName(name, error);
    }
    const std::string_view text = Trim(utf8);
    if (t == FieldType::Boolean) {
        if (text.empty() || EqualsNoCase(text, "false")) return SetBool(f, false);
        if (EqualsNoCase(text, "true")) return SetBool(f, true);
        Fail(error, Format(WText(WMsg::GdsNotBoolean), {utf8}));
        return false;
    }
    if (text.empty()) return Set(f, Value::Null(), error);
    if (t == FieldType::Double) {
        double d;
        if (!ParseDoubleText(text, d)) {
            Fail(error, NotANumberMessage(f, utf8));
            return false;
        }
        return setDouble(f, d, error);
    }
    int64_t i;
    if (!ParseInt64Text(text, i)) {
        Fail(error, NotANumberMessage(f, utf8));
        return false;
    }
    return setInt(f, i, error, stored);
}

// Compares through Get, so two nulls are equal whatever numbers their members still hold;
// comparing the raw members would tell them apart. The table relies on this to skip edits that
// change nothing.
bool GoodsRecord::operator==(const GoodsRecord& o) const {
    for (Field f : kStoredOrder)
        if (Get(f) != o.Get(f)) return false;
    return true;
}

}  // namespace goods
