#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace hirasa::reports {

// Writes a file through QSaveFile: the old file stays as it was until the new one is complete.
// `write` fills the device; a failure anywhere throws ReportError and leaves nothing behind.
// A target that is an open database, lies in its backup folder or is not a plain file is
// refused before anything is written (checkOutputTarget).
void writeFileSafely(const QString& fileName, const std::function<void(QIODevice&)>& write);
void writeFileSafely(const QString& fileName, const QByteArray& bytes);

} // namespace hirasa::reports
