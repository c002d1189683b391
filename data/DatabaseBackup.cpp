// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DatabaseBackup.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/FileProblem.h"
#include "data/OutputTarget.h"
#include "data/PrivateFiles.h"
#include "data/Schema.h"
#include "data/Statement.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace hirasa::backup {

namespace {

const QString momentFormat = QStringLiteral("yyyyMMdd-HHmmsszzz");

// Copies and restored files are written under a name of their own and renamed when complete,
// so a stop part way leaves a file no one takes for a copy or for the database.
const QString partialEnding = QStringLiteral(".partial");
const QString journalEnding = QStringLiteral("-journal");
// A restored file is copied to `restoringEnding` and renamed to `restoredEnding` when whole;
// only then is the database moved aside and the restored file renamed into its place.
const QString restoringEnding = QStringLiteral(".restoring");
const QString restoredEnding = QStringLiteral(".restored");

void removeWithJournal(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + journalEnding);
}

// "<name>-<yyyyMMdd-HHmmsszzz>.<suffix>": copies sort by name in the order they were made.
struct CopyNaming {
    QString base;
    QString suffix; // with its dot, or empty

    explicit CopyNaming(const QString& databasePath) {
        const QFileInfo database(databasePath);
        base = database.completeBaseName() + u'-';
        suffix = database.suffix().isEmpty() ? QString() : u'.' + database.suffix();
    }
    QString name(const QDateTime& moment) const {
        return base + moment.toString(momentFormat) + suffix;
    }
    // The moment in a copy's name; invalid for a file that is not one of our copies.
    QDateTime moment(const QString& fileName) const {
        if (!fileName.startsWith(base) || !fileName.endsWith(suffix))
            return {};
        const QString stamp =
            fileName.mid(base.size(), fileName.size() - base.size() - suffix.size());
        return QDateTime::fromString(stamp, momentFormat);
    }
};

struct CopyFile {
    QString path;
    QDateTime made;
};

// Whether the copy at `path` was cut short: an empty file, or one with the engine's journal
// beside it (a copy is only ever written while it has one).
bool isHalfCopy(const QString& path) {
    return QFileInfo(path).size() == 0 || QFileInfo::exists(path + journalEnding);
}

// Our whole copies of the database at `databasePath`, oldest first. Other files are never
// touched.
QList<CopyFile> copyFiles(const QString& databasePath) {
    const CopyNaming naming(databasePath);
    const QDir folder(folderFor(databasePath));
    QList<CopyFile> copies;
    for (const QString& name :
         folder.entryList({naming.base + u'*' + naming.suffix}, QDir::Files, QDir::Name)) {
        const QDateTime made = naming.moment(name);
        if (made.isValid() && !isHalfCopy(folder.filePath(name)))
            copies.append({folder.filePath(name), made});
    }
    return copies;
}

// A fingerprint of every row of every table, so that two files can be compared by what they
// hold although their encrypted bytes always differ.
QByteArray contentDigest(Connection& connection) {
    QStringList tables;
    for (const TableDef& table : schema::tables())
        tables << table.name;
    // The exam-day tables hold the user's data too, in files that have them.
    for (const QString& extra : schema::extraTableNames()) {
        if (!schema::existingColumns(connection, extra).isEmpty())
            tables << extra;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& table : std::as_const(tables)) {
        hash.addData(table.toUtf8());
        // The table name is one of ours, never user text.
        Statement rows(connection,
                       QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        while (rows.next()) {
            for (int column = 0; column < rows.columnCount(); ++column) {
                const QVariant value = rows.value(column);
                hash.addData(QByteArray::number(value.typeId()) + '\x1f' +
                             value.toString().toUtf8() + '\x1e');
            }
            hash.addData(QByteArrayView("\n"));
        }
    }
    return hash.result();
}

bool holdsSameContent(Connection& connection, const QString& copyPath) {
    try {
        Connection copy;
        connection.openWithSameKey(copy, copyPath);
        return contentDigest(copy) == contentDigest(connection);
    } catch (const DatabaseError&) {
        return false; // a copy that cannot be read holds nothing we could compare
    }
}

// The backup folder of the database at `databasePath`, made when missing.
QDir madeFolderFor(const QString& databasePath) {
    QDir folder(folderFor(databasePath));
    if (!privatefiles::makeFolder(folder.path()))
        throw DatabaseError(QStringLiteral("تعذر إنشاء مجلد النسخ الاحتياطية: %1")
                                .arg(QDir::toNativeSeparators(folder.path())));
    return folder;
}

// A new copy of the open database, unless the newest copy holds the same content already.
QString copyUnlessKept(Connection& connection) {
    const QList<CopyFile> copies = copyFiles(connection.path());
    if (!copies.isEmpty() && holdsSameContent(connection, copies.last().path))
        return copies.last().path;

    const QDir folder = madeFolderFor(connection.path());
    const CopyNaming naming(connection.path());
    // Two copies within one millisecond take the next free millisecond.
    QDateTime moment = QDateTime::currentDateTime();
    QString copy;
    do {
        copy = folder.filePath(naming.name(moment));
        moment = moment.addMSecs(1);
    } while (QFileInfo::exists(copy));
    const QString partial = copy + partialEnding;
    try {
        connection.backupTo(partial);
        if (!QFile::rename(partial, copy))
            throw DatabaseError(QStringLiteral("تعذر حفظ النسخة الاحتياطية:\n%1")
                                    .arg(QDir::toNativeSeparators(copy)));
    } catch (...) {
        removeWithJournal(partial);
        throw;
    }
    return copy;
}

void removeCopiesLetGo(const QString& databasePath) {
    const QList<CopyFile> copies = copyFiles(databasePath);
    const QDateTime youngest = QDateTime::currentDateTime().addDays(-keptDays);
    for (qsizetype i = 0; i + keptCopies < copies.size(); ++i) {
        if (copies[i].made < youngest)
            QFile::remove(copies[i].path);
    }
}

// What a database holds, as the list of copies shows it.
Contents contentsOf(Connection& connection) {
    return {schema::rowCount(connection, QStringLiteral("Classes")),
            schema::rowCount(connection, QStringLiteral("Papers")),
            schema::rowCount(connection, QStringLiteral("Teachers")),
            schema::rowCount(connection, QStringLiteral("Schedule"))};
}

// Reads each copy of the database at `databasePath`, newest first, opening it with `open`.
QList<Copy> readCopies(const QString& databasePath,
                       const std::function<void(Connection&, const QString&)>& open) {
    QList<Copy> list;
    const QList<CopyFile> copies = copyFiles(databasePath);
    for (auto file = copies.crbegin(); file != copies.crend(); ++file) {
        Copy copy{file->path, file->made, {}, {}};
        try {
            Connection connection;
            open(connection, file->path);
            copy.problem = schema::missingPart(connection);
            if (copy.problem.isEmpty())
                copy.contents = contentsOf(connection);
        } catch (const DatabaseError& e) {
            copy.problem = e.message();
        }
        list.append(copy);
    }
    return list;
}

// A copy restored onto the database file itself would destroy what it restores.
void refuseRestoringOntoItself(const QString& databasePath, const QString& copyPath) {
    const QFileInfo database(databasePath);
    const QFileInfo copy(copyPath);
    const bool same = copy.exists() && database.exists()
                          ? copy.canonicalFilePath() == database.canonicalFilePath()
                          : copy.absoluteFilePath() == database.absoluteFilePath();
    if (same)
        throw DatabaseError(QStringLiteral("الملف المختار هو ملف قاعدة البيانات نفسه، وليس نسخة "
                                           "احتياطية منه:\n%1\nاختر نسخة من مجلد النسخ "
                                           "الاحتياطية.")
                                .arg(QDir::toNativeSeparators(databasePath)));
}

void requireComplete(Connection& copy) {
    const QString missing = schema::missingPart(copy);
    if (!missing.isEmpty())
        throw DatabaseError(QStringLiteral("لا يمكن استرجاع النسخة:\n%1\n%2")
                                .arg(QDir::toNativeSeparators(copy.path()), missing));
}

// Moves the database file that cannot be read, with the engine's files beside it, into the
// backup folder; a journal left behind would otherwise be played onto the restored file.
QString moveAside(const QString& databasePath) {
    // Not named as a copy, so the rule of the copies never lets it go.
    const CopyNaming naming(databasePath);
    const QString target =
        madeFolderFor(databasePath)
            .filePath(naming.base + QStringLiteral("unreadable-") +
                      QDateTime::currentDateTime().toString(momentFormat) + naming.suffix);
    if (!QFile::rename(databasePath, target))
        throw DatabaseError(QStringLiteral("تعذر نقل ملف قاعدة البيانات التالف إلى:\n%1")
                                .arg(QDir::toNativeSeparators(target)));
    for (const char* suffix : databaseCompanionSuffixes) {
        const QString companion = databasePath + QLatin1String(suffix);
        if (QFileInfo::exists(companion))
            QFile::rename(companion, target + QLatin1String(suffix));
    }
    return target;
}

} // namespace

QString folderFor(const QString& databasePath) {
    return QFileInfo(databasePath).absoluteDir().filePath(QStringLiteral("backup"));
}

QString keepCopy(Connection& connection) {
    const QString copy = copyUnlessKept(connection);
    removeCopiesLetGo(connection.path());
    return copy;
}

QList<Copy> listCopies(const Connection& database) {
    return readCopies(database.path(), [&database](Connection& copy, const QString& path) {
        database.openWithSameKey(copy, path);
    });
}

QList<Copy> listCopies(const QString& databasePath, const QString& key) {
    return readCopies(databasePath,
                      [&key](Connection& copy, const QString& path) { copy.open(path, key); });
}

void removeLeftovers(const QString& databasePath) {
    const QString restored = databasePath + restoredEnding;
    if (QFileInfo::exists(restored) && !QFileInfo::exists(databasePath))
        QFile::rename(restored, databasePath); // the stop came between the last two renames
    removeWithJournal(restored);
    removeWithJournal(databasePath + restoringEnding);

    const CopyNaming naming(databasePath);
    const QDir folder(folderFor(databasePath));
    for (const QString& name :
         folder.entryList({naming.base + u'*' + partialEnding,
                           naming.base + u'*' + partialEnding + journalEnding},
                          QDir::Files))
        QFile::remove(folder.filePath(name));
    // Copies cut short by an earlier version of the program, which wrote them in place.
    for (const QString& name :
         folder.entryList({naming.base + u'*' + naming.suffix}, QDir::Files)) {
        const QString path = folder.filePath(name);
        if (naming.moment(name).isValid() && isHalfCopy(path))
            removeWithJournal(path);
    }
}

QString restore(Connection& connection, const QString& copyPath) {
    refuseRestoringOntoItself(connection.path(), copyPath);
    {
        Connection copy;
        connection.openWithSameKey(copy, copyPath);
        requireComplete(copy);
    }
    // The copy to restore is not let go before it is read.
    const QString before = copyUnlessKept(connection);
    connection.restoreFrom(copyPath);
    schema::ensureExtraTables(connection); // a copy older than the exam-day tables lacks them
    removeCopiesLetGo(connection.path());
    return before;
}

QString replaceUnreadable(const QString& databasePath, const QString& key,
                          const QString& copyPath) {
    refuseRestoringOntoItself(databasePath, copyPath);
    {
        Connection copy;
        copy.open(copyPath, key);
        requireComplete(copy);
    }
    // The copy is made whole beside the database first, so that a stop at any moment leaves
    // the database file or the restored one in its place (removeLeftovers finishes the last
    // step).
    const QString incoming = databasePath + restoringEnding;
    const QString restored = databasePath + restoredEnding;
    removeWithJournal(incoming);
    removeWithJournal(restored);
    const QFile::Permissions mode = QFileInfo::exists(databasePath)
                                        ? QFile::permissions(databasePath)
                                        : QFile::ReadOwner | QFile::WriteOwner;
    if (!QFile::copy(copyPath, incoming) || !QFile::setPermissions(incoming, mode) ||
        !QFile::rename(incoming, restored)) {
        QFile::remove(incoming);
        throw DatabaseError(QStringLiteral("تعذر وضع النسخة مكان ملف قاعدة البيانات:\n%1\n%2")
                                .arg(QDir::toNativeSeparators(databasePath),
                                     fileProblem(databasePath, FileUse::Write)));
    }
    QString movedTo;
    if (QFileInfo::exists(databasePath))
        movedTo = moveAside(databasePath);
    if (!QFile::rename(restored, databasePath)) {
        QString message = QStringLiteral("تعذر وضع النسخة مكان ملف قاعدة البيانات:\n%1")
                              .arg(QDir::toNativeSeparators(databasePath));
        if (!movedTo.isEmpty())
            message += QStringLiteral("\nالملف السابق محفوظ في:\n%1")
                           .arg(QDir::toNativeSeparators(movedTo));
        throw DatabaseError(message);
    }
    // A copy older than the exam-day history gets its table when the data module opens it.
    return movedTo;
}

} // namespace hirasa::backup
