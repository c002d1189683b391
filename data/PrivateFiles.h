// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace hirasa {

// The school's files are readable by their owner only, whatever the umask: the database and
// its copies are 0600, the program's own folders (the user's data folder, `backup`) 0700.
// Files the user exports follow the umask as any program's output does.
namespace privatefiles {

// Gives the file at `path` read and write for its owner only.
void makePrivate(const QString& path);
// Makes the folder at `path` when missing (with its parents) and gives it to its owner only.
// False when it cannot be made.
bool makeFolder(const QString& path);

} // namespace privatefiles
} // namespace hirasa
