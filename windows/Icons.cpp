// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Icons.h"

#include "windows/PictureResources.h"

namespace hirasa {

// registerPictureResources is called before each path is built, so a lookup works no matter which
// caller comes first.
QString iconPath(const QString& name) {
    registerPictureResources();
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

// The icon is built from the resource path; the name is not checked here.
QIcon icon(const QString& name) {
    return QIcon(iconPath(name));
}

} // namespace hirasa
