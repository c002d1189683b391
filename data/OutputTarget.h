// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

namespace hirasa {

// The files the engine keeps beside a database file while it is open (rollback journal,
// write-ahead log, shared-memory index), by the ending added to the database's name.
inline constexpr std::array<const char*, 3> databaseCompanionSuffixes{"-journal", "-wal", "-shm"};

// The database files open in this process, so that no output (a PDF, a workbook, a saved
// report, a print to a file) is ever written over one of them. A connection registers its file
// when it opens and unregisters it when it closes; a file opened twice stays registered until
// both are closed.
void registerOpenDatabase(const QString& path);
void unregisterOpenDatabase(const QString& path);

// Throws a DatabaseError naming `path` when an output must not be written there: the path is an
// open database file (under any name: a symbolic or hard link, another spelling of the folder)
// or one of the engine's companion files of it (`-journal`, `-wal`, `-shm`), lies in the
// `backup` folder beside one, or is an existing thing that is not a plain file (a
// folder, a device, a pipe, a socket). Call it before writing anything.
void checkOutputTarget(const QString& path);

} // namespace hirasa
