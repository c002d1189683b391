// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/SaveFile.h"

#include "data/DatabaseError.h"
#include "data/FileProblem.h"
#include "data/OutputTarget.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <zip.h>

namespace hirasa {

namespace {

// Every save failure ends here, with the name shown in the platform's native separators.
[[noreturn]] void failWriting(const QString& fileName, const QString& reason) {
    throw DatabaseError(
        QStringLiteral("تعذر حفظ الملف %1: %2").arg(QDir::toNativeSeparators(fileName), reason));
}

// The application named in a workbook's docProps/app.xml, made Hirasa, without Excel's
// version number.
void nameHirasaAsApplication(const QString& path, const QString& fileName) {
    int error = 0;
    // Opens in place the archive that was just built, so its contents are changed before any bytes
    // are copied to the target.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), 0, &error);
    const QString unfinished = QStringLiteral("المصنف لم يكتمل");
    if (!zip)
        failWriting(fileName, unfinished);
    // Discarding the archive drops the pending changes before throwing, leaving the built file as
    // it was.
    const auto fail = [&] {
        zip_discard(zip);
        failWriting(fileName, unfinished);
    };
    const zip_int64_t index = zip_name_locate(zip, "docProps/app.xml", 0);
    zip_stat_t stat;
    // `member` stays null when the entry is missing or cannot be stat'ed. The stat result is
    // needed for the size read below.
    zip_file_t* member = index < 0 || zip_stat_index(zip, zip_uint64_t(index), 0, &stat) != 0
                             ? nullptr
                             : zip_fopen_index(zip, zip_uint64_t(index), 0);
    if (!member)
        fail();
    // The buffer is sized from the entry's stat size, and the read counts as good only when
    // exactly that many bytes come back.
    QByteArray xml(qsizetype(stat.size), Qt::Uninitialized);
    const bool read = zip_fread(member, xml.data(), stat.size) == zip_int64_t(stat.size);
    zip_fclose(member);
    if (!read)
        fail();
    // An exact text match: an app.xml naming another application is left unchanged by this step.
    xml.replace("<Application>Microsoft Excel</Application>", "<Application>Hirasa</Application>");
    // Removes the whole AppVersion element, including its contents, wherever it appears.
    xml = QString::fromUtf8(xml)
              .remove(QRegularExpression(QStringLiteral("<AppVersion>[^<]*</AppVersion>")))
              .toUtf8();
    // With 0 as the last argument, libzip borrows `xml` and neither copies nor frees it.
    zip_source_t* source = zip_source_buffer(zip, xml.constData(), zip_uint64_t(xml.size()), 0);
    if (!source)
        fail();
    if (zip_file_replace(zip, zip_uint64_t(index), source, 0) != 0) {
        // On failure the source is not taken by the archive, so it is freed here before throwing.
        zip_source_free(source);
        fail();
    }
    if (zip_close(zip) != 0) // writes the archive while `xml` is still there
        fail();
}

} // namespace

void writeFileSafely(const QString& fileName, const std::function<void(QIODevice&)>& write) {
    // Checked before QSaveFile opens anything, so a refused target never gets a temporary file
    // next to it.
    checkOutputTarget(fileName);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        failWriting(fileName, fileProblem(fileName, FileUse::Write, file.errorString()));
    write(file); // an exception here drops the temporary file with `file`
    // Testing error() first keeps a write that failed inside `write` from being committed.
    // commit() renames the temporary file over the target only when everything succeeded.
    if (file.error() != QFileDevice::NoError || !file.commit())
        failWriting(fileName, fileProblem(fileName, FileUse::Write, file.errorString()));
}

void writeFileSafely(const QString& fileName, const QByteArray& bytes) {
    writeFileSafely(fileName, [&](QIODevice& device) {
        // A short write throws from inside the callback, which also drops the temporary file.
        if (device.write(bytes) != bytes.size())
            failWriting(fileName, device.errorString());
    });
}

void writeWorkbookSafely(const QString& builtPath, const QString& fileName) {
    // The built file is rewritten first, so the bytes copied to `fileName` already name Hirasa; a
    // failure there stops before the target is touched.
    nameHirasaAsApplication(builtPath, fileName);
    QFile built(builtPath);
    if (!built.open(QIODevice::ReadOnly))
        failWriting(fileName, built.errorString());
    writeFileSafely(fileName, built.readAll());
}

} // namespace hirasa
