#include "windows/DatabaseBackup.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hirasa::backup {

QString folderFor(const QString& databasePath) {
    return QFileInfo(databasePath).absoluteDir().filePath(QStringLiteral("backup"));
}

QString keepCopy(const Connection& connection, int kept) {
    const QFileInfo database(connection.path());
    QDir folder(folderFor(connection.path()));
    if (!folder.mkpath(QStringLiteral(".")))
        throw DatabaseError(QStringLiteral("تعذر إنشاء مجلد النسخ الاحتياطية: %1")
                                .arg(QDir::toNativeSeparators(folder.path())));

    // "<name>-<yyyyMMdd-HHmmsszzz>.<suffix>": copies sort by name in the order they were made
    // (two copies within one millisecond take the next free millisecond).
    const QString suffix = database.suffix().isEmpty() ? QString() : u'.' + database.suffix();
    QDateTime moment = QDateTime::currentDateTime();
    QString copy;
    do {
        copy = folder.filePath(database.completeBaseName() + u'-' +
                               moment.toString(QStringLiteral("yyyyMMdd-HHmmsszzz")) + suffix);
        moment = moment.addMSecs(1);
    } while (QFileInfo::exists(copy));
    try {
        connection.backupTo(copy);
    } catch (...) {
        QFile::remove(copy); // no half-written file that looks like a copy
        throw;
    }

    QStringList copies = folder.entryList(
        {database.completeBaseName() + QStringLiteral("-*") + suffix}, QDir::Files, QDir::Name);
    while (copies.size() > kept)
        folder.remove(copies.takeFirst());
    return copy;
}

} // namespace hirasa::backup
