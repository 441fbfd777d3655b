// A fresh temporary folder made the current folder for one test, so reply files land there.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace testing_support {

// Moves the process into a new, uniquely named directory on construction, then returns to the
// previous one and deletes the new one with its contents on destruction. The current directory
// belongs to the whole process, so nested objects must be destroyed in reverse order of creation.
class WorkDir {
  public:
    WorkDir() : old_(std::filesystem::current_path()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "talvexio-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
        path_ = tmpl;
        std::filesystem::current_path(path_);
    }
    ~WorkDir() {
        std::error_code ec;
        // Leaves the directory before deleting it; the error_code overloads report failure without
        // throwing out of the destructor.
        std::filesystem::current_path(old_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    static std::string read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool exists(const std::string& name) { return std::filesystem::exists(name); }

  private:
    std::filesystem::path old_;
    std::filesystem::path path_;
};

}  // namespace testing_support
