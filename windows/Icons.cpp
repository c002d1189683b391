#include "windows/Icons.h"

// The pictures live in a static library, whose resource registration the linker drops unless
// something refers to it; every use of the pictures goes through here, so this does.
static void registerIconResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)registered;
}

namespace hirasa {

QString iconPath(const QString& name) {
    registerIconResources();
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

QIcon icon(const QString& name) {
    return QIcon(iconPath(name));
}

} // namespace hirasa
