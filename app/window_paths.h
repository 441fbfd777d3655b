// Window paths (QString) as file-system paths for the plain C++ parts, and back.
#pragma once

#include <QString>
#include <filesystem>

namespace app {

std::filesystem::path ToFsPath(const QString& path);
QString FromFsPath(const std::filesystem::path& path);

}  // namespace app
