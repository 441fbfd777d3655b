// Arbitrary bytes as each page file of a profile, and as a sealed password. An accepted page
// file writes back and reads again to the same values; a sealed value never opens unless this
// machine sealed it, and what it seals opens to the same password; nothing is read past the end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "page_file.h"
#include "page_oracle.h"

using fuzz_pages::check;
using profiles::PasswordVault;

namespace {

// One hex digit of a sealed value changed to another value.
std::string altered(std::string stored, size_t at) {
    static const char digits[] = "0123456789abcdef";
    const size_t i = 5 + at % (stored.size() - 5);  // past "~pw1~"
    const char c = stored[i];
    const int v = c <= '9' ? c - '0' : c - 'a' + 10;
    stored[i] = digits[(v + 1) % 16];
    return stored;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const profiles::Page page : fuzz_pages::kPages)
        fuzz_pages::CheckPage(profiles::LayoutOf(page), bytes);

    // The decoder alone: whatever comes in, the lines are UTF-8 that encodes and decodes again.
    const std::vector<std::string> lines = profiles::DecodePageFile(bytes);
    check(profiles::DecodePageFile(profiles::EncodePageFile(lines)) == lines);

    PasswordVault& vault = fuzz_pages::Vault();
    std::string password;
    const PasswordVault::Opened opened = vault.Unprotect(bytes, &password);
    check(opened != PasswordVault::Opened::KeyUnusable);
    if (opened == PasswordVault::Opened::Plain)
        check(password == bytes);
    else
        check(opened != PasswordVault::Opened::Opened && password.empty());

    std::string stored, why;
    check(vault.Protect(bytes, &stored, &why));
    if (bytes.empty()) return 0;
    check(PasswordVault::IsProtected(stored));
    check(vault.Unprotect(stored, &password) == PasswordVault::Opened::Opened && password == bytes);
    const PasswordVault::Opened changed = vault.Unprotect(altered(stored, size), &password);
    check(changed == PasswordVault::Opened::Damaged || changed == PasswordVault::Opened::OtherKey);
    return 0;
}
