#include "ini_file.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "atomic_file.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Changes the ASCII letters A to Z and leaves other bytes alone, so the result does not depend on
// the locale. Code page 1251 letters in a name have to match in their own case.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The result is a view into the caller's text and is valid as long as that text is.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

struct Lines {
    std::vector<std::string> lines;  // without their line ends
    std::vector<std::string> ends;   // each line's own end, kept as the file has it
    std::string eol = "\r\n";        // new lines get the file's first line end (a new file CR LF)
};

Lines parse(std::string_view text) {
    Lines out;
    const size_t lf = text.find('\n');
    if (lf != std::string_view::npos && (lf == 0 || text[lf - 1] != '\r')) out.eol = "\n";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string eol = "\n";
        if (end == std::string_view::npos) {
            end = text.size();
            eol.clear();
        }
        std::string line(text.substr(start, end - start));
        if (!eol.empty() && !line.empty() && line.back() == '\r') {
            line.pop_back();
            eol = "\r\n";
        }
        out.lines.push_back(std::move(line));
        out.ends.push_back(std::move(eol));
        start = end + 1;
    }
    return out;
}

std::optional<std::string> load(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// "[name]" gives name (trimmed); anything else nothing.
std::optional<std::string> sectionName(std::string_view line) {
    // Text after the bracket is ignored: "[ Options ] x" gives Options, and "[]" gives an empty
    // name.
    line = trim(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(trim(line.substr(1, close - 1)));
}

// "key=value" gives both, trimmed; a pair of enclosing quotes is dropped from the value.
bool keyValue(std::string_view line, std::string& key, std::string& value) {
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return false;
    // The first equals sign splits the line, so "a=b=c" has the key a and the value b=c.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = std::string(trim(line.substr(0, eq)));
    std::string_view v = trim(line.substr(eq + 1));
    // Quotes go after trimming, so blanks inside them survive. The size test keeps a lone quote
    // character as the value.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    value = std::string(v);
    return !key.empty();
}

// Replaces the file with data through the one atomic writer of the program.
bool replaceFile(const fs::path& path, const std::string& data, std::string* error) {
    std::string reason;
    if (ecr::WriteFileAtomic(path, data, &reason)) return true;
    if (error) *error = path.string() + ": " + reason;
    return false;
}

}  // namespace

bool IniFile::exists() const {
    std::error_code ec;
    return fs::is_regular_file(path_, ec);
}

std::string IniFile::read(const std::string& section, const std::string& key,
                          const std::string& def) const {
    const auto text = load(path_);
    return text ? IniRead(*text, section, key, def) : def;
}

std::vector<std::pair<std::string, std::string>> IniFile::section(const std::string& name) const {
    const auto text = load(path_);
    return text ? IniSection(*text, name) : std::vector<std::pair<std::string, std::string>>{};
}

std::string IniRead(std::string_view text, const std::string& section, const std::string& key,
                    const std::string& def) {
    const Lines file = parse(text);
    const std::string want_section = lower(section);
    const std::string want_key = lower(key);
    bool inside = false;
    std::string k, v;
    for (const std::string& line : file.lines) {
        if (const auto name = sectionName(line)) {
            inside = lower(*name) == want_section;
        } else if (inside && keyValue(line, k, v) && lower(k) == want_key) {
            return v;
        }
    }
    return def;
}

std::vector<std::pair<std::string, std::string>> IniSection(std::string_view text,
                                                            const std::string& name) {
    std::vector<std::pair<std::string, std::string>> out;
    const Lines file = parse(text);
    const std::string want = lower(name);
    bool inside = false;
    std::string k, v;
    for (const std::string& line : file.lines) {
        if (const auto s = sectionName(line)) {
            inside = lower(*s) == want;
        } else if (inside && keyValue(line, k, v)) {
            bool seen = false;
            for (const auto& [ek, ev] : out) seen = seen || lower(ek) == lower(k);
            if (!seen) out.emplace_back(k, v);  // the first of two equal keys counts, as in reads
        }
    }
    return out;
}

bool IniFile::write(const std::string& section, const std::string& key, const std::string& value,
                    std::string* error) {
    const std::string data = IniWrite(load(path_).value_or(std::string()), section, key, value);
    return replaceFile(path_, data, error);
}

std::string IniWrite(std::string_view text, const std::string& section, const std::string& key,
                     const std::string& value) {
    Lines file = parse(text);
    const std::string want_section = lower(section);
    const std::string want_key = lower(key);
    const std::string entry = key + "=" + value;

    std::optional<size_t> section_at;  // line of the section header
    size_t insert_at = 0;              // after the section's last key
    bool inside = false;
    bool done = false;
    std::string k, v;
    for (size_t i = 0; i < file.lines.size() && !done; ++i) {
        if (const auto name = sectionName(file.lines[i])) {
            if (inside) break;
            inside = lower(*name) == want_section;
            if (inside) {
                section_at = i;
                insert_at = i + 1;
            }
        } else if (inside) {
            if (keyValue(file.lines[i], k, v) && lower(k) == want_key) {
                file.lines[i] = entry;
                if (!file.ends[i].empty() && entry.back() == '\r') file.ends[i] = "\r\n";
                done = true;
            } else if (!trim(file.lines[i]).empty()) {
                insert_at = i + 1;
            }
        }
    }
    // A line's end; one that ends in CR needs CR LF, or the CR would be read as its end.
    auto endFor = [&](const std::string& line) {
        return !line.empty() && line.back() == '\r' ? std::string("\r\n") : file.eol;
    };
    auto insert = [&](size_t at, std::string line) {
        // A last line without its end gets one before anything follows it.
        if (at > 0 && file.ends[at - 1].empty()) file.ends[at - 1] = endFor(file.lines[at - 1]);
        const auto pos = static_cast<std::ptrdiff_t>(at);
        file.ends.insert(file.ends.begin() + pos, endFor(line));
        file.lines.insert(file.lines.begin() + pos, std::move(line));
    };
    if (!done) {
        if (section_at) {
            insert(insert_at, entry);
        } else {
            insert(file.lines.size(), "[" + section + "]");
            insert(file.lines.size(), entry);
        }
    }
    std::string data;
    for (size_t i = 0; i < file.lines.size(); ++i) data += file.lines[i] + file.ends[i];
    return data;
}

fs::path SettingsPath(const fs::path& program_dir, const std::string& program_name) {
    const std::string file = program_name + ".ini";
    const fs::path beside = program_dir / file;
    if (::access(program_dir.c_str(), W_OK) == 0) return beside;
    fs::path config;
    // A relative XDG_CONFIG_HOME is ignored and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        config = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        config = fs::path(home) / ".config";
    } else {
        return beside;  // nowhere better; writes will report their error
    }
    config /= "talvexio";
    std::error_code ec;
    fs::create_directories(config, ec);
    const fs::path target = config / file;
    // The copy is made just when the target does not exist yet, so settings saved there earlier
    // are not overwritten.
    if (!fs::exists(target, ec) && fs::is_regular_file(beside, ec))
        fs::copy_file(beside, target, ec);
    return target;
}

}  // namespace app
