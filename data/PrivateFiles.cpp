// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/PrivateFiles.h"

#include <QDir>
#include <QFile>

namespace hirasa::privatefiles {

void makePrivate(const QString& path) {
    // Replaces all permission bits at once, so group and others lose whatever the umask had given
    // them.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool makeFolder(const QString& path) {
    if (!QDir().mkpath(path))
        return false;
    // Folders also get the owner's execute bit, without which the owner could not enter them. Only
    // the mkpath result decides what is returned.
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

} // namespace hirasa::privatefiles
