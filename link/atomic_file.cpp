#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ecr {

namespace {

bool fail(std::string* error, int err) {
    if (error) *error = std::strerror(err);
    return false;
}

// The process's umask, read without changing it (another thread may be creating files);
// through umask itself only where /proc does not tell.
mode_t currentUmask() {
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(f);
        if (found) return static_cast<mode_t>(mask & 0777);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Makes a finished rename last through a power loss: the folder's entry is flushed too.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data, std::string* error) {
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // A name near the system's limit must still leave room for the temporary one.
    const std::string base = path.filename().string().substr(0, 64);
    std::string templ = (folder / ("." + base + ".XXXXXX")).string();
    // A file that is replaced keeps its permissions; a new one gets what open(2) would give it
    // (0666 less the umask), not mkstemp's private 0600.
    struct stat st {};
    const mode_t mode = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)
                            ? st.st_mode & 0777
                            : 0666 & ~currentUmask();
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    // mkstemp creates the file with O_EXCL: an existing name, a link among them, is never opened.
    const int fd = mkstemp(name.data());
    if (fd < 0) return fail(error, errno);
    auto give_up = [&](int err) {
        ::close(fd);
        ::unlink(name.data());
        return fail(error, err);
    };
    if (::fchmod(fd, mode) != 0) return give_up(errno);
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return give_up(errno);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return give_up(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(name.data());
        return fail(error, err);
    }
    if (::rename(name.data(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(name.data());
        return fail(error, err);
    }
    // The data is safe; a folder that cannot be flushed only loses the new name in a crash.
    syncFolder(folder);
    return true;
}

}  // namespace ecr
