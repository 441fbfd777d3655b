/*
 * Cuts an XML text into tokens, one for each call of next(), which looks at the character at pos_
 * and passes tags on to the two tag readers. Names and raw attribute values are views into the
 * text; only decoded values and character data are copied. open_ holds the full names of the open
 * elements, so that end tags can be matched and an early end of the text noticed. The first fault
 * goes through fail(), and from then on next() answers Error.
 */
#include "xml_stream.h"

#include <algorithm>
#include <charconv>

#include "goods_file_text.h"
#include "sheet_limits.h"

namespace goods::files {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Marks where a name ends, not what XML allows in one: everything but blanks and the markup
// characters passes, bytes of non-ASCII letters included.
bool IsNameChar(char c) {
    return !IsSpace(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '"' && c != '\'';
}

}  // namespace

std::string_view LocalName(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

XmlStream::Token XmlStream::fail(std::size_t at) {
    failed_ = true;
    error_at_ = at;
    return Token::Error;
}

bool XmlStream::skipUntil(std::string_view end) {
    // pos_ moves only when end is found, so after a failure it still stands where the search
    // began.
    const std::size_t at = doc_.find(end, pos_);
    if (at == std::string_view::npos) return false;
    pos_ = at + end.size();
    return true;
}

bool XmlStream::decode(std::string_view raw, std::string& out) const {
    out.clear();
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        // No entity is longer than "&#x10FFFF;": looking further would rescan the text at
        // every '&'.
        const std::size_t semi = raw.substr(0, std::min(raw.size(), i + 12)).find(';', i);
        if (semi == std::string_view::npos) return false;
        const std::string_view ent = raw.substr(i + 1, semi - i - 1);
        if (ent == "lt") {
            out += '<';
        } else if (ent == "gt") {
            out += '>';
        } else if (ent == "amp") {
            out += '&';
        } else if (ent == "quot") {
            out += '"';
        } else if (ent == "apos") {
            out += '\'';
        } else if (ent.size() > 1 && ent[0] == '#') {
            const bool hex = ent[1] == 'x' || ent[1] == 'X';
            const std::string_view digits = ent.substr(hex ? 2 : 1);
            uint32_t code = 0;
            const auto r =
                std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // All digits must be used up: "&#65;" gives code 65, "A", while "&#6x;" stops at the x
            // and fails. Zero, surrogates and codes above 0x10FFFF are not XML characters.
            if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() ||
                code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;
            AppendUtf8(out, code);
        } else {
            // Only the five predefined names are known. An entity declared in a document type is
            // an error, because the declaration is skipped unread.
            return false;
        }
        i = semi;
    }
    return true;
}

std::optional<std::string> XmlStream::attr(std::string_view local) const {
    // attrs_ keeps the last start tag's attributes until the next one, even after an End, so ask
    // while that Start is current. If two names differ only in their prefix, the first wins.
    for (const auto& [n, v] : attrs_) {
        if (LocalName(n) != local) continue;
        std::string out;
        if (!decode(v, out)) return std::nullopt;
        return out;
    }
    return std::nullopt;
}

std::optional<std::string> XmlStream::attrValue(std::size_t i) const {
    std::string out;
    // i must be below attrCount(); it is not checked here.
    if (!decode(attrs_[i].second, out)) return std::nullopt;
    return out;
}

XmlStream::Token XmlStream::readStartTag() {
    const std::size_t tag_at = pos_;
    ++pos_;  // '<'
    const std::size_t name_at = pos_;
    while (pos_ < doc_.size() && IsNameChar(doc_[pos_])) ++pos_;
    if (pos_ == name_at) return fail(tag_at);
    // Kept with its prefix until the tag is complete, since open_ needs the full name. It is cut
    // to the local name just before returning.
    name_ = doc_.substr(name_at, pos_ - name_at);
    attrs_.clear();
    for (;;) {
        while (pos_ < doc_.size() && IsSpace(doc_[pos_])) ++pos_;
        if (pos_ >= doc_.size()) return fail(tag_at);
        if (doc_[pos_] == '>') {
            ++pos_;
            // Tested before the push, so open_ never grows past the bound. An empty element is
            // held to it as well.
            if (open_.size() >= TALVEXIO_XML_MAX_DEPTH) return fail(tag_at);
            open_.push_back(name_);
            break;
        }
        if (doc_[pos_] == '/') {
            if (pos_ + 1 >= doc_.size() || doc_[pos_ + 1] != '>') return fail(pos_);
            pos_ += 2;
            if (open_.size() >= TALVEXIO_XML_MAX_DEPTH) return fail(tag_at);
            open_.push_back(name_);
            // The element stays open for now; the next call of next() closes it and gives its End,
            // with name_ still unchanged.
            pending_end_ = true;
            break;
        }
        if (attrs_.size() >= TALVEXIO_XML_MAX_ATTRIBUTES) return fail(pos_);
        const std::size_t an_at = pos_;
        while (pos_ < doc_.size() && IsNameChar(doc_[pos_])) ++pos_;
        if (pos_ == an_at) return fail(pos_);
        const std::string_view an = doc_.substr(an_at, pos_ - an_at);
        while (pos_ < doc_.size() && IsSpace(doc_[pos_])) ++pos_;
        if (pos_ >= doc_.size() || doc_[pos_] != '=') return fail(pos_);
        ++pos_;
        while (pos_ < doc_.size() && IsSpace(doc_[pos_])) ++pos_;
        if (pos_ >= doc_.size() || (doc_[pos_] != '"' && doc_[pos_] != '\'')) return fail(pos_);
        const char quote = doc_[pos_++];
        const std::size_t end = doc_.find(quote, pos_);
        if (end == std::string_view::npos) return fail(tag_at);
        const std::string_view value = doc_.substr(pos_, end - pos_);
        if (value.find('<') != std::string_view::npos) return fail(pos_);
        std::string check;
        // A trial run: the raw value is what gets stored, and attr() decodes it on demand. As a
        // bad entity already fails here, nullopt from attr() means that the attribute is absent.
        if (!decode(value, check)) return fail(pos_);
        attrs_.emplace_back(an, value);
        pos_ = end + 1;
    }
    name_ = LocalName(name_);
    return Token::Start;
}

XmlStream::Token XmlStream::readEndTag() {
    const std::size_t tag_at = pos_;
    pos_ += 2;  // "</"
    const std::size_t name_at = pos_;
    while (pos_ < doc_.size() && IsNameChar(doc_[pos_])) ++pos_;
    const std::string_view full = doc_.substr(name_at, pos_ - name_at);
    while (pos_ < doc_.size() && IsSpace(doc_[pos_])) ++pos_;
    if (pos_ >= doc_.size() || doc_[pos_] != '>') return fail(tag_at);
    ++pos_;
    // Full names are compared, so <x:c> is not closed by </c>.
    if (open_.empty() || open_.back() != full) return fail(tag_at);
    open_.pop_back();
    name_ = LocalName(full);
    return Token::End;
}

XmlStream::Token XmlStream::next() {
    if (failed_) return Token::Error;
    if (pending_end_) {
        pending_end_ = false;
        open_.pop_back();
        return Token::End;
    }
    for (;;) {
        if (pos_ >= doc_.size()) {
            // The text may end only when every element is closed. An empty text has none open and
            // gives Eof at once.
            if (!open_.empty()) return fail(doc_.size());
            return Token::Eof;
        }
        if (doc_[pos_] != '<') {
            const std::size_t at = pos_;
            const std::size_t end = doc_.find('<', pos_);
            const std::size_t stop = end == std::string_view::npos ? doc_.size() : end;
            const std::string_view raw = doc_.substr(at, stop - at);
            pos_ = stop;
            if (open_.empty()) {
                // Only blanks may stand outside the root element.
                for (char c : raw)
                    if (!IsSpace(c)) return fail(at);
                continue;
            }
            // Blanks between elements inside the root come out as Text too, so callers must track
            // which element they are in.
            if (!decode(raw, text_)) return fail(at);
            return Token::Text;
        }
        const std::string_view rest = doc_.substr(pos_);
        const std::size_t at = pos_;
        // The order of the tests matters: "<!--" and "<![CDATA[" also begin with "<!", so they
        // have to come before the document type.
        if (rest.starts_with("<?")) {
            if (!skipUntil("?>")) return fail(at);
        } else if (rest.starts_with("<!--")) {
            if (!skipUntil("-->")) return fail(at);
        } else if (rest.starts_with("<![CDATA[")) {
            pos_ += 9;
            const std::size_t end = doc_.find("]]>", pos_);
            if (end == std::string_view::npos || open_.empty()) return fail(at);
            // Copied without decoding: in a CDATA section "&amp;" stays five characters.
            text_.assign(doc_.substr(pos_, end - pos_));
            pos_ = end + 3;
            return Token::Text;
        } else if (rest.starts_with("<!")) {
            // A document type, possibly with an internal subset in brackets: the scan stops
            // at the first of the two, so it never looks past the declaration.
            const std::size_t stop = rest.find_first_of("[>");
            if (stop == std::string_view::npos) return fail(at);
            // With an internal subset, as in <!DOCTYPE a [...]>, a plain search for ">" would stop
            // inside the first declaration, so the end looked for is "]>".
            if (rest[stop] == '[') {
                if (!skipUntil("]>")) return fail(at);
            } else {
                pos_ += stop + 1;
            }
        } else if (rest.starts_with("</")) {
            return readEndTag();
        } else {
            return readStartTag();
        }
    }
}

}  // namespace goods::files
