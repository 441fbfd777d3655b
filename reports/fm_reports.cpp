/*
 * Builds the command lines for the printed reports and their log text, and settles which access
 * code goes into them. The two range builders check the report number and the order of the limits
 * before composing anything, and dates go through PackCalDate on the way. Nothing is sent from
 * here: callers get text, or 302.
 */
#include "fm_reports.h"

#include "codecs.h"
#include "window_messages.h"

namespace reports {

bool IsAccessCode(std::string_view text) {
    if (text.size() != 5) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string AccessCodeOrDefault(std::string_view stored) {
    return std::string(IsAccessCode(stored) ? stored : kAccessCodeDefault);
}

bool PackCalDate(const CalDate& date, uint16_t& packed) {
    // The link's own check of calendar dates, fed with a text we build ourselves.
    return ecr::StrToPackDate(CalDateText(date, '.'), packed, '.');
}

std::string CalDateText(const CalDate& date, char dateSep) {
    auto two = [](int v) {
        std::string s = std::to_string(v);
        // The lower bound keeps a negative value as "-3" instead of "0-3".
        return v >= 0 && v < 10 ? "0" + s : s;
    };
    return two(date.day) + dateSep + two(date.month) + dateSep + std::to_string(date.year);
}

// The code is inserted as given; a semicolon in it would shift the fields, so pass it through
// AccessCodeOrDefault first.
std::string FmReport701Line(std::string_view accessCode) {
    return "execute_report;701;" + std::string(accessCode) + ";";
}

int FmReportDatesLine(int report, std::string_view accessCode, const CalDate& start,
                      const CalDate& end, std::string& line, std::string* bad) {
    // Both outputs are cleared before any check, so a refusal can't leave an earlier command in
    // line. An empty bad with 302 means the order or the report number was refused.
    line.clear();
    if (bad) bad->clear();
    if (report != 702 && report != 703) return 302;
    uint16_t from = 0;
    uint16_t to = 0;
    if (!PackCalDate(start, from)) {
        if (bad) *bad = CalDateText(start);
        return 302;
    }
    if (!PackCalDate(end, to)) {
        if (bad) *bad = CalDateText(end);
        return 302;
    }
    // Packed dates grow with the calendar date, so their order is the dates' order.
    if (from > to) return 302;
    line = "execute_report;" + std::to_string(report) + ";" + std::string(accessCode) + ";" +
           std::to_string(from) + ";" + std::to_string(to) + ";";
    return 0;
}

int FmReportNumbersLine(int report, std::string_view accessCode, int32_t start, int32_t end,
                        std::string& line) {
    line.clear();
    if (report != 704 && report != 705) return 302;
    // Only the order is checked: 7 to 7 is accepted, and so are zero or negative numbers.
    if (start > end) return 302;
    line = "execute_report;" + std::to_string(report) + ";" + std::string(accessCode) + ";" +
           std::to_string(start) + ";" + std::to_string(end) + ";";
    return 0;
}

std::string FmReportLogLine(int report, std::string_view start, std::string_view end) {
    std::string line(texts::WText(texts::WMsg::Report));
    line += " " + std::to_string(report) + ";";
    // Report 701 has no range, so its start and end are ignored even when given.
    if (report != 701) line += " " + std::string(start) + "; " + std::string(end);
    return line;
}

}  // namespace reports
