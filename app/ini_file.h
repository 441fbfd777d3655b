// The settings file: a Windows-style INI file read and written like the Windows INI functions do
// (sections and keys match without regard to letter case, the file keeps its order, comments and
// line ends, values are taken as they stand with no escapes). Every read opens the file anew;
// every write replaces the whole file through a temporary file, so a crash never leaves half of
// it. Texts are bytes: code page 1251 text passes through unchanged.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

inline constexpr const char* kIniMissing = "Error (ini)";

class IniFile {
  public:
    IniFile() = default;
    explicit IniFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& path() const { return path_; }
    bool exists() const;

    // The key's value, or def when the file, the section or the key is missing.
    std::string read(const std::string& section, const std::string& key,
                     const std::string& def = kIniMissing) const;
    // The keys of a section in file order.
    std::vector<std::pair<std::string, std::string>> section(const std::string& name) const;

    // Writes one key (creating the file and the section when needed). False with the system's
    // reason in error when the file cannot be written; the file is then as it was.
    bool write(const std::string& section, const std::string& key, const std::string& value,
               std::string* error = nullptr);

  private:
    std::filesystem::path path_;
};

// The same rules on a settings file's text in memory: IniWrite gives the whole new text, every
// other line and line end as it was.
std::string IniRead(std::string_view text, const std::string& section, const std::string& key,
                    const std::string& def = kIniMissing);
std::vector<std::pair<std::string, std::string>> IniSection(std::string_view text,
                                                            const std::string& name);
std::string IniWrite(std::string_view text, const std::string& section, const std::string& key,
                     const std::string& value);

// "T" or "F", as the settings file keeps switches.
inline std::string BoolToIni(bool on) {
    return on ? "T" : "F";
}
// "T" or "t" is on, anything else off.
inline bool IniToBool(const std::string& v) {
    return v == "T" || v == "t";
}

// Where the program keeps its settings file: beside the program when that folder can be
// written, otherwise in $XDG_CONFIG_HOME/talvexio (or ~/.config/talvexio). A file left beside a
// read-only program seeds the one in the configuration folder.
std::filesystem::path SettingsPath(const std::filesystem::path& program_dir,
                                   const std::string& program_name);

}  // namespace app
