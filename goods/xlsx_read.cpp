// The .xlsx reader: the workbook's parts are found through their relationships, the sheet's
// cells are read in one pass of the XML stream reader.
#include <zip.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "goods_file_io.h"
#include "goods_file_text.h"
#include "sheet_readers.h"
#include "window_messages.h"
#include "xml_stream.h"

namespace goods::files {

namespace {

using texts::WMsg;
using texts::WText;

// Closes with zip_discard rather than zip_close: the archive is only read, so nothing is written
// back and the destructor has no write error to handle.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Reads one sheet of one archive into the SheetRead given at construction. read() drives the other
// methods in a fixed order: archive, relationships, sheet list, shared strings, cells. A step that
// fails fills result_ first and then returns false, which read() hands straight up. One object
// serves one read, since read_bytes_ and shared_ are not set back.
class Workbook {
  public:
    Workbook(const std::filesystem::path& path, SheetRead& result, const ColumnFilter& keep,
             const FileStop& stop)
        : path_(path), result_(result), builder_(result.table, keep), stop_(stop) {}

    // The archive: the file, or the bytes given instead (path_ then only names it).
    bool open() {
        int err = 0;
        zip_t* z = nullptr;
        if (bytes_) {
            zip_error_t ze;
            zip_error_init(&ze);
            // The 0 tells libzip not to free the buffer: the bytes stay the caller's and must live
            // as long as zip_.
            zip_source_t* src = zip_source_buffer_create(bytes_->data(), bytes_->size(), 0, &ze);
            if (src) {
                z = zip_open_from_source(src, ZIP_RDONLY, &ze);
                // An opened archive owns its source. After a failed open the source is still ours
                // and has to be freed here.
                if (!z) zip_source_free(src);
            }
            err = zip_error_code_zip(&ze);
            zip_error_fini(&ze);
        } else {
            z = zip_open(path_.c_str(), ZIP_RDONLY, &err);
        }
        if (!z) {
            zip_error_t ze;
            zip_error_init_with_code(&ze, err);
            // Copied into a string at once, since the text belongs to ze and goes with
            // zip_error_fini.
            const std::string why = zip_error_strerror(&ze);
            zip_error_fini(&ze);
            // A file that cannot be read is Unreadable, one that is no zip archive is WrongKind
            // with its own message, and any other error goes through damaged() with the library's
            // reason.
            if (err == ZIP_ER_OPEN || err == ZIP_ER_READ || err == ZIP_ER_NOENT) {
                result_.failure = GoodsImport::Failure::Unreadable;
                result_.error = Format(WText(WMsg::GfReadError), {path_.string(), why});
                return false;
            }
            if (err == ZIP_ER_NOZIP) {
                result_.failure = GoodsImport::Failure::WrongKind;
                result_.error = Format(WText(WMsg::GfNotSpreadsheet), {ShownName(path_)});
                return false;
            }
            return damaged(Format(WText(WMsg::GfZipUnreadable), {why}));
        }
        zip_.reset(z);
        return true;
    }

    // The result is false in every case, so a caller can write "return damaged(...)". markup(),
    // tooManyTexts() and tooManyCells() pass it on in the same way.
    bool damaged(const std::string& reason) {
        result_.failure = GoodsImport::Failure::WrongKind;
        result_.error = Format(WText(WMsg::GfDamaged), {ShownName(path_), reason});
        return false;
    }

    // A member's bytes; false (and the result filled) when it is missing or cannot be read,
    // unless optional and missing.
    bool part(const std::string& name, std::string& out, bool optional = false) {
        // Names are compared without regard to case, so a target "xl/Workbook.xml" finds the
        // member "xl/workbook.xml".
        const zip_int64_t idx = zip_name_locate(zip_.get(), name.c_str(), ZIP_FL_NOCASE);
        if (idx < 0) {
            // out stays as the caller made it, which is an empty string here. XmlStream gives Eof
            // at once for an empty text, so a missing optional part reads like one without
            // entries.
            if (optional) return true;
            return damaged(Format(WText(WMsg::GfPartMissing), {name}));
        }
        zip_stat_t st;
        zip_stat_init(&st);
        // The size is needed for the bound below and for the buffer, so a member that does not
        // state one is refused.
        if (zip_stat_index(zip_.get(), static_cast<zip_uint64_t>(idx), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_SIZE))
            return damaged(Format(WText(WMsg::GfZipUnreadable), {zip_strerror(zip_.get())}));
        // The parts read together stay within the bound on bytes.
        if (st.size > kSheetMaxBytes - read_bytes_)
            return damaged(Format(WText(WMsg::GfPartTooLarge), {name}));
        // The sum never passes kSheetMaxBytes, which keeps the subtraction above from wrapping
        // around. With a bound of 100 and 70 read, a part of 31 is refused and one of 30 brings
        // the sum to exactly 100.
        read_bytes_ += static_cast<std::size_t>(st.size);
        zip_file_t* f = zip_fopen_index(zip_.get(), static_cast<zip_uint64_t>(idx), 0);
        if (!f) return damaged(Format(WText(WMsg::GfZipUnreadable), {zip_strerror(zip_.get())}));
        out.resize(static_cast<std::size_t>(st.size));
        std::size_t got = 0;
        bool ok = true;
        // zip_fread may give fewer bytes than asked for, so the loop runs until the buffer is
        // full. A 0 means the data ended before the stated size and a negative value is an error;
        // both fail the part.
        while (got < out.size()) {
            const zip_int64_t n = zip_fread(f, out.data() + got, out.size() - got);
            if (n <= 0) {
                ok = false;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        // One byte more would mean the stored size lied.
        char extra;
        if (ok && got == out.size() && zip_fread(f, &extra, 1) != 0) ok = false;
        if (got != out.size()) ok = false;
        // Taken before zip_fclose, because the error belongs to the open member f.
        const std::string why = ok ? "" : zip_error_strerror(zip_file_get_error(f));
        zip_fclose(f);
        if (!ok) return damaged(Format(WText(WMsg::GfZipUnreadable), {why}));
        return true;
    }

    bool tooManyTexts() {
        return damaged(Format(WText(WMsg::GfTooManyTexts), {std::to_string(kSheetMaxStrings)}));
    }
    bool tooManyCells() {
        return damaged(Format(WText(WMsg::GfTooManyCells), {std::to_string(kSheetMaxCells)}));
    }

    bool markup(const std::string& part, const XmlStream& xml) {
        return damaged(Format(WText(WMsg::GfBadMarkup), {part, std::to_string(xml.errorOffset())}));
    }

    // Id -> target of a relationships part, targets resolved against the folder base.
    bool relations(const std::string& rels_part, const std::string& base,
                   std::map<std::string, std::pair<std::string, std::string>>& out, bool optional) {
        // Must outlive xml, which keeps only a view of it; the other readers below declare their
        // text first for the same reason.
        std::string doc;
        if (!part(rels_part, doc, optional)) return false;
        XmlStream xml(doc);
        for (;;) {
            stop_();
            const auto t = xml.next();
            if (t == XmlStream::Token::Eof) break;
            if (t == XmlStream::Token::Error) return markup(rels_part, xml);
            if (t != XmlStream::Token::Start || xml.name() != "Relationship") continue;
            const auto id = xml.attr("Id");
            const auto target = xml.attr("Target");
            // An entry without an Id or a Target cannot be followed, so it is passed over and does
            // not fail the file.
            if (!id || !target) continue;
            // The pair holds the resolved path first and the type second. A repeated Id replaces
            // the earlier entry.
            out[*id] = {Resolve(base, *target), xml.attr("Type").value_or("")};
        }
        return true;
    }

    // A leading slash means a path from the archive's root; other targets start at base. With base
    // "xl/" and target "../xl/worksheets/sheet1.xml" the list goes from "xl" to empty, then fills
    // up to "xl/worksheets/sheet1.xml". A ".." with nothing left to drop is ignored, so the result
    // cannot climb above the root.
    static std::string Resolve(const std::string& base, const std::string& target) {
        std::string path = target.starts_with("/") ? target.substr(1) : base + target;
        // Folds "a/../b" and "./".
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (start <= path.size()) {
            // Without a further slash, find gives npos and min turns it into the end of path.
            // start then becomes size + 1, which ends the loop.
            const std::size_t slash = std::min(path.find('/', start), path.size());
            const std::string seg = path.substr(start, slash - start);
            if (seg == "..") {
                if (!parts.empty()) parts.pop_back();
            } else if (!seg.empty() && seg != ".") {
                parts.push_back(seg);
            }
            start = slash + 1;
        }
        std::string out;
        for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
        return out;
    }

    // Keeps the closing slash, because Resolve joins base and target as they are:
    // "xl/workbook.xml" gives "xl/", and a name without a folder gives an empty base.
    static std::string Folder(const std::string& part) {
        const std::size_t slash = part.rfind('/');
        return slash == std::string::npos ? "" : part.substr(0, slash + 1);
    }

    // Follows the package format's rule for where a part's relationships lie: "xl/workbook.xml"
    // gives "xl/_rels/workbook.xml.rels".
    static std::string RelsOf(const std::string& part) {
        const std::size_t slash = part.rfind('/');
        const std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
        const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
        return dir + "_rels/" + file + ".rels";
    }

    bool read(std::string_view sheet_name, const std::string_view* bytes = nullptr) {
        bytes_ = bytes;
        if (!open()) return false;
        // The workbook part: named by the package's relationships, else the usual place.
        std::map<std::string, std::pair<std::string, std::string>> root;
        if (!relations("_rels/.rels", "", root, true)) return false;
        std::string wb_part = "xl/workbook.xml";
        // Only the end of the type is compared, so the namespace in front of it may differ. If
        // several entries match, the last in the order of their ids wins.
        for (const auto& [id, rel] : root)
            if (rel.second.ends_with("/officeDocument")) wb_part = rel.first;

        std::string wb;
        if (!part(wb_part, wb)) return false;
        std::optional<std::string> sheet_rel;
        {
            XmlStream xml(wb);
            for (;;) {
                const auto t = xml.next();
                if (t == XmlStream::Token::Eof) break;
                if (t == XmlStream::Token::Error) return markup(wb_part, xml);
                if (t != XmlStream::Token::Start || xml.name() != "sheet") continue;
                const auto name = xml.attr("name");
                // The first match that has an id wins. Blanks around the workbook's name are
                // ignored, while sheet_name is compared as given. attr() looks at local names, so
                // "id" finds r:id and does not mix it up with sheetId.
                if (name && EqualNoCase(TrimBlanks(*name), sheet_name) && !sheet_rel)
                    sheet_rel = xml.attr("id");
            }
        }
        // A missing sheet is a failure kind of its own, not damage. For the sheet "Goods" the
        // message ends in "SELECT * FROM [Goods$]!".
        if (!sheet_rel) {
            result_.failure = GoodsImport::Failure::NoSheet;
            result_.error = std::string(WText(WMsg::GfQueryFailed)) + "SELECT * FROM [" +
                            std::string(sheet_name) + "$]!";
            return false;
        }
        std::map<std::string, std::pair<std::string, std::string>> rels;
        if (!relations(RelsOf(wb_part), Folder(wb_part), rels, false)) return false;
        // The sheet list holds only a relationship id; the path of the sheet's part comes from the
        // workbook's relationships.
        const auto it = rels.find(*sheet_rel);
        if (it == rels.end()) return damaged(Format(WText(WMsg::GfPartMissing), {*sheet_rel}));
        const std::string sheet_part = it->second.first;
        std::string shared_part;
        for (const auto& [id, rel] : rels)
            if (rel.second.ends_with("/sharedStrings")) shared_part = rel.first;
        // Has to run before cells(). A cell names a shared string by its position in the list, and
        // that position is the table's index only if no other text was added earlier.
        if (!shared_part.empty() && !sharedStrings(shared_part)) return false;
        return cells(sheet_part);
    }

    // Every <t> of a string item, phonetic runs left out.
    bool sharedStrings(const std::string& name) {
        std::string doc;
        // A part that is named but missing counts as an empty list. shared_ then stays 0, and a
        // cell that points into the list is refused in makeCell().
        if (!part(name, doc, true)) return false;
        XmlStream xml(doc);
        std::string cur;
        bool in_si = false, in_t = false;
        int phonetic = 0;
        for (;;) {
            stop_();
            const auto t = xml.next();
            if (t == XmlStream::Token::Eof) break;
            if (t == XmlStream::Token::Error) return markup(name, xml);
            if (t == XmlStream::Token::Start) {
                // Cleared per item and then added to, since an item may be split into runs:
                // <t>ab</t> and <t>cd</t> in one <si> give "abcd".
                if (xml.name() == "si") in_si = true, cur.clear();
                if (xml.name() == "rPh") ++phonetic;
                if (xml.name() == "t") in_t = true;
            } else if (t == XmlStream::Token::End) {
                if (xml.name() == "si") {
                    in_si = false;
                    uint32_t index = 0;
                    // An empty item is added as well: leaving one out would shift the index of
                    // every string after it. Unescape sees the joined text, so an escape split
                    // between two runs is still found.
                    if (!result_.table.addText(Unescape(cur), index)) return tooManyTexts();
                    ++shared_;
                }
                if (xml.name() == "rPh") --phonetic;
                if (xml.name() == "t") in_t = false;
            } else if (t == XmlStream::Token::Text && in_si && in_t && phonetic == 0) {
                cur += xml.text();
            }
        }
        return true;
    }

    // "_xHHHH_" stands for the character HHHH in the workbook's strings.
    static std::string Unescape(const std::string& s) {
        if (s.find("_x") == std::string::npos) return s;
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // The form takes seven characters. "_x000D_" gives v = 13, a carriage return.
            // "_x005F_x000D_" gives "_" and then the plain rest "x000D_", so a text that looks
            // like an escape can be written too.
            if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
                unsigned v = 0;
                bool hex = true;
                for (std::size_t k = 2; k < 6; ++k) {
                    const char c = s[i + k];
                    v <<= 4;
                    if (c >= '0' && c <= '9')
                        v |= static_cast<unsigned>(c - '0');
                    else if (c >= 'a' && c <= 'f')
                        v |= static_cast<unsigned>(c - 'a' + 10);
                    else if (c >= 'A' && c <= 'F')
                        v |= static_cast<unsigned>(c - 'A' + 10);
                    else
                        hex = false;
                }
                // A surrogate half is no character and has no valid UTF-8 form. It is left as
                // written, like a group with a digit that is not hexadecimal.
                if (hex && !(v >= 0xD800 && v <= 0xDFFF)) {
                    AppendUtf8(out, v);
                    // Six here and one from the loop's own step pass over all seven characters.
                    i += 6;
                    continue;
                }
            }
            out += s[i];
        }
        return out;
    }

    // "BC12": column 54 (from 0) and row 12; false for anything else.
    static bool CellRef(std::string_view ref, int& col, int& row) {
        std::size_t i = 0;
        long c = 0;
        while (i < ref.size() &&
               ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
            // Letters are digits from 1 to 26 in base 26: for "BC", B gives 2 and C gives 2 * 26 +
            // 3 = 55, which is column 54 counted from 0. Setting bit 0x20 makes a capital small,
            // so "bc" reads the same.
            c = c * 26 + ((ref[i] | 0x20) - 'a' + 1);
            // 16384 columns and 1048576 rows are the format's limits. Testing inside the loop
            // stops a long reference before the number can overflow.
            if (c > 16384) return false;
            ++i;
        }
        if (i == 0 || i == ref.size()) return false;
        long r = 0;
        for (; i < ref.size(); ++i) {
            if (ref[i] < '0' || ref[i] > '9') return false;
            r = r * 10 + (ref[i] - '0');
            if (r > 1048576) return false;
        }
        if (r < 1) return false;
        // Written only once the whole reference has passed, so a failed call leaves the caller's
        // values alone.
        col = static_cast<int>(c - 1);
        row = static_cast<int>(r);
        return true;
    }

    // Keeps the same range as CellRef, 1 to 1048576, with digits only and no blanks or sign. row
    // is written only on success.
    static bool RowNumber(std::string_view text, int& row) {
        long r = 0;
        if (text.empty()) return false;
        for (char ch : text) {
            if (ch < '0' || ch > '9') return false;
            r = r * 10 + (ch - '0');
            if (r > 1048576) return false;
        }
        if (r < 1) return false;
        row = static_cast<int>(r);
        return true;
    }

    // One pass with a flag for each element of interest that is open. Text is taken only inside
    // <v>, or inside a <t> of <is>, so the formula in an <f> is dropped. Rows, and the cells
    // within a row, must come in rising order, because they go to builder_ as they are met.
    bool cells(const std::string& name) {
        std::string doc;
        if (!part(name, doc)) return false;
        XmlStream xml(doc);
        int row_no = 0, col_no = -1;
        bool in_data = false, in_row = false, in_cell = false, in_v = false, in_is = false,
             in_t = false;
        int phonetic = 0;
        std::string type, value, inline_text;
        auto bad = [&](const std::string& what) {
            return damaged(Format(WText(WMsg::GfBadMarkup), {name, what}));
        };
        for (;;) {
            stop_();
            const auto t = xml.next();
            if (t == XmlStream::Token::Eof) break;
            if (t == XmlStream::Token::Error) return markup(name, xml);
            const std::string_view el = xml.name();
            if (t == XmlStream::Token::Start) {
                if (el == "sheetData") {
                    in_data = true;
                } else if (in_data && el == "row") {
                    // A row without a number follows the one before it: after row 5 it is row 6.
                    // Rows may be left out, but a second row 5 is refused.
                    int r = row_no + 1;
                    if (const auto a = xml.attr("r"); a && !RowNumber(*a, r)) return bad(*a);
                    if (r <= row_no) return bad("row " + std::to_string(r));
                    row_no = r;
                    col_no = -1;
                    in_row = true;
                    builder_.startRow(row_no);
                } else if (in_row && el == "c") {
                    // A cell without a reference takes the next column, so after C it is D. One
                    // with a reference may skip columns but must name the row it stands in: "C7"
                    // inside row 6 is refused.
                    int c = col_no + 1, r = row_no;
                    if (const auto a = xml.attr("r"); a && (!CellRef(*a, c, r) || r != row_no))
                        return bad(*a);
                    if (c <= col_no) return bad(xml.attr("r").value_or(""));
                    col_no = c;
                    in_cell = true;
                    // No type means a number. type, value and inline_text live longer than the
                    // cell, so they are reset here; otherwise an empty cell would take over the
                    // text of the one before it.
                    type = xml.attr("t").value_or("n");
                    value.clear();
                    inline_text.clear();
                } else if (in_cell && el == "v") {
                    in_v = true;
                } else if (in_cell && el == "is") {
                    in_is = true;
                } else if (in_is && el == "rPh") {
                    ++phonetic;
                } else if (in_is && el == "t") {
                    in_t = true;
                }
            } else if (t == XmlStream::Token::End) {
                if (el == "sheetData") {
                    in_data = false;
                } else if (in_row && !in_cell && el == "row") {
                    in_row = false;
                    builder_.endRow();
                } else if (in_cell && el == "c") {
                    in_cell = false;
                    SheetCell cell;
                    cell.col = static_cast<uint32_t>(col_no);
                    std::string why;
                    // Cells in columns the filter drops are checked too, so a bad value there
                    // still fails the file. keeps() only decides whether a text of the cell's own
                    // is stored.
                    if (!makeCell(type, value, inline_text, builder_.keeps(cell.col), cell, name,
                                  why))
                        return damaged(why);
                    if (cell.kind != SheetCell::Kind::Empty && !builder_.add(cell))
                        return tooManyCells();
                } else if (el == "v") {
                    in_v = false;
                } else if (el == "is") {
                    in_is = false;
                } else if (in_is && el == "rPh") {
                    --phonetic;
                } else if (el == "t") {
                    in_t = false;
                }
            } else if (t == XmlStream::Token::Text) {
                // Added, not assigned: a comment or a CDATA section within <v> splits its content
                // into several Text tokens.
                if (in_v) value += xml.text();
                if (in_is && in_t && phonetic == 0) inline_text += xml.text();
            }
        }
        return true;
    }

    // False with the reason in why for a value that its cell type cannot hold. A text of its
    // own is stored only for a cell that is kept.
    bool makeCell(const std::string& type, const std::string& value, const std::string& inline_text,
                  bool keep, SheetCell& cell, const std::string& where, std::string& why) {
        // Set in advance, so the plain "return false" of the Bool and number branches already has
        // its reason. The other failures replace it.
        why = Format(WText(WMsg::GfBadMarkup), {where, value});
        using K = SheetCell::Kind;
        auto own = [&](const std::string& text) {
            cell.kind = K::Text;
            // With keep false the cell still becomes Text but adds nothing to the table, so
            // dropped columns do not use up the bound on texts.
            if (!keep || result_.table.addText(Unescape(text), cell.text)) return true;
            why = Format(WText(WMsg::GfTooManyTexts), {std::to_string(kSheetMaxStrings)});
            return false;
        };
        if (type == "inlineStr") {
            // There is no test for an empty value here: an inline string without characters gives
            // a Text cell, while the other types leave cell.kind untouched.
            return own(inline_text);
        } else if (type == "s") {
            if (value.empty()) return true;
            int64_t idx = -1;
            // With shared_ at 3 the indexes 0 to 2 pass, and -1 or 3 fails. Without the upper test
            // an index could land on a text that cells() added later, or past the table's end.
            if (!ParseIntText(TrimBlanks(value), idx) || idx < 0 ||
                static_cast<uint64_t>(idx) >= shared_) {
                why = Format(WText(WMsg::GfNoSharedString), {value});
                return false;
            }
            cell.kind = K::Text;
            cell.text = static_cast<uint32_t>(idx);  // the shared text itself, not a copy
        } else if (type == "str" || type == "e" || type == "d") {
            // A formula's text, an error value or an ISO date: kept as text.
            if (value.empty()) return true;
            return own(value);
        } else if (type == "b") {
            if (value.empty()) return true;
            const std::string_view v = TrimBlanks(value);
            if (v != "0" && v != "1") return false;
            cell.kind = K::Bool;
            cell.boolean = v == "1";
        } else {
            // Takes "n" and also any type not named above. A comma is refused before
            // ParseFloatText sees the text, so "1,5" fails the file.
            const std::string_view v = TrimBlanks(value);
            if (v.empty()) return true;
            double d = 0;
            if (v.find(',') != std::string_view::npos || !ParseFloatText(v, d)) return false;
            cell.kind = K::Number;
            cell.number = d;
        }
        return true;
    }

  private:
    // A reference, like result_: both objects must outlive the Workbook.
    const std::filesystem::path& path_;
    SheetRead& result_;
    SheetBuilder builder_;
    StopPoint stop_;
    // Null when the archive is read from path_. Otherwise it points at the caller's view, which is
    // not copied.
    const std::string_view* bytes_ = nullptr;
    ZipPtr zip_;
    // Stated sizes of the parts read so far, added up over the whole archive and never above
    // kSheetMaxBytes.
    std::size_t read_bytes_ = 0;
    std::size_t shared_ = 0;  // the shared strings: the table's first texts
};

}  // namespace

SheetRead ReadXlsxSheet(const std::filesystem::path& path, std::string_view sheet,
                        const ColumnFilter& keep, const FileStop& stop) {
    SheetRead result;
    Workbook wb(path, result, keep, stop);
    // Rows and texts read before the failure are dropped, while failure and error stay in result
    // for the caller.
    if (!wb.read(sheet)) result.table.clear();
    return result;
}

SheetRead ReadXlsxSheetBytes(std::string_view bytes, const std::filesystem::path& name,
                             std::string_view sheet, const ColumnFilter& keep,
                             const FileStop& stop) {
    SheetRead result;
    Workbook wb(name, result, keep, stop);
    // bytes is a parameter and so outlives wb, which keeps the pointer valid until the archive is
    // closed.
    if (!wb.read(sheet, &bytes)) result.table.clear();
    return result;
}

}  // namespace goods::files
