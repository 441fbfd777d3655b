// The command lines of the fiscal-memory reports 701-705, sent to the simulated register.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs.h"
#include "fm_reports.h"
#include "messages.h"
#include "reg_reports.h"
#include "report_fixture.h"
#include "sim_register.h"

using reports::CalDate;

namespace {

// "OC", the selector and the default access code 71594 (0x000117AA), as shown().
std::string head(const char* selector) {
    // Gives the frame text up to the payload, so a test appends just the report's own bytes. The
    // access code travels as four bytes, low byte first.
    return std::string("OC") + selector + "<aa><17><01><00>";
}

class FmReports : public testing_support::WorkDirTest {
  protected:
    // The base class is set up before the simulator is touched. The simulated X and Z print times
    // are then set to 20 ms, inside locked() because they belong to the register's state.
    void SetUp() override {
        WorkDirTest::SetUp();
        simulator->reg().locked([](sim::Register& r) {
            auto& st = r.state<sim::ReportsState>();
            st.printX = st.printZ = std::chrono::milliseconds(20);
        });
    }
    // An empty setting yields the default code. The expected lines and head() both spell that code
    // out, so a new default has to be changed there too.
    const std::string code = reports::AccessCodeOrDefault("");
};

TEST_F(FmReports, LinesAndWhatTheRegisterGets) {
    struct Case {
        const char* name;
        std::string line;
        const char* payload;
    };
    std::string l702, l702same, l703, l704, l705;
    // A date packs as (day-1) + 31*(month-1) + 372*(year-2000): 05.03.2021 gives 4 + 62 + 7812 =
    // 7878. These are ASSERTs because the table below copies the built lines.
    ASSERT_EQ(reports::FmReportDatesLine(702, code, {2021, 3, 5}, {2021, 3, 31}, l702), 0);
    // Equal ends make a valid one-day range; the same holds for the numbers 7 to 7 below.
    ASSERT_EQ(reports::FmReportDatesLine(702, code, {2021, 3, 5}, {2021, 3, 5}, l702same), 0);
    ASSERT_EQ(reports::FmReportDatesLine(703, code, {2000, 1, 1}, {2024, 2, 29}, l703), 0);
    ASSERT_EQ(reports::FmReportNumbersLine(704, code, 5, 10, l704), 0);
    ASSERT_EQ(reports::FmReportNumbersLine(705, code, 7, 7, l705), 0);
    const Case cases[] = {
        {"701", reports::FmReport701Line(code), ""},
        // 05.03.2021 packs to 7878, 31.03.2021 to 7904.
        {"702", l702, "<c6><1e><e0><1e>"},
        {"702, one day", l702same, "<c6><1e><c6><1e>"},
        // 29.02.2024 packs to 28+31+8928 = 8987.
        {"703", l703, "<00><00><1b>#"},
        {"704", l704, "<05><00><00><00><0a><00><00><00>"},
        {"705", l705, "<07><00><00><00><07><00><00><00>"},
    };
    EXPECT_EQ(cases[0].line, "execute_report;701;71594;");
    EXPECT_EQ(l702, "execute_report;702;71594;7878;7904;");
    EXPECT_EQ(l704, "execute_report;704;71594;5;10;");
    // Same order as the cases, which is why <10> stands twice: both 702 lines use it.
    const char* selectors[] = {"<0f>", "<10>", "<10>", "<11>", "<12>", "<13>"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(exec(cases[i].line), "0;");
        // Printable bytes show as themselves: 8987 is 0x231B, sent as <1b> and then 0x23, which
        // reads "#".
        EXPECT_EQ(sent().back(), head(selectors[i]) + cases[i].payload);
    }
    // One frame for each line, so no report sends an extra command before or after its own.
    EXPECT_EQ(sent().size(), std::size(cases));
}

TEST_F(FmReports, ReversedRangesAreRefusedBeforeAnythingIsSent) {
    std::string line = "stale";
    // 704 with 10 > 5: refused with 302 by the line builder, and by the link if typed.
    EXPECT_EQ(reports::FmReportNumbersLine(704, code, 10, 5, line), 302);
    // A refusal empties the output line, so a caller can't send what an earlier call left there.
    EXPECT_EQ(line, "");
    EXPECT_EQ(exec("execute_report;704;71594;10;5;"), "302;");
    EXPECT_EQ(reports::FmReportNumbersLine(705, code, 2, 1, line), 302);
    std::string bad = "stale";
    // Both dates are valid here and merely reversed, so `bad` comes back empty. It names a date
    // when that date itself is refused: one before 2000, or one the calendar lacks, such as
    // 30.02.2021.
    EXPECT_EQ(reports::FmReportDatesLine(702, code, {2021, 4, 1}, {2021, 3, 31}, line, &bad), 302);
    EXPECT_EQ(bad, "");
    EXPECT_EQ(reports::FmReportDatesLine(703, code, {1999, 12, 31}, {2021, 3, 31}, line, &bad),
              302);
    EXPECT_EQ(bad, "31.12.1999");
    EXPECT_EQ(reports::FmReportDatesLine(702, code, {2021, 1, 1}, {2021, 2, 30}, line, &bad), 302);
    EXPECT_EQ(bad, "30.02.2021");
    // The report number must suit the builder: 704 takes numbers and 702 takes dates, and the
    // wrong pairing is also refused with 302.
    EXPECT_EQ(reports::FmReportDatesLine(704, code, {2021, 1, 1}, {2021, 1, 2}, line), 302);
    EXPECT_EQ(reports::FmReportNumbersLine(702, code, 1, 2, line), 302);
    EXPECT_TRUE(sent().empty());
}

// A PC whose short dates put the year first ("2021-03-05"): the day-month-year text
// conversion refuses what such a PC shows, while the lines built from the pickers' date
// values carry the right dates whatever the separator.
TEST_F(FmReports, YearMonthDayLocaleSendsTheRightDates) {
    link->DateSep = '-';
    uint16_t packed = 0;
    // The separator matches, so it is the order of the parts that makes the conversion fail.
    EXPECT_FALSE(ecr::StrToPackDate("2021-03-05", packed, link->DateSep));
    std::string line;
    ASSERT_EQ(reports::FmReportDatesLine(702, code, {2021, 3, 5}, {2021, 3, 31}, line), 0);
    EXPECT_EQ(exec(line), "0;");
    EXPECT_EQ(sent().back(), head("<10>") + "<c6><1e><e0><1e>");
    EXPECT_EQ(ecr::PackDateToStr(7878, '-'), "05-03-2021");
    EXPECT_EQ(ecr::PackDateToStr(7904, '-'), "31-03-2021");
}

// The line itself is well formed; 305 comes from executing it after the port was closed.
TEST_F(FmReports, ClosedPortGives305) {
    link->CloseCom();
    EXPECT_EQ(exec(reports::FmReport701Line(code)), "305;");
}

TEST(FmReportSetting, AccessCodeIsFiveDigits) {
    // The code is handled as text, so the leading zero of "01234" survives.
    EXPECT_EQ(reports::AccessCodeOrDefault(""), "71594");
    EXPECT_EQ(reports::AccessCodeOrDefault("01234"), "01234");
    // Two wrong lengths, then three texts of five characters that aren't all digits. A check by
    // length alone, or by number conversion, would let " 7159" or "-7159" through.
    for (const char* bad : {"7159", "715940", "7159a", " 7159", "-7159"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(reports::IsAccessCode(bad));
        EXPECT_EQ(reports::AccessCodeOrDefault(bad), "71594");
    }
}

// The expected texts need Russian as the active language on entry. Without a range the line ends
// in a separator, with a range it does not.
TEST(FmReportSetting, LogLinesOfBothBuilds) {
    EXPECT_EQ(reports::FmReportLogLine(701), "Отчет 701;");
    EXPECT_EQ(reports::FmReportLogLine(702, "05.03.2021", "31.03.2021"),
              "Отчет 702; 05.03.2021; 31.03.2021");
    texts::SetActiveLang(texts::Lang::Ua);
    EXPECT_EQ(reports::FmReportLogLine(704, "10", "5"), "Звіт 704; 10; 5");
    // The language is shared by the whole process, so it is put back for the tests that follow.
    texts::SetActiveLang(texts::Lang::Ru);
    EXPECT_EQ(reports::CalDateText({2021, 3, 5}, '/'), "05/03/2021");
}

}  // namespace
