#include "exchange/SheetFile.h"

#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTexts.h"
#include "exchange/XlsxReader.h"

#include <QFile>
#include <QFileInfo>

namespace hirasa::exchange {

namespace {

// At most `limit` bytes and one more, so that a longer file shows itself without being read
// whole (a device file never ends).
QByteArray readAtMost(const QString& path, qint64 limit) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw ExchangeError(texts::cannotOpen(path, file.errorString()));
    return file.read(limit + 1);
}

} // namespace

SheetFile readSheetFile(const QString& path, std::optional<CsvFormat> csvFormat,
                        const ReadLimits& limits) {
    const QByteArray start = readAtMost(path, 7);
    SheetFile file;
    if (start.startsWith("PK\x03\x04")) {
        file.sheet = readXlsx(path, limits);
    } else if (start.startsWith("\xD0\xCF\x11\xE0")) {
        throw ExchangeError(texts::oldExcelFormat());
    } else if (QFileInfo(path).suffix().compare(u"xlsx", Qt::CaseInsensitive) == 0) {
        throw ExchangeError(texts::notAWorkbook());
    } else {
        const QByteArray bytes = readAtMost(path, limits.maxPartBytes);
        file.csv = csvFormat ? *csvFormat : detectCsvFormat(bytes);
        file.sheet = readCsv(bytes, *file.csv, limits);
    }
    if (file.sheet.rows.isEmpty())
        throw ExchangeError(texts::emptyFile());
    return file;
}

} // namespace hirasa::exchange
