// The archive engine: members replaced in place, the old archive whole until the new one is
// there, hostile archives refused, nothing written beside the archive.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

#include "profile_fixture.h"
#include "sanitizers.h"
#include "zip_store.h"

using namespace profiles;
using namespace profiles_test;

namespace {

// Reads one member for a comparison. A failed read is recorded with its reason, while a member
// that is merely absent gives a marker text, so the caller's comparison fails readably instead of
// touching an empty optional.
std::string member(const ZipStore& store, const std::string& name) {
    std::optional<std::string> data;
    ZipError err;
    EXPECT_TRUE(store.Read(name, &data, &err)) << err.detail;
    return data.value_or("<missing>");
}

std::string randomBytes(size_t n) {
    // The fixed seed gives the same bytes in every run. Noise hardly compresses, which the test
    // with the file size limit needs: zeros would deflate to almost nothing and fit.
    std::mt19937 gen(7);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen());
    return s;
}

}  // namespace

TEST(ZipStore, NewArchiveThenSecondMemberThenReplacedInPlace) {
    Scratch s;
    ZipStore store(s.work() / "123.ZIP");
    // Constructing a store creates nothing on disk; the first Replace makes the archive.
    EXPECT_FALSE(store.Exists());
    ZipError err;
    ASSERT_TRUE(store.Replace("PgD.prf", "d1", &err)) << err.detail;
    ASSERT_TRUE(store.Replace("PgA.prf", "a1", &err)) << err.detail;
    EXPECT_EQ(zipNames(store.path()), (std::vector<std::string>{"PgD.prf", "PgA.prf"}));
    ASSERT_TRUE(store.Replace("PgD.prf", "d2", &err)) << err.detail;
    // Replaced where it stood; the other member untouched.
    EXPECT_EQ(zipNames(store.path()), (std::vector<std::string>{"PgD.prf", "PgA.prf"}));
    EXPECT_EQ(member(store, "PgD.prf"), "d2");
    EXPECT_EQ(member(store, "PgA.prf"), "a1");
    // Nothing else was left in the folder, nothing beside it.
    EXPECT_EQ(Scratch::list(s.work()), (std::vector<std::string>{"123.ZIP"}));
    EXPECT_EQ(Scratch::list(s.root()), (std::vector<std::string>{"work"}));
}

TEST(ZipStore, MembersFoundWithoutRegardToCaseAndReplacedUnderTheirName) {
    Scratch s;
    makeZip(s.work() / "1.ZIP", {{"PGA.PRF", "old"}, {"goods.cds", "g"}});
    ZipStore store(s.work() / "1.ZIP");
    EXPECT_EQ(member(store, "PgA.prf"), "old");
    ZipError err;
    ASSERT_TRUE(store.Replace("PgA.prf", "new", &err));
    // The entry keeps its place but takes the spelling given to Replace, so PGA.PRF becomes
    // PgA.prf, and no second entry differing only in case appears.
    EXPECT_EQ(zipNames(store.path()), (std::vector<std::string>{"PgA.prf", "goods.cds"}));
    EXPECT_EQ(member(store, "goods.cds"), "g");
}

TEST(ZipStore, MissingMemberIsNoError) {
    Scratch s;
    makeZip(s.work() / "1.ZIP", {{"PgA.prf", "a"}});
    std::optional<std::string> data;
    ZipError err;
    // Read separates two outcomes: its result says whether the archive could be read, the optional
    // whether the member was there. A caller has to look at both.
    ASSERT_TRUE(ZipStore(s.work() / "1.ZIP").Read("PgE.prf", &data, &err));
    EXPECT_FALSE(data.has_value());
}

TEST(ZipStore, FileThatIsNoZipIsRefusedAndKept) {
    Scratch s;
    const fs::path p = s.work() / "1.ZIP";
    writeFile(p, "this is not an archive, just some text\r\n");
    ZipStore store(p);
    std::optional<std::string> data;
    ZipError err;
    EXPECT_FALSE(store.Read("PgA.prf", &data, &err));
    EXPECT_EQ(err.kind, ZipError::Kind::Unreadable);
    EXPECT_FALSE(err.detail.empty());
    // Replacing is refused as well: a file that cannot be read as an archive is not overwritten
    // with a new one, even though that would lose no members.
    EXPECT_FALSE(store.Replace("PgA.prf", "a", &err));
    EXPECT_EQ(err.kind, ZipError::Kind::Unreadable);
    EXPECT_EQ(readFile(p), "this is not an archive, just some text\r\n");
    EXPECT_EQ(Scratch::list(s.work()), (std::vector<std::string>{"1.ZIP"}));
}

TEST(ZipStore, HostileMembersRefuseTheArchive) {
    struct Case {
        const char* what;
        RawMember bad;
    };
    // Most of these names could lead out of the folder or into another one. The last two are plain
    // names: one entry is marked as a symbolic link by its mode, the other equals PgA.prf once
    // case is ignored, so a lookup could not tell which of the two is meant.
    const Case cases[] = {
        {"parent", {"../evil", "x"}},
        {"parent, backslash", {"..\\evil", "x"}},
        {"just dots", {"..", "x"}},
        {"absolute", {"/tmp/evil", "x"}},
        {"folder part", {"sub/PgA.prf", "x"}},
        {"folder entry", {"sub/", ""}},
        {"drive", {"C:evil", "x"}},
        {"control character", {"a\nb", "x"}},
        {"link", {"PgE.prf", "/etc/passwd", S_IFLNK | 0777}},
        {"twin names", {"pga.PRF", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s;
        const fs::path p = s.work() / "1.ZIP";
        // Each archive also holds a proper PgA.prf, and it is the one asked for below. The read
        // must fail all the same: one bad entry refuses the whole archive, not just itself.
        makeZip(p, {{"PgA.prf", "a"}, c.bad});
        const std::string before = readFile(p);
        ZipStore store(p);
        std::optional<std::string> data;
        ZipError err;
        EXPECT_FALSE(store.Read("PgA.prf", &data, &err));
        EXPECT_EQ(err.kind, ZipError::Kind::UnsafeName);
        // The error names the offending entry and not the requested one, so the message can point
        // to it.
        EXPECT_EQ(err.member, c.bad.name);
        EXPECT_FALSE(store.Replace("PgD.prf", "d", &err));
        EXPECT_EQ(readFile(p), before);
        EXPECT_EQ(Scratch::list(s.work()), (std::vector<std::string>{"1.ZIP"}));
        EXPECT_EQ(Scratch::list(s.root()), (std::vector<std::string>{"work"}));
    }
}

TEST(ZipStore, UnsafeNamesAreNeverWritten) {
    Scratch s;
    ZipStore store(s.work() / "1.ZIP");
    // The names given by a caller are held to the same rule as those found in an archive. A
    // refusal comes before anything is written, so after all eight no file exists.
    for (const char* name : {"", ".", "..", "../x", "/x", "a/b", "a\\b", "c:x"}) {
        ZipError err;
        EXPECT_FALSE(store.Replace(name, "x", &err)) << name;
        EXPECT_EQ(err.kind, ZipError::Kind::UnsafeName);
    }
    EXPECT_FALSE(store.Exists());
    EXPECT_TRUE(IsSafeMemberName("PgA.prf"));
    EXPECT_TRUE(IsSafeMemberName("goods.cds"));
    EXPECT_TRUE(IsSafeMemberName("..a"));  // a plain name that starts with dots
}

TEST(ZipStore, MemberOverTheCapIsRefused) {
    Scratch s;
    const fs::path p = s.work() / "1.ZIP";
    makeZip(p, {{"PgA.prf", std::string(4096, '\0')}});
    // The first limit is the bytes of one member, the second the number of members. 4096 bytes are
    // over 1024, and so are the 2048 of new content offered below.
    ZipStore store(p, ZipLimits{1024, 10});
    std::optional<std::string> data;
    ZipError err;
    EXPECT_FALSE(store.Read("PgA.prf", &data, &err));
    EXPECT_EQ(err.kind, ZipError::Kind::TooLarge);
    EXPECT_EQ(err.member, "PgA.prf");
    EXPECT_FALSE(store.Replace("PgA.prf", std::string(2048, 'x'), &err));
    EXPECT_EQ(err.kind, ZipError::Kind::TooLarge);
}

TEST(ZipStore, ZipBombOverTheDefaultCapIsRefusedUnread) {
    Scratch s;
    const fs::path p = s.work() / "bomb.ZIP";
    // 65 MiB of zeros deflate to a few tens of kilobytes.
    makeZip(p, {{"PgA.prf", std::string((size_t{65} << 20), '\0')}});
    // Makes sure the archive itself is small, so the refusal can only come from the inflated size.
    ASSERT_LT(fs::file_size(p), size_t{1} << 20);
    std::optional<std::string> data;
    ZipError err;
    EXPECT_FALSE(ZipStore(p).Read("PgA.prf", &data, &err));
    EXPECT_EQ(err.kind, ZipError::Kind::TooLarge);
}

TEST(ZipStore, MemberLargerThanItsHeaderSaysIsRefused) {
    Scratch s;
    const fs::path p = s.work() / "1.ZIP";
    makeZip(p, {{"PgA.prf", std::string(100000, '\0')}});
    // The header's uncompressed size, in the local and the central header, set to 10.
    std::string b = readFile(p);
    // These are the signatures of a local file header and of a central directory entry. With one
    // member in the archive the first match of each is the right one.
    const size_t local = b.find("PK\x03\x04"), central = b.find("PK\x01\x02");
    ASSERT_NE(local, std::string::npos);
    ASSERT_NE(central, std::string::npos);
    // The size is stored as four little-endian bytes. The length has to be given, since a string
    // built from the literal alone would stop at the first zero byte.
    const std::string ten("\x0A\x00\x00\x00", 4);
    // In the ZIP format the uncompressed size stands 22 bytes into the local header and 24 bytes
    // into the central one. Both are changed so that they agree, leaving the data itself as the
    // only thing that contradicts them.
    b.replace(local + 22, 4, ten);
    b.replace(central + 24, 4, ten);
    writeFile(p, b);
    std::optional<std::string> data;
    ZipError err;
    EXPECT_FALSE(ZipStore(p).Read("PgA.prf", &data, &err));
    // 100000 bytes are far below the default cap, so it is the declared size of 10 that the data
    // outgrows. The header's word is not enough: the inflated bytes are checked against it, and
    // nothing partial is handed out.
    EXPECT_EQ(err.kind, ZipError::Kind::TooLarge);
    EXPECT_FALSE(data.has_value());
}

TEST(ZipStore, TooManyMembersAreRefused) {
    Scratch s;
    const fs::path p = s.work() / "1.ZIP";
    std::vector<RawMember> many;
    for (int i = 0; i < 12; ++i) many.push_back({"m" + std::to_string(i), "x"});
    makeZip(p, many);
    std::optional<std::string> data;
    ZipError err;
    // Twelve members against a limit of ten. m1 is among the first ten, yet reading it fails,
    // because the count applies to the archive as a whole.
    EXPECT_FALSE(ZipStore(p, ZipLimits{1024, 10}).Read("m1", &data, &err));
    EXPECT_EQ(err.kind, ZipError::Kind::Unreadable);
}

TEST(ZipStore, UnwritableFolderFailsAndLeavesTheArchive) {
    Scratch s;
    const fs::path p = s.work() / "1.ZIP";
    ZipError err;
    // The archive has to exist before the folder is closed, so that there is something to lose.
    ASSERT_TRUE(ZipStore(p).Replace("PgA.prf", "a", &err));
    const std::string before = readFile(p);
    fs::permissions(s.work(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        // Keeps the permission bits in force for this call even where the tests run with root's
        // rights; the block ends it before the rights are restored.
        NoDacOverride no_override;
        EXPECT_FALSE(ZipStore(p).Replace("PgD.prf", "d", &err));
    }
    // Restored before the checks, so the folder can be listed and removed whatever they find.
    fs::permissions(s.work(), fs::perms::owner_all);
    EXPECT_EQ(err.kind, ZipError::Kind::Write);
    EXPECT_EQ(err.detail, std::strerror(EACCES));
    EXPECT_EQ(readFile(p), before);
    // No half-made new archive may remain beside the old one.
    EXPECT_EQ(Scratch::list(s.work()), (std::vector<std::string>{"1.ZIP"}));
}

TEST(ZipStore, WriteFailingHalfWayLeavesTheOldArchiveWhole) {
    Scratch s;
    const fs::path p = s.work() / "1.ZIP";
    ZipError err;
    ASSERT_TRUE(ZipStore(p).Replace("PgA.prf", "a", &err));
    const std::string before = readFile(p);
    // The new archive will not fit under the file size limit: its write stops part-way.
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // A write past the limit raises SIGXFSZ, which ends the process by default. Once it is
    // ignored, the write fails with EFBIG instead and the store can report it.
    const auto old_handler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    // Room for the old archive and 4 KiB more. The 64 KiB of noise do not shrink below that, so
    // the writing starts and then breaks off. Only the soft limit is lowered, as a process may
    // raise that one again.
    small.rlim_cur = before.size() + 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = ZipStore(p).Replace("goods.cds", randomBytes(64 * 1024), &err);
    // The limit and the signal handler belong to the whole process, so both are put back before
    // any check; otherwise later tests, or the test's own output to a file, could run into them.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(err.kind, ZipError::Kind::Write);
    EXPECT_EQ(err.detail, std::strerror(EFBIG));
    EXPECT_EQ(readFile(p), before);
    EXPECT_EQ(Scratch::list(s.work()), (std::vector<std::string>{"1.ZIP"}));
}

TEST(ZipStore, ArchiveAtALinkIsReplacedNotWrittenThrough) {
    Scratch s;
    const fs::path outside = s.root() / "outside.ZIP";
    makeZip(outside, {{"PgA.prf", "a"}});
    const std::string before = readFile(outside);
    fs::create_symlink(outside, s.work() / "1.ZIP");
    ZipError err;
    ASSERT_TRUE(ZipStore(s.work() / "1.ZIP").Replace("PgD.prf", "d", &err)) << err.detail;
    // The old members are read through the link, but the new archive takes the place of the link
    // itself. The file it pointed to keeps every byte, while the new one holds its member and the
    // added one.
    EXPECT_EQ(readFile(outside), before);
    EXPECT_FALSE(fs::is_symlink(s.work() / "1.ZIP"));
    EXPECT_EQ(zipNames(s.work() / "1.ZIP"), (std::vector<std::string>{"PgA.prf", "PgD.prf"}));
}

TEST(ZipStore, MembersAreDeflated) {
    Scratch s;
    ZipError err;
    ZipStore store(s.work() / "1.ZIP");
    ASSERT_TRUE(store.Replace("PgA.prf", "x", &err));
    int e = 0;
    // Opened with libzip directly, since the store's own interface does not show the compression
    // method here. Even a single byte, which gains nothing from it, has to be deflated.
    zip_t* za = zip_open(store.path().c_str(), ZIP_RDONLY, &e);
    ASSERT_NE(za, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(za, 0, 0, &st), 0);
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    // Closes the archive without writing anything back.
    zip_discard(za);
}

namespace {

constexpr bool kShadowMemory = testing_support::kShadowMemory;

// The process's address space now, in bytes.
uint64_t addressSpace() {
    // Reads word by word up to the label; the number after it is in kilobytes, so 2048 becomes
    // 2,097,152 bytes. If the label is not found, the result is 0.
    std::ifstream in("/proc/self/status");
    std::string word;
    while (in >> word)
        if (word == "VmSize:") {
            uint64_t kb = 0;
            in >> kb;
            return kb << 10;
        }
    return 0;
}

// Lets this process take at most `extra` bytes more address space (for a death-test child).
void limitMemory(uint64_t extra) {
    // The present limits are fetched first so that the hard one is passed back unchanged. The
    // lowered limit stays for the life of the process, which is why the callers run this inside
    // EXPECT_EXIT.
    struct rlimit lim;
    getrlimit(RLIMIT_AS, &lim);
    lim.rlim_cur = addressSpace() + extra;
    setrlimit(RLIMIT_AS, &lim);
}

// An archive whose members inflate to far more than the archive holds: each one of zeros.
void makeInflating(const fs::path& p, int members, size_t each) {
    // All members share one block of zeros and are named m0.cds, m1.cds and so on, so the index of
    // a member can be read from its name.
    const std::string zeros(each, '\0');
    std::vector<RawMember> all;
    for (int i = 0; i < members; ++i) all.push_back({"m" + std::to_string(i) + ".cds", zeros});
    makeZip(p, all);
}

// Compressed size and checksum stand beside the name and the inflated size. If all four stay equal
// after a Replace, the entry was carried over and not packed anew in another form.
struct RawEntry {
    std::string name;
    uint64_t size, comp_size;
    uint32_t crc;
    bool operator==(const RawEntry&) const = default;
};

// What the central directory says of each member.
std::vector<RawEntry> rawEntries(const fs::path& p) {
    int e = 0;
    zip_t* za = zip_open(p.c_str(), ZIP_RDONLY, &e);
    std::vector<RawEntry> out;
    if (!za) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
        // The name points into memory owned by the open archive; it is copied into a string here,
        // before zip_discard releases it.
        out.push_back({st.name, st.size, st.comp_size, st.crc});
    }
    zip_discard(za);
    return out;
}

}  // namespace

TEST(ZipStore, ReplaceCopiesTheOtherMembersWithoutInflatingThem) {
    Scratch s;
    const fs::path p = s.work() / "1.ZIP";
    // 24 members of 4 MiB of zeros: 96 MiB inflated, about 100 KB on disk.
    makeInflating(p, 24, size_t{4} << 20);
    ASSERT_LT(fs::file_size(p), size_t{1} << 20);
    std::vector<RawEntry> before = rawEntries(p);
    // 8 MiB for one member, 100 members, 16 MiB in total. Inflating all 24 members would take 96
    // MiB, six times what is allowed, so both replacements succeed only if the rest stays
    // compressed.
    const ZipLimits limits{size_t{8} << 20, 100, size_t{16} << 20};
    ZipError err;
    ASSERT_TRUE(ZipStore(p, limits).Replace("m3.cds", "new", &err)) << err.detail;
    ASSERT_TRUE(ZipStore(p, limits).Replace("PgA.prf", "a", &err)) << err.detail;
    // The kept members are the very same compressed bytes; the replaced one stands in place.
    std::vector<RawEntry> after = rawEntries(p);
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after[3].size, 3u);
    EXPECT_EQ(after.back().name, "PgA.prf");
    // Takes out what was meant to change: the replaced entry at index 3 from both lists and the
    // appended one from the new list. 23 entries remain on each side, and they must match in order
    // as well.
    after.erase(after.begin() + 3);
    after.pop_back();
    before.erase(before.begin() + 3);
    EXPECT_EQ(after, before);
    EXPECT_EQ(member(ZipStore(p, limits), "m3.cds"), "new");
    // A kept member still inflates to its full content, and reading it alone stays within both
    // size limits.
    EXPECT_EQ(member(ZipStore(p, limits), "m7.cds"), std::string(size_t{4} << 20, '\0'));
    EXPECT_EQ(Scratch::list(s.work()), (std::vector<std::string>{"1.ZIP"}));
}

TEST(ZipStore, InflatingEverythingIsCappedInTotal) {
    Scratch s;
    const fs::path p = s.work() / "1.ZIP";
    makeInflating(p, 6, size_t{4} << 20);
    const std::string before = readFile(p);
    std::vector<ZipMember> members;
    ZipError err;
    // Each member is under its cap, the six together are not: refused before any is inflated.
    EXPECT_FALSE(
        ZipStore(p, ZipLimits{size_t{8} << 20, 100, size_t{16} << 20}).ReadAll(&members, &err));
    EXPECT_EQ(err.kind, ZipError::Kind::TotalTooLarge);
    // The sizes are added in archive order: m0 to m3 make exactly 16 MiB, which is still allowed,
    // and m4 brings the sum to 20.
    EXPECT_EQ(err.member, "m4.cds");  // the fifth passes 16 MiB
    EXPECT_TRUE(members.empty());
    // The overload for an archive held in memory has to apply the same total as the one that reads
    // a file.
    EXPECT_FALSE(ZipStore::ReadAll(before, ZipLimits{size_t{8} << 20, 100, size_t{16} << 20},
                                   &members, &err));
    EXPECT_EQ(err.kind, ZipError::Kind::TotalTooLarge);
    // Under a cap that holds them, memory and file give the same members.
    ASSERT_TRUE(ZipStore::ReadAll(before, ZipLimits{size_t{8} << 20, 100, size_t{32} << 20},
                                  &members, &err))
        << err.detail;
    ASSERT_EQ(members.size(), 6u);
    EXPECT_EQ(members[5].name, "m5.cds");
    EXPECT_EQ(members[5].data.size(), size_t{4} << 20);
    EXPECT_EQ(readFile(p), before);
    // One member read alone is within the caps.
    EXPECT_EQ(
        member(ZipStore(p, ZipLimits{size_t{8} << 20, 100, size_t{16} << 20}), "m5.cds").size(),
        size_t{4} << 20);
}

TEST(ZipStore, ReplaceUnderAMemoryLimitNeedsNoRoomForTheMembers) {
    if (kShadowMemory) GTEST_SKIP() << "the sanitizer reserves more than any limit";
    Scratch s;
    const fs::path p = s.work() / "1.ZIP";
    makeInflating(p, 24, size_t{4} << 20);
    const std::string before = readFile(p);
    // With 48 MiB of room the 96 MiB of members cannot be held: they are copied compressed.
    EXPECT_EXIT(
        {
            limitMemory(size_t{48} << 20);
            ZipError err;
            const bool ok = ZipStore(p).Replace("PgA.prf", "a", &err);
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(zipNames(p).size(), 25u);
}

TEST(ZipStore, MemoryRunningOutIsAnErrorNotTheEnd) {
    if (kShadowMemory) GTEST_SKIP() << "the sanitizer reserves more than any limit";
    Scratch s;
    const fs::path p = s.work() / "1.ZIP";
    makeInflating(p, 1, size_t{60} << 20);
    const std::string before = readFile(p);
    // 60 MiB is under the member cap, but not in 16 MiB of room: refused, the program goes on.
    EXPECT_EXIT(
        {
            limitMemory(size_t{16} << 20);
            std::optional<std::string> data;
            ZipError err;
            const bool read = ZipStore(p).Read("m0.cds", &data, &err);
            const bool refused = !read && err.kind == ZipError::Kind::NoMemory && !data;
            _exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // The child only read the file, so it has to be unchanged.
    EXPECT_EQ(readFile(p), before);
}

TEST(ZipStore, ArchivesInMemoryReadAndReplaceAsFilesDo) {
    // No members at all is still an archive, and reads as one.
    std::string empty;
    ZipError err;
    ASSERT_TRUE(ZipStore::Build({}, &empty, &err)) << err.detail;
    // An archive without members consists of the end of central directory record alone, which
    // takes 22 bytes when it has no comment.
    EXPECT_EQ(empty.size(), 22u);
    std::vector<ZipMember> members;
    ASSERT_TRUE(ZipStore::ReadAll(empty, ZipLimits{}, &members, &err)) << err.detail;
    EXPECT_TRUE(members.empty());
    std::string one, two;
    // The steps pass the archive back and forth between two strings, so input and output are
    // different objects in each call. The third step matches PgA.prf despite the case, so two
    // members remain and not three, with the renamed one still first.
    ASSERT_TRUE(ZipStore::Replace(empty, "PgA.prf", "a", ZipLimits{}, &one, &err)) << err.detail;
    ASSERT_TRUE(ZipStore::Replace(one, "goods.cds", "g", ZipLimits{}, &two, &err)) << err.detail;
    ASSERT_TRUE(ZipStore::Replace(two, "PGA.PRF", "a2", ZipLimits{}, &one, &err)) << err.detail;
    ASSERT_TRUE(ZipStore::ReadAll(one, ZipLimits{}, &members, &err)) << err.detail;
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].name, "PGA.PRF");
    EXPECT_EQ(members[0].data, "a2");
    EXPECT_EQ(members[1].data, "g");
    // Bytes that are no archive are refused just as such a file is; only an archive that was built
    // empty counts as empty.
    EXPECT_FALSE(ZipStore::Replace("not an archive", "PgA.prf", "a", ZipLimits{}, &one, &err));
    EXPECT_EQ(err.kind, ZipError::Kind::Unreadable);
}
