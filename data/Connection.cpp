#include "data/Connection.h"

#include "data/DatabaseError.h"
#include "data/OutputTarget.h"
#include "data/Statement.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace hirasa {

namespace {

// SQLCipher takes the key as raw bytes; the settings give it as text.
void applyKey(sqlite3* db, const QString& key) {
    const QByteArray bytes = key.toUtf8();
    const int rc = sqlite3_key(db, bytes.constData(), int(bytes.size()));
    if (rc != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace

Connection::~Connection() {
    close();
}

void Connection::open(const QString& path, const QString& key, OpenMode mode) {
    close();
    if (key.isEmpty())
        throw DatabaseError(QStringLiteral("لم تُضبط كلمة سر قاعدة البيانات (hirasa.ini أو "
                                           "HIRASA_DB_KEY)"));
    if (mode == OpenMode::ExistingOnly && !QFileInfo::exists(path))
        throw DatabaseError(QStringLiteral("ملف قاعدة البيانات غير موجود: %1").arg(path));

    int flags = SQLITE_OPEN_READWRITE;
    if (mode == OpenMode::CreateIfMissing)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString text =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DatabaseError(text);
    }
    try {
        applyKey(db, key);
        // The key is only checked when the file is first read; read it now so a wrong key or a
        // file that is no database fails here with the engine's text.
        char* err = nullptr;
        if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err) !=
            SQLITE_OK) {
            const QString text = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
            sqlite3_free(err);
            throw DatabaseError(text);
        }
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    m_db = db;
    m_path = path;
    m_key = key;
    registerOpenDatabase(path);
}

void Connection::close() {
    if (m_db) {
        unregisterOpenDatabase(m_path);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Connection::exec(const QString& sql) {
    if (!m_db)
        throw DatabaseError(QStringLiteral("قاعدة البيانات غير مفتوحة"));
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString text = QString::fromUtf8(err ? err : sqlite3_errmsg(m_db));
        sqlite3_free(err);
        throw DatabaseError(text);
    }
}

void Connection::backupTo(const QString& targetPath) const {
    if (!m_db)
        throw DatabaseError(QStringLiteral("قاعدة البيانات غير مفتوحة"));
    Connection target;
    target.open(targetPath, m_key, OpenMode::CreateIfMissing);
    sqlite3_backup* backup = sqlite3_backup_init(target.m_db, "main", m_db, "main");
    if (!backup)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(target.m_db)));
    const int stepRc = sqlite3_backup_step(backup, -1);
    const int finishRc = sqlite3_backup_finish(backup);
    if (stepRc != SQLITE_DONE)
        throw DatabaseError(QString::fromUtf8(sqlite3_errstr(stepRc)));
    target.check(finishRc, "backup");
}

qint64 Connection::lastInsertRowId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Connection::changes() const {
    return m_db ? sqlite3_changes(m_db) : 0;
}

bool Connection::inTransaction() const {
    return m_db && !sqlite3_get_autocommit(m_db);
}

sqlite3* Connection::handle() const {
    if (!m_db)
        throw DatabaseError(QStringLiteral("قاعدة البيانات غير مفتوحة"));
    return m_db;
}

void Connection::check(int rc, const char* what) const {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return;
    QString text =
        m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (what && text.isEmpty())
        text = QString::fromUtf8(what);
    throw DatabaseError(text);
}

} // namespace hirasa
