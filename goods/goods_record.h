// One goods record of the local table: the thirteen stored fields in 144 bytes (no heap), each
// non-Boolean field possibly empty (null). Setters check the range and refuse a value outside it
// with the build's message, keeping the old value; values read from a file need only fit their
// stored type (SetStored).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "goods_fields.h"

namespace goods {

// A field's value as the table's interface passes it.
struct Value {
    enum class Kind : uint8_t { Null, Bool, Int, Double, Text };
    Kind kind = Kind::Null;
    bool b = false;
    int64_t i = 0;
    double d = 0;
    std::u16string text;

    static Value Null() { return {}; }
    static Value Of(bool v) {
        Value r;
        r.kind = Kind::Bool;
        r.b = v;
        return r;
    }
    static Value Of(int64_t v) {
        Value r;
        r.kind = Kind::Int;
        r.i = v;
        return r;
    }
    static Value Of(int v) { return Of(static_cast<int64_t>(v)); }
    static Value Of(double v) {
        Value r;
        r.kind = Kind::Double;
        r.d = v;
        return r;
    }
    static Value Of(std::u16string v) {
        Value r;
        r.kind = Kind::Text;
        r.text = std::move(v);
        return r;
    }
    bool isNull() const { return kind == Kind::Null; }
    bool operator==(const Value&) const = default;
};

class GoodsRecord {
  public:
    // A new record: X and the other Booleans false, every other field empty.
    GoodsRecord() = default;

    // --- reading ---
    bool IsNull(Field f) const;   // Booleans and ordnum are never null
    bool GetBool(Field f) const;  // X, Div, Recntdsbl, Sldsbl, Snglsl
    std::optional<int64_t> Code() const { return opt(kNullCode, code_); }
    std::optional<int64_t> Barcode() const { return opt(kNullBarcode, barcode_); }
    std::optional<double> Price() const { return opt(kNullPrice, price_); }
    std::optional<double> Qty() const { return opt(kNullQty, qty_); }
    std::optional<double> ChQty() const { return opt(kNullChQty, chqty_); }
    std::optional<int> Dep() const { return opt(kNullDep, static_cast<int>(dep_)); }
    std::optional<int> Tax() const { return opt(kNullTax, static_cast<int>(tax_)); }
    std::u16string_view Name() const { return {name_, name_len_}; }
    bool X() const { return GetBool(Field::X); }

    // The field as a Value (ordnum: Null; the table knows the position).
    Value Get(Field f) const;
    // The field's own text form (the table's "as text"): integers in decimal, floating fields
    // with up to 15 significant digits and decimal_sep, Booleans "True"/"False", empty as "".
    std::string Text(Field f, char decimal_sep = '.') const;
    // What the grid shows: Text, except Price in the format "#.##".
    std::string DisplayText(Field f, char decimal_sep = '.') const;

    // --- writing: false with the build's message in *error, the record unchanged ---
    // The value must suit the field: a number for numeric fields (a whole one for integer
    // fields), Bool for Booleans, Text for Name; Null empties a field (a Boolean: false).
    bool Set(Field f, const Value& v, std::string* error = nullptr);
    // Text as a user types it or a file holds it: "" empties the field; numbers take "." or ","
    // as the decimal separator; Booleans take "True"/"False" in any case (and "" as false).
    bool SetText(Field f, std::string_view utf8, std::string* error = nullptr);
    // As Set and SetText, for values a file brings: integer fields take the whole range of
    // their stored type (Dep and Tax 0..255, any 64-bit code), so a file opens with every value
    // its fields can hold; only a user's edit is held to the register's ranges.
    bool SetStored(Field f, const Value& v, std::string* error = nullptr);
    bool SetStoredText(Field f, std::string_view utf8, std::string* error = nullptr);

    bool SetCode(std::optional<int64_t> v, std::string* error = nullptr);
    bool SetName(std::u16string_view v, std::string* error = nullptr);
    bool SetBool(Field f, bool v);  // a Boolean field; false for any other
    // Tax from a register record's tax bits (0..7 give 1..8); false for other values.
    bool SetRegisterTax(int bits);

    bool operator==(const GoodsRecord& o) const;

  private:
    enum NullBit : uint16_t {
        kNullCode = 1,
        kNullBarcode = 2,
        kNullPrice = 4,
        kNullQty = 8,
        kNullChQty = 16,
        kNullDep = 32,
        kNullTax = 64,
        kAllNull = 127,
    };
    template <typename T>
    std::optional<T> opt(uint16_t bit, T v) const {
        if (nulls_ & bit) return std::nullopt;
        return v;
    }
    bool set(Field f, const Value& v, std::string* error, bool stored);
    bool setText(Field f, std::string_view utf8, std::string* error, bool stored);
    bool setInt(Field f, std::optional<int64_t> v, std::string* error, bool stored = false);
    bool setDouble(Field f, std::optional<double> v, std::string* error);

    int64_t code_ = 0;
    int64_t barcode_ = 0;
    double price_ = 0;
    double qty_ = 0;
    double chqty_ = 0;
    char16_t name_[kNameMax] = {};
    uint8_t name_len_ = 0;
    uint8_t dep_ = 0;
    uint8_t tax_ = 0;
    uint8_t flags_ = 0;  // one bit per Boolean field
    uint16_t nulls_ = kAllNull;
};

// Message of a refused value: "'abc' ..." for text that is no number of the field's kind.
std::string NotANumberMessage(Field f, std::string_view text);

}  // namespace goods
