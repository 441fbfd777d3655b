// File names and the open and save dialogs' filters, without regard to case: the program writes
// "Goods.bin" and offers "goods*.bin", a user keeps "DATA.CSV" and the filter says "*.csv".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace goods::files {

// "*" matches any run of characters, "?" any one; letters match in either case (Latin and
// Cyrillic). Names and patterns are UTF-8.
bool MatchPattern(std::string_view name, std::string_view pattern);
// Any of the patterns separated by ";" ("*.csv;*.txt"), blanks around them ignored.
bool MatchAnyPattern(std::string_view name, std::string_view patterns);

struct DialogFilter {
    std::string label;                  // "CSV files (*.csv)"
    std::vector<std::string> patterns;  // "*.CSV"
};
// A filter of the dialogs: label and patterns in turn, separated by "|".
std::vector<DialogFilter> ParseDialogFilter(std::string_view filter);
// A pattern that a case-sensitive matcher (a file dialog's name filter) reads without regard
// to case: every letter with two cases becomes a bracket of both ("*.[cC][sS][vV]").
std::string NoCaseGlob(std::string_view pattern);

// The name with the extension ext (".csv"): kept when it has that extension in any case,
// otherwise its extension replaced (or ext added when it has none).
std::string WithExtension(std::string_view name, std::string_view ext);
// The entry of path's folder whose name equals path's name without regard to case; path itself
// when it exists or when no such entry does.
std::filesystem::path FindNoCase(const std::filesystem::path& path);

}  // namespace goods::files
