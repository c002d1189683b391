// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct sqlite3;

namespace hirasa {

class DatabaseError;

// Owns one connection to an encrypted database file. The key is applied before anything else
// touches the file; every engine failure becomes a DatabaseError carrying the engine's text.
class Connection {
public:
    enum class OpenMode { ExistingOnly, CreateIfMissing };

    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // How long a statement waits for another program's lock on the file before it fails.
    static constexpr int busyTimeoutMs = 5000;

    // Opens `path` with `key`; a file it creates is its owner's only (0600). A file that cannot be
    // read with the key, that is empty or that is not a database fails here with a message naming
    // the file, never later.
    void open(const QString& path, const QString& key, OpenMode mode = OpenMode::ExistingOnly);
    void close();
    // Whether `failure` (of open) says the file cannot be read at all: it is empty, damaged or
    // no database of ours. A wrong password looks the same to the engine.
    static bool isUnreadableFile(const DatabaseError& failure);
    // Opens in `other` the existing file `path` with this connection's key (a copy of this one).
    void openWithSameKey(Connection& other, const QString& path) const;
    bool isOpen() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }

    // Runs SQL text without parameters (one or several statements).
    void exec(const QString& sql);

    // Copies the whole database into a new encrypted file with the same key, consistently,
    // while this connection stays open (SQLite's online backup).
    void backupTo(const QString& targetPath) const;
    // Replaces the whole content of this database with that of the encrypted file `sourcePath`
    // (same key), in one step: on a failure this database stays as it was.
    void restoreFrom(const QString& sourcePath);

    // Re-encrypts the whole file in place with the password `newKey` (in one step: on a failure
    // it keeps the old one). Returns the old password.
    QString changeKey(const QString& newKey);

    qint64 lastInsertRowId() const;
    int changes() const;
    bool inTransaction() const;
    sqlite3* handle() const;

    // Throws a DatabaseError with the engine's current message when `rc` is an error code.
    void check(int rc, const char* what = nullptr) const;
    // What the user is told when the engine fails with `rc` on the file `path`. Failures of
    // the file itself (cannot open, locked, read-only, disk full, not a database) say in Arabic
    // what to do and name the file, with the engine's text in brackets; any other failure
    // (a constraint, a missing table) keeps the engine's text as it is.
    static QString fileError(int rc, const QString& engineText, const QString& path);

private:
    static void copyPages(sqlite3* from, sqlite3* to, const QString& toPath);

    sqlite3* m_db = nullptr;
    QString m_path;
    QString m_key;
};

} // namespace hirasa
