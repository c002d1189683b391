// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/SettingsPictures.h"

#include "windows/PictureResources.h"

namespace hirasa {

QString guidePicturePath(const QString& name) {
    // Called on every lookup, so the resources are registered before any path under ":/guide" or
    // ":/settings" is used.
    registerPictureResources();
    return QStringLiteral(":/guide/%1.svg").arg(name);
}

QIcon settingsIcon(const QString& name) {
    registerPictureResources();
    return QIcon(QStringLiteral(":/settings/%1.svg").arg(name));
}

} // namespace hirasa
