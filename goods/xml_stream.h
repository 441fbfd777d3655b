// A small pull reader of XML documents, enough for the parts of a spreadsheet workbook: start
// and end tags with their attributes, character data (entities and CDATA decoded). Declarations,
// comments, processing instructions and a document type are skipped. Names are handed back
// without their namespace prefix. Malformed markup (an unclosed or mismatched tag, a bad entity,
// the end of the text inside a tag) ends the stream with Error and the offset where it was
// found; the reader never reads past the text it was given. Every scan moves forward, so a
// document is read in time linear in its length; nesting and attributes are bounded.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace goods::files {

class XmlStream {
  public:
    enum class Token { Start, End, Text, Eof, Error };

    // The reader keeps a view: the text must outlive it.
    // A UTF-8 signature at the start is skipped.
    explicit XmlStream(std::string_view doc) : doc_(doc) {
        if (doc_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
    }

    // The next token. An empty element (<a/>) gives Start, then End.
    Token next();

    // Start and End: the element's name without its prefix.
    std::string_view name() const { return name_; }
    // Start: the decoded value of the attribute with this name (prefix not compared).
    std::optional<std::string> attr(std::string_view local) const;
    // Start: the attributes in their order, names as written, values decoded.
    std::size_t attrCount() const { return attrs_.size(); }
    std::string_view attrName(std::size_t i) const { return attrs_[i].first; }
    std::optional<std::string> attrValue(std::size_t i) const;
    // Text: the decoded characters.
    const std::string& text() const { return text_; }
    // Error: the byte offset of the fault.
    std::size_t errorOffset() const { return error_at_; }
    // Elements open around the current position (a Start's own element included).
    std::size_t depth() const { return open_.size(); }

  private:
    Token fail(std::size_t at);
    bool skipUntil(std::string_view end);  // past end; false when it never comes
    Token readStartTag();
    Token readEndTag();
    bool decode(std::string_view raw, std::string& out) const;

    std::string_view doc_;
    std::size_t pos_ = 0;
    std::string_view name_;
    std::string text_;
    std::vector<std::pair<std::string_view, std::string_view>> attrs_;
    std::vector<std::string_view> open_;  // full names, prefix included
    bool pending_end_ = false;
    bool failed_ = false;
    std::size_t error_at_ = 0;
};

// The name without its prefix ("x:c" gives "c").
std::string_view LocalName(std::string_view name);

}  // namespace goods::files
