// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PreviewIcons.h"

// The pictures live in a static library, whose resource registration the linker drops unless
// something refers to it; every use of them goes through here, so this does.
static void registerPreviewIcons() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(PreviewIcons);
        return true;
    }();
    (void)registered;
}

namespace hirasa::reports {

QIcon previewIcon(const QString& name) {
    registerPreviewIcons();
    return QIcon(QStringLiteral(":/PreviewIcons/%1.svg").arg(name));
}

} // namespace hirasa::reports
