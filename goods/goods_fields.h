// The fields of the local goods table: names, types and the two orders they come in (the grid's
// columns and the file's stored definitions). Names are looked up without regard to case.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace goods {

// In the order of the grid's columns.
enum class Field : uint8_t {
    ordnum,  // calculated: position in the current view, from 1; never stored
    X,
    Code,
    Name,
    Price,
    Dep,
    Tax,
    Qty,
    Div,
    Barcode,
    Recntdsbl,
    Sldsbl,
    Snglsl,
    ChQty,
};
inline constexpr size_t kFieldCount = 14;

enum class FieldType : uint8_t {
    Int32,     // ordnum only
    Boolean,   // X, Div, Recntdsbl, Sldsbl, Snglsl
    Int64,     // Code, Barcode
    WideText,  // Name, at most kNameMax UTF-16 units
    Double,    // Price, Qty, ChQty
    Byte,      // Dep, Tax
};

inline constexpr size_t kNameMax = 48;
inline constexpr int64_t kCodeMin = 1;
inline constexpr int64_t kCodeMax = 999999;
inline constexpr int kDepMin = 1;
inline constexpr int kDepMax = 64;
inline constexpr int kTaxMin = 1;
inline constexpr int kTaxMax = 5;
// A register record's tax bits 5..7 have no group of their own; the table keeps them as 6..8
// (SetRegisterTax, the file) so they go back unchanged. Typing takes 1..kTaxMax only.
inline constexpr int kTaxKeptMax = 8;

struct FieldInfo {
    Field field;
    std::string_view name;  // as the table defines it ("Recntdsbl", "ChQty")
    FieldType type;
    bool stored;
};

const FieldInfo& Info(Field f);
inline std::string_view FieldName(Field f) {
    return Info(f).name;
}
inline FieldType TypeOf(Field f) {
    return Info(f).type;
}
inline size_t Index(Field f) {
    return static_cast<size_t>(f);
}

// Every field in grid order (ordnum first).
extern const std::array<Field, kFieldCount> kGridOrder;
// The stored fields in the order of the file's field definitions.
extern const std::array<Field, 13> kStoredOrder;

// "code", "CODE", "ReCntDsbl" ... find their field; "ordnum" is found too. The name is taken as it
// stands: a spreadsheet's header trims its cells before it asks.
std::optional<Field> FindField(std::string_view name);

// The column title of the build ("Код товара" / "Код товару", "№" for ordnum).
std::string_view FieldTitle(Field f);

inline bool IsBooleanField(Field f) {
    return TypeOf(f) == FieldType::Boolean;
}
// The grid shows these as check boxes, toggled by a click and not edited by typing.
inline bool IsCheckBoxField(Field f) {
    return IsBooleanField(f);
}

}  // namespace goods
