// Clock family: the register's date and time ("91" reads, "92" sets the date, "90" the time).
// The clock runs with the PC's clock, moved by what the PC has set.
#pragma once

#include <cstdint>

namespace sim {

class Register;

struct ClockState {
    std::int64_t offsetSeconds = 0;  // register time minus the PC's local time
};

struct ClockTime {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

ClockTime clockNow(Register& r);
// The register's packed forms: day-1 + 31*(month-1) + 372*(year-2000), seconds since midnight / 2.
std::uint16_t clockPackedDate(Register& r);
std::uint16_t clockPackedTime(Register& r);

}  // namespace sim
