#include "single_instance.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

SingleInstance::SingleInstance(const QString& folder) {
    QString dir = folder;
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    lock_ = std::make_unique<QLockFile>(QDir(dir).filePath(QString(kInstanceName) + ".lock"));
    lock_->setStaleLockTime(0);  // only a dead owner makes a lock stale, never its age
}

bool SingleInstance::AlreadyRunning() {
    return !lock_->tryLock(0);
}

}  // namespace platform
