// Window text and file names for the plain C++ parts, which speak UTF-8 and paths, and back.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <filesystem>
#include <string_view>

namespace app {

// UTF-8 as window text: a literal (none gives empty text), a string, a view.
inline QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}
inline QString U(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A window file name as a path of this system, and back.
inline std::filesystem::path ToPath(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}
inline QString FromPath(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// The working folder, where the program's files are.
inline std::filesystem::path WorkDir() {
    return ToPath(QDir::currentPath());
}

}  // namespace app
