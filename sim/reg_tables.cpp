/*
 * Keeps the register's settings tables as flat byte strings and serves reads and writes of single
 * records or whole tables. A command's table number is looked up in kLayouts, spanOf turns its
 * index into a byte range, and that range is copied out of or into TablesState. Construction fills
 * the tables with defaults, and load puts saved contents over them. The version table is the
 * exception: it has a layout but no stored bytes, so readers must branch to versionRecord before
 * touching the map.
 */
#include "reg_tables.h"

#include <stdexcept>
#include <string>

#include "families.h"
#include "reg_identity.h"
#include "reg_receipt.h"
#include "sim_register.h"

namespace sim {

namespace {

// Tables 20, 21, 23..25, 27, 28, 31, 32, 37, 42 and 43 hold data the PC does not decode.
const TableLayout kLayouts[] = {
    {1, 24, 64, true}, {2, 4, 8, true},    {3, 24, 8, true},  {4, 1, 1, true},   {5, 4, 1, true},
    {6, 4, 2, true},   {7, 1, 2, true},    {8, 34, 36, true}, {9, 28, 8, true},  {10, 64, 10, true},
    {11, 1, 1, true},  {12, 1, 10, true},  {13, 19, 8, true}, {14, 1, 1, true},  {15, 1, 1, true},
    {16, 2, 1, false}, {17, 16, 1, false}, {18, 1, 1, true},  {19, 1, 2, true},  {20, 4, 1, false},
    {21, 4, 1, false}, {22, 12, 1, false}, {23, 4, 1, false}, {24, 4, 1, false}, {25, 4, 1, false},
    {26, 8, 1, true},  {27, 4, 1, false},  {28, 4, 1, false}, {29, 56, 1, true}, {30, 1, 1, true},
    {31, 4, 1, false}, {32, 4, 1, false},  {33, 4, 1, true},  {34, 1, 2, true},  {35, 32, 1, false},
    {36, 1, 8, true},  {37, 4, 1, false},  {38, 1, 2, true},  {39, 1, 2, true},  {40, 5, 2, true},
    {41, 1, 2, true},  {42, 4, 1, false},  {43, 4, 1, false}, {44, 8, 1, true},  {45, 32, 1, false},
};

// Its layout entry is not writable, which also keeps writeTable from looking up bytes that are not
// in the map.
constexpr std::int32_t kVersionTable = 35;

// Does no bounds check and writes no terminator: the caller must make sure the text fits, and
// bytes after it keep their old value.
void putText(Bytes& t, std::size_t off, std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) t[off + i] = static_cast<std::uint8_t>(s[i]);
}

Bytes blank(const TableLayout& l) {
    return Bytes(l.recordSize * static_cast<std::size_t>(l.records), 0);
}

// A register of the first model row as it leaves its service centre (texts in code page 1251).
std::map<std::int32_t, Bytes> defaults() {
    std::map<std::int32_t, Bytes> d;
    // Every table gets its full size first, so the code below can write in place. Where a whole
    // table is assigned instead, the list must have exactly recordSize * records bytes, because
    // reads take their range from the layout.
    for (const auto& l : kLayouts) d[l.table] = blank(l);
    for (int i = 0; i < 64; ++i)  // "Відділ n"
        putText(d[1], 24 * i, "\xC2\xB3\xE4\xE4\xB3\xEB " + std::to_string(i + 1));
    for (int i = 0; i < 8; ++i) {
        putI32(d[2], 4 * i, 1111 * (i + 1));
        putText(d[3], 24 * i, "\xCA\xE0\xF1\xE8\xF0 " + std::to_string(i + 1));  // "Касир n"
    }
    d[4] = {2};
    putI32(d[5], 0, 1);
    putI32(d[6], 0, 500);
    putI32(d[6], 4, 1000);
    d[7] = {1, 1};
    // Header: a centred shop name, then an address.
    putText(d[8], 0, "      \xCC\xE0\xE3\xE0\xE7\xE8\xED \xB9 1");  // "Магазин № 1"
    // The last byte of the 34-byte record, which leaves bytes 0 to 32 for the text.
    d[8][33] = 1;
    putText(d[8], 34, "KYIV, VUL. SADOVA 7");
    d[8][34 + 33] = 1;
    const char* pays[] = {"\xC3\xCE\xD2\xB2\xC2\xCA\xC0", "\xCA\xC0\xD0\xD2\xCA\xC0"};
    for (int i = 0; i < 8; ++i) {
        // Each 28-byte record holds text in bytes 0 to 15, four single-byte flags at 16 to 19 and
        // two 32-bit values at 20 and 24, so a name must not exceed 16 bytes.
        const std::size_t off = 28 * i;
        putText(d[9], off, i < 2 ? std::string(pays[i]) : "PAY " + std::to_string(i + 1));
        for (int f = 0; f < 4; ++f) d[9][off + 16 + f] = i < 2 ? 1 : 0;
        putI32(d[9], off + 20, 1);
        putI32(d[9], off + 24, 1);
    }
    putText(d[10], 0, "    \xC4\xDF\xCA\xD3\xBA\xCC\xCE \xC7\xC0 \xCF\xCE\xCA\xD3\xCF\xCA\xD3!");
    d[11] = {1};
    for (int i = 0; i < 8; ++i) putText(d[13], 19 * i, "TEMPLATE " + std::to_string(i + 1));
    d[14] = {1};
    // Packed as (day - 1) + 31 * (month - 1) + 372 * (year - 2000), where 372 is 12 * 31. Here 248
    // + 9672 = 9920, stored low byte first as 0xC0, 0x26.
    const std::uint16_t service = 0 + 31 * 8 + 372 * 26;  // 01.09.2026
    d[16] = {static_cast<std::uint8_t>(service), static_cast<std::uint8_t>(service >> 8)};
    d[17] = {0, 7, 3, 5, 0, 0, 0, 1, 1, 7, 0, 0, 0, 0, 0, 1};
    d[22] = {100, 0, 200, 0, 44, 1, 1, 0, 2, 0, 0, 3};
    putI32(d[26], 0, 900000);
    putI32(d[26], 4, 999999);
    putI32(d[33], 0, 1);
    d[40] = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
    d[41] = {10, 20};
    putI32(d[44], 0, 1000000);  // 10000.00
    // Spaces instead of zeros, so the part after the text reads as blanks.
    d[45] = Bytes(32, ' ');
    putText(d[45], 0, "KV0735000117 4000123456");
    return d;
}

// Cuts or pads the version text to 32 bytes, the record size kLayouts gives this table.
Bytes versionRecord(Register& r) {
    std::string v = r.state<IdentityState>().version;
    v.resize(32, ' ');
    return toBytes(v);
}

// Where an index points: one record, or the whole table.
struct Span {
    std::size_t off = 0;
    std::size_t size = 0;
};

std::optional<Span> spanOf(const TableLayout& l, std::int32_t index) {
    // Stricter than for larger tables: index 1, equal to the record count, and negatives below -1
    // are refused.
    if (l.records == 1) {
        // The only record answers to index 0 and to -1 (the goods page sends -1 for table 15).
        if (index != 0 && index != -1) return std::nullopt;
        return Span{0, l.recordSize};
    }
    // For table 3, with 8 records of 24 bytes, index 2 gives offset 48 and size 24, -1 or 8 gives
    // all 192 bytes, and 9 is refused below.
    if (index < 0 || index == l.records)
        return Span{0, l.recordSize * static_cast<std::size_t>(l.records)};
    if (index > l.records) return std::nullopt;
    return Span{l.recordSize * static_cast<std::size_t>(index), l.recordSize};
}

// "01" + table + index.
Answer readTable(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 10)) return *e;
    const std::int32_t table = getI32(p, 2);
    const TableLayout* l = tableLayout(table);
    if (l == nullptr) return Answer::nak(code::kBadParam);
    const auto span = spanOf(*l, getI32(p, 6));
    if (!span) return Answer::nak(code::kBadParam);
    // Comes after the index check, so a bad index is refused for this table too, and before
    // data.at, which would throw for it.
    if (table == kVersionTable) return Answer::ok(versionRecord(r));
    const Bytes& t = r.state<TablesState>().data.at(table);
    return Answer::ok(Bytes(t.begin() + static_cast<std::ptrdiff_t>(span->off),
                            t.begin() + static_cast<std::ptrdiff_t>(span->off + span->size)));
}

// "00" + table + index + the record's bytes (all records for the whole-table index).
Answer writeTable(Register& r, const Bytes& p) {
    // Only the fixed part can be checked yet, enough to read table and index; the exact size
    // depends on the range found below.
    if (p.size() < 10) return Answer::nak(code::kTooLittleData);
    const std::int32_t table = getI32(p, 2);
    const TableLayout* l = tableLayout(table);
    // kLayouts has no table 0, so without this test it would be answered as a bad parameter
    // instead of a forbidden command.
    if (table == 0) return Answer::nak(code::kCommandForbidden);
    if (l == nullptr) return Answer::nak(code::kBadParam);
    if (!l->writable) return Answer::nak(code::kCommandForbidden);
    const auto span = spanOf(*l, getI32(p, 6));
    if (!span) return Answer::nak(code::kBadParam);
    // For table 3 one record needs 34 bytes in all and the whole table 202. The exact match keeps
    // the copy below inside the stored table.
    if (auto e = sizeCheck(p, 10 + span->size)) return *e;
    Bytes& t = r.state<TablesState>().data.at(table);
    std::copy(p.begin() + 10, p.end(), t.begin() + static_cast<std::ptrdiff_t>(span->off));
    return Answer::ok();
}

// Writes the raw bytes of each stored table; the version text is not in the map and so is not
// saved here.
void save(Register& r, StateSection& s) {
    for (const auto& [table, bytes] : r.state<TablesState>().data)
        s.add("table" + std::to_string(table), toString(bytes));
}

void load(Register& r, const StateSection& s) {
    // Starts from the defaults, so a table absent from the section keeps its default contents.
    TablesState st;
    for (const auto& [key, value] : s.entries()) {
        const std::string num = key.starts_with("table") ? key.substr(5) : std::string();
        const TableLayout* l = nullptr;
        // Allowing only one or two digits means std::stoi can neither throw nor overflow. Anything
        // else leaves l null and is rejected as an unknown key.
        if (!num.empty() && num.size() <= 2 && num.find_first_not_of("0123456789") == num.npos)
            l = tableLayout(std::stoi(num));
        if (l == nullptr || l->table == kVersionTable)
            throw std::runtime_error("[tables] unknown key: " + key);
        // Ranges are later computed from the layout alone, so a table of another size would be
        // read or written out of bounds.
        if (value.size() != l->recordSize * static_cast<std::size_t>(l->records))
            throw std::runtime_error("[tables] " + key + ": " +
                                     std::to_string(l->recordSize * l->records) + " bytes");
        st.data[l->table] = toBytes(value);
    }
    // Reached only when every entry has passed; an exception above leaves the current tables
    // untouched.
    r.state<TablesState>() = st;
}

}  // namespace

// The pointer refers to the static kLayouts array, so it stays valid and callers need not free it.
const TableLayout* tableLayout(std::int32_t table) {
    for (const auto& l : kLayouts)
        if (l.table == table) return &l;
    return nullptr;
}

// Leaves a full-size entry for every layout except the version table, which the data.at calls rely
// on.
TablesState::TablesState() : data(defaults()) {
    // The version text lives with the identity family.
    data.erase(kVersionTable);
}

// Takes plain record numbers only: the negative and whole-table indexes that spanOf accepts give
// an empty result here.
Bytes tableRecord(Register& r, std::int32_t table, std::int32_t index) {
    const TableLayout* l = tableLayout(table);
    if (l == nullptr || index < 0 || index >= l->records) return {};
    if (table == kVersionTable) return versionRecord(r);
    const Bytes& t = r.state<TablesState>().data.at(table);
    const std::size_t off = l->recordSize * static_cast<std::size_t>(index);
    return Bytes(t.begin() + static_cast<std::ptrdiff_t>(off),
                 t.begin() + static_cast<std::ptrdiff_t>(off + l->recordSize));
}

void registerTables(Register& r) {
    // Table 0 of "01" is the identity family's (a longer prefix wins).
    r.on("01", readTable);
    r.on("00", writeTable);
    r.persist("tables", save, load);
}

}  // namespace sim
