#pragma once

#include <QString>

struct sqlite3;

namespace hirasa {

// Owns one connection to an encrypted database file. The key is applied before anything else
// touches the file; every engine failure becomes a DatabaseError carrying the engine's text.
class Connection {
public:
    enum class OpenMode { ExistingOnly, CreateIfMissing };

    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens `path` with `key`. A file that cannot be read with the key, or that is not a
    // database, fails here with the engine's text, never later.
    void open(const QString& path, const QString& key, OpenMode mode = OpenMode::ExistingOnly);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }

    // Runs SQL text without parameters (one or several statements).
    void exec(const QString& sql);

    // Copies the whole database into a new encrypted file with the same key, consistently,
    // while this connection stays open (SQLite's online backup).
    void backupTo(const QString& targetPath) const;

    qint64 lastInsertRowId() const;
    int changes() const;
    bool inTransaction() const;
    sqlite3* handle() const;

    // Throws a DatabaseError with the engine's current message when `rc` is an error code.
    void check(int rc, const char* what = nullptr) const;

private:
    sqlite3* m_db = nullptr;
    QString m_path;
    QString m_key;
};

} // namespace hirasa
