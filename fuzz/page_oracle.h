// The property of a page file, shared by the page-file and the archive fuzzers: a file the
// codec accepts writes back (passwords sealed again) and reads again to the same values.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "page_codec.h"
#include "page_layouts.h"
#include "password_vault.h"

namespace fuzz_pages {

inline void check(bool ok) {
    if (!ok) std::abort();
}

// One key for the whole run, in a private folder made at start.
inline profiles::PasswordVault& Vault() {
    static profiles::PasswordVault* vault = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "fuzz-vault-XXXXXX").string();
        check(::mkdtemp(dir.data()) != nullptr);
        auto* v = new profiles::PasswordVault(std::filesystem::path(dir) / "profile.key");
        std::string stored, why;
        check(v->Protect("x", &stored, &why));  // makes the key
        return v;
    }();
    return *vault;
}

inline constexpr profiles::Page kPages[] = {profiles::Page::A, profiles::Page::C, profiles::Page::D,
                                            profiles::Page::E, profiles::Page::G};

inline void CheckPage(const profiles::PageLayout& layout, std::string_view bytes) {
    profiles::PasswordVault& vault = Vault();
    profiles::ParsedPage page;
    std::string message;
    if (!profiles::ParsePageFile(layout, bytes, vault, &page, &message)) {
        check(!message.empty());
        return;
    }
    check(page.values.size() == layout.lines.size());
    check(!page.other_key && page.key_problem.empty());  // this run's key is always there
    // A password that did not open leaves its control as it was: written back empty here.
    std::vector<std::string> values;
    for (const auto& v : page.values) values.push_back(v.value_or(""));
    std::string again;
    check(profiles::BuildPageFile(layout, values, vault, &again, &message));
    profiles::ParsedPage reread;
    check(profiles::ParsePageFile(layout, again, vault, &reread, &message));
    check(!reread.damaged && !reread.other_key);
    for (size_t i = 0; i < values.size(); ++i) check(reread.values[i] == values[i]);
}

}  // namespace fuzz_pages
