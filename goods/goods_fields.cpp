/*
 * Holds fixed tables that turn a Field into its name, type, stored flag and window title, and a
 * name back into its Field. Info and FieldTitle use the enumerator's value as an index, so their
 * tables follow the order of the enumeration. FindField walks the table that Info reads and
 * compares names without regard to ASCII case. The two public arrays are constant lists for code
 * that goes through the fields in one order or the other.
 */
#include "goods_fields.h"

#include "window_messages.h"

namespace goods {
namespace {

// An entry's position must equal its Field value: Info indexes by that value and does not look at
// the field member. A new field goes in at the same place here and in kTitles.
constexpr std::array<FieldInfo, kFieldCount> kInfo = {{
    {Field::ordnum, "ordnum", FieldType::Int32, false},
    {Field::X, "X", FieldType::Boolean, true},
    {Field::Code, "Code", FieldType::Int64, true},
    {Field::Name, "Name", FieldType::WideText, true},
    {Field::Price, "Price", FieldType::Double, true},
    {Field::Dep, "Dep", FieldType::Byte, true},
    {Field::Tax, "Tax", FieldType::Byte, true},
    {Field::Qty, "Qty", FieldType::Double, true},
    {Field::Div, "Div", FieldType::Boolean, true},
    {Field::Barcode, "Barcode", FieldType::Int64, true},
    {Field::Recntdsbl, "Recntdsbl", FieldType::Boolean, true},
    {Field::Sldsbl, "Sldsbl", FieldType::Boolean, true},
    {Field::Snglsl, "Snglsl", FieldType::Boolean, true},
    {Field::ChQty, "ChQty", FieldType::Double, true},
}};

// Folds only a..z, so the result does not depend on the locale; other bytes must match exactly.
bool SameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

const std::array<Field, kFieldCount> kGridOrder = {
    Field::ordnum,    Field::X,      Field::Code,   Field::Name,  Field::Price,
    Field::Dep,       Field::Tax,    Field::Qty,    Field::Div,   Field::Barcode,
    Field::Recntdsbl, Field::Sldsbl, Field::Snglsl, Field::ChQty,
};

const std::array<Field, 13> kStoredOrder = {
    Field::X,         Field::Code,   Field::Dep,   Field::Price, Field::Barcode,
    Field::Name,      Field::Qty,    Field::Tax,   Field::Div,   Field::Sldsbl,
    Field::Recntdsbl, Field::Snglsl, Field::ChQty,
};

const FieldInfo& Info(Field f) {
    return kInfo[Index(f)];
}

std::string_view FieldTitle(Field f) {
    using texts::WMsg;
    static constexpr WMsg kTitles[kFieldCount] = {
        WMsg::GdsColOrdnum, WMsg::GdsColX,       WMsg::GdsColCode,      WMsg::GdsColName,
        WMsg::GdsColPrice,  WMsg::GdsColDep,     WMsg::GdsColTax,       WMsg::GdsColQty,
        WMsg::GdsColDiv,    WMsg::GdsColBarcode, WMsg::GdsColRecntdsbl, WMsg::GdsColSldsbl,
        WMsg::GdsColSnglsl, WMsg::GdsColChQty,
    };
    return texts::WText(kTitles[Index(f)]);
}

std::optional<Field> FindField(std::string_view name) {
    for (const FieldInfo& i : kInfo)
        if (SameAscii(i.name, name)) return i.field;
    return std::nullopt;
}

}  // namespace goods
