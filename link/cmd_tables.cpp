// read_table and write_table: the register's settings tables of fixed-size records.
#include <string>
#include <vector>

#include "codecs.h"
#include "ecr_link.h"
#include "handlers.h"
#include "table_fields.h"

namespace ecr {
namespace {

using namespace fields;
using namespace steps;

// Record indexes that read_table accepts for the tables with a range (the last one is the
// whole table); other tables take any index.
bool readIndexOk(int32_t table, int32_t index) {
    switch (table) {
        case 1:
            return index >= 0 && index <= 64;
        case 2:
        case 3:
        case 9:
            return index >= 0 && index <= 8;
        case 8:
            return index >= 0 && index <= 35;
        case 10:
        case 12:
            return index >= 0 && index <= 10;
        default:
            return true;
    }
}

// Repeats a record decoder over a reply of whole records; false for an empty reply or a
// partial record.
template <class F>
bool eachRecord(const Bytes& d, size_t size, std::string& out, F f) {
    if (d.empty() || d.size() % size != 0) return false;
    for (size_t off = 0; off < d.size(); off += size) f(off, out);
    return true;
}

// One or two values of tables 6, 7 and 41 (record 3 holds both).
bool oneOrTwo(const Bytes& d, size_t width, std::string& out) {
    if (d.size() != width && d.size() != 2 * width) return false;
    for (size_t off = 0; off < d.size(); off += width)
        out += num(width == 4 ? i32(d, off) : d[off]);
    return true;
}

// Turns the reply of a table into its fields. False: the reply has the wrong length (304);
// unsupported tables set *unsupported.
bool decode(EcrLink& l, int32_t table, std::string& out, bool& unsupported) {
    const Bytes& d = l.RcvData;
    switch (table) {
        case 0:
            if (d.size() < 33) return false;
            out = fieldText(trimBoth(text(d, 0, 33))) + ";";
            return true;
        case 1:
        case 3:
            return eachRecord(d, 24, out, [&](size_t off, std::string& o) {
                o += fieldText(trimBoth(text(d, off, 24))) + ";";
            });
        case 2:
            return eachRecord(d, 4, out,
                              [&](size_t off, std::string& o) { o += num(i32(d, off)); });
        case 4:
            // The number of cashiers has no ";" behind it; callers take item 1 either way.
            if (d.empty()) return false;
            out = std::to_string(d[0]);
            return true;
        case 5:
        case 33:
            if (d.size() < 4) return false;
            out = num(i32(d, 0));
            return true;
        case 6:
            return oneOrTwo(d, 4, out);
        case 7:
        case 41:
            return oneOrTwo(d, 1, out);
        case 8:
            if (d.size() < 34) return false;
            out = fieldText(trimBoth(text(d, 0, 32))) + ";" + num(d[32]) + num(d[33]);
            return true;
        case 9:
            return eachRecord(d, 28, out, [&](size_t off, std::string& o) {
                o += fieldText(trimBoth(text(d, off, 16))) + ";";
                for (size_t i = 16; i < 20; ++i) o += num(d[off + i]);
                o += num(i32(d, off + 20)) + num(i32(d, off + 24));
            });
        case 10:
            // Leading blanks centre a message; only the end is cut.
            return eachRecord(d, 64, out, [&](size_t off, std::string& o) {
                o += fieldText(trimEnd(text(d, off, 64))) + ";";
            });
        case 11:
        case 14:
        case 15:
        case 18:
        case 19:
        case 30:
        case 34:
        case 36:
        case 38:
        case 39:
            if (d.empty()) return false;
            out = num(d[0]);
            return true;
        case 12:
            if (d.size() != 1 && d.size() != 10) return false;
            for (uint8_t b : d) out += num(b);
            return true;
        case 13:
            return eachRecord(d, 19, out, [&](size_t off, std::string& o) {
                std::string t = text(d, off, 19);
                for (char& c : t)
                    if (c == '\0') c = ' ';
                o += fieldText(t) + ";";
            });
        case 16:
            // Without a two-byte date the register has no service date: no field, no error.
            if (d.size() == 2) out = PackDateToStr(u16(d, 0), l.DateSep) + ";";
            return true;
        case 17:
            if (d.size() != 16) return false;
            for (uint8_t b : d) out += std::to_string(b);
            out += ";";
            return true;
        case 22:
            if (d.size() != 12) return false;
            out = num(u16(d, 0)) + num(u16(d, 2)) + num(u16(d, 4)) + num(d[6]) + num(d[8]) +
                  num(d[11]);
            return true;
        case 26:
            if (d.size() < 8) return false;
            out = num(i32(d, 0)) + num(i32(d, 4));
            return true;
        case 29:
            // The comment is written as 56 bytes; show all of it that came back, so a long
            // comment survives a read and write-back.
            if (d.size() < 40) return false;
            out = fieldText(trimBoth(text(d, 0, d.size() < 56 ? d.size() : 56))) + ";";
            return true;
        case 35:
            if (d.size() < 32) return false;
            out = fieldText(trimBoth(text(d, 0, 32))) + ";";
            return true;
        case 40:
            if (d.size() != 5) return false;
            for (uint8_t b : d) out += num(b);
            return true;
        case 44:
            if (d.size() < 8) return false;
            out = SumToStr(i64(d, 0)) + ";";
            return true;
        case 45:
            out = d.size() > 31 ? fieldText(trimBoth(text(d, 0, 32))) + ";" : "Empty; ";
            return true;
        default:
            unsupported = true;
            return false;
    }
}

void cmd_read_table(EcrLink& l) {
    if (l.ParamCountBad(2)) return l.SetCountError();
    l.LastMsg = l.ParamList[0];
    int32_t table = 0;
    int32_t record = 0;
    if (!ParseInt(l.ParamList[1], table)) return l.SetParamError(l.ParamList[1]);
    if (!ParseInt(l.ParamList[2], record)) return l.SetParamError(l.ParamList[2]);
    int32_t index = indexOf(record);
    if (!readIndexOk(table, index)) {
        l.LastErr = 302;
        return;
    }
    if (table == 13 && (index < 0 || index > 8)) index = -1;
    if (!ask(l, "01" + IntToBin(table) + IntToBin(index))) return;
    std::string out;
    bool unsupported = false;
    if (!decode(l, table, out, unsupported)) {
        l.LastErr = unsupported ? 307 : 304;
        l.CmdResult.clear();
        return;
    }
    l.CmdResult = out;
    l.LastErr = 0;
}

// ---- write_table ----

// The values of one write, parsed in parameter order into the record's bytes.
class Values {
  public:
    explicit Values(EcrLink& l) : l_(l) {}

    bool text(size_t n) {
        std::string field;
        if (!FixField(n, item(), field)) return fail();
        bytes_ += field;
        return next();
    }
    bool byte() {
        uint8_t v = 0;
        if (!ParseByte(item(), v)) return fail();
        bytes_ += static_cast<char>(v);
        return next();
    }
    bool int32() {
        int32_t v = 0;
        if (!ParseInt(item(), v)) return fail();
        bytes_ += IntToBin(v);
        return next();
    }
    bool sum() {
        int64_t v = 0;
        if (!ParseSum(item(), v)) return fail();
        bytes_ += Int64ToBin(v);
        return next();
    }
    const std::string& bytes() const { return bytes_; }

  private:
    const std::string& item() const { return l_.ParamList[pos_]; }
    bool next() {
        ++pos_;
        return true;
    }
    bool fail() {
        l_.SetParamError(item());
        return false;
    }

    EcrLink& l_;
    size_t pos_ = 3;
    std::string bytes_;
};

enum class Rule {
    Zero,       // any record goes as index 0
    ZeroOrOne,  // records 1 and 2 go unchanged, any other as index 0
    Unchanged,  // the index goes as it is
    Range,      // records 1..last, else 302
};

struct WriteSpec {
    int32_t table;
    int count;  // exact parameter count including table and record; 0: three or more
    Rule rule;
    int32_t last;        // Range: the last record
    const char* values;  // t<n>: text n, b: byte, i: int32, s: sum
};

// Tables 6, 7, 12 and 41 have record-dependent forms and are handled apart.
const WriteSpec kWrites[] = {
    {1, 0, Rule::Range, 64, "t24"},
    {2, 3, Rule::Range, 8, "i"},
    // Record 9 is the whole-table index: names go to records 1..8 as passwords do.
    {3, 0, Rule::Range, 8, "t24"},
    {4, 0, Rule::Zero, 0, "b"},
    {5, 0, Rule::Zero, 0, "i"},
    {8, 5, Rule::Range, 36, "t32 b b"},
    {9, 9, Rule::Range, 8, "t16 b b b b i i"},
    {10, 3, Rule::Range, 10, "t64"},
    {11, 0, Rule::Zero, 0, "b"},
    {13, 0, Rule::Range, 8, "t19"},
    {14, 0, Rule::Zero, 0, "b"},
    {15, 0, Rule::Unchanged, 0, "b"},
    {18, 0, Rule::Zero, 0, "b"},
    {19, 3, Rule::ZeroOrOne, 0, "b"},
    {26, 4, Rule::Zero, 0, "i i"},
    {29, 0, Rule::Zero, 0, "t56"},
    {30, 3, Rule::Zero, 0, "b"},
    {33, 3, Rule::Zero, 0, "i"},
    {34, 3, Rule::ZeroOrOne, 0, "b"},
    {35, 3, Rule::ZeroOrOne, 0, "b"},
    {36, 3, Rule::Range, 8, "b"},
    {38, 3, Rule::Range, 2, "b"},
    {39, 3, Rule::ZeroOrOne, 0, "b"},
    {40, 7, Rule::ZeroOrOne, 0, "b b b b b"},
    {44, 3, Rule::Zero, 0, "s"},
};

bool parseValues(Values& v, std::string_view layout) {
    size_t i = 0;
    while (i < layout.size()) {
        const char kind = layout[i++];
        size_t n = 0;
        while (i < layout.size() && layout[i] >= '0' && layout[i] <= '9')
            n = n * 10 + (layout[i++] - '0');
        while (i < layout.size() && layout[i] == ' ') ++i;
        const bool ok = kind == 't'   ? v.text(n)
                        : kind == 'b' ? v.byte()
                        : kind == 'i' ? v.int32()
                                      : v.sum();
        if (!ok) return false;
    }
    return true;
}

size_t valueCount(std::string_view layout) {
    size_t n = 0;
    for (char c : layout) n += c == 't' || c == 'b' || c == 'i' || c == 's';
    return n;
}

void sendWrite(EcrLink& l, int32_t table, int32_t index, const std::string& bytes) {
    l.SendCmd("00" + IntToBin(table) + IntToBin(index) + bytes);
}

// Tables 6, 7 and 41: records 1 and 2 one value, record 3 exactly both.
void writePair(EcrLink& l, int32_t table, int32_t index, size_t params, bool wide) {
    if (index < 0 || index > 2) {
        l.LastErr = 302;
        return;
    }
    if (index == 2 && params != 4) return l.SetCountError();
    Values v(l);
    const char* layout = index == 2 ? (wide ? "i i" : "b b") : (wide ? "i" : "b");
    if (!parseValues(v, layout)) return;
    sendWrite(l, table, index, v.bytes());
}

// Table 12: one size (count 3, records 1..10) or the ten sizes (count 12) with a record
// outside 1..10, sent with the whole-table index 10.
void writeSizes(EcrLink& l, int32_t index, size_t params) {
    const bool inside = index >= 0 && index <= 9;
    if (params == 3) {
        if (!inside) {
            l.LastErr = 302;
            return;
        }
        Values v(l);
        if (!parseValues(v, "b")) return;
        return sendWrite(l, 12, index, v.bytes());
    }
    if (params != 12) return l.SetCountError();
    if (inside) {
        l.LastErr = 302;
        return;
    }
    Values v(l);
    if (!parseValues(v, "b b b b b b b b b b")) return;
    sendWrite(l, 12, 10, v.bytes());
}

void cmd_write_table(EcrLink& l) {
    const size_t params = paramCount(l);
    if (params < 3) return l.SetCountError();
    int32_t table = 0;
    int32_t record = 0;
    if (!ParseInt(l.ParamList[1], table)) return l.SetParamError(l.ParamList[1]);
    if (!ParseInt(l.ParamList[2], record)) return l.SetParamError(l.ParamList[2]);
    int32_t index = indexOf(record);
    switch (table) {
        case 6:
            return writePair(l, table, index, params, true);
        case 7:
        case 41:
            return writePair(l, table, index, params, false);
        case 12:
            return writeSizes(l, index, params);
        default:
            break;
    }
    const WriteSpec* layout = nullptr;
    for (const auto& w : kWrites)
        if (w.table == table) layout = &w;
    if (layout == nullptr) {
        l.LastErr = 310;
        return;
    }
    if (layout->count != 0 && params != static_cast<size_t>(layout->count))
        return l.SetCountError();
    // Without an exact count the values must at least be there.
    if (params < 2 + valueCount(layout->values)) return l.SetCountError();
    switch (layout->rule) {
        case Rule::Zero:
            index = 0;
            break;
        case Rule::ZeroOrOne:
            if (index != 0 && index != 1) index = 0;
            break;
        case Rule::Unchanged:
            break;
        case Rule::Range:
            if (index < 0 || index >= layout->last) {
                l.LastErr = 302;
                return;
            }
            break;
    }
    Values v(l);
    if (!parseValues(v, layout->values)) return;
    sendWrite(l, table, index, v.bytes());
}

const HandlerDef kDefs[] = {
    {"read_table", cmd_read_table},
    {"write_table", cmd_write_table},
};

}  // namespace

HandlerList tablesHandlers() {
    return {kDefs, std::size(kDefs)};
}

}  // namespace ecr
