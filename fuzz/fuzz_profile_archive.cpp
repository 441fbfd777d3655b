// Arbitrary bytes as a profile archive, in memory. An accepted archive builds again to the same
// members; a replace keeps every other member as it was and puts the new one in its place; the
// page members follow the page files' property; nothing inflates past the caps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "page_oracle.h"
#include "zip_store.h"

using fuzz_pages::check;
using profiles::ZipError;
using profiles::ZipMember;
using profiles::ZipStore;

namespace {

// Small caps, so a bomb is refused fast; the bounds are what is checked, not their size.
const profiles::ZipLimits kLimits{uint64_t{1} << 20, 64, uint64_t{4} << 20};

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool sameMembers(const std::vector<ZipMember>& a, const std::vector<ZipMember>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].data != b[i].data) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<ZipMember> members;
    ZipError error;
    const bool read = ZipStore::ReadAll(bytes, kLimits, &members, &error);
    uint64_t total = 0;
    for (const ZipMember& m : members) {
        check(profiles::IsSafeMemberName(m.name));
        check(m.data.size() <= kLimits.max_member_size);
        total += m.data.size();
    }
    check(total <= kLimits.max_total_size);
    if (!read) check(members.empty() && error.kind != ZipError::Kind::None);

    // Copied as they stand, even members that cannot be read: the replace must not fail on them
    // for anything but a write of its own.
    std::string replaced;
    const std::string fresh = "fresh page";
    const bool put = ZipStore::Replace(bytes, "PgA.prf", fresh, kLimits, &replaced, &error);
    if (!read) return 0;
    check(put);
    for (const ZipMember& m : members)
        for (const profiles::Page page : fuzz_pages::kPages) {
            const profiles::PageLayout& layout = profiles::LayoutOf(page);
            if (lower(m.name) == lower(layout.member)) fuzz_pages::CheckPage(layout, m.data);
        }

    std::string rebuilt;
    check(ZipStore::Build(members, &rebuilt, &error));
    std::vector<ZipMember> again;
    check(ZipStore::ReadAll(rebuilt, kLimits, &again, &error));
    check(sameMembers(members, again));

    // The replace: the same members, the page's in its place (or last) with the new data.
    std::vector<ZipMember> expected = members;
    bool placed = false;
    for (ZipMember& m : expected)
        if (lower(m.name) == "pga.prf") {
            m = ZipMember{"PgA.prf", fresh, 0};
            placed = true;
        }
    if (!placed) expected.push_back(ZipMember{"PgA.prf", fresh, 0});
    std::vector<ZipMember> after;
    const bool reread = ZipStore::ReadAll(replaced, kLimits, &after, &error);
    // The new member may take a reader over a cap the old archive was just under.
    if (!reread) {
        check(error.kind == ZipError::Kind::TotalTooLarge ||
              error.kind == ZipError::Kind::Unreadable);
        check(error.kind != ZipError::Kind::Unreadable || expected.size() > kLimits.max_members);
        return 0;
    }
    check(sameMembers(expected, after));
    return 0;
}
