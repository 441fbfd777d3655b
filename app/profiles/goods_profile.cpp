/*
 * Copies the goods table file between the working folder and a zip archive while the table is
 * switched off. Both operations hold a TableOff for the block that touches the file, so every exit
 * from that block, early or normal, opens the table again unless off refused. Saving reads the
 * whole file under a size cap and replaces one archive member. Loading stages the member in a
 * temporary file of the same folder, then swaps it in with two renames: current table to backup,
 * temporary file to table. Any failure before the second rename succeeds ends with the previous
 * table under its own name, or an attempt to put it back.
 */
#include "goods_profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace profiles {

namespace fs = std::filesystem;
using texts::WMsg;

namespace {

// Runs the table's on switch when it leaves scope, once off has let go of the table.
class TableOff {
  public:
    // An empty off counts as success, so a caller with no open table can pass a default
    // GoodsTable. The initialiser of off_ goes through t_, so t_ has to stay declared before off_.
    explicit TableOff(const GoodsTable& t) : t_(t), off_(t_.off ? t_.off() : true) {}
    ~TableOff() {
        if (off_ && t_.on) t_.on();
    }
    // A copy would run on a second time when it is destroyed.
    TableOff(const TableOff&) = delete;
    TableOff& operator=(const TableOff&) = delete;
    // False: the table could not be written and is still open.
    bool off() const { return off_; }

  private:
    // Held by reference: the GoodsTable must outlive this guard, which it does as a parameter of
    // the calling function.
    const GoodsTable& t_;
    const bool off_;
};

// Reads to the end of the file instead of asking for its size first, so the cap holds even if the
// file grows meanwhile. On false, data may hold a part of the file and must not be used.
bool readFile(const fs::path& p, uint64_t cap, std::string* data, std::string* why) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    data->clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // Checked before appending, so data never grows past cap: with a cap of 100 and 90 bytes
        // held, a block of 10 is taken and one of 11 gives EFBIG.
        if (data->size() + static_cast<size_t>(n) > cap) {
            *why = std::strerror(EFBIG);
            ::close(fd);
            return false;
        }
        data->append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// The new table's bytes in a private file of the folder, flushed, ready to be renamed in.
bool stage(const fs::path& folder, const std::string& data, std::string* temp, std::string* why) {
    // The temporary file has to lie in the target folder, because rename cannot move a file across
    // file systems.
    std::string name = (folder / ".goods.cds.XXXXXX").string();
    // mkstemp writes the chosen name over the X characters in place, so name holds the real path
    // from here on.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    // mkstemp creates the file readable by its owner only; the mode is widened because this file
    // becomes the table itself.
    bool ok = ::fchmod(fd, 0644) == 0;
    while (ok && done < data.size()) {
        // write may take fewer bytes than offered. With 100000 bytes and a first result of 65536,
        // the next call starts at 65536 and offers 34464.
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    // Flushed before the caller renames, so that the table's name is not given to contents still
    // waiting to be written.
    ok = ok && ::fsync(fd) == 0;
    // Kept before close, which can overwrite errno.
    const int err = errno;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        *why = std::strerror(err ? err : EIO);
        ::unlink(name.c_str());
        return false;
    }
    *temp = name;
    return true;
}

}  // namespace

bool SaveGoodsProfile(const fs::path& working_folder, std::string_view board_serial,
                      std::string_view caption, const GoodsTable& table, Feedback& fb,
                      fs::path* archive, const ZipLimits& limits) {
    const std::optional<fs::path> path = ArchivePath(working_folder, board_serial, fb);
    if (!path) return false;
    const fs::path goods = working_folder / kGoodsFile;
    std::error_code ec;
    // The error_code form does not throw; a file that cannot be examined is reported as not found.
    // This runs before TableOff, so a missing file leaves the table switches untouched.
    if (!fs::is_regular_file(goods, ec)) {
        fb.Log(" " + std::string(kGoodsFile) + ": " + T(WMsg::FileNotFound));
        return false;
    }
    // Set before the copy starts, so the caller has the path even when the save then fails.
    if (archive) *archive = *path;
    fb.Log(path->string());
    {
        TableOff off(table);
        if (!off.off()) return false;
        ZipStore store(*path, limits);
        // Asked before Replace, which may create the archive; the log lines below depend on the
        // state before the save.
        const bool existed = store.Exists();
        if (!existed) fb.Log(T(WMsg::PrfFile) + " : " + path->string());
        std::string data, why;
        if (!readFile(goods, limits.max_member_size, &data, &why)) {
            const std::string copy = existed ? std::string("Copy ") : T(WMsg::PrfCopying) + " ";
            fb.Log(T(WMsg::Error) + " " + copy + std::string(kGoodsFile) + " to " + path->string());
            ReportFailure(Fill(WMsg::PrfReadError, {goods.string(), why}), fb);
            return false;
        }
        ZipError error;
        if (!store.Replace(kGoodsFile, data, &error)) {
            ReportZipError(*path, error, fb);
            return false;
        }
        if (existed) {
            fb.Log("Copy " + std::string(kGoodsFile) + " to " + path->string());
            fb.Log(path->string() + "/" + std::string(kGoodsFile));
        }
    }
    // Outside the block on purpose: the table is open again before the success message appears.
    fb.Log(SavedMessage(caption, *path));
    return true;
}

LoadStatus LoadGoodsProfile(const fs::path& working_folder, const fs::path& archive,
                            std::string_view caption, const GoodsTable& table, Feedback& fb,
                            const ZipLimits& limits) {
    {
        TableOff off(table);
        if (!off.off()) return LoadStatus::Failed;
        std::optional<std::string> data;
        ZipError error;
        if (!ZipStore(archive, limits).Read(kGoodsFile, &data, &error)) {
            ReportZipError(archive, error, fb);
            return LoadStatus::Failed;
        }
        // A readable archive without the member is no error. Nothing in the folder has been
        // touched yet, so the same table opens again.
        if (!data) {
            fb.Log(NoDataMessage(caption));
            return LoadStatus::NoMember;
        }
        const fs::path goods = working_folder / kGoodsFile;
        const fs::path backup = working_folder / kGoodsBackup;
        const std::string copy_failed = T(WMsg::Error) + "  Copy " + std::string(kGoodsFile) +
                                        " to " + working_folder.string() + "/";
        // The new table goes to disk first; the old one is only moved aside once it is there.
        std::string temp, why;
        if (!stage(working_folder, *data, &temp, &why)) {
            fb.Log(copy_failed);
            ReportFailure(Fill(WMsg::FileWriteError, {goods.string(), why}), fb);
            return LoadStatus::Failed;
        }
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link also counts as a table and is
        // moved aside. A status error other than not found counts as present too, and the rename
        // then reports the cause.
        const bool had_table = fs::symlink_status(goods, ec).type() != fs::file_type::not_found;
        if (had_table) {
            // rename replaces an older backup in one step.
            if (::rename(goods.c_str(), backup.c_str()) != 0) {
                // Saved first, since unlink can change errno before the message is built.
                const int err = errno;
                ::unlink(temp.c_str());
                fb.Log("Error File  rename goods.cds goods.old");
                ReportFailure(Fill(WMsg::FileWriteError, {backup.string(), std::strerror(err)}),
                              fb);
                return LoadStatus::Failed;
            }
            fb.Log(T(WMsg::PrfRenamed) + " goods.cds goods.old");
        }
        // From the backup rename until this one succeeds the folder has no goods.cds, which is why
        // the table must stay off throughout.
        if (::rename(temp.c_str(), goods.c_str()) != 0) {
            const int err = errno;
            ::unlink(temp.c_str());
            // Put the old table back, so the table that opens again is the one of before.
            if (had_table) ::rename(backup.c_str(), goods.c_str());
            fb.Log(copy_failed);
            ReportFailure(Fill(WMsg::FileWriteError, {goods.string(), std::strerror(err)}), fb);
            return LoadStatus::Failed;
        }
        fb.Log(LoadedMessage(caption, archive));
    }
    return LoadStatus::Loaded;
}

}  // namespace profiles
