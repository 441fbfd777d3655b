// One profile archive on disk: members at the top level, deflated, read one at a time and
// replaced in place. The archive is rebuilt in memory and renamed over the old one, so the old
// archive stays whole until the new one is complete; nothing is ever unpacked to disk, and the
// members a replace keeps are copied compressed as they stand, never inflated.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profiles {

struct ZipLimits {
    uint64_t max_member_size = uint64_t{64} << 20;  // uncompressed bytes of one member
    size_t max_members = 1000;
    uint64_t max_total_size = uint64_t{256} << 20;  // uncompressed bytes inflated at one go
};

struct ZipError {
    enum class Kind {
        None,
        Unreadable,     // not a readable ZIP archive (or an unreadable member); detail: the reason
        UnsafeName,     // a member with a folder part, "..", an absolute path, a link, a twin name
        TooLarge,       // a member over the size cap, or larger than its header says
        TotalTooLarge,  // the members to inflate together over the total cap
        NoMemory,       // memory ran out while the archive was read or built
        Write,          // the new archive could not be written; detail: the system's reason
    };
    Kind kind = Kind::None;
    std::string member;  // the member concerned, when there is one
    std::string detail;
};

struct ZipMember {
    std::string name;
    std::string data;
    time_t mtime = 0;
};

// A plain file name: not empty, no "/", "\", ":" or control characters, not "." or "..".
bool IsSafeMemberName(std::string_view name);

class ZipStore {
  public:
    explicit ZipStore(std::filesystem::path archive, ZipLimits limits = {});

    const std::filesystem::path& path() const { return path_; }
    // Something (a file, or anything else) is at the archive's place.
    bool Exists() const;

    // The member (names compared without regard to case) into *data; *data stays empty when
    // the archive has no such member. Every member of the archive is checked first: one with
    // an unsafe name or over the cap refuses the whole archive.
    bool Read(std::string_view member, std::optional<std::string>* data, ZipError* error) const;
    // Every member, in the archive's order, checked as by Read; members that together are
    // over the total cap are refused before any is inflated.
    bool ReadAll(std::vector<ZipMember>* members, ZipError* error) const;
    // The same for an archive's bytes in memory.
    static bool ReadAll(std::string_view archive, const ZipLimits& limits,
                        std::vector<ZipMember>* members, ZipError* error);
    // Puts data in as the member: the member of that name is replaced where it stands, or the
    // member is added at the end; the other members are kept, copied without being inflated.
    // A missing archive is created. On failure the archive on disk is as it was.
    bool Replace(std::string_view member, std::string_view data, ZipError* error);
    // The same on an archive's bytes in memory (empty: none yet); *out gets the new bytes.
    static bool Replace(std::string_view archive, std::string_view member, std::string_view data,
                        const ZipLimits& limits, std::string* out, ZipError* error);

    // The archive's bytes for a list of members (deflated), as Replace writes them.
    static bool Build(const std::vector<ZipMember>& members, std::string* bytes, ZipError* error);

  private:
    std::filesystem::path path_;
    ZipLimits limits_;
};

}  // namespace profiles
