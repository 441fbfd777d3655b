#include "file_patterns.h"

#include "goods_file_text.h"

namespace goods::files {

namespace {

std::u32string Folded(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) out += FoldCase(NextUtf8(utf8, i));
    return out;
}

// The upper case of a folded letter, or 0 when it has none.
char32_t UpperOf(char32_t ch) {
    if (ch >= 'a' && ch <= 'z') return ch - 32;
    if (ch >= 0x0430 && ch <= 0x044F) return ch - 32;
    if (ch >= 0x0450 && ch <= 0x045F) return ch - 80;
    if (ch == 0x0491) return 0x0490;
    // U+00F7 is the division sign, which sits among the letters but has no case.
    if (ch >= 0x00E0 && ch <= 0x00FE && ch != 0x00F7) return ch - 32;
    return 0;
}

}  // namespace

bool MatchPattern(std::string_view name, std::string_view pattern) {
    const std::u32string n = Folded(name), p = Folded(pattern);
    // Backtracking over the last "*" only: linear in practice, never exponential.
    std::size_t i = 0, j = 0, star = std::u32string::npos, mark = 0;
    while (i < n.size()) {
        if (j < p.size() && (p[j] == U'?' || p[j] == n[i])) {
            ++i, ++j;
        } else if (j < p.size() && p[j] == U'*') {
            star = j++;
            mark = i;
        } else if (star != std::u32string::npos) {
            // On a mismatch the last star takes one more character and matching resumes behind it.
            // For "a.csv" and "*.csv", "a" fails against ".", so mark becomes 1 and the rest
            // matches from there.
            j = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    while (j < p.size() && p[j] == U'*') ++j;
    return j == p.size();
}

bool MatchAnyPattern(std::string_view name, std::string_view patterns) {
    std::size_t start = 0;
    while (start <= patterns.size()) {
        const std::size_t semi = std::min(patterns.find(';', start), patterns.size());
        const std::string_view p = TrimBlanks(patterns.substr(start, semi - start));
        if (!p.empty() && MatchPattern(name, p)) return true;
        // When no ";" is left, semi is the size, so start ends up beyond it and the loop stops.
        start = semi + 1;
    }
    return false;
}

std::vector<DialogFilter> ParseDialogFilter(std::string_view filter) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= filter.size()) {
        const std::size_t bar = std::min(filter.find('|', start), filter.size());
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<DialogFilter> out;
    // Parts are used in pairs; a last label without patterns yields no filter, so "A|*.a|B" gives
    // one.
    for (std::size_t k = 0; k + 1 < parts.size(); k += 2) {
        DialogFilter f{std::string(TrimBlanks(parts[k])), {}};
        std::string_view pats = parts[k + 1];
        std::size_t s = 0;
        while (s <= pats.size()) {
            const std::size_t semi = std::min(pats.find(';', s), pats.size());
            const std::string_view p = TrimBlanks(pats.substr(s, semi - s));
            if (!p.empty()) f.patterns.emplace_back(p);
            s = semi + 1;
        }
        out.push_back(std::move(f));
    }
    return out;
}

std::string NoCaseGlob(std::string_view pattern) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char32_t ch = NextUtf8(pattern, i);
        const char32_t lower = FoldCase(ch);
        const char32_t upper = UpperOf(lower);
        if (upper && upper != lower) {
            out += '[';
            AppendUtf8(out, lower);
            AppendUtf8(out, upper);
            out += ']';
        } else {
            AppendUtf8(out, ch);
        }
    }
    return out;
}

std::string WithExtension(std::string_view name, std::string_view ext) {
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    // A dot counts only after the last slash: "dir.d/list" has no extension and becomes
    // "dir.d/list.csv".
    const bool has_ext =
        dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    if (has_ext && EqualNoCase(name.substr(dot), ext)) return std::string(name);
    std::string out(has_ext ? name.substr(0, dot) : name);
    out += ext;
    return out;
}

// An exact hit wins. Otherwise the first match in directory order is taken, and that order is
// unspecified. A folder that cannot be read ends the loop through ec, without an exception.
std::filesystem::path FindNoCase(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path;
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
    const std::string want = path.filename().string();
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (EqualNoCase(name, want))
            return path.has_parent_path() ? dir / name : std::filesystem::path(name);
    }
    return path;
}

}  // namespace goods::files
