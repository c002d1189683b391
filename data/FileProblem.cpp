// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/FileProblem.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace hirasa {

namespace {

// Below this, a write fails for want of room: a page of the engine, a cell of a workbook.
constexpr qint64 fullDiskBytes = 64 * 1024;

// Asks about the volume of the file itself when it exists, otherwise of its folder, so a file not
// yet created is judged by where it would go. An invalid volume or a negative byte count is not
// taken as full.
bool diskIsFull(const QFileInfo& file) {
    const QStorageInfo storage(file.exists() ? file.absoluteFilePath() : file.absolutePath());
    return storage.isValid() && storage.bytesAvailable() >= 0 &&
           storage.bytesAvailable() < fullDiskBytes;
}

} // namespace

// Causes are tried from the kind of entry, to presence and permission for the use asked, to free
// space for writes only. When none fits, the system's text is the answer, or a generic
// unknown-error text when that text is empty.
QString fileProblem(const QString& path, FileUse use, const QString& systemText) {
    const QFileInfo file(path);
    if (file.isDir())
        return QStringLiteral("هذا مجلد وليس ملفاً");
    if (file.exists() && !file.isFile())
        return QStringLiteral("هذا ليس ملفاً عادياً (قناة أو جهاز)");
    if (use == FileUse::Read) {
        if (!file.exists())
            return QStringLiteral("الملف غير موجود");
        if (!file.isReadable())
            return QStringLiteral("لا تملك إذن قراءة هذا الملف");
    } else {
        const QFileInfo folder(file.absolutePath());
        if (!folder.isDir())
            return QStringLiteral("المجلد غير موجود");
        // An existing file needs its own write permission; a new one needs permission on the
        // folder it would be created in.
        if (file.exists() ? !file.isWritable() : !folder.isWritable())
            return QStringLiteral("لا تملك إذن الكتابة هنا");
        if (diskIsFull(file))
            return QStringLiteral("القرص ممتلئ");
    }
    return systemText.isEmpty() ? QStringLiteral("خطأ غير معروف") : systemText;
}

} // namespace hirasa
