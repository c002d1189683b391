// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace hirasa {

enum class FileUse { Read, Write };

// Why the file at `path` cannot be read or written, in Arabic: it is missing, a folder, not a
// plain file (a pipe, a device), not permitted, or the disk is full. `systemText` (the system's
// own words, as QFile::errorString gives them) is the answer when none of these is the cause.
// Used in place of the system's text, which is English and often just "Unknown error".
QString fileProblem(const QString& path, FileUse use, const QString& systemText = QString());

} // namespace hirasa
