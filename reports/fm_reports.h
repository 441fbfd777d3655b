// The fiscal-memory reports 701 to 705 that the register prints: their command lines, the
// message-log line of each, and the service-report access code setting.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace reports {

// The access code: five decimal digits, kept in the settings file.
inline constexpr std::string_view kAccessCodeDefault = "71594";
inline constexpr std::string_view kAccessCodeSection = "Options";
inline constexpr std::string_view kAccessCodeKey = "FmAccessCode";
bool IsAccessCode(std::string_view text);
// The stored setting when it is five decimal digits, otherwise the default.
std::string AccessCodeOrDefault(std::string_view stored);

// A calendar date as the date pickers give it; never through a locale's date text.
struct CalDate {
    int year = 2000;
    int month = 1;
    int day = 1;
};
// The register's packed date; false for a date that is not a calendar date from 01.01.2000
// or does not fit 16 bits.
bool PackCalDate(const CalDate& date, uint16_t& packed);
// dd.mm.yyyy with the given separator, for the message log.
std::string CalDateText(const CalDate& date, char dateSep = '.');

// "execute_report;701;<code>;".
std::string FmReport701Line(std::string_view accessCode);
// 702 and 703: "execute_report;70x;<code>;<packed start>;<packed end>;". 0 and the line, or
// 302 (nothing to send) for another report number, a date that cannot be packed, or a start
// after the end; *bad then holds the date text that failed (empty for the order).
int FmReportDatesLine(int report, std::string_view accessCode, const CalDate& start,
                      const CalDate& end, std::string& line, std::string* bad = nullptr);
// 704 and 705: "execute_report;70x;<code>;<start>;<end>;". 0 and the line, or 302 for another
// report number or a start after the end (the link refuses that order too).
int FmReportNumbersLine(int report, std::string_view accessCode, int32_t start, int32_t end,
                        std::string& line);

// The message-log line before a report: "Отчет 701;" or "Отчет 70x; <start>; <end>".
std::string FmReportLogLine(int report, std::string_view start = {}, std::string_view end = {});

}  // namespace reports
