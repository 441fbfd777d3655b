/*
 * Wraps Qt's open-file dialog and converts what passes through it: filter tables to Qt's syntax,
 * and paths between QString and std::filesystem.
 */
#include "open_file_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

namespace app {

std::optional<QString> QtOpenFile(QWidget* parent, const QString& title, const QString& filter,
                                  const QString& folder) {
    const QString f = QFileDialog::getOpenFileName(parent, title, folder, filter);
    // Qt reports a cancelled dialog as an empty name.
    if (f.isEmpty()) return std::nullopt;
    return f;
}

QString DialogFilter(std::string_view filter) {
    const QStringList parts =
        QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split('|');
    QStringList out;
    // Parts are taken in pairs and a lone last one is dropped: "Zip|*.zip|" splits into three
    // parts, gives "Zip (*.zip *.ZIP)" and stops at i = 2.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            patterns << p.trimmed();
            if (p.trimmed().toUpper() != p.trimmed()) patterns << p.trimmed().toUpper();
        }
        out << parts[i].trimmed() + " (" + patterns.join(' ') + ")";
    }
    return out.join(";;");
}

std::filesystem::path ToFsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString FromFsPath(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

}  // namespace app
