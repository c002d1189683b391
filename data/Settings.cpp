#include "data/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace hirasa {

QString DatabaseSettings::defaultIniPath() {
    const QString dir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(dir).filePath(QStringLiteral("hirasa.ini"));
}

DatabaseSettings DatabaseSettings::load(const QString& iniPath) {
    DatabaseSettings s;
    QSettings ini(iniPath, QSettings::IniFormat);
    s.file = ini.value(QStringLiteral("database/file"), QStringLiteral("libeay32.dll")).toString();
    s.key = ini.value(QStringLiteral("database/key")).toString();

    const QByteArray envFile = qgetenv("HIRASA_DATABASE");
    if (!envFile.isEmpty())
        s.file = QString::fromLocal8Bit(envFile);
    const QByteArray envKey = qgetenv("HIRASA_DB_KEY");
    if (!envKey.isEmpty())
        s.key = QString::fromLocal8Bit(envKey);
    return s;
}

QString DatabaseSettings::resolvedPath() const {
    return QDir::current().absoluteFilePath(file);
}

} // namespace hirasa
