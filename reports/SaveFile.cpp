/*
 * Writes report output so that the target file changes only when the whole new content is ready,
 * and turns every failure into a ReportError that names the file in native separators. The byte
 * overload goes through the callback overload, so both share the output-target check, the open,
 * the error check and the commit.
 */
#include "reports/SaveFile.h"

#include "data/FileProblem.h"
#include "data/OutputTarget.h"
#include "reports/ReportError.h"

#include <QDir>
#include <QSaveFile>

namespace hirasa::reports {

namespace {

[[noreturn]] void failWriting(const QString& fileName, const QString& reason) {
    throw ReportError(
        QStringLiteral("تعذر حفظ الملف %1: %2").arg(QDir::toNativeSeparators(fileName), reason));
}

} // namespace

void writeFileSafely(const QString& fileName, const std::function<void(QIODevice&)>& write) {
    checkOutputTarget(fileName);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        failWriting(fileName, fileProblem(fileName, FileUse::Write, file.errorString()));
    write(file); // an exception here drops the temporary file with `file`
    // An error recorded on the device fails the save even when commit would still succeed; commit
    // replaces the target only on success.
    if (file.error() != QFileDevice::NoError || !file.commit())
        failWriting(fileName, fileProblem(fileName, FileUse::Write, file.errorString()));
}

void writeFileSafely(const QString& fileName, const QByteArray& bytes) {
    writeFileSafely(fileName, [&](QIODevice& device) {
        if (device.write(bytes) != bytes.size())
            failWriting(fileName, device.errorString());
    });
}

} // namespace hirasa::reports
