// Saving one page of the window into the register's profile archive and loading it back.
// The archive is "<working folder>/<board serial>.ZIP"; saving a page replaces only that
// page's member. Neither operation changes the current folder or unpacks anything to disk.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "page_codec.h"
#include "page_layouts.h"
#include "password_vault.h"
#include "profile_feedback.h"
#include "zip_store.h"

namespace profiles {

// The board serial that names archives: trimmed of blanks, then only ASCII letters, digits,
// "-" and "_".
std::string TrimBlanks(std::string_view text);
bool IsValidBoardSerial(std::string_view trimmed);

// The archive's path for the board serial (the text of Mbsernum). An empty serial or one with
// other characters is refused: the message goes to the log and an error dialog, nothing
// else happens.
std::optional<std::filesystem::path> ArchivePath(const std::filesystem::path& working_folder,
                                                 std::string_view board_serial, Feedback& fb);

// The user's message for a failed archive operation (log and error dialog).
void ReportZipError(const std::filesystem::path& archive, const ZipError& error, Feedback& fb);
// A failure: the text to the log and an error dialog.
void ReportFailure(const std::string& text, Feedback& fb);

// "Профиль сохранен для страницы '<caption>' (<archive name>)", the loaded and the no-data
// message, in the active table.
std::string SavedMessage(std::string_view caption, const std::filesystem::path& archive);
std::string LoadedMessage(std::string_view caption, const std::filesystem::path& archive);
std::string NoDataMessage(std::string_view caption);
// The title of the load dialog: "Выберите файл (Zip)"; its filter is kLoadFilter.
std::string LoadDialogTitle();
inline constexpr std::string_view kLoadFilter = "ZIP  files *.zip|*.zip";

// Saves values (layout order, see page_codec.h) as the page's member. *archive gets the
// archive's path (CurFileName) once the serial is accepted. True when the archive was written;
// only then is the saved message logged.
bool SavePage(Page page, const std::vector<std::string>& values,
              const std::filesystem::path& working_folder, std::string_view board_serial,
              std::string_view caption, PasswordVault& vault, Feedback& fb,
              std::filesystem::path* archive = nullptr, const ZipLimits& limits = {});

enum class LoadStatus {
    Loaded,    // *page holds the values to put into the controls
    NoMember,  // the archive has no member for the page: the page keeps its values
    Failed,    // reported; the page keeps its values
};

// Puts the loaded values into the page's controls. False with the reason when they cannot all
// go in (a date that does not convert): nothing is to have changed then.
using PageApply = std::function<bool(const ParsedPage& page, std::string* message)>;

// Loads the page's member of the chosen archive; apply, when given, runs before the loaded
// message, and its failure is reported in place of it. Nothing is sent to the register and
// nothing is written.
LoadStatus LoadPage(Page page, const std::filesystem::path& archive, std::string_view caption,
                    const PasswordVault& vault, Feedback& fb, ParsedPage* page_values,
                    const ZipLimits& limits = {}, const PageApply& apply = {});

}  // namespace profiles
