// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace hirasa {

class Connection;

// Copies of the database file, kept in a folder "backup" beside it and named after the file and
// the moment of the copy. A copy is made with the engine's online backup, so it is consistent
// even while the connection is open and stays encrypted with the same password.
//
// Which copies are kept: the newest `keptCopies` and every copy younger than `keptDays`. Since
// no copy is made of content that the newest copy holds already, and the clearing actions make
// none when they would remove nothing, a run of identical or empty actions never pushes out the
// copy that still holds the data.
namespace backup {

inline constexpr int keptCopies = 10;
inline constexpr int keptDays = 30;

// What a database holds, as the list of copies shows it.
struct Contents {
    int levels = 0;   // Classes
    int examRows = 0; // Papers
    int teachers = 0; // Teachers
    int duties = 0;   // Schedule
    bool operator==(const Contents&) const = default;
};

struct Copy {
    QString path;
    QDateTime made;
    Contents contents;
    QString problem; // why the copy cannot be read or restored; empty when it can
};

QString folderFor(const QString& databasePath);

// Keeps a copy of the open database and removes the copies the rule above lets go. When the
// newest copy holds the same content already, no new copy is made and that copy is the answer.
// Returns the copy's path.
QString keepCopy(Connection& connection);

// The copies of the open database, newest first, each read to say what it holds.
QList<Copy> listCopies(const Connection& database);
// The same for a database file that cannot be opened (missing, damaged, no database), the
// copies read with `key`.
QList<Copy> listCopies(const QString& databasePath, const QString& key);

// Removes what a copy or a restore stopped part way (a kill, a power cut) left beside the
// database at `databasePath` and in its backup folder, and finishes a restore stopped between
// its last two steps. Call it before the file is opened or its copies are counted.
void removeLeftovers(const QString& databasePath);

// Replaces the content of the open database with the copy at `copyPath`, after keeping a copy
// of the current content (returned). A copy that is not a complete database of this program is
// refused before anything changes, and so is the database file itself.
QString restore(Connection& connection, const QString& copyPath);

// Puts the copy at `copyPath` in place of the database file at `databasePath`, which cannot be
// opened (damaged, no database) or is missing. Nothing of it is deleted: the file, and the
// engine's journal beside it, are moved into the backup folder under the name
// "<name>-unreadable-<moment>", which the rule above never lets go. The copy must open with `key`
// and be a complete database of this program, or nothing changes. Returns where the old file
// went, or "" when there was none.
QString replaceUnreadable(const QString& databasePath, const QString& key, const QString& copyPath);

} // namespace backup
} // namespace hirasa
