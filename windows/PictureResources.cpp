// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/PictureResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the registration functions where it stands: outside any namespace.
static bool registerAll() {
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(guide);
    Q_INIT_RESOURCE(settings);
    return true;
}

namespace hirasa {

void registerPictureResources() {
    static const bool registered = registerAll();
    (void)registered;
}

} // namespace hirasa
