#include "goods_html.h"

#include "goods_file_io.h"
#include "goods_file_text.h"

namespace goods::files {

namespace {

// These lines also close the head, so the title has to be added before them and the table after
// them.
constexpr std::string_view kStyle[] = {
    "<Style type=\"text/css\">",
    "BODY { background: #FFFFFF; color: #000000;",
    " font-family: Arial;  }",
    ".ThRows { background-color: #DCDCDC;",
    "color: #000000;",
    "font-weight: bold; text-align: center;",
    "font-family: Arial; }",
    ".TrEven { background-color: #E0FFFF;",
    "color: #000000;",
    "font-family: Arial; }",
    ".TrOdd { background-color: #F5F5F5;",
    "color: #000000;",
    "font-family: Arial; }",
    ".TrFirstCol { background-color: #DCDCDC;",
    "color: #000000;",
    "text-align: center;",
    "font-family: Arial; }",
    "</STYLE>",
    "</HEAD>",
};

}  // namespace

// Works in one pass, so the ampersand of an inserted entity is not escaped again. Multi-byte UTF-8
// characters pass unchanged, since their bytes are 0x80 or above and match no case.
std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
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
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

GoodsHtml GoodsHtmlLines(std::span<const GoodsFileRow> rows, std::span<const GoodsFileColumn> shown,
                         const HtmlOptions& options, const FileStop& stop) {
    StopPoint at_stop(stop);
    GoodsHtml html;
    auto& l = html.lines;
    l.emplace_back("<html>");
    l.emplace_back("<HEAD>");
    l.emplace_back("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-16\">");
    l.push_back("<Title>Goods " + HtmlEscape(options.stamp) + " </Title>");
    for (std::string_view s : kStyle) l.emplace_back(s);
    l.emplace_back("<table border=1>");

    std::string ordnum_title = options.ordnum_title;
    std::vector<const GoodsFileColumn*> cols;
    for (const GoodsFileColumn& c : shown) {
        if (c.field == Field::ordnum)
            ordnum_title = c.title;
        else
            cols.push_back(&c);
    }
    l.emplace_back("<tr>");
    l.push_back("<td  class=\"ThRows\" >" + HtmlEscape(ordnum_title) + "</td>");
    for (const GoodsFileColumn* c : cols)
        l.push_back("<td  class=\"ThRows\" >" + HtmlEscape(c->title) + "</td>");
    l.emplace_back("</tr>");
    l.emplace_back("<tr>");
    l.push_back("<td  class=\"TrFirstCol\" >" + std::string(FieldName(Field::ordnum)) + "</td>");
    for (const GoodsFileColumn* c : cols)
        l.push_back("<td  class=\"TrFirstCol\" >" + std::string(FieldName(c->field)) + "</td>");
    l.emplace_back("</tr>");

    html.first_record = l.size();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        at_stop();
        const std::string_view cell =
            r % 2 == 0 ? "<td  class=\"TrOdd\">" : "<td  class=\"TrEven\">";
        std::string line = "<tr><td class=\"TrFirstCol\">" + std::to_string(r + 1) + "</td>";
        for (const GoodsFileColumn* c : cols) {
            line += cell;
            line += HtmlEscape(FieldText(rows[r], c->field, options.decimal_sep));
            line += "</td>";
        }
        line += "</tr>";
        l.push_back(std::move(line));
    }
    html.records = rows.size();
    l.emplace_back("</table>");
    l.emplace_back("</html>");
    return html;
}

std::string HtmlFileBytes(const std::vector<std::string>& lines, const FileStop& stop) {
    StopPoint at_stop(stop);
    std::string out = "\xFF\xFE";
    auto put = [&](char16_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    for (const std::string& line : lines) {
        at_stop();
        for (char16_t u : Utf8ToUtf16Replacing(line)) put(u);
        put(u'\r');
        put(u'\n');
    }
    return out;
}

bool WriteGoodsHtml(const std::filesystem::path& path, const GoodsHtml& html, std::string* error,
                    const FileStop& stop) {
    const std::string bytes = HtmlFileBytes(html.lines, stop);
    StopPoint(stop).now();
    return WriteGoodsFile(path, bytes, error);
}

}  // namespace goods::files
