// The client data set's binary data packet, as the Windows tool keeps tables: a 24-byte header,
// the field definitions with their properties, the packet's properties, then the records. The
// reader trusts nothing it is given (every count, size and length is checked against the bytes
// and the field); the writer lays the packet out as the platform does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace goods::cds {

// The low six bits of a field's or property's type.
enum BaseType : uint16_t {
    kInt = 1,
    kUInt = 2,
    kBool = 3,
    kFloat = 4,
    kBcd = 5,
    kDate = 6,
    kTime = 7,
    kDateTime = 8,
    kAnsi = 9,
    kWide = 10,
    kBytes = 11,
};
inline constexpr uint16_t kTypeMask = 0x3F;
inline constexpr uint16_t kVarying = 0x40;  // size is then the width of the length prefix
inline constexpr uint16_t kArray = 0x80;

inline constexpr size_t kHeaderSize = 24;
inline constexpr std::string_view kMagic = "\x96\x19\xE0\xBD";
// More fields than any table of ours could have; a packet declaring more is refused.
inline constexpr size_t kMaxFields = 1024;

bool IsBinaryPacket(std::string_view bytes);

struct Property {
    std::string name;
    uint16_t size = 0;
    uint16_t type = 0;
    std::string value;  // as stored: an array's count and elements, a length prefix and bytes, or
                        // size bytes
};

struct FieldDef {
    std::string name;
    uint16_t size = 0;
    uint16_t type = 0;
    uint16_t attrs = 0;  // 1 hidden, 2 read-only, 4 required, 8 link field
    std::vector<Property> props;

    uint16_t base() const { return type & kTypeMask; }
    bool varying() const { return type & kVarying; }
    // The WIDTH property (bytes for wide strings), 0 when there is none.
    uint32_t width() const;
};

struct Layout {
    std::vector<FieldDef> fields;
    std::vector<Property> params;
    uint32_t records = 0;
    size_t data_at = 0;  // offset of the first record
};

// The header, field definitions and packet properties. False with the build's reason in
// *reason (a field's trouble names the field). Fields of a type the reader cannot take (BCD,
// nested tables, arrays, unknown types) and packets with a change log are refused here.
bool ReadLayout(std::string_view bytes, Layout& out, std::string* reason);

// One field's value in a record: null, or its bytes without their length prefix.
struct Cell {
    bool null = true;
    std::string_view raw;
};

// The records after ReadLayout, one at a time.
class RecordReader {
  public:
    RecordReader(std::string_view bytes, const Layout& layout);
    bool done() const { return number_ >= layout_.records; }
    // The next record into cells (one per field). False on damage, with the reason naming the
    // record (from 1) and, where one is to blame, the field.
    bool next(std::vector<Cell>& cells, std::string* reason);
    // The smallest size a record can take, for checking a declared count against the bytes.
    size_t minRecordSize() const { return 1 + nullBytes(); }

  private:
    size_t nullBytes() const { return (layout_.fields.size() + 3) / 4; }
    std::string_view s_;
    const Layout& layout_;
    size_t at_;
    uint32_t number_ = 0;
};

// --- writing ---

inline void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
inline void PutU32(std::string& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}
void PutU64(std::string& out, uint64_t v);
void PutDouble(std::string& out, double v);

// A WIDTH property of the given value, as the platform gives string fields.
Property WidthProperty(uint16_t width);
// A field of a variable-length string or blob: its prefix width follows from the width.
FieldDef StringField(std::string name, uint16_t base, uint16_t width);
FieldDef FixedField(std::string name, uint16_t base, uint16_t size);

// The header, definitions and properties; false when they do not fit the layout (more than
// kMaxFields fields, a name over 255 bytes, definitions past the 16-bit first-record offset).
bool WriteLayout(std::string& out, const std::vector<FieldDef>& fields,
                 const std::vector<Property>& params, uint32_t records);
// One record; cells as RecordReader gives them (one per field).
void WriteRecord(std::string& out, const std::vector<FieldDef>& fields, const Cell* cells);

// Day numbers of date fields: 0001-01-01 is day 1.
int32_t DayNumber(int year, int month, int day);
void CivilFromDay(int32_t day, int& year, int& month, int& d);

}  // namespace goods::cds
