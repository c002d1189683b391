#pragma once

#include <QString>

namespace hirasa {

class Connection;

// Copies of the database file, kept in a folder "backup" beside it: the newest few, named after
// the file and the moment of the copy. A copy is made with the engine's online backup, so it is
// consistent even while the connection is open and stays encrypted with the same password.
namespace backup {

inline constexpr int keptCopies = 5;

QString folderFor(const QString& databasePath);

// Writes a new copy of the open database and removes the oldest copies beyond `kept`.
// Returns the new copy's path.
QString keepCopy(const Connection& connection, int kept = keptCopies);

} // namespace backup
} // namespace hirasa
