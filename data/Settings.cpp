// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Settings.h"

#include "data/DatabaseError.h"
#include "data/FileProblem.h"
#include "data/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace hirasa {

namespace {

const QString dataPlaceholder = QStringLiteral("{data}");

// An empty path never exists, so on Windows chooseIniPath() always picks the file beside the
// executable.
QString installedIniPath() {
#ifdef Q_OS_WIN
    return {}; // an installed copy keeps hirasa.ini beside the executable
#else
    return QStringLiteral("/etc/hirasa/hirasa.ini");
#endif
}

} // namespace

// applicationDirPath needs an application instance; without one, the current folder takes its
// place.
QString DatabaseSettings::defaultIniPath() {
    const QString dir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return chooseIniPath(QDir(dir).filePath(QStringLiteral("hirasa.ini")), installedIniPath());
}

QString DatabaseSettings::chooseIniPath(const QString& besideProgram, const QString& installed) {
    // The installed file is chosen only when the beside-program file is missing and the installed
    // one exists; when both are missing, the beside-program path is returned.
    if (!QFileInfo::exists(besideProgram) && QFileInfo::exists(installed))
        return installed;
    return besideProgram;
}

// Each later source replaces a value only when it is non-empty: the settings file first, then the
// user's settings, then the environment.
DatabaseSettings DatabaseSettings::load(const QString& iniPath) {
    DatabaseSettings s;
    QSettings ini(iniPath, QSettings::IniFormat);
    s.file = ini.value(QStringLiteral("database/file"), QStringLiteral("libeay32.dll")).toString();
    s.key = ini.value(QStringLiteral("database/key")).toString();
    const QSettings user(QStringLiteral("Hirasa"), QStringLiteral("Hirasa"));
    const QString remembered = user.value(QStringLiteral("database/file")).toString();
    if (!remembered.isEmpty())
        s.file = remembered;
    const QString rememberedKey = user.value(QStringLiteral("database/key")).toString();
    if (!rememberedKey.isEmpty())
        s.key = rememberedKey;

    const QByteArray envFile = qgetenv("HIRASA_DATABASE");
    if (!envFile.isEmpty())
        s.file = QString::fromLocal8Bit(envFile);
    const QByteArray envKey = qgetenv("HIRASA_DB_KEY");
    if (!envKey.isEmpty())
        s.key = QString::fromLocal8Bit(envKey);
    return s;
}

// For example, on Linux this is usually ~/.local/share/hirasa.
QString DatabaseSettings::dataFolder() {
    // What AppDataLocation gives the program "hirasa", whatever the running executable is named.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("hirasa"));
}

void DatabaseSettings::rememberFile(const QString& path) {
    QSettings(QStringLiteral("Hirasa"), QStringLiteral("Hirasa"))
        .setValue(QStringLiteral("database/file"), QDir::current().absoluteFilePath(path));
}

void DatabaseSettings::rememberKey(const QString& key) {
    QSettings user(QStringLiteral("Hirasa"), QStringLiteral("Hirasa"));
    const QString file = user.fileName();
#ifndef Q_OS_WIN // there the user's settings are in the registry, under the user's own key
    // Made private before the password is in it; the settings are rewritten keeping the mode.
    privatefiles::makeFolder(QFileInfo(file).path());
    // Opening for append creates the file if it is missing and leaves existing content intact, so
    // makePrivate has a file to act on before the key is written.
    QFile(file).open(QIODevice::Append);
    privatefiles::makePrivate(file);
#endif
    user.setValue(QStringLiteral("database/key"), key);
    // sync writes the settings now, so status() reports a failed write here instead of it being
    // lost later.
    user.sync();
    if (user.status() != QSettings::NoError)
        throw DatabaseError(
            QStringLiteral("تعذر حفظ كلمة السر في إعداداتك:\n%1\n%2")
                .arg(QDir::toNativeSeparators(file), fileProblem(file, FileUse::Write)));
}

QString DatabaseSettings::resolvedPath() const {
    // For example, "{data}/school.db" becomes dataFolder() + "/school.db", and "a.db" becomes the
    // current folder + "/a.db". cleanPath removes "." and ".." parts.
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(
        inDataFolder() ? QString(file).replace(dataPlaceholder, dataFolder()) : file));
    if (inDataFolder()) {
        privatefiles::makeFolder(dataFolder());
        // This covers subfolders named after the placeholder, such as "{data}/year/school.db".
        privatefiles::makeFolder(QFileInfo(path).path());
    }
    return path;
}

bool DatabaseSettings::inDataFolder() const {
    return file.contains(dataPlaceholder);
}

} // namespace hirasa
