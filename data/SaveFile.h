// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace hirasa {

// Writes a file through QSaveFile: the old file stays as it was until the new one is complete.
// `write` fills the device; a failure anywhere throws DatabaseError with a message for the
// user and leaves nothing behind. A target that is an open database, lies in its backup folder
// or is not a plain file is refused before anything is written (checkOutputTarget).
void writeFileSafely(const QString& fileName, const std::function<void(QIODevice&)>& write);
void writeFileSafely(const QString& fileName, const QByteArray& bytes);

// Puts a workbook that libxlsxwriter built at `builtPath` in place of `fileName` through the
// safe writer, naming Hirasa as the application that wrote it: libxlsxwriter names "Microsoft
// Excel" (version 12) in every workbook.
void writeWorkbookSafely(const QString& builtPath, const QString& fileName);

} // namespace hirasa
