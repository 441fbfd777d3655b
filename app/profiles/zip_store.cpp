/*
 * Reads and rewrites small zip archives through libzip, holding member data in memory. Every
 * existing archive passes through openChecked, which judges all its entries before any data is
 * read or copied. A replacement is built by rebuild as a complete new archive in an
 * ArchiveBuilder, and only its finished bytes go to disk, through WriteFileAtomic. The old archive
 * must stay open until the new one is finished, because copied entries are still read from it.
 * Errors travel back as a ZipError, with std::bad_alloc turned into NoMemory at the public
 * methods.
 */
#include "zip_store.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <new>

#include "atomic_file.h"

namespace profiles {

namespace {

namespace fs = std::filesystem;

// Returns false so that a caller can fill in the error and leave in one statement; a null error is
// allowed.
bool fail(ZipError* error, ZipError::Kind kind, std::string member, std::string detail) {
    if (error) *error = ZipError{kind, std::move(member), std::move(detail)};
    return false;
}

// Folds ASCII letters only; other bytes, UTF-8 among them, stay as they are. This is the key by
// which member names are compared throughout.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Discards rather than closes, so letting go of a handle frees it without writing anything back.
struct ZipCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using ZipFilePtr = std::unique_ptr<zip_file_t, FileCloser>;

// What the checks learned about a member, kept so that later steps need not ask libzip again. The
// index is valid only for the archive it was read from.
struct Entry {
    zip_uint64_t index;
    std::string name;
    uint64_t size;
    time_t mtime;
};

// Opens the archive from its source (taken over, also on failure) and checks every entry; the
// entries in archive order.
ZipPtr openChecked(zip_source_t* src, const ZipLimits& limits, std::vector<Entry>* entries,
                   ZipError* error) {
    zip_error_t ze;
    zip_error_init(&ze);
    // On success the archive owns the source. On failure libzip leaves it with the caller, which
    // is why it is freed by hand below. A null source is reported as unreadable.
    ZipPtr za(src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze) : nullptr);
    if (!za) {
        fail(error, ZipError::Kind::Unreadable, "", zip_error_strerror(&ze));
        zip_error_fini(&ze);
        if (src) zip_source_free(src);
        return nullptr;
    }
    zip_error_fini(&ze);
    const zip_int64_t n = zip_get_num_entries(za.get(), 0);
    // Checked before the loop, which also bounds the linear search for duplicate names.
    if (n < 0 || static_cast<uint64_t>(n) > limits.max_members) {
        fail(error, ZipError::Kind::Unreadable, "", "too many members: " + std::to_string(n));
        return nullptr;
    }
    std::vector<std::string> seen;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(n); ++i) {
        const char* raw = zip_get_name(za.get(), i, ZIP_FL_ENC_RAW);
        // A name libzip cannot give becomes "", which the next check refuses.
        const std::string name = raw ? raw : "";
        if (!IsSafeMemberName(name)) {
            fail(error, ZipError::Kind::UnsafeName, name, "");
            return nullptr;
        }
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        // The upper 16 bits hold a Unix mode only when the entry says it was made on Unix;
        // elsewhere they mean something else.
        if (zip_file_get_external_attributes(za.get(), i, 0, &opsys, &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX) {
            // For a symbolic link with attributes 0xA1FF0000 the mode is 0xA1FF and its type
            // 0xA000, so it is refused; 0x81A4 has type 0x8000, a regular file. A mode without
            // type bits passes.
            const unsigned mode = attributes >> 16;
            // A link or any other special file is never taken for a member's data.
            if ((mode & S_IFMT) != 0 && (mode & S_IFMT) != S_IFREG) {
                fail(error, ZipError::Kind::UnsafeName, name, "");
                return nullptr;
            }
        }
        // "Page.txt" and "PAGE.TXT" count as the same member and the archive is refused. Read and
        // rebuild rely on this: a name matches one entry at most.
        const std::string key = lower(name);
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            fail(error, ZipError::Kind::UnsafeName, name, "");
            return nullptr;
        }
        seen.push_back(key);
        zip_stat_t st;
        zip_stat_init(&st);
        // The size must be known, since the caps and the reading loop depend on it.
        if (zip_stat_index(za.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            fail(error, ZipError::Kind::Unreadable, name, zip_strerror(za.get()));
            return nullptr;
        }
        // Nothing of ours is encrypted; such a member could be neither read nor copied.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            fail(error, ZipError::Kind::Unreadable, name, "encrypted member");
            return nullptr;
        }
        // This is the size the header declares; a member of exactly the cap is accepted. readEntry
        // holds the data to this figure.
        if (st.size > limits.max_member_size) {
            fail(error, ZipError::Kind::TooLarge, name, "");
            return nullptr;
        }
        // A missing time is kept as 0, which setTime later takes as "do not set".
        entries->push_back(
            Entry{i, name, st.size, (st.valid & ZIP_STAT_MTIME) ? st.mtime : time_t{0}});
    }
    return za;
}

ZipPtr openChecked(const fs::path& path, const ZipLimits& limits, std::vector<Entry>* entries,
                   ZipError* error) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_file_create(path.c_str(), 0, -1, &ze);
    if (!src) {
        fail(error, ZipError::Kind::Unreadable, "", zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return nullptr;
    }
    // The source keeps its own error state, so this one can be released before the archive is
    // opened.
    zip_error_fini(&ze);
    return openChecked(src, limits, entries, error);
}

// The member's data; never more than its header says (a lying header refuses it).
bool readEntry(zip_t* za, const Entry& e, std::string* data, ZipError* error) {
    ZipFilePtr f(zip_fopen_index(za, e.index, 0));
    if (!f) return fail(error, ZipError::Kind::Unreadable, e.name, zip_strerror(za));
    data->clear();
    // The declared size has passed the member cap in openChecked, so a header cannot ask for more
    // memory than that here.
    data->reserve(static_cast<size_t>(e.size));
    char buf[16384];
    for (;;) {
        const zip_int64_t got = zip_fread(f.get(), buf, sizeof buf);
        if (got < 0)
            return fail(error, ZipError::Kind::Unreadable, e.name, zip_file_strerror(f.get()));
        if (got == 0) break;
        // Tested before appending, so the data never grows past the declared size. For 20000
        // declared bytes, a first read of 16384 leaves room for 3616; one byte more is refused.
        if (data->size() + static_cast<uint64_t>(got) > e.size)
            return fail(error, ZipError::Kind::TooLarge, e.name, "");
        data->append(buf, static_cast<size_t>(got));
    }
    // Data that ends early is refused too, so a true result means exactly the declared length.
    if (data->size() != e.size)
        return fail(error, ZipError::Kind::Unreadable, e.name, "short member");
    return true;
}

// Every entry, once their sizes together are known to be under the total cap.
bool readAll(zip_t* za, const std::vector<Entry>& entries, const ZipLimits& limits,
             std::vector<ZipMember>* members, ZipError* error) {
    // The sum is taken over all entries before the first is unpacked. With a cap of 100, sizes 60
    // and 50 reach 110 at the second entry, and nothing is read.
    uint64_t total = 0;
    for (const Entry& e : entries) {
        total += e.size;  // each is under the member cap: no overflow
        // The cap goes into the detail as decimal bytes, which ReportZipError parses back to a
        // number.
        if (total > limits.max_total_size)
            return fail(error, ZipError::Kind::TotalTooLarge, e.name,
                        std::to_string(limits.max_total_size));
    }
    for (const Entry& e : entries) {
        ZipMember m{e.name, {}, e.mtime};
        if (!readEntry(za, e, &m.data, error)) {
            // Members already read are dropped, so a failure does not leave a partial list.
            members->clear();
            return false;
        }
        members->push_back(std::move(m));
    }
    return true;
}

// An archive in memory being built; its bytes are taken once it is closed.
class ArchiveBuilder {
  public:
    // Must succeed before add, copy or finish is called, as they use the open handle. If the
    // source is made but the archive does not open, the destructor frees the source.
    bool open(ZipError* error) {
        zip_error_t ze;
        zip_error_init(&ze);
        src_ = zip_source_buffer_create(nullptr, 0, 0, &ze);
        if (src_) za_ = zip_open_from_source(src_, ZIP_TRUNCATE, &ze);
        if (!za_) {
            fail(error, ZipError::Kind::Write, "", zip_error_strerror(&ze));
            zip_error_fini(&ze);
            return false;
        }
        zip_error_fini(&ze);
        // The buffer outlives the archive's closing, so its bytes can be taken afterwards.
        zip_source_keep(src_);
        return true;
    }
    ~ArchiveBuilder() {
        // The archive's reference to the buffer goes first, then the one kept in open. After a
        // successful finish only the second is left.
        if (za_) zip_discard(za_);
        if (src_) zip_source_free(src_);
    }
    ArchiveBuilder() = default;
    ArchiveBuilder(const ArchiveBuilder&) = delete;
    ArchiveBuilder& operator=(const ArchiveBuilder&) = delete;

    // A member from data, deflated.
    bool add(const std::string& name, std::string_view data, time_t mtime, ZipError* error) {
        // The 0 means libzip neither copies nor frees the data: it is read when the archive is
        // closed, so the caller must keep it alive until finish has returned.
        zip_source_t* s = zip_source_buffer(za_, data.data(), data.size(), 0);
        if (!s) return failed(name, error);
        // From here the archive owns the source if the call succeeds; on failure it is still ours
        // and has to be freed.
        const zip_int64_t idx = zip_file_add(za_, name.c_str(), s, ZIP_FL_ENC_GUESS);
        if (idx < 0) {
            zip_source_free(s);
            return failed(name, error);
        }
        const auto i = static_cast<zip_uint64_t>(idx);
        if (zip_set_file_compression(za_, i, ZIP_CM_DEFLATE, 9) != 0) return failed(name, error);
        return setTime(i, name, mtime, error);
    }
    // Entry e of another open archive, its compressed data copied as it stands.
    bool copy(zip_t* from, const Entry& e, ZipError* error) {
        // Data is fetched from the other archive only on closing, so that archive must stay open
        // until finish returns. Copying the compressed form spares unpacking and packing members
        // that do not change.
        zip_source_t* s = zip_source_zip(za_, from, e.index, ZIP_FL_COMPRESSED, 0, -1);
        if (!s) return failed(e.name, error);
        const zip_int64_t idx = zip_file_add(za_, e.name.c_str(), s, ZIP_FL_ENC_GUESS);
        if (idx < 0) {
            zip_source_free(s);
            return failed(e.name, error);
        }
        return setTime(static_cast<zip_uint64_t>(idx), e.name, e.mtime, error);
    }
    // Closes the archive and takes its bytes.
    bool finish(std::string* bytes, ZipError* error) {
        // The handle stays open on this path and the destructor discards it.
        if (zip_get_num_entries(za_, 0) == 0) {
            // libzip writes nothing for an empty archive: its bytes are the end record alone.
            *bytes = std::string("PK\x05\x06", 4) + std::string(18, '\0');
            return true;
        }
        // The deferred work happens here: sources are read and compressed, so a bad source may
        // show up only now. When closing fails the handle remains, both for the error text and for
        // the destructor.
        if (zip_close(za_) != 0) return failed("", error);
        // A successful close has freed the handle; left set, it would be discarded a second time.
        za_ = nullptr;
        bool ok = false;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_source_open(src_) == 0) {
            if (zip_source_stat(src_, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
                bytes->assign(static_cast<size_t>(st.size), '\0');
                // A short read counts as failure, so bytes is to be used only when the result is
                // true.
                ok = st.size == 0 || zip_source_read(src_, bytes->data(), st.size) ==
                                         static_cast<zip_int64_t>(st.size);
            }
            zip_source_close(src_);
        }
        if (!ok) return fail(error, ZipError::Kind::Write, "", "in-memory archive");
        return true;
    }

  private:
    bool setTime(zip_uint64_t i, const std::string& name, time_t mtime, ZipError* error) {
        // Zero or less stands for an unknown time, and the choice is left to libzip.
        if (mtime > 0 && zip_file_set_mtime(za_, i, mtime, 0) != 0) return failed(name, error);
        return true;
    }
    bool failed(const std::string& member, ZipError* error) {
        return fail(error, ZipError::Kind::Write, member, zip_strerror(za_));
    }

    zip_source_t* src_ = nullptr;
    zip_t* za_ = nullptr;
};

}  // namespace

// Allows a single plain file name of 1 to 255 bytes: no folders, drive letters or control bytes.
// "a..b" passes, ".." does not. Ruling out NUL also means the name survives being passed as a C
// string.
bool IsSafeMemberName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (const char c : name) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // fall under 0x20, refusing names in UTF-8.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

ZipStore::ZipStore(std::filesystem::path archive, ZipLimits limits)
    : path_(std::move(archive)), limits_(limits) {}

bool ZipStore::Exists() const {
    std::error_code ec;
    // Does not follow links, so a link whose target is gone counts as present; Replace then tries
    // to open it and fails instead of taking the archive for new.
    return fs::symlink_status(path_, ec).type() != fs::file_type::not_found && !ec;
}

// The whole archive is checked even though one member is wanted, so a bad entry elsewhere refuses
// the read. True with *data empty means the member is not there. Names match without regard to
// ASCII case.
bool ZipStore::Read(std::string_view member, std::optional<std::string>* data,
                    ZipError* error) const {
    data->reset();
    try {
        std::vector<Entry> entries;
        ZipPtr za = openChecked(path_, limits_, &entries, error);
        if (!za) return false;
        const std::string key = lower(member);
        for (const Entry& e : entries) {
            if (lower(e.name) != key) continue;
            std::string bytes;
            if (!readEntry(za.get(), e, &bytes, error)) return false;
            *data = std::move(bytes);
            break;
        }
        return true;
    } catch (const std::bad_alloc&) {
        data->reset();
        return fail(error, ZipError::Kind::NoMemory, std::string(member), "");
    }
}

bool ZipStore::ReadAll(std::vector<ZipMember>* members, ZipError* error) const {
    members->clear();
    std::vector<Entry> entries;
    try {
        ZipPtr za = openChecked(path_, limits_, &entries, error);
        return za && readAll(za.get(), entries, limits_, members, error);
    } catch (const std::bad_alloc&) {
        members->clear();
        return fail(error, ZipError::Kind::NoMemory, "", "");
    }
}

bool ZipStore::ReadAll(std::string_view archive, const ZipLimits& limits,
                       std::vector<ZipMember>* members, ZipError* error) {
    members->clear();
    std::vector<Entry> entries;
    try {
        zip_error_t ze;
        zip_error_init(&ze);
        // The bytes are borrowed, not copied; the archive handle is gone before this returns. A
        // null source is left to openChecked to report.
        zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &ze);
        zip_error_fini(&ze);
        ZipPtr za = openChecked(src, limits, &entries, error);
        return za && readAll(za.get(), entries, limits, members, error);
    } catch (const std::bad_alloc&) {
        members->clear();
        return fail(error, ZipError::Kind::NoMemory, "", "");
    }
}

namespace {

// The new archive's bytes: the old one's entries (none when old is null) with the member put in.
bool rebuild(zip_t* old, const std::vector<Entry>& entries, std::string_view member,
             std::string_view data, std::string* bytes, ZipError* error) {
    // The member keeps its place but takes the given spelling: putting "b" into A, B, C gives A,
    // b, C. A name not found goes to the end.
    const std::string key = lower(member);
    const time_t now = time(nullptr);
    // Local to this call, so it is gone before the caller can close the old archive its copied
    // entries refer to.
    ArchiveBuilder out;
    if (!out.open(error)) return false;
    bool placed = false;
    for (const Entry& e : entries) {
        if (lower(e.name) == key) {
            if (!out.add(std::string(member), data, now, error)) return false;
            placed = true;
        } else if (!out.copy(old, e, error)) {
            return false;
        }
    }
    if (!placed && !out.add(std::string(member), data, now, error)) return false;
    return out.finish(bytes, error);
}

// Runs before the archive is opened, so a bad name or oversized data costs no reading and changes
// nothing.
bool checkedMember(std::string_view member, std::string_view data, const ZipLimits& limits,
                   ZipError* error) {
    if (!IsSafeMemberName(member))
        return fail(error, ZipError::Kind::UnsafeName, std::string(member), "");
    if (data.size() > limits.max_member_size)
        return fail(error, ZipError::Kind::TooLarge, std::string(member), "");
    return true;
}

}  // namespace

bool ZipStore::Replace(std::string_view member, std::string_view data, ZipError* error) {
    if (!checkedMember(member, data, limits_, error)) return false;
    try {
        std::vector<Entry> entries;
        ZipPtr old;
        if (Exists()) {
            old = openChecked(path_, limits_, &entries, error);
            // An existing archive that cannot be opened or is refused is left as it is, not
            // replaced by one holding this member alone.
            if (!old) return false;
        }
        std::string bytes;
        if (!rebuild(old.get(), entries, member, data, &bytes, error)) return false;
        // Released only now, as the new bytes are complete and no longer draw on the old archive,
        // and before its file is written over.
        old.reset();
        std::string reason;
        if (!ecr::WriteFileAtomic(path_, bytes, &reason))
            return fail(error, ZipError::Kind::Write, "", reason);
        return true;
    } catch (const std::bad_alloc&) {
        return fail(error, ZipError::Kind::NoMemory, std::string(member), "");
    }
}

// The same replacement wholly in memory. An empty archive text means there is none yet, and the
// result holds the one member.
bool ZipStore::Replace(std::string_view archive, std::string_view member, std::string_view data,
                       const ZipLimits& limits, std::string* out, ZipError* error) {
    if (!checkedMember(member, data, limits, error)) return false;
    try {
        std::vector<Entry> entries;
        ZipPtr old;
        if (!archive.empty()) {
            zip_error_t ze;
            zip_error_init(&ze);
            zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &ze);
            zip_error_fini(&ze);
            old = openChecked(src, limits, &entries, error);
            if (!old) return false;
        }
        return rebuild(old.get(), entries, member, data, out, error);
    } catch (const std::bad_alloc&) {
        return fail(error, ZipError::Kind::NoMemory, std::string(member), "");
    }
}

// Takes the members in the given order, without the name and size checks that Replace makes, so
// those are up to the caller. The data must stay unchanged until this returns; an empty list gives
// the bare end record.
bool ZipStore::Build(const std::vector<ZipMember>& members, std::string* bytes, ZipError* error) {
    try {
        ArchiveBuilder out;
        if (!out.open(error)) return false;
        for (const ZipMember& m : members)
            if (!out.add(m.name, m.data, m.mtime, error)) return false;
        return out.finish(bytes, error);
    } catch (const std::bad_alloc&) {
        return fail(error, ZipError::Kind::NoMemory, "", "");
    }
}

}  // namespace profiles
