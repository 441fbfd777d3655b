// Comparing two files byte for byte, with the message-log lines of the comparison.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "profile_feedback.h"

namespace profiles {

// True when both files have the same size and the same bytes. Files of different sizes are
// not read. std::filesystem::filesystem_error when a file cannot be read.
bool Are2FilesEqual(const std::filesystem::path& file1, const std::filesystem::path& file2);

// Logs the two names and the result ("Файлы идентичны" / "Файлы разные") and returns it; a
// file that cannot be read is reported (log and error dialog) and gives no result. The window
// adds the gauge, the beep (4000 Hz 25 ms equal, 200 Hz 300 ms different) and the pause.
std::optional<bool> CompareFilesReport(const std::filesystem::path& file1,
                                       const std::filesystem::path& file2, Feedback& fb);

// Texts of the dialog-driven comparison: the title of file dialog n (1 or 2), the text of the
// box shown when dialog n is cancelled (its caption: WMsg::CmpBoxCaption), the dialogs' filter.
std::string CompareDialogTitle(int n);
std::string CompareCancelledText(int n);
inline constexpr std::string_view kCompareFilter = "Binary files *.bin |*.bin|All files *.* |*.*";

}  // namespace profiles
