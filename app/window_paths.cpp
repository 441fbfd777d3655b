/*
 * Converts paths in both directions through QFile's 8-bit file name encoding, carried as the bytes
 * of a std::string.
 */
#include "window_paths.h"

#include <QByteArray>
#include <QFile>

namespace app {

std::filesystem::path ToFsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString FromFsPath(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

}  // namespace app
