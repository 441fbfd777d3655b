// The line layouts of the page files: for each page the member name, the header (line 0) and,
// from line 1 on, which control each line belongs to and the form of its value. The lines come
// from the page's control table (app/control_tables.h), in its order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace profiles {

enum class Page { A, C, D, E, G };

enum class ValueForm {
    Text,      // the control's text
    Flag1,     // check box: "1" ticks, any other text unticks
    Flag0,     // check box: "0" unticks, any other text ticks
    ListPos,   // combo box item index, -1 for none
    Integer,   // spin edit value
    Date,      // the user's short date format
    Time,      // the user's long time format
    Password,  // the edit's text, kept in the file in a protected form
};

struct LayoutLine {
    std::string control;  // objectName of the control (for page C: the field of infstatus)
    ValueForm form;
    int row = 0;  // 1..64 for the cells of StringGrid2 (column 1); 0 for every other control
};

struct PageLayout {
    Page page;
    std::string member;             // "PgA.prf" ...
    std::string header;             // line 0, written as is and skipped when read
    std::vector<LayoutLine> lines;  // lines[0] is file line 1
    size_t FileLines() const { return lines.size() + 1; }
};

const PageLayout& LayoutOf(Page page);

// The file line (from 1) of a control, or 0 when the page has none of that name and row.
size_t LineOf(const PageLayout& layout, std::string_view control, int row = 0);

// The text a check box is written as.
inline std::string FlagText(bool ticked) {
    return ticked ? "1" : "0";
}
// Whether a flag line ticks its box, by the line's form.
bool FlagTicks(ValueForm form, std::string_view text);

}  // namespace profiles
