// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace hirasa::test {

// Places where an output must never be written, next to an open database file `database`.
// Each kind is made in `dir` (which must hold the database), never at a system path, so a
// fault in the check cannot harm the machine.
inline QStringList forbiddenTargetKinds() {
    return {QStringLiteral("the database by another name"),
            QStringLiteral("a symbolic link to the database"),
            QStringLiteral("a hard link to the database"),
            QStringLiteral("the database's journal"),
            QStringLiteral("the database's write-ahead log"),
            QStringLiteral("a file in the backup folder"),
            QStringLiteral("a new file in the backup folder"),
            QStringLiteral("a device"),
            QStringLiteral("a fifo"),
            QStringLiteral("a socket"),
            QStringLiteral("a directory")};
}

// Makes the target of `kind` and returns its path; empty when this system cannot make it
// (a device node needs the right to create one).
inline QString makeForbiddenTarget(const QString& kind, const QString& database) {
    const QFileInfo db(database);
    QDir dir = db.absoluteDir();
    const QByteArray dbPath = QFile::encodeName(db.absoluteFilePath());
    if (kind == QLatin1String("the database by another name")) {
        dir.mkpath(QStringLiteral("sub"));
        return dir.filePath(QStringLiteral("sub/.././") + db.fileName());
    }
    if (kind == QLatin1String("the database's journal"))
        return db.absoluteFilePath() + QStringLiteral("-journal");
    if (kind == QLatin1String("the database's write-ahead log"))
        return db.absoluteFilePath() + QStringLiteral("-wal");
    if (kind == QLatin1String("a symbolic link to the database")) {
        const QString link = dir.filePath(QStringLiteral("link.pdf"));
        return QFile::link(database, link) ? link : QString();
    }
    if (kind == QLatin1String("a file in the backup folder") ||
        kind == QLatin1String("a new file in the backup folder")) {
        dir.mkpath(QStringLiteral("backup"));
        const QString copy = dir.filePath(QStringLiteral("backup/copy.db"));
        if (kind == QLatin1String("a new file in the backup folder"))
            return dir.filePath(QStringLiteral("backup/report.pdf"));
        QFile file(copy);
        if (!file.open(QIODevice::WriteOnly) || file.write("a copy") != 6)
            return {};
        return copy;
    }
    if (kind == QLatin1String("a directory")) {
        dir.mkpath(QStringLiteral("folder"));
        return dir.filePath(QStringLiteral("folder"));
    }
#ifdef Q_OS_UNIX
    const auto native = [&](const char* name) {
        return QFile::encodeName(dir.filePath(QLatin1String(name)));
    };
    const auto made = [&](const char* name, int result) {
        return result == 0 ? dir.filePath(QLatin1String(name)) : QString();
    };
    if (kind == QLatin1String("a hard link to the database"))
        return made("hard.pdf", ::link(dbPath.constData(), native("hard.pdf").constData()));
    if (kind == QLatin1String("a device")) // a second "null" device, in the test's own folder
        return made("null", ::mknod(native("null").constData(), S_IFCHR | 0666, makedev(1, 3)));
    if (kind == QLatin1String("a fifo"))
        return made("fifo", ::mkfifo(native("fifo").constData(), 0600));
    if (kind == QLatin1String("a socket")) {
        const QByteArray path = native("socket");
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= qsizetype(sizeof(address.sun_path)))
            return {};
        qstrcpy(address.sun_path, path.constData());
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const int bound = ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        ::close(s);
        return made("socket", bound);
    }
#endif
    return {};
}

// What a path holds, to show that nothing was written or replaced: its kind and contents.
inline QByteArray fingerprint(const QString& path) {
    const QFileInfo info(path);
    QByteArray print = QByteArray::number(info.exists()) + QByteArray::number(info.isFile()) +
                       QByteArray::number(info.isDir()) + QByteArray::number(info.isSymLink());
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        print += QByteArray::number(st.st_mode) + '/' + QByteArray::number(qulonglong(st.st_ino));
#endif
    if (info.isFile()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            print += QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    return print;
}

} // namespace hirasa::test
