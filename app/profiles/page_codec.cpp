/*
 * Turns a page's values into the bytes of its file and back, with the layout deciding how each
 * line is written or checked. Building sends passwords through the vault and then gives all lines
 * to EncodePageFile. Parsing decodes the bytes, counts the lines and fills a local ParsedPage that
 * reaches the caller only at the end. A bad number refuses the whole file, while a password that
 * cannot be opened costs only its own entry.
 */
#include "page_codec.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "page_file.h"
#include "profile_feedback.h"

namespace profiles {

namespace {

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// Reads a decimal that must fill the whole text apart from blanks at its ends. std::from_chars
// takes neither leading blanks nor a plus sign, so both are removed first: " +7 " gives 7. "12a"
// stops before the end and a number too large for int sets ec, so both are refused.
bool parseInt(std::string_view text, int* value) {
    std::string_view s = trimBlanks(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *value);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

bool BuildPageFile(const PageLayout& layout, const std::vector<std::string>& values,
                   PasswordVault& vault, std::string* bytes, std::string* message) {
    // Values are matched to lines by position alone, so one too few or too many would put later
    // values under the wrong controls.
    if (values.size() != layout.lines.size())
        throw std::invalid_argument(layout.member + ": " + std::to_string(values.size()) +
                                    " values for " + std::to_string(layout.lines.size()) +
                                    " lines");
    std::vector<std::string> lines;
    lines.reserve(layout.FileLines());
    lines.push_back(layout.header);
    for (size_t i = 0; i < values.size(); ++i) {
        if (layout.lines[i].form != ValueForm::Password) {
            lines.push_back(values[i]);
            continue;
        }
        std::string stored, why;
        // Returning here leaves bytes as the caller had them, so a half-built page is never handed
        // out. A layout without password lines does not touch the key.
        if (!vault.Protect(values[i], &stored, &why)) {
            if (message) *message = why;
            return false;
        }
        lines.push_back(std::move(stored));
    }
    *bytes = EncodePageFile(lines);
    return true;
}

bool ParsePageFile(const PageLayout& layout, std::string_view bytes, const PasswordVault& vault,
                   ParsedPage* page, std::string* message) {
    *page = ParsedPage{};
    const std::vector<std::string> lines = DecodePageFile(bytes);
    // This check lets the loop read lines[i + 1] without testing the bound: a layout of three
    // values needs four lines, the header being lines[0].
    if (lines.size() < layout.FileLines()) {
        if (message)
            *message = Fill(texts::WMsg::PrfShortFile, {layout.member, std::to_string(lines.size()),
                                                        std::to_string(layout.FileLines())});
        return false;
    }
    ParsedPage out;
    out.values.reserve(layout.lines.size());
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const std::string& text = lines[i + 1];
        const ValueForm form = layout.lines[i].form;
        switch (form) {
            case ValueForm::Flag0:
            case ValueForm::Flag1:
                // Any text is brought to "1" or "0" by the form's rule: "5" becomes "1" for Flag0
                // but "0" for Flag1.
                out.values.emplace_back(FlagText(FlagTicks(form, text)));
                break;
            case ValueForm::ListPos:
            case ValueForm::Integer: {
                int v = 0;
                // A list position may go down to -1 and no lower; an Integer may be any int.
                if (!parseInt(text, &v) || (form == ValueForm::ListPos && v < -1)) {
                    if (message)
                        *message = Fill(texts::WMsg::PrfBadValue,
                                        {layout.member, std::to_string(i + 1), text});
                    return false;
                }
                out.values.emplace_back(std::to_string(v));
                break;
            }
            case ValueForm::Password: {
                std::string password;
                std::string problem;
                switch (vault.Unprotect(text, &password, &problem)) {
                    case PasswordVault::Opened::Plain:
                    case PasswordVault::Opened::Opened:
                        out.values.emplace_back(std::move(password));
                        break;
                    // The empty entry still takes its place, so later values stay in step with
                    // their layout lines.
                    case PasswordVault::Opened::OtherKey:
                        out.other_key = true;
                        out.values.emplace_back(std::nullopt);
                        break;
                    case PasswordVault::Opened::Damaged:
                        out.damaged = true;
                        out.values.emplace_back(std::nullopt);
                        break;
                    case PasswordVault::Opened::KeyUnusable:
                        out.key_problem = std::move(problem);
                        out.values.emplace_back(std::nullopt);
                        break;
                }
                break;
            }
            case ValueForm::Text:
            case ValueForm::Date:
            case ValueForm::Time:
                out.values.emplace_back(text);
                break;
        }
    }
    *page = std::move(out);
    return true;
}

// Fits the record to the line count BuildPageFile insists on: fields past it are dropped, and
// missing ones become empty texts.
std::vector<std::string> StatusRecordValues(const std::vector<std::string>& infstatus) {
    const size_t n = LayoutOf(Page::C).lines.size();
    std::vector<std::string> values(
        infstatus.begin(),
        infstatus.begin() + static_cast<std::ptrdiff_t>(std::min(n, infstatus.size())));
    values.resize(n);
    return values;
}

}  // namespace profiles
