// What the command before can leave in the link's switches (KeepData, NoSave, BulkNoSave, the
// reply file's name): the cases for a test that a command sets its own whatever was left.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ecr_link.h"

namespace testing_support {

struct SwitchesLeft {
    const char* what;
    std::function<void()> run;
};

// exec runs one command line on link.
inline std::vector<SwitchesLeft> switchesLeftBy(std::function<void(const std::string&)> exec,
                                                ecr::EcrLink& link) {
    return {
        {"nothing", [] {}},
        {"get_status;", [exec] { exec("get_status;"); }},
        {"get_last_receipt_number;", [exec] { exec("get_last_receipt_number;"); }},
        {"get_report; into x1.bin", [exec] { exec("get_report;"); }},
        {"a read with NoSave", [exec] { exec("Get_PLU_info;1;"); }},
        {"switches left at their worst",
         [&link] {
             link.KeepData = 'x';
             link.BulkNoSave = true;
             link.NoSave = true;
             link.SaveFileName = "x1.bin";
         }},
    };
}

}  // namespace testing_support
