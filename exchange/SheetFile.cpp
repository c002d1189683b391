// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/SheetFile.h"

#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTexts.h"
#include "exchange/OdsReader.h"
#include "exchange/XlsxReader.h"

#include <QFile>
#include <QFileInfo>

namespace hirasa::exchange {

namespace {

// At most `limit` bytes and one more, so that a longer file shows itself without being read
// whole (a device file never ends).
QByteArray readAtMost(const QString& path, qint64 limit) {
    // A directory or device is refused before opening. Reading limit + 1 bytes lets a caller see
    // that a file is longer than limit.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw ExchangeError(texts::cannotOpenToRead(path));
    return file.read(limit + 1);
}

// The suffix is compared without case, so "Book.XLSX" counts.
bool isWorkbookName(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(u"xlsx", Qt::CaseInsensitive) == 0 ||
           suffix.compare(u"ods", Qt::CaseInsensitive) == 0;
}

bool holdsNoRow(const QList<Sheet>& sheets) {
    return std::all_of(sheets.cbegin(), sheets.cend(),
                       [](const Sheet& sheet) { return sheet.rows.isEmpty(); });
}

} // namespace

// Only the first 8 bytes decide the format. The zip local-file signature means a workbook, which
// isOdsArchive sends to the ODS or the xlsx reader. The compound-file signature means an old .xls.
// A non-zip file named .xlsx or .ods is refused rather than read as CSV.
SheetFile readSheetFile(const QString& path, std::optional<CsvFormat> csvFormat,
                        const ReadLimits& limits) {
    const QByteArray start = readAtMost(path, 7);
    SheetFile file;
    if (start.startsWith("PK\x03\x04")) {
        file.sheets = isOdsArchive(path) ? readOds(path, limits) : readXlsx(path, limits);
    } else if (start.startsWith("\xD0\xCF\x11\xE0")) {
        throw ExchangeError(texts::oldExcelFormat());
    } else if (isWorkbookName(path)) {
        throw ExchangeError(texts::notAWorkbook());
    } else {
        // A CSV file is read whole, up to the part bound plus one byte, and only this branch sets
        // file.csv; a format the caller gives wins over detection.
        const QByteArray bytes = readAtMost(path, limits.maxPartBytes);
        file.csv = csvFormat ? *csvFormat : detectCsvFormat(bytes);
        file.sheets << readCsv(bytes, *file.csv, limits);
    }
    // Checked once here for every reader. A list with no sheets also counts as empty, since all_of
    // is true on an empty range.
    if (holdsNoRow(file.sheets))
        throw ExchangeError(texts::emptyFile());
    return file;
}

} // namespace hirasa::exchange
