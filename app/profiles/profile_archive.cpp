/*
 * Turns page values into one member of a zip archive and back, and words each outcome for the
 * user. A save goes from serial to path, from values to page bytes, and then to ZipStore::Replace;
 * a load reads the member, parses it, runs the caller's apply step and then hands the values over.
 * The inner savePage and loadPage do the work, and the public functions wrap them to catch
 * std::bad_alloc. Failures are worded before they return, so a caller needs only the result.
 */
#include "profile_archive.h"

#include <cstdlib>
#include <new>

namespace profiles {

namespace fs = std::filesystem;
using texts::WMsg;

// Cuts every byte up to and including the space, so tabs, line ends and other control bytes go
// too. The unsigned cast matters: where char is signed, UTF-8 bytes from 0x80 up would compare as
// negative and be trimmed. Text of blanks alone gives "".
std::string TrimBlanks(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return std::string(text);
}

// Expects text that is already trimmed, as an inner or outer blank is refused. With no dot, slash
// or colon allowed, the serial cannot lead the archive's path out of the working folder.
bool IsValidBoardSerial(std::string_view trimmed) {
    if (trimmed.empty()) return false;
    for (const char c : trimmed) {
        // Plain ranges rather than isalnum, so the answer does not depend on the locale.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

void ReportFailure(const std::string& text, Feedback& fb) {
    fb.Log(text);
    fb.ErrorDialog(text);
}

std::optional<fs::path> ArchivePath(const fs::path& working_folder, std::string_view board_serial,
                                    Feedback& fb) {
    // " AB-12 " becomes "AB-12" and gives "AB-12.ZIP" in the working folder; "AB/12" is refused
    // below.
    const std::string serial = TrimBlanks(board_serial);
    if (serial.empty()) {
        ReportFailure(T(WMsg::PrfBoardSerial) + " " + T(WMsg::PrfEmpty), fb);
        return std::nullopt;
    }
    if (!IsValidBoardSerial(serial)) {
        ReportFailure(Fill(WMsg::PrfBadSerial, {serial}), fb);
        return std::nullopt;
    }
    return working_folder / (serial + ".ZIP");
}

void ReportZipError(const fs::path& archive, const ZipError& error, Feedback& fb) {
    const std::string path = archive.string();
    switch (error.kind) {
        // Besides bad names, the store uses this kind for links, special files and names that
        // differ only in case.
        case ZipError::Kind::UnsafeName:
            ReportFailure(Fill(WMsg::PrfUnsafeMember, {path, error.member}), fb);
            return;
        case ZipError::Kind::TooLarge:
            ReportFailure(Fill(WMsg::PrfMemberTooLarge, {path, error.member}), fb);
            return;
        case ZipError::Kind::TotalTooLarge: {
            // The detail is the cap in bytes as decimal text, shown in MiB rounded up: 1572864
            // plus 1048575 is 2621439, which shifted by 20 gives 2.
            const uint64_t mib =
                (std::strtoull(error.detail.c_str(), nullptr, 10) + (uint64_t{1} << 20) - 1) >> 20;
            ReportFailure(Fill(WMsg::PrfArchiveTooLarge, {path, std::to_string(mib)}), fb);
            return;
        }
        case ZipError::Kind::NoMemory:
            ReportFailure(Fill(WMsg::PrfNoMemory, {path}), fb);
            return;
        case ZipError::Kind::Write:
            ReportFailure(Fill(WMsg::FileWriteError, {path, error.detail}), fb);
            return;
        case ZipError::Kind::Unreadable:
        case ZipError::Kind::None:
            break;
    }
    // The member goes in front of the reason when there is one; errors about the archive as a
    // whole carry an empty member.
    const std::string why =
        error.member.empty() ? error.detail : error.member + ": " + error.detail;
    ReportFailure(Fill(WMsg::PrfArchiveUnreadable, {path, why}), fb);
}

namespace {

// The leading space lets this follow a message directly.
std::string forPage(std::string_view caption) {
    return " " + T(WMsg::PrfForPage) + " '" + std::string(caption) + "'";
}

std::string archiveName(const fs::path& archive) {
    return TrimBlanks(archive.filename().string());
}

}  // namespace

std::string SavedMessage(std::string_view caption, const fs::path& archive) {
    return T(WMsg::PrfSaved) + forPage(caption) + " (" + archiveName(archive) + ")";
}

std::string LoadedMessage(std::string_view caption, const fs::path& archive) {
    return T(WMsg::PrfLoaded) + forPage(caption) + " (" + archiveName(archive) + ")";
}

std::string NoDataMessage(std::string_view caption) {
    return T(WMsg::PrfNoData) + forPage(caption) + " ";
}

std::string LoadDialogTitle() {
    return T(WMsg::PrfChooseFile) + " (Zip)";
}

namespace {

bool savePage(Page page, const std::vector<std::string>& values, const fs::path& working_folder,
              std::string_view board_serial, std::string_view caption, PasswordVault& vault,
              Feedback& fb, fs::path* archive, const ZipLimits& limits) {
    const std::optional<fs::path> path = ArchivePath(working_folder, board_serial, fb);
    if (!path) return false;
    // Set before anything can fail further on, so the caller and the out-of-memory message can
    // name the archive even when the save does not succeed.
    if (archive) *archive = *path;
    const PageLayout& layout = LayoutOf(page);
    std::string bytes, message;
    // The page's bytes are built in full before the archive is touched, so a password that cannot
    // be sealed leaves the archive as it was.
    if (!BuildPageFile(layout, values, vault, &bytes, &message)) {
        ReportFailure(message, fb);
        return false;
    }
    ZipStore store(*path, limits);
    // Asked before Replace, which creates the file; afterwards a new archive could not be told
    // from an old one. Which lines are logged depends on the page.
    if (store.Exists()) {
        if (page == Page::E)
            fb.Log(T(WMsg::PrfFile) + " " + T(WMsg::PrfExists) + ": " + path->string());
    } else if (page != Page::A) {
        fb.Log(T(WMsg::PrfFile) + ": " + path->string());
    }
    ZipError error;
    if (!store.Replace(layout.member, bytes, &error)) {
        ReportZipError(*path, error, fb);
        return false;
    }
    if (page == Page::D || page == Page::E || page == Page::G)
        fb.Log(path->string() + "/" + layout.member);
    fb.Log(SavedMessage(caption, *path));
    return true;
}

LoadStatus loadPage(Page page, const fs::path& archive, std::string_view caption,
                    const PasswordVault& vault, Feedback& fb, ParsedPage* page_values,
                    const ZipLimits& limits, const PageApply& apply) {
    const PageLayout& layout = LayoutOf(page);
    ZipStore store(archive, limits);
    std::optional<std::string> bytes;
    ZipError error;
    // False means the archive could not be read or was refused; a member that is simply absent is
    // a success with bytes left empty, handled next.
    if (!store.Read(layout.member, &bytes, &error)) {
        ReportZipError(archive, error, fb);
        return LoadStatus::Failed;
    }
    if (!bytes) {
        fb.Log(NoDataMessage(caption));
        return LoadStatus::NoMember;
    }
    std::string message;
    ParsedPage parsed;
    if (!ParsePageFile(layout, *bytes, vault, &parsed, &message)) {
        ReportFailure(message, fb);
        return LoadStatus::Failed;
    }
    // Password trouble is reported but does not stop the load: the rest of the page still goes on
    // to apply.
    if (parsed.other_key) ReportFailure(Fill(WMsg::PrfPwdOtherPc, {layout.member}), fb);
    if (parsed.damaged) ReportFailure(Fill(WMsg::PrfPwdDamaged, {layout.member}), fb);
    if (!parsed.key_problem.empty()) ReportFailure(parsed.key_problem, fb);
    // Runs before the values are handed over and before the loaded message, so a refused page is
    // not announced as loaded.
    if (apply && !apply(parsed, &message)) {
        ReportFailure(message, fb);
        return LoadStatus::Failed;
    }
    *page_values = std::move(parsed);
    fb.Log(LoadedMessage(caption, archive));
    return LoadStatus::Loaded;
}

}  // namespace

// These run on the window's thread: memory that runs out is a message there, never the end.
bool SavePage(Page page, const std::vector<std::string>& values, const fs::path& working_folder,
              std::string_view board_serial, std::string_view caption, PasswordVault& vault,
              Feedback& fb, fs::path* archive, const ZipLimits& limits) {
    try {
        return savePage(page, values, working_folder, board_serial, caption, vault, fb, archive,
                        limits);
    } catch (const std::bad_alloc&) {
        // Memory may run out before the path is known; the working folder is shown then.
        const fs::path shown = archive && !archive->empty() ? *archive : working_folder;
        ReportFailure(Fill(WMsg::PrfNoMemory, {shown.string()}), fb);
        return false;
    }
}

LoadStatus LoadPage(Page page, const fs::path& archive, std::string_view caption,
                    const PasswordVault& vault, Feedback& fb, ParsedPage* page_values,
                    const ZipLimits& limits, const PageApply& apply) {
    *page_values = ParsedPage{};
    try {
        return loadPage(page, archive, caption, vault, fb, page_values, limits, apply);
    } catch (const std::bad_alloc&) {
        *page_values = ParsedPage{};
        // The output is emptied again because memory can also run out while the loaded message is
        // built, after the values were moved in.
        ReportFailure(Fill(WMsg::PrfNoMemory, {archive.string()}), fb);
        return LoadStatus::Failed;
    }
}

}  // namespace profiles
