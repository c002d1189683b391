#include "windows/SettingsPictures.h"

// The pictures live in a static library, whose resource registration the linker drops unless
// something refers to it; every use of them goes through here, so this does.
static void registerSettingsResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(guide);
        Q_INIT_RESOURCE(settings);
        return true;
    }();
    (void)registered;
}

namespace hirasa {

QString guidePicturePath(const QString& name) {
    registerSettingsResources();
    return QStringLiteral(":/guide/%1.svg").arg(name);
}

QIcon settingsIcon(const QString& name) {
    registerSettingsResources();
    return QIcon(QStringLiteral(":/settings/%1.svg").arg(name));
}

} // namespace hirasa
