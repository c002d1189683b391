// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Connection.h"

#include "data/DatabaseError.h"
#include "data/OutputTarget.h"
#include "data/PrivateFiles.h"
#include "data/Statement.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <sqlite3.h>
#include <utility>

namespace hirasa {

namespace {

// SQLCipher takes the key as raw bytes; the settings give it as text.
void applyKey(sqlite3* db, const QString& key) {
    // The length is passed explicitly, so the engine takes every UTF-8 byte of the key and does
    // not stop at the first NUL.
    const QByteArray bytes = key.toUtf8();
    const int rc = sqlite3_key(db, bytes.constData(), int(bytes.size()));
    if (rc != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
}

// What went wrong with the file and what to do about it, by the engine's primary result code;
// nothing for failures that are not about the file.
struct FileAdvice {
    // A short statement of the failure, shown before the file's path.
    QString what;
    // What the user can do about it, shown after the path.
    QString toDo;
};

std::optional<FileAdvice> adviceFor(int rc) {
    // Masking reduces an extended result code to its primary one. For example, SQLITE_IOERR_READ
    // is 266, and 266 & 0xff = 10, which is SQLITE_IOERR.
    switch (rc & 0xff) {
    case SQLITE_CANTOPEN:
        return FileAdvice{QStringLiteral("تعذر فتح ملف قاعدة البيانات"),
                          QStringLiteral("تأكد أن المجلد موجود وأن لك حق الكتابة فيه، أو اختر "
                                         "ملفاً آخر.")};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return FileAdvice{QStringLiteral("ملف قاعدة البيانات مشغول ببرنامج آخر"),
                          QStringLiteral("أغلق البرنامج الآخر (أو النسخة الأخرى من هذا البرنامج) "
                                         "ثم أعد المحاولة.")};
    case SQLITE_READONLY:
        return FileAdvice{QStringLiteral("لا يمكن الكتابة في ملف قاعدة البيانات"),
                          QStringLiteral("الملف أو مجلده للقراءة فقط: امنح حق الكتابة أو انقل "
                                         "الملف إلى مجلد تملك الكتابة فيه.")};
    case SQLITE_FULL:
        return FileAdvice{QStringLiteral("لا توجد مساحة كافية على القرص لملف قاعدة البيانات"),
                          QStringLiteral("أفرغ بعض المساحة ثم أعد المحاولة.")};
    case SQLITE_IOERR:
        return FileAdvice{QStringLiteral("تعذرت القراءة من ملف قاعدة البيانات أو الكتابة فيه"),
                          QStringLiteral("تأكد أن القرص متصل وأن فيه مساحة كافية ثم أعد "
                                         "المحاولة.")};
    // A wrong key gives this same code, so this advice covers both cases.
    case SQLITE_NOTADB:
        return FileAdvice{QStringLiteral("هذا الملف ليس قاعدة بيانات لهذا البرنامج، أو أن كلمة "
                                         "السر غير صحيحة"),
                          QStringLiteral("اختر ملف قاعدة البيانات الصحيح، أو استرجع نسخة احتياطية "
                                         "منه.")};
    case SQLITE_CORRUPT:
        return FileAdvice{QStringLiteral("ملف قاعدة البيانات تالف"),
                          QStringLiteral("استرجع نسخة احتياطية منه.")};
    // Failures such as a constraint or a missing table get no advice, and fileError keeps the
    // engine's text for them.
    default:
        return std::nullopt;
    }
}

} // namespace

QString Connection::fileError(int rc, const QString& engineText, const QString& path) {
    const std::optional<FileAdvice> advice = adviceFor(rc);
    // Without advice the engine's text is returned unchanged and the path is not shown.
    if (!advice)
        return engineText;
    // The path on a line of its own reads left to right among the Arabic lines.
    return QStringLiteral("%1:\n%2\n%3\n(%4)")
        .arg(advice->what, QDir::toNativeSeparators(path), advice->toDo, engineText);
}

Connection::~Connection() {
    close();
}

void Connection::open(const QString& path, const QString& key, OpenMode mode) {
    // Any earlier connection is closed first, and m_db is set only at the very end. A failed open
    // therefore leaves this object closed rather than still on the old file.
    close();
    if (key.isEmpty())
        throw DatabaseError(QStringLiteral("لم تُضبط كلمة سر قاعدة البيانات (hirasa.ini أو "
                                           "HIRASA_DB_KEY)"));
    // An empty name would give the engine's private temporary database, not a file.
    if (path.isEmpty())
        throw DatabaseError(QStringLiteral("لم يُحدَّد اسم ملف قاعدة البيانات."));
    const QFileInfo file(path);
    if (mode == OpenMode::ExistingOnly && !file.exists())
        throw DatabaseError(QStringLiteral("ملف قاعدة البيانات غير موجود:\n%1")
                                .arg(QDir::toNativeSeparators(path)));
    // The engine would take an empty file for a new, empty database.
    if (file.isFile() && file.size() == 0)
        throw DatabaseError(fileError(SQLITE_NOTADB, QStringLiteral("the file is empty"), path),
                            SQLITE_NOTADB);

    // This is decided before the engine opens the path, because after the open the file may
    // already exist.
    const bool creating = mode == OpenMode::CreateIfMissing && !file.exists();
    int flags = SQLITE_OPEN_READWRITE;
    if (mode == OpenMode::CreateIfMissing)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    // encodeName converts the path to the file system's local 8-bit encoding, which is what
    // sqlite3_open_v2 expects here.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString text =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        // A failed open can still return a handle, which must be released. sqlite3_close on a null
        // handle does nothing.
        sqlite3_close(db);
        throw DatabaseError(fileError(rc, text, path), rc);
    }
    // Before anything is written into it; the engine gives its journal the file's mode.
    if (creating)
        privatefiles::makePrivate(path);
    // Any throw after the handle exists closes it before rethrowing, so a failure here leaves
    // m_db, m_path and m_key untouched.
    try {
        applyKey(db, key);
        sqlite3_busy_timeout(db, busyTimeoutMs);
        // The key is only checked when the file is first read; read it now so a wrong key or a
        // file that is no database fails here.
        char* err = nullptr;
        // Reading the schema table is the first real read, and this is what makes the engine check
        // the key.
        const int readRc =
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
        if (readRc != SQLITE_OK) {
            const QString text = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
            // err may be null when the text came from sqlite3_errmsg; sqlite3_free on null does
            // nothing.
            sqlite3_free(err);
            throw DatabaseError(fileError(readRc, text, path), readRc);
        }
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    // The members are set only after every check has passed. The key is kept so that copies and
    // backups can be opened with it later.
    m_db = db;
    m_path = path;
    m_key = key;
    // The same path is unregistered in close.
    registerOpenDatabase(path);
}

bool Connection::isUnreadableFile(const DatabaseError& failure) {
    // The same masking as in adviceFor, so extended codes for damage still count as unreadable.
    const int primary = failure.engineCode() & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void Connection::openWithSameKey(Connection& other, const QString& path) const {
    if (!m_db)
        throw DatabaseError(QStringLiteral("قاعدة البيانات غير مفتوحة"));
    // ExistingOnly means this never creates `path`; a missing file fails instead.
    other.open(path, m_key, OpenMode::ExistingOnly);
}

void Connection::close() {
    // A second call, or a call on a connection that never opened, does nothing.
    if (m_db) {
        unregisterOpenDatabase(m_path);
        // sqlite3_close_v2 defers the real close until any statements still open on the handle are
        // finalized.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Connection::exec(const QString& sql) {
    if (!m_db)
        throw DatabaseError(QStringLiteral("قاعدة البيانات غير مفتوحة"));
    char* err = nullptr;
    // Several statements run in order, and the first failure stops the rest.
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(err ? err : sqlite3_errmsg(m_db));
        sqlite3_free(err);
        // The path named in the message is the one this connection was opened on.
        throw DatabaseError(fileError(rc, text, m_path));
    }
}

void Connection::backupTo(const QString& targetPath) const {
    if (!m_db)
        throw DatabaseError(QStringLiteral("قاعدة البيانات غير مفتوحة"));
    // target is closed by its destructor whether the copy succeeds or throws.
    Connection target;
    // The same key is used, so the copy is encrypted with the current password. Opening it this
    // way also gives a new file the owner-only mode.
    target.open(targetPath, m_key, OpenMode::CreateIfMissing);
    copyPages(m_db, target.m_db, targetPath);
}

void Connection::restoreFrom(const QString& sourcePath) {
    if (!m_db)
        throw DatabaseError(QStringLiteral("قاعدة البيانات غير مفتوحة"));
    Connection source;
    // The source is opened existing-only with this connection's key, so a copy made under another
    // password fails here and this database is left alone.
    openWithSameKey(source, sourcePath);
    copyPages(source.m_db, m_db, m_path);
}

// The engine's online backup: all pages in one step, so the target takes the copy whole or,
// on a failure, stays as it was.
void Connection::copyPages(sqlite3* from, sqlite3* to, const QString& toPath) {
    // Initialisation errors are recorded on the destination handle, so the code and message are
    // read from `to`.
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        throw DatabaseError(
            fileError(sqlite3_extended_errcode(to), QString::fromUtf8(sqlite3_errmsg(to)), toPath));
    // A page count of -1 copies every remaining page in a single step.
    const int stepRc = sqlite3_backup_step(backup, -1);
    // Finish is always called, even after a failed step, so the backup object is released. The
    // step's failure is then reported ahead of the finish's.
    const int finishRc = sqlite3_backup_finish(backup);
    if (stepRc != SQLITE_DONE)
        throw DatabaseError(fileError(stepRc, QString::fromUtf8(sqlite3_errstr(stepRc)), toPath));
    if (finishRc != SQLITE_OK)
        throw DatabaseError(fileError(finishRc, QString::fromUtf8(sqlite3_errmsg(to)), toPath));
}

QString Connection::changeKey(const QString& newKey) {
    if (!m_db)
        throw DatabaseError(QStringLiteral("قاعدة البيانات غير مفتوحة"));
    const QByteArray bytes = newKey.toUtf8();
    // check throws on failure before the exchange, so m_key changes only when the re-encryption
    // succeeded.
    check(sqlite3_rekey(m_db, bytes.constData(), int(bytes.size())));
    return std::exchange(m_key, newKey);
}

qint64 Connection::lastInsertRowId() const {
    // A closed connection reports 0 here and in changes().
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Connection::changes() const {
    return m_db ? sqlite3_changes(m_db) : 0;
}

bool Connection::inTransaction() const {
    // Autocommit is off exactly while a transaction is open.
    return m_db && !sqlite3_get_autocommit(m_db);
}

sqlite3* Connection::handle() const {
    if (!m_db)
        throw DatabaseError(QStringLiteral("قاعدة البيانات غير مفتوحة"));
    return m_db;
}

void Connection::check(int rc, const char* what) const {
    // SQLITE_ROW and SQLITE_DONE are normal results of stepping a statement, not errors.
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return;
    QString text =
        m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // `what` is used only when the engine has no text of its own.
    if (what && text.isEmpty())
        text = QString::fromUtf8(what);
    throw DatabaseError(fileError(rc, text, m_path));
}

} // namespace hirasa
