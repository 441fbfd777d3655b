// A link on the simulated register that works in a folder of its own, for the commands that
// write reply files into the working folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "file_bytes.h"
#include "sim_fixture.h"

namespace testing_support {

// Bytes as text, for payload comparisons: "4F43 00" style is hard to read, so letters stay
// letters and every other byte is written as <hh>.
inline std::string shown(const std::string& bytes) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x21 && c < 0x7F && c != '<') {
            out += static_cast<char>(c);
        } else {
            out += '<';
            out += hex[c >> 4];
            out += hex[c & 15];
            out += '>';
        }
    }
    return out;
}

class WorkDirTest : public SimLinkTest {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("talvexio-rep-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        SimLinkTest::SetUp();
    }
    void TearDown() override {
        SimLinkTest::TearDown();
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }

    // The payloads the register received, shown as text.
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const auto& p : payloads()) out.push_back(shown(p));
        return out;
    }

    std::filesystem::path dir, old;
};

}  // namespace testing_support
