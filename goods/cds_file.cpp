/*
 * Turns goods records into an XML data packet and back, and moves such packets to and from disk.
 * Writing builds the whole text in memory, from either the full table or the shown rows, before
 * the file is touched. Reading rules out other formats and encodings first, then a small parser
 * walks the elements with a stack of open names, learns the columns from the field declarations
 * and makes one record from each row. The declarations must therefore come before the rows.
 * Records gather in a local vector and reach the caller only when the whole packet was accepted,
 * so a refused file leaves the existing goods as they were.
 */
#include "cds_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>

#include "atomic_file.h"
#include "goods_text.h"
#include "window_messages.h"

namespace goods {
namespace {

using texts::WMsg;
using texts::WText;

// The type name put in a field's declaration. TypeFits() must accept what is returned here for
// each stored field, or a saved packet could not be loaded again.
std::string_view XmlType(FieldType t) {
    switch (t) {
        case FieldType::Boolean:
            return "boolean";
        case FieldType::Int64:
            return "i8";
        case FieldType::Byte:
            return "ui1";
        case FieldType::Double:
            return "r8";
        case FieldType::WideText:
            return "string.uni";
        case FieldType::Int32:
            return "i4";
    }
    return "";
}

// Reading is looser than writing: a Byte field is written as ui1 but may be declared with any
// integer width, since each value is checked again when it is set in a record. Int32 fits nothing,
// so a stored field of that type would be refused at its declaration.
bool TypeFits(FieldType t, std::string_view xml) {
    static constexpr std::string_view kInts[] = {"i1",  "i2",  "i4",  "i8",
                                                 "ui1", "ui2", "ui4", "ui8"};
    auto isInt = [&] {
        for (std::string_view s : kInts)
            if (xml == s) return true;
        return false;
    };
    switch (t) {
        case FieldType::Boolean:
            return xml == "boolean";
        case FieldType::Int64:
        case FieldType::Byte:
            return isInt();
        case FieldType::Double:
            return isInt() || xml == "r8" || xml == "r4" || xml == "fixed";
        case FieldType::WideText:
            return xml == "string" || xml == "string.uni";
        case FieldType::Int32:
            return false;
    }
    return false;
}

// Makes text fit for a double-quoted attribute. A tab goes out as character reference 9, because
// decode() turns a raw tab into a blank but keeps one that came as a reference. The cast to
// unsigned char matters: with a signed char, the UTF-8 bytes from 0x80 up would be negative and be
// taken for control characters.
void AppendEscaped(std::string& out, std::string_view text) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (c < 0x20) {
                    out += "&#";
                    out += std::to_string(c);
                    out += ';';
                } else {
                    out.push_back(ch);
                }
        }
    }
}

void AppendInt(std::string& out, int64_t v) {
    // The longest int64_t takes 20 characters with its sign, so the conversion cannot run out of
    // room and its error code can be ignored.
    char buf[24];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    out.append(buf, p);
}

// Null fields and empty names get no attribute at all; on reading, a missing attribute leaves the
// field as a new record has it. The caller lends scratch so that its memory is reused from row to
// row.
void AppendRow(std::string& out, const GoodsRecord& r, std::string& scratch) {
    out += "<ROW";
    for (Field f : kStoredOrder) {
        if (r.IsNull(f)) continue;
        const FieldType t = TypeOf(f);
        if (t == FieldType::WideText && r.Name().empty()) continue;
        out += ' ';
        out += FieldName(f);
        out += "=\"";
        switch (t) {
            case FieldType::Boolean:
                out += r.GetBool(f) ? "TRUE" : "FALSE";
                break;
            case FieldType::WideText:
                scratch.clear();
                AppendUtf8(scratch, r.Name());
                AppendEscaped(out, scratch);
                break;
            case FieldType::Double: {
                // The last branch takes whatever Double field is left, so a new field of this type
                // needs a branch of its own or it would be written with ChQty's value.
                const double d = (f == Field::Price ? r.Price()
                                  : f == Field::Qty ? r.Qty()
                                                    : r.ChQty())
                                     .value_or(0);
                out += DoubleToExactText(d);
                break;
            }
            default: {
                // As above, the last branch is a catch-all: a further integer field without its
                // own branch would be written with the tax value.
                const int64_t v = f == Field::Code      ? r.Code().value_or(0)
                                  : f == Field::Barcode ? r.Barcode().value_or(0)
                                  : f == Field::Dep     ? r.Dep().value_or(0)
                                                        : r.Tax().value_or(0);
                AppendInt(out, v);
                break;
            }
        }
        out += '"';
    }
    out += "/>\n";
}

// With ids null the first count records are written in table order; otherwise ids[i] is the index
// of the i-th record to write. The caller must see that count fits the array in use.
std::string WritePacket(size_t count, const std::vector<GoodsRecord>& records, const RowId* ids) {
    std::string out;
    // Only a starting size: 1000 rows reserve 200900 bytes, and a longer packet makes the string
    // grow.
    out.reserve(900 + count * 200);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    out += "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    for (Field f : kStoredOrder) {
        out += "<FIELD attrname=\"";
        out += FieldName(f);
        out += "\" fieldtype=\"";
        out += XmlType(TypeOf(f));
        out += '"';
        if (TypeOf(f) == FieldType::WideText) {
            out += " WIDTH=\"";
            out += std::to_string(kNameMax * 2);  // bytes of UTF-16
            out += '"';
        }
        out += "/>";
    }
    out += "</FIELDS><PARAMS/></METADATA><ROWDATA>\n";
    std::string scratch;
    for (size_t i = 0; i < count; ++i) AppendRow(out, records[ids ? ids[i] : i], scratch);
    out += "</ROWDATA></DATAPACKET>\n";
    return out;
}

// Folds ASCII letters only and does not depend on the locale, which is enough for encoding names.
bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// A small XML reader for data packets: elements and attributes, the five entities and
// character references, comments and the declaration; no DOCTYPE, no CDATA.
class PacketReader {
  public:
    // Keeps a view of the text and a reference to the vector, so both must outlive the reader.
    // Element and attribute names are views into the same text.
    PacketReader(std::string_view text, std::vector<GoodsRecord>& out) : s_(text), out_(out) {}

    // "" on success, else the reason.
    std::string run() {
        size_t i = 0;
        if (s_.substr(0, 5) == "<?xml") {
            const size_t end = s_.find("?>");
            if (end == std::string_view::npos) return truncated();
            const std::string_view decl = s_.substr(0, end);
            // A declaration that names no encoding is accepted, UTF-8 being the XML default.
            const size_t enc = decl.find("encoding");
            if (enc != std::string_view::npos) {
                size_t q = decl.find_first_of("\"'", enc);
                if (q == std::string_view::npos) return badXml(0);
                const size_t q2 = decl.find(decl[q], q + 1);
                if (q2 == std::string_view::npos) return badXml(0);
                const std::string_view name = decl.substr(q + 1, q2 - q - 1);
                if (!SameNoCase(name, "UTF-8") && !SameNoCase(name, "UTF8"))
                    return std::string(WText(WMsg::GdsFileEncoding));
            }
            i = end + 2;
        }
        std::string reason;
        // Each turn handles one construct that starts at "<" and leaves i just past it.
        while (true) {
            // Text between elements carries nothing in a data packet.
            const size_t lt = s_.find('<', i);
            if (lt == std::string_view::npos) break;
            i = lt;
            if (s_.compare(i, 4, "<!--") == 0) {
                const size_t end = s_.find("-->", i + 4);
                if (end == std::string_view::npos) return truncated();
                i = end + 3;
                continue;
            }
            // Comments have to be taken before this test, since they start with "<!" too. What
            // remains, such as DOCTYPE, CDATA or a processing instruction, is refused.
            if (s_.compare(i, 2, "<!") == 0 || s_.compare(i, 2, "<?") == 0) return badXml(i);
            if (s_.compare(i, 2, "</") == 0) {
                size_t p = i + 2;
                const std::string_view name = readName(p);
                skipSpace(p);
                if (p >= s_.size()) return truncated();
                if (name.empty() || s_[p] != '>') return badXml(i);
                // An end tag must close the innermost open element, so crossed or surplus end tags
                // stop the reading here.
                if (stack_.empty() || stack_.back() != name) return badXml(i);
                if (!(reason = endElement(name)).empty()) return reason;
                stack_.pop_back();
                i = p + 1;
                // The root has closed; what follows it is left to the stricter check after the
                // loop.
                if (stack_.empty()) break;
                continue;
            }
            size_t p = i + 1;
            const std::string_view name = readName(p);
            if (name.empty()) return badXml(i);
            attrs_.clear();
            bool empty = false;
            for (;;) {
                // Remembers where the blanks should begin, so that a="1"b="2" is refused at b.
                const size_t before = p;
                skipSpace(p);
                if (p >= s_.size()) return truncated();
                if (s_[p] == '>') {
                    ++p;
                    break;
                }
                if (s_[p] == '/') {
                    if (p + 1 >= s_.size()) return truncated();
                    if (s_[p + 1] != '>') return badXml(p);
                    empty = true;
                    p += 2;
                    break;
                }
                if (p == before) return badXml(p);  // no blank before an attribute
                const std::string_view an = readName(p);
                if (an.empty()) return badXml(p);
                skipSpace(p);
                if (p >= s_.size()) return truncated();
                if (s_[p] != '=') return badXml(p);
                ++p;
                skipSpace(p);
                if (p >= s_.size()) return truncated();
                const char q = s_[p];
                if (q != '"' && q != '\'') return badXml(p);
                // The value runs to the next quote of the same kind, so the other kind, or a ">",
                // may stand inside it.
                const size_t close = s_.find(q, p + 1);
                if (close == std::string_view::npos) return truncated();
                // Stored with its references unresolved; field() and row() decode only the values
                // they use, so a bad reference in an attribute they ignore does not stop the load.
                attrs_.push_back({an, s_.substr(p + 1, close - p - 1)});
                p = close + 1;
            }
            if (stack_.empty() && seenRoot_) return badXml(i);  // a second root
            // Called before the name is pushed, so that startElement() sees only the ancestors on
            // the stack.
            if (!(reason = startElement(name, i)).empty()) return reason;
            seenRoot_ = true;
            if (empty) {
                // An empty element gets its end call as well; an empty FIELDS would otherwise slip
                // past the check for required columns.
                if (!(reason = endElement(name)).empty()) return reason;
                if (stack_.empty()) {
                    i = p;
                    break;
                }
            } else {
                stack_.push_back(name);
            }
            i = p;
        }
        // Reached when no further "<" was found: either no element ever came or some are still
        // open.
        if (!seenRoot_ || !stack_.empty()) return truncated();
        // Only blanks and comments may follow the root.
        for (size_t p = i; p < s_.size(); ++p) {
            if (s_.compare(p, 4, "<!--") == 0) {
                const size_t end = s_.find("-->", p + 4);
                if (end == std::string_view::npos) return truncated();
                // This is the comment's last character; the loop's own step then moves past it.
                p = end + 2;
                continue;
            }
            if (!isSpace(s_[p])) return badXml(p);
        }
        // Well-formed XML can still lack the field list, as a lone empty DATAPACKET does; it is
        // reported as no goods packet rather than loaded as an empty one.
        if (!sawFields_) return std::string(WText(WMsg::GdsFileNotXml));
        return {};
    }

  private:
    struct Attr {
        std::string_view name, raw;
    };

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    void skipSpace(size_t& p) const {
        while (p < s_.size() && isSpace(s_[p])) ++p;
    }
    // Takes everything up to a blank or one of the delimiters and moves p there. An empty result
    // means that no name stood at p, which the callers treat as bad XML.
    std::string_view readName(size_t& p) const {
        const size_t start = p;
        while (p < s_.size()) {
            const auto c = static_cast<unsigned char>(s_[p]);
            if (isSpace(static_cast<char>(c)) || c == '>' || c == '/' || c == '=' || c == '<' ||
                c == '"' || c == '\'')
                break;
            ++p;
        }
        return s_.substr(start, p - start);
    }
    // Counts from the start of the text on each call, which is acceptable because it runs only
    // once, for the error that ends the reading.
    size_t lineOf(size_t pos) const {
        size_t line = 1;
        for (size_t k = 0; k < pos && k < s_.size(); ++k)
            if (s_[k] == '\n') ++line;
        return line;
    }
    std::string badXml(size_t pos) const {
        return Format(WText(WMsg::GdsFileBadXml), {std::to_string(lineOf(pos))});
    }
    static std::string truncated() { return std::string(WText(WMsg::GdsFileTruncated)); }

    // Attribute text with its references resolved; false for a bad reference or a raw "<".
    bool decode(std::string_view raw, std::string& out) const {
        out.clear();
        for (size_t k = 0; k < raw.size(); ++k) {
            const char c = raw[k];
            if (c == '<') return false;
            if (c == '\t' || c == '\n' || c == '\r') {
                out.push_back(' ');  // attribute value normalisation
                continue;
            }
            if (c != '&') {
                out.push_back(c);
                continue;
            }
            const size_t semi = raw.find(';', k);
            // A bare "&" with no ";" after it in the value is an error, not literal text.
            if (semi == std::string_view::npos) return false;
            const std::string_view ent = raw.substr(k + 1, semi - k - 1);
            if (ent == "lt") {
                out.push_back('<');
            } else if (ent == "gt") {
                out.push_back('>');
            } else if (ent == "amp") {
                out.push_back('&');
            } else if (ent == "quot") {
                out.push_back('"');
            } else if (ent == "apos") {
                out.push_back('\'');
            } else if (ent.size() >= 2 && ent[0] == '#') {
                uint32_t cp = 0;
                const bool hex = ent[1] == 'x' || ent[1] == 'X';
                const std::string_view digits = ent.substr(hex ? 2 : 1);
                // The digits must be used up to the last one and fit 32 bits: "#x41" gives 0x41,
                // the letter A, while "#x" and "#12z" are refused. Zero, surrogates and values
                // above 0x10FFFF are no valid characters here.
                auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp,
                                                 hex ? 16 : 10);
                if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() ||
                    cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                    return false;
                AppendUtf8(out, static_cast<char32_t>(cp));
            } else {
                return false;
            }
            // Jumps to the ";" so that the loop goes on with the character after it.
            k = semi;
        }
        return true;
    }

    // Acts on an element only when its name and its full chain of ancestors match, so a ROW nested
    // anywhere else is passed over. Returns an empty string to go on, or the message that ends the
    // reading.
    std::string startElement(std::string_view name, size_t at) {
        const size_t depth = stack_.size();
        auto in = [&](std::initializer_list<std::string_view> path) {
            // The lengths are compared first, which keeps the indexing below within the stack.
            if (path.size() != depth) return false;
            size_t k = 0;
            for (std::string_view p : path)
                if (stack_[k++] != p) return false;
            return true;
        };
        if (depth == 0) {
            if (name != "DATAPACKET") return std::string(WText(WMsg::GdsFileNotXml));
            return {};
        }
        if (name == "FIELD" && in({"DATAPACKET", "METADATA", "FIELDS"})) return field(at);
        if (name == "PARAMS" && in({"DATAPACKET", "METADATA"})) {
            // With a change log the ROW elements are not simply the current goods, so such a
            // packet is refused; an empty attribute means no pending changes and passes.
            for (const Attr& a : attrs_)
                if (a.name == "CHANGE_LOG" && !a.raw.empty())
                    return std::string(WText(WMsg::GdsFileChangeLog));
            return {};
        }
        if (name == "ROW" && in({"DATAPACKET", "ROWDATA"})) return row(at);
        // Rows that came before the field list would find no columns, and all their values would
        // be dropped without a word.
        if (name == "ROWDATA" && in({"DATAPACKET"}) && !fieldsDone_) return badXml(at);
        return {};  // other elements (METADATA, FIELDS, field properties) carry nothing we use
    }
    std::string endElement(std::string_view name) {
        // The element is still on the stack (or, when empty, was never put there).
        const bool inMetadata =
            stack_.size() >= 2 && stack_[0] == "DATAPACKET" && stack_[1] == "METADATA";
        // The columns are checked when the first FIELDS block ends, as each declaration in it has
        // gone through field() by then. This also opens the way for ROWDATA.
        if (name == "FIELDS" && inMetadata && !fieldsDone_) {
            fieldsDone_ = true;
            return checkFields();
        }
        return {};
    }

    std::string field(size_t at) {
        std::string_view attrname, fieldtype;
        for (const Attr& a : attrs_) {
            if (a.name == "attrname") attrname = a.raw;
            if (a.name == "fieldtype") fieldtype = a.raw;
        }
        if (attrname.empty()) return badXml(at);
        std::string name;
        if (!decode(attrname, name)) return badXml(at);
        // A column is recorded even when its field is not kept. The empty field tells row() to
        // skip the value, and the entry keeps the column order that the search there relies on.
        columns_.push_back({name, std::nullopt});
        const auto f = FindField(name);
        if (!f || !Info(*f).stored) return {};
        // The type is tested before the duplicate check, so a repeated declaration with an
        // unsuitable type still refuses the file.
        if (!TypeFits(TypeOf(*f), fieldtype))
            return Format(WText(WMsg::GdsFileFieldType), {FieldName(*f)});
        if (have_[Index(*f)]) return {};  // the first of two same-named fields counts
        have_[Index(*f)] = true;
        columns_.back().field = f;
        return {};
    }
    // Each stored field must be declared, even though a single row may leave its value out.
    std::string checkFields() {
        sawFields_ = true;
        for (Field f : kStoredOrder)
            if (!have_[Index(f)]) return Format(WText(WMsg::GdsFileNoField), {FieldName(f)});
        return {};
    }

    std::string row(size_t at) {
        GoodsRecord r;
        // The row's place in the file, counted from 1, for the error message. It holds because
        // out_ starts empty and each earlier row has added exactly one record.
        const size_t number = out_.size() + 1;
        for (const Attr& a : attrs_) {
            // A row state other than 0 marks a changed row, which is refused for the same reason
            // as a change log.
            if (a.name == "RowState") {
                if (a.raw != "0") return std::string(WText(WMsg::GdsFileChangeLog));
                continue;
            }
            // Attributes mostly come in field order: try the next column first.
            std::optional<Field> f;
            bool found = false;
            for (size_t k = 0; k < columns_.size(); ++k) {
                // The search starts at the hint and wraps round: with 8 columns and a hint of 6 it
                // tries 6, 7, 0, 1 and so on. After the last column the hint is 8, which wraps to
                // 0 and so suits the first attribute of the next row.
                const size_t c = (hint_ + k) % columns_.size();
                if (columns_[c].name == a.name) {
                    f = columns_[c].field;
                    hint_ = c + 1;
                    found = true;
                    break;
                }
            }
            if (!found || !f) continue;  // a field we do not keep
            if (!decode(a.raw, value_)) return badXml(at);
            std::string why;
            // keptTax() is a second chance that also stores the value when it applies; only when
            // both fail does the row number go out with the reason from SetText().
            if (!r.SetText(*f, value_, &why) && !keptTax(r, *f, value_))
                return Format(WText(WMsg::GdsFileBadValue), {std::to_string(number), why});
        }
        out_.push_back(r);
        return {};
    }

    // A tax group above the typed range that a register record brought (see kTaxKeptMax).
    static bool keptTax(GoodsRecord& r, Field f, std::string_view text) {
        // The file's number is one higher than what SetRegisterTax() takes, hence v - 1: a text of
        // kTaxMax + 1 is handed over as kTaxMax. Values up to kTaxMax are left to SetText() alone.
        int64_t v = 0;
        return f == Field::Tax && ParseInt64Text(text, v) && v > kTaxMax && v <= kTaxKeptMax &&
               r.SetRegisterTax(static_cast<int>(v - 1));
    }

    // A declared column; field is empty when its values are to be skipped.
    struct Column {
        std::string name;
        std::optional<Field> field;
    };

    std::string_view s_;
    std::vector<GoodsRecord>& out_;
    // Names of the open elements, the root first.
    std::vector<std::string_view> stack_;
    std::vector<Attr> attrs_;
    std::vector<Column> columns_;
    // Which stored fields have been declared so far, by Index().
    std::array<bool, kFieldCount> have_{};
    // Buffer for decoded values, a member so that its memory serves all rows.
    std::string value_;
    size_t hint_ = 0;
    // An empty stack means either "not begun" or "finished"; this flag tells them apart.
    bool seenRoot_ = false;
    bool fieldsDone_ = false;
    bool sawFields_ = false;
};

// Reads the file whole. An empty file counts as read here and is refused later by ReadDataPacket()
// as truncated.
bool ReadAll(const std::filesystem::path& path, std::string& data, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Taken at once, before building the message can change errno.
        const int err = errno;
        if (error)
            *error = Format(WText(WMsg::GdsFileReadError), {path.string(), std::strerror(err)});
        return false;
    }
    data.assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) {
        if (error) *error = Format(WText(WMsg::GdsFileReadError), {path.string(), "I/O"});
        return false;
    }
    return true;
}

// Adds the path to the writer's own reason; error may be null when the caller wants only the
// result.
bool Save(const std::filesystem::path& path, const std::string& data, std::string* error) {
    std::string why;
    if (ecr::WriteFileAtomic(path, data, &why)) return true;
    if (error) *error = Format(WText(WMsg::FileWriteError), {path.string(), why});
    return false;
}

}  // namespace

std::string WriteDataPacket(const std::vector<GoodsRecord>& records) {
    return WritePacket(records.size(), records, nullptr);
}

std::string WriteDataPacket(const GoodsTable& table, bool shown_only) {
    // An empty view may give a null pointer, which WritePacket() takes to mean table order, but
    // with a count of 0 no record is looked up either way.
    if (shown_only) return WritePacket(table.ViewCount(), table.Records(), table.View().data());
    return WritePacket(table.RecordCount(), table.Records(), nullptr);
}

bool ReadDataPacket(std::string_view bytes, std::vector<GoodsRecord>& out, std::string* error,
                    std::string_view name) {
    // Returns false in every case, so each check below can report and leave in one statement.
    auto damaged = [&](const std::string& reason) {
        if (error) *error = Format(WText(WMsg::GdsFileDamaged), {name, reason});
        return false;
    };
    // The binary packet of the Windows tool starts with this signature.
    static constexpr unsigned char kBinary[] = {0x96, 0x19, 0xE0, 0xBD};
    // Tested ahead of the XML checks so that a binary file gets its own message instead of "not
    // XML".
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), kBinary, 4) == 0) {
        if (error) *error = Format(WText(WMsg::GdsFileBinary), {name});
        return false;
    }
    // The byte order mark has to go first, or the test for a leading "<" would fail on it.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    size_t lead = 0;
    while (lead < bytes.size() && (bytes[lead] == ' ' || bytes[lead] == '\t' ||
                                   bytes[lead] == '\r' || bytes[lead] == '\n'))
        ++lead;
    if (lead == bytes.size()) return damaged(std::string(WText(WMsg::GdsFileTruncated)));
    if (bytes[lead] != '<') return damaged(std::string(WText(WMsg::GdsFileNotXml)));
    // The whole text is validated once here, which lets the parser copy bytes without looking at
    // UTF-8 sequences again.
    if (!ecr::ValidUtf8(bytes)) return damaged(std::string(WText(WMsg::GdsFileEncoding)));
    std::vector<GoodsRecord> rows;
    // One record a ROW: reserve them all, so the table holds no spare room.
    size_t count = 0;
    // The prefix matches ROWDATA as well, so a packet with 3 rows gives 4. The result serves only
    // as a capacity, not as a number of rows.
    for (size_t at = bytes.find("<ROW"); at != std::string_view::npos;
         at = bytes.find("<ROW", at + 4))
        ++count;
    rows.reserve(count);
    PacketReader reader(bytes.substr(lead), rows);
    const std::string reason = reader.run();
    if (!reason.empty()) return damaged(reason);
    out = std::move(rows);
    return true;
}

// The table is replaced as the last step, after both the read and the parse have succeeded; the
// path serves as the file's name in messages.
bool LoadGoodsFile(const std::filesystem::path& path, GoodsTable& table, std::string* error) {
    std::string data;
    if (!ReadAll(path, data, error)) return false;
    std::vector<GoodsRecord> rows;
    if (!ReadDataPacket(data, rows, error, path.string())) return false;
    table.ReplaceAll(std::move(rows));
    return true;
}

// Writes all records, whatever part of the table is shown at the moment.
bool SaveGoodsFile(const std::filesystem::path& path, const GoodsTable& table, std::string* error) {
    return Save(path, WriteDataPacket(table, false), error);
}

// Writes only the shown rows, in the order of the view. Loading such a file later replaces the
// whole table with just those rows.
bool SaveShownGoods(const std::filesystem::path& path, const GoodsTable& table,
                    std::string* error) {
    return Save(path, WriteDataPacket(table, true), error);
}

}  // namespace goods
