#include "cds_binary.h"

#include <cstring>

#include "goods_text.h"
#include "window_messages.h"

namespace goods::cds {
namespace {

using texts::WMsg;
using texts::WText;

std::string Msg(WMsg id, std::initializer_list<std::string_view> args = {}) {
    return Format(WText(id), args);
}

uint64_t LoadLE(const char* p, size_t n) {
    uint64_t v = 0;
    for (size_t k = 0; k < n; ++k)
        v |= static_cast<uint64_t>(static_cast<unsigned char>(p[k])) << (8 * k);
    return v;
}

// Reads from [at, end) of s, never past end.
struct Cursor {
    std::string_view s;
    size_t at;
    size_t end;

    size_t left() const { return end - at; }
    bool take(size_t n, std::string_view& out) {
        if (n > left()) return false;
        out = s.substr(at, n);
        at += n;
        return true;
    }
    bool u8(uint32_t& v) {
        if (left() < 1) return false;
        v = static_cast<unsigned char>(s[at++]);
        return true;
    }
    bool u16(uint16_t& v) {
        if (left() < 2) return false;
        v = static_cast<uint16_t>(LoadLE(s.data() + at, 2));
        at += 2;
        return true;
    }
    bool u32(uint32_t& v) {
        if (left() < 4) return false;
        v = static_cast<uint32_t>(LoadLE(s.data() + at, 4));
        at += 4;
        return true;
    }
    bool name(std::string& out) {
        uint32_t n = 0;
        std::string_view v;
        if (!u8(n) || !take(n, v)) return false;
        out.assign(v);
        return true;
    }
};

bool PrefixWidth(uint16_t size) {
    return size == 1 || size == 2 || size == 4;
}

// One property: name, size, type, value. False when it runs past the cursor's end or its
// value's form cannot be told.
bool ReadProperty(Cursor& c, Property& p) {
    if (!c.name(p.name) || !c.u16(p.size) || !c.u16(p.type)) return false;
    const size_t start = c.at;
    std::string_view skip;
    if (p.type & kArray) {
        uint32_t count = 0;
        if (!c.u32(count)) return false;
        if (p.size != 0 && count > c.left() / p.size) return false;
        if (!c.take(static_cast<size_t>(count) * p.size, skip)) return false;
    } else if (p.type & kVarying) {
        if (!PrefixWidth(p.size) || p.size > c.left()) return false;
        const uint64_t n = LoadLE(c.s.data() + c.at, p.size);
        c.at += p.size;
        if (n > c.left() || !c.take(static_cast<size_t>(n), skip)) return false;
    } else if (!c.take(p.size, skip)) {
        return false;
    }
    p.value.assign(c.s.substr(start, c.at - start));
    return true;
}

// Whether the reader can take the field, and its fixed size is the one of its type.
bool FieldTaken(const FieldDef& f) {
    if (f.type & kArray) return false;
    if (f.type & ~(kTypeMask | kVarying)) return false;
    const uint16_t s = f.size;
    switch (f.base()) {
        case kInt:
        case kUInt:
            return !f.varying() && (s == 1 || s == 2 || s == 4 || s == 8);
        case kBool:
            return !f.varying() && s == 2;
        case kFloat:
            return !f.varying() && (s == 8 || s == 4);
        case kDate:
        case kTime:
            return !f.varying() && s == 4;
        case kDateTime:
            return !f.varying() && s == 8;
        case kAnsi:
        case kWide:
        case kBytes:
            return f.varying() ? PrefixWidth(s) : s > 0;
        default:
            return false;  // BCD, nested tables, references and what this reader does not know
    }
}

}  // namespace

bool IsBinaryPacket(std::string_view bytes) {
    return bytes.substr(0, 4) == kMagic;
}

uint32_t FieldDef::width() const {
    for (const Property& p : props)
        if (p.name == "WIDTH" && !(p.type & (kArray | kVarying)) && p.size >= 1 && p.size <= 4 &&
            p.value.size() == p.size)
            return static_cast<uint32_t>(LoadLE(p.value.data(), p.size));
    return 0;
}

bool ReadLayout(std::string_view bytes, Layout& out, std::string* reason) {
    auto fail = [&](std::string why) {
        if (reason) *reason = std::move(why);
        return false;
    };
    if (bytes.size() < kHeaderSize) return fail(Msg(WMsg::GdsFileTruncated));
    if (!IsBinaryPacket(bytes)) return fail(Msg(WMsg::GdsFileBadHeader));
    Cursor h{bytes, 4, kHeaderSize};
    uint32_t version = 0, header = 0, records = 0, word = 0;
    uint16_t fields = 0, data_at = 0;
    h.u32(version);
    h.u32(header);
    h.u16(fields);
    h.u32(records);
    h.u32(word);
    h.u16(data_at);
    (void)version;
    (void)word;
    if (header != kHeaderSize) return fail(Msg(WMsg::GdsFileBadHeader));
    if (fields > kMaxFields)
        return fail(
            Msg(WMsg::GdsFileTooManyFields, {std::to_string(fields), std::to_string(kMaxFields)}));
    if (data_at < kHeaderSize) return fail(Msg(WMsg::GdsFileBadHeader));
    if (data_at > bytes.size()) return fail(Msg(WMsg::GdsFileTruncated));
    // The definitions and properties live between the header and the first record.
    Cursor c{bytes, kHeaderSize, data_at};
    Layout l;
    l.records = records;
    l.data_at = data_at;
    l.fields.reserve(fields);
    for (uint16_t k = 0; k < fields; ++k) {
        FieldDef f;
        const std::string number = "#" + std::to_string(k + 1);
        if (!c.name(f.name)) return fail(Msg(WMsg::GdsFileFieldDamaged, {number}));
        const std::string_view shown = f.name.empty() ? std::string_view(number) : f.name;
        uint16_t props = 0;
        if (!c.u16(f.size) || !c.u16(f.type) || !c.u16(f.attrs) || !c.u16(props))
            return fail(Msg(WMsg::GdsFileFieldDamaged, {shown}));
        // Each property takes at least its name's length byte, size and type.
        if (props > c.left() / 5) return fail(Msg(WMsg::GdsFileFieldDamaged, {shown}));
        f.props.resize(props);
        for (Property& p : f.props)
            if (!ReadProperty(c, p)) return fail(Msg(WMsg::GdsFileFieldDamaged, {shown}));
        if (!FieldTaken(f)) return fail(Msg(WMsg::GdsFileFieldType, {shown}));
        l.fields.push_back(std::move(f));
    }
    uint16_t params = 0;
    if (!c.u16(params) || params > c.left() / 5) return fail(Msg(WMsg::GdsFileBadHeader));
    l.params.resize(params);
    for (Property& p : l.params) {
        if (!ReadProperty(c, p)) return fail(Msg(WMsg::GdsFileBadHeader));
        if (p.name == "CHANGE_LOG" && p.value.size() > ((p.type & kArray) ? 4u : 0u))
            return fail(Msg(WMsg::GdsFileChangeLog));
    }
    if (c.at != data_at) return fail(Msg(WMsg::GdsFileBadHeader));
    out = std::move(l);
    return true;
}

RecordReader::RecordReader(std::string_view bytes, const Layout& layout)
    : s_(bytes), layout_(layout), at_(layout.data_at) {}

bool RecordReader::next(std::vector<Cell>& cells, std::string* reason) {
    const std::string number = std::to_string(number_ + 1);
    auto fail = [&](std::string why) {
        if (reason) *reason = Msg(WMsg::GdsFileBadValue, {number, why});
        return false;
    };
    const size_t n = layout_.fields.size();
    cells.resize(n);
    Cursor c{s_, at_, s_.size()};
    uint32_t status = 0;
    std::string_view nulls;
    if (!c.u8(status) || !c.take(nullBytes(), nulls)) return fail(Msg(WMsg::GdsFileTruncated));
    if (status != 0) {
        if (reason) *reason = Msg(WMsg::GdsFileChangeLog);
        return false;
    }
    for (size_t k = 0; k < n; ++k) {
        const FieldDef& f = layout_.fields[k];
        Cell& cell = cells[k];
        const unsigned bits = (static_cast<unsigned char>(nulls[k / 4]) >> (2 * (k % 4))) & 3u;
        cell.null = bits != 0;
        cell.raw = {};
        if (cell.null) continue;
        if (!f.varying()) {
            if (!c.take(f.size, cell.raw)) return fail(Msg(WMsg::GdsFileTruncated));
            continue;
        }
        if (c.left() < f.size) return fail(Msg(WMsg::GdsFileTruncated));
        const uint64_t len = LoadLE(s_.data() + c.at, f.size);
        c.at += f.size;
        const uint32_t width = f.width();
        if (f.base() != kBytes && width != 0 && len > width)
            return fail(Msg(WMsg::GdsFileValueTooLong, {f.name}));
        if (len > c.left()) return fail(Msg(WMsg::GdsFileTruncated));
        c.take(static_cast<size_t>(len), cell.raw);
    }
    at_ = c.at;
    ++number_;
    return true;
}

void PutU64(std::string& out, uint64_t v) {
    char b[8];
    for (int k = 0; k < 8; ++k) b[k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    out.append(b, 8);
}

void PutDouble(std::string& out, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    PutU64(out, bits);
}

Property WidthProperty(uint16_t width) {
    Property p;
    p.name = "WIDTH";
    p.size = 2;
    p.type = kUInt;
    PutU16(p.value, width);
    return p;
}

FieldDef StringField(std::string name, uint16_t base, uint16_t width) {
    FieldDef f;
    f.name = std::move(name);
    f.type = static_cast<uint16_t>(base | kVarying);
    f.size = base == kBytes ? 4 : width >= 256 ? 2 : 1;
    if (base != kBytes) f.props.push_back(WidthProperty(width));
    return f;
}

FieldDef FixedField(std::string name, uint16_t base, uint16_t size) {
    FieldDef f;
    f.name = std::move(name);
    f.type = base;
    f.size = size;
    return f;
}

namespace {
bool PutProperty(std::string& out, const Property& p) {
    if (p.name.size() > 255) return false;
    out.push_back(static_cast<char>(p.name.size()));
    out += p.name;
    PutU16(out, p.size);
    PutU16(out, p.type);
    out += p.value;
    return true;
}
}  // namespace

bool WriteLayout(std::string& out, const std::vector<FieldDef>& fields,
                 const std::vector<Property>& params, uint32_t records) {
    if (fields.size() > kMaxFields) return false;
    const size_t start = out.size();
    out += kMagic;
    PutU32(out, 1);
    PutU32(out, kHeaderSize);
    PutU16(out, static_cast<uint16_t>(fields.size()));
    PutU32(out, records);
    PutU32(out, 3);
    PutU16(out, 0);  // the first record's offset, filled in below
    for (const FieldDef& f : fields) {
        if (f.name.size() > 255 || f.props.size() > 0xFFFF) return false;
        out.push_back(static_cast<char>(f.name.size()));
        out += f.name;
        PutU16(out, f.size);
        PutU16(out, f.type);
        PutU16(out, f.attrs);
        PutU16(out, static_cast<uint16_t>(f.props.size()));
        for (const Property& p : f.props)
            if (!PutProperty(out, p)) return false;
    }
    if (params.size() > 0xFFFF) return false;
    PutU16(out, static_cast<uint16_t>(params.size()));
    for (const Property& p : params)
        if (!PutProperty(out, p)) return false;
    const size_t data_at = out.size() - start;
    if (data_at > 0xFFFF) return false;
    out[start + 22] = static_cast<char>(data_at & 0xFF);
    out[start + 23] = static_cast<char>(data_at >> 8);
    return true;
}

void WriteRecord(std::string& out, const std::vector<FieldDef>& fields, const Cell* cells) {
    out.push_back('\0');
    const size_t flags = out.size();
    out.append((fields.size() + 3) / 4, '\0');
    for (size_t k = 0; k < fields.size(); ++k) {
        const FieldDef& f = fields[k];
        const Cell& c = cells[k];
        if (c.null) {
            out[flags + k / 4] = static_cast<char>(out[flags + k / 4] | (1 << (2 * (k % 4))));
            continue;
        }
        if (f.varying()) {
            const uint64_t n = c.raw.size();
            for (uint16_t b = 0; b < f.size; ++b)
                out.push_back(static_cast<char>((n >> (8 * b)) & 0xFF));
            out += c.raw;
        } else {
            out += c.raw.substr(0, f.size);
            out.append(f.size - std::min<size_t>(f.size, c.raw.size()), '\0');
        }
    }
}

// Days from 0001-01-01 (day 1) in the proleptic Gregorian calendar.
int32_t DayNumber(int year, int month, int day) {
    const int y = year - (month <= 2);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Days from 0000-03-01; 0001-01-01 is day 306 of that count.
    return era * 146097 + doe - 305;
}

void CivilFromDay(int32_t day, int& year, int& month, int& d) {
    const int64_t z = static_cast<int64_t>(day) + 305;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

}  // namespace goods::cds
