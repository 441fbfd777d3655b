// Arbitrary bytes as an XML part. The stream must end (Eof or Error) within a number of tokens
// bounded by the length, never report a fault past the end, keep its nesting bound, and a
// document it accepts must, written out again, give the same tags, attributes and texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sheet_limits.h"
#include "xml_stream.h"

namespace {

using goods::files::XmlStream;

void check(bool ok) {
    if (!ok) std::abort();
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// The tokens of a document, adjacent texts joined and empty ones left out; false on Error.
bool Tokens(std::string_view doc, std::vector<std::string>& out, std::string* rewritten) {
    XmlStream xml(doc);
    std::string text;
    std::vector<std::string> open;
    auto flush = [&] {
        if (text.empty()) return;
        out.push_back("T" + text);
        if (rewritten) *rewritten += Escape(text);
        text.clear();
    };
    for (std::size_t steps = 0;; ++steps) {
        check(steps <= doc.size() + 2);
        const auto t = xml.next();
        check(xml.depth() <= TALVEXIO_XML_MAX_DEPTH);
        if (t == XmlStream::Token::Error) {
            check(xml.errorOffset() <= doc.size());
            check(xml.next() == XmlStream::Token::Error);
            return false;
        }
        if (t == XmlStream::Token::Eof) {
            flush();
            return true;
        }
        if (t == XmlStream::Token::Text) {
            text += xml.text();
            continue;
        }
        flush();
        // A name that is all prefix ("<a:>"), holds a colon after its prefix, or whose local
        // part starts as a declaration or an instruction would ("<a:!x>", "<a:?x>") does not
        // write back as itself.
        if (rewritten && (xml.name().empty() || xml.name().find(':') != std::string_view::npos ||
                          xml.name().front() == '!' || xml.name().front() == '?'))
            return false;
        std::string tok = (t == XmlStream::Token::Start ? "S" : "E") + std::string(xml.name());
        if (t == XmlStream::Token::Start) {
            std::string tag = "<" + std::string(xml.name());
            for (std::size_t i = 0; i < xml.attrCount(); ++i) {
                const auto v = xml.attrValue(i);
                check(v.has_value());  // checked when the tag was read
                tok += " " + std::string(xml.attrName(i)) + "=" + *v;
                tag += " " + std::string(xml.attrName(i)) + "=\"" + Escape(*v) + "\"";
            }
            if (rewritten) *rewritten += tag + ">";
            open.emplace_back(xml.name());
        } else {
            if (rewritten) *rewritten += "</" + open.back() + ">";
            open.pop_back();
        }
        out.push_back(std::move(tok));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string doc(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> first, again;
    std::string rewritten;
    if (!Tokens(doc, first, &rewritten)) return 0;
    check(Tokens(rewritten, again, nullptr));
    check(first == again);
    return 0;
}
