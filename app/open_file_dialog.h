// The file-open dialog of the profile and file tools, replaceable for tests.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

class QWidget;

namespace app {

// Asks for an existing file: nothing when cancelled. filter is in the "text|patterns|..." form
// of the window's tables.
using OpenFileDialog = std::function<std::optional<QString>(
    QWidget* parent, const QString& title, const QString& filter, const QString& folder)>;

// The desktop's dialog.
std::optional<QString> QtOpenFile(QWidget* parent, const QString& title, const QString& filter,
                                  const QString& folder);

// A "text|patterns|text|patterns" filter as a file dialog takes it: "text (patterns)" a line,
// each pattern in its upper-case form too, so "*.zip" also shows the program's ".ZIP" files.
QString DialogFilter(std::string_view filter);

// A window path as a file-system path, and back.
std::filesystem::path ToFsPath(const QString& path);
QString FromFsPath(const std::filesystem::path& path);

}  // namespace app
