// The goods-file tests open the program's outputs with real clients and make spreadsheet
// fixtures with real writers: python3 with openpyxl (.xlsx), xlwt (.xls) and html.parser.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

namespace testing_support {

// Debian's python3, where the packages python3-openpyxl and python3-xlwt install.
inline std::string PythonPath() {
    // A variable that is set but empty counts as unset.
    const char* p = std::getenv("TALVEXIO_PYTHON");
    return p && *p ? p : "/usr/bin/python3";
}

// Inside single quotes the shell expands nothing, but a single quote cannot stand there. Each one
// therefore closes the string, adds an escaped quote and opens the string again: a'b becomes
// 'a'\''b'.
inline std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the script with the arguments; its standard output (and errors) in out, the exit
// status returned.
inline int RunPython(const std::string& script, const std::vector<std::string>& args,
                     std::string& out) {
    // The process id keeps test processes that run side by side apart. Calls within one process
    // share the name, so they must not overlap.
    const auto file = std::filesystem::temp_directory_path() /
                      ("goods-files-" + std::to_string(::getpid()) + ".py");
    {
        // The inner scope closes the stream, so the whole script is written out before python
        // opens it.
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f << script;
    }
    std::string cmd = ShellQuote(PythonPath()) + " " + ShellQuote(file.string());
    for (const auto& a : args) cmd += " " + ShellQuote(a);
    // popen captures standard output alone, so the shell has to join the error stream to it.
    cmd += " 2>&1";
    out.clear();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int st = pclose(p);
    std::filesystem::remove(file);
    // WEXITSTATUS has a meaning only after a normal exit; anything else gives -1, the same value
    // as a failed popen.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Keeps empty pieces, so there is one piece more than there are separators: "a,,b" split on ','
// gives "a", "" and "b", and an empty string gives one empty piece.
inline std::vector<std::string> SplitOn(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// A sheet for the fixture writers: rows of cells, each empty, a number, a Boolean or a text.
using FixtureCell = std::variant<std::monostate, double, bool, std::string>;
using FixtureRow = std::vector<FixtureCell>;
struct FixtureSheet {
    std::string name;
    std::vector<FixtureRow> rows;
};

// Escapes what JSON forbids inside a string. Bytes from 0x80 up pass unchanged, so UTF-8 text
// stays UTF-8, the encoding in which the script opens the layout.
inline std::string JsonString(const std::string& s) {
    std::string out = "\"";
    // The bytes must be unsigned: as negative chars, those of Cyrillic text would pass the test
    // for control characters below 0x20.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04x", c);
            out += b;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Builds the layout that the script of MakeSpreadsheet loads. A sheet "S" with one row of an empty
// cell, 1.5 and true gives [{"name":"S","rows":[[null,1.5,true]]}].
inline std::string FixtureJson(const std::vector<FixtureSheet>& sheets) {
    std::string j = "[";
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        j +=
            (s ? "," : "") + std::string("{\"name\":") + JsonString(sheets[s].name) + ",\"rows\":[";
        for (std::size_t r = 0; r < sheets[s].rows.size(); ++r) {
            j += r ? ",[" : "[";
            const auto& row = sheets[s].rows[r];
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (c) j += ",";
                const FixtureCell& v = row[c];
                // An empty cell still takes its place as null, since the script derives the column
                // from the position in the row; it then skips the null and writes no cell.
                if (std::holds_alternative<std::monostate>(v)) {
                    j += "null";
                } else if (const double* d = std::get_if<double>(&v)) {
                    char b[64];
                    // Seventeen significant digits are enough to read the same double back; 0.1 is
                    // written as 0.10000000000000001.
                    std::snprintf(b, sizeof b, "%.17g", *d);
                    j += b;
                } else if (const bool* b = std::get_if<bool>(&v)) {
                    j += *b ? "true" : "false";
                } else {
                    j += JsonString(std::get<std::string>(v));
                }
            }
            j += "]";
        }
        j += "]}";
    }
    return j + "]";
}

// Writes the sheets as a spreadsheet file with xlwt (".xls") or openpyxl (".xlsx"); the
// error text of python when it fails.
inline std::string MakeSpreadsheet(const std::filesystem::path& file,
                                   const std::vector<FixtureSheet>& sheets) {
    static const std::string script = R"PY(
import json, sys
path, sheets = sys.argv[1], json.load(open(sys.argv[2], encoding="utf-8"))
if path.endswith(".xls"):
    import xlwt
    wb = xlwt.Workbook(encoding="utf-8")
    for sh in sheets:
        ws = wb.add_sheet(sh["name"])
        for r, row in enumerate(sh["rows"]):
            for c, v in enumerate(row):
                if v is not None:
                    ws.write(r, c, v)
    wb.save(path)
else:
    import openpyxl
    wb = openpyxl.Workbook()
    wb.remove(wb.active)
    for sh in sheets:
        ws = wb.create_sheet(sh["name"])
        for r, row in enumerate(sh["rows"]):
            for c, v in enumerate(row):
                if v is not None:
                    ws.cell(row=r + 1, column=c + 1, value=v)
    wb.save(path)
)PY";
    const auto layout_file = file.string() + ".json";
    {
        std::ofstream f(layout_file, std::ios::binary | std::ios::trunc);
        f << FixtureJson(sheets);
    }
    std::string out;
    const int rc = RunPython(script, {file.string(), layout_file}, out);
    // Removed before the status is looked at, so a failed run leaves no layout behind either.
    std::filesystem::remove(layout_file);
    // The failure text holds the status, so it is not empty even when python printed nothing, and
    // callers can test for an empty string.
    return rc == 0 ? std::string() : "python failed (" + std::to_string(rc) + "): " + out;
}

}  // namespace testing_support
