// Shared pieces of the profile tests: a recording feedback, a scratch folder that is never the
// current folder, archives made by hand, and a way to take away root's right to write anywhere.
#pragma once

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "messages.h"
#include "profile_feedback.h"

namespace profiles_test {

namespace fs = std::filesystem;

struct RecordingFeedback : profiles::Feedback {
    std::vector<std::string> log, dialogs;
    void Log(const std::string& line) override { log.push_back(line); }
    void ErrorDialog(const std::string& text) override { dialogs.push_back(text); }
    bool logged(const std::string& line) const {
        for (const auto& l : log)
            if (l == line) return true;
        return false;
    }
};

// root/ holds the working folder work/; tests check that nothing appears beside it.
class Scratch {
  public:
    Scratch() {
        std::string tmpl = (fs::temp_directory_path() / "talvexio-prf-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
        root_ = tmpl;
        fs::create_directory(work());
    }
    ~Scratch() {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root_, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const fs::path& root() const { return root_; }
    fs::path work() const { return root_ / "work"; }

    // The names in a folder, sorted.
    static std::vector<std::string> list(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    fs::path root_;
};

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct RawMember {
    std::string name;
    std::string data;
    unsigned unix_mode = 0;  // 0: as libzip makes it; else the mode kept in the entry
};

// An archive written with libzip as it is, names unchecked: for hostile archives.
inline void makeZip(const fs::path& p, const std::vector<RawMember>& members) {
    int err = 0;
    zip_t* za = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) throw std::runtime_error("zip_open");
    for (const auto& m : members) {
        zip_source_t* s = zip_source_buffer(za, m.data.data(), m.data.size(), 0);
        const zip_int64_t i = zip_file_add(za, m.name.c_str(), s, 0);
        if (i < 0) throw std::runtime_error(std::string("zip_file_add: ") + zip_strerror(za));
        if (m.unix_mode)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t{m.unix_mode} << 16);
    }
    if (zip_close(za) != 0) throw std::runtime_error("zip_close");
}

// The member names of an archive, in order, read with libzip directly.
inline std::vector<std::string> zipNames(const fs::path& p) {
    int err = 0;
    zip_t* za = zip_open(p.c_str(), ZIP_RDONLY, &err);
    if (!za) return {};
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
        names.push_back(zip_get_name(za, static_cast<zip_uint64_t>(i), 0));
    zip_discard(za);
    return names;
}

// Runs a shell command line; its standard output, and its exit status in *status.
inline std::string run(const std::string& cmd, int* status) {
    std::string out;
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) {
        *status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    *status = pclose(f);
    return out;
}

// Takes away, for this thread, the capabilities that let root write into any folder, so a
// folder without write permission refuses root too. Restored on destruction.
class NoDacOverride {
  public:
    NoDacOverride() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        active_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~NoDacOverride() {
        if (active_) syscall(SYS_capset, &header_, saved_);
    }
    NoDacOverride(const NoDacOverride&) = delete;
    NoDacOverride& operator=(const NoDacOverride&) = delete;

  private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

// Both builds' tables in turn, the Russian one active again afterwards.
class LangScope {
  public:
    explicit LangScope(texts::Lang lang) { texts::SetActiveLang(lang); }
    ~LangScope() { texts::SetActiveLang(texts::Lang::Ru); }
};

}  // namespace profiles_test
