/*
 * Deletes a folder tree depth first, working from open folder descriptors instead of full paths.
 * Each level lists its entries, empties subfolders by recursion and then unlinks them; the paths
 * carried along serve only for the messages. A failure is reported and the walk continues, and the
 * final answer comes from looking whether the folder still exists.
 */
#include "delete_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace profiles {

namespace fs = std::filesystem;

namespace {

void cannotDelete(const fs::path& p, Feedback& fb) {
    fb.ErrorDialog(T(texts::WMsg::PrfCannotDelete) + " " + p.string());
}

// Empties the folder open as dfd (taken over), entry by entry, without following a link.
void emptyDir(int dfd, const fs::path& shown, Feedback& fb) {
    // Writable and searchable by us, so entries of a read-only folder can go too.
    struct stat st;
    // A folder with mode 0555 becomes 0755; without write permission its entries could not be
    // unlinked.
    if (::fstat(dfd, &st) == 0 && (st.st_mode & 0700) != 0700) ::fchmod(dfd, st.st_mode | 0700);
    DIR* d = ::fdopendir(dfd);
    if (!d) {
        ::close(dfd);
        return;
    }
    // Names are collected before anything is removed, because readdir gives no firm promise about
    // entries that change during the listing.
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    const int fd = ::dirfd(d);
    for (const std::string& name : names) {
        const fs::path entry = shown / name;
        struct stat es;
        if (::fstatat(fd, name.c_str(), &es, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(es.st_mode)) {
            const int sub =
                ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // A subfolder that cannot be opened is still tried below: an empty one goes, a full
            // one is reported.
            if (sub >= 0) emptyDir(sub, entry, fb);
            if (::unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0) cannotDelete(entry, fb);
        } else if (::unlinkat(fd, name.c_str(), 0) != 0) {
            cannotDelete(entry, fb);
        }
    }
    ::closedir(d);
}

}  // namespace

bool DeleteDir(const fs::path& dir, Feedback& fb) {
    struct stat st;
    // A folder that was never there counts as deleted.
    if (::lstat(dir.c_str(), &st) != 0) return errno == ENOENT;
    if (S_ISLNK(st.st_mode)) {
        if (::unlink(dir.c_str()) != 0) cannotDelete(dir, fb);
    } else if (!S_ISDIR(st.st_mode)) {
        return false;  // not a folder: left alone
    } else {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) emptyDir(fd, dir, fb);
        ::rmdir(dir.c_str());
    }
    // The rmdir result is not needed: only ENOENT here proves the folder gone.
    return ::lstat(dir.c_str(), &st) != 0 && errno == ENOENT;
}

}  // namespace profiles
