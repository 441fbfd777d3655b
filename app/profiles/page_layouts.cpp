#include "page_layouts.h"

#include "../control_tables.h"

namespace profiles {

namespace {

// The lines follow the page's control table: each saved control in table order, a grid one
// line a cell.
PageLayout layoutFrom(Page page, std::string member, std::string header) {
    PageLayout l{page, std::move(member), std::move(header), {}};
    for (const app::controls::Control& c : app::controls::TableOf(page).rows) {
        if (!c.save.saved) continue;
        if (c.save.rows == 0) l.lines.push_back({c.name, c.save.form});
        for (int row = 1; row <= c.save.rows; ++row) l.lines.push_back({c.name, c.save.form, row});
    }
    return l;
}

PageLayout pageA() {
    return layoutFrom(Page::A, "PgA.prf", "Page A; Info about ECR;");
}
// The saver writes the status record's fields; the flags are "1" or "0" there already.
PageLayout pageC() {
    return layoutFrom(Page::C, "PgC.prf", "Page C; Status info");
}
PageLayout pageD() {
    return layoutFrom(Page::D, "PgD.prf", "Page D; Setting;");
}
PageLayout pageE() {
    return layoutFrom(Page::E, "PgE.prf", "Page E;Receipt parameters;");
}
PageLayout pageG() {
    return layoutFrom(Page::G, "PgG.prf", "Page G; Etc;");
}

}  // namespace

const PageLayout& LayoutOf(Page page) {
    // Built on the first call, and safely so if several threads arrive together. The references
    // returned stay valid while the program runs, so callers may keep them.
    static const PageLayout a = pageA(), c = pageC(), d = pageD(), e = pageE(), g = pageG();
    switch (page) {
        case Page::A:
            return a;
        case Page::C:
            return c;
        case Page::D:
            return d;
        case Page::E:
            return e;
        case Page::G:
            // Leaves the switch for the return below, which gives every path a result; a value
            // outside the enumeration would also get page G.
            break;
    }
    return g;
}

// Counts from 1, which is also the index in the decoded lines, where the header is 0; that leaves
// 0 free to mean not found. Both control and row must match, and the first match wins.
size_t LineOf(const PageLayout& layout, std::string_view control, int row) {
    for (size_t i = 0; i < layout.lines.size(); ++i)
        if (layout.lines[i].control == control && layout.lines[i].row == row) return i + 1;
    return 0;
}

// The forms differ on unexpected text: "" or "2" ticks a Flag0 line but not a Flag1 line. Any form
// other than Flag0 gets the Flag1 rule, so callers should pass flag forms only.
bool FlagTicks(ValueForm form, std::string_view text) {
    return form == ValueForm::Flag0 ? text != "0" : text == "1";
}

}  // namespace profiles
