// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/XlsxNumberFormats.h"

#include <QDateTime>
#include <cmath>

namespace hirasa::exchange {

// Ids outside these ranges read as plain numbers; readCellFormats first looks for a workbook's own
// format with that id.
NumberKind builtInNumberKind(int numFmtId) {
    if ((numFmtId >= 14 && numFmtId <= 17) || (numFmtId >= 27 && numFmtId <= 36) ||
        (numFmtId >= 50 && numFmtId <= 58))
        return NumberKind::Date;
    if ((numFmtId >= 18 && numFmtId <= 21) || (numFmtId >= 45 && numFmtId <= 47))
        return NumberKind::Time;
    if (numFmtId == 22)
        return NumberKind::DateTime;
    return NumberKind::Number;
}

// Letters outside quotes, escapes and brackets are gathered in lower case and tested afterwards.
// "yyyy-mm-dd" holds y and d, so it is a date; "[h]:mm" yields h, so it is a time; "General" holds
// none of d, y, h, s or m, so it is a number.
NumberKind formatCodeKind(const QString& formatCode) {
    // Only the first section (positive numbers) matters; quoted text, escaped characters,
    // colours and locale tags in brackets, and padding/fill pairs say nothing of the kind.
    QString tokens;
    bool quoted = false;
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar c = formatCode.at(i);
        if (c == u'"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype close = formatCode.indexOf(u']', i);
            const QString inside = formatCode.mid(i + 1, close < 0 ? -1 : close - i - 1).toLower();
            if (!inside.isEmpty() && (inside[0] == u'h' || inside[0] == u'm' || inside[0] == u's'))
                tokens += inside[0]; // elapsed time, [h]:mm
            if (close < 0)
                break;
            i = close;
        } else if (c == u';') {
            break;
        } else {
            tokens += c.toLower();
        }
    }
    const bool date = tokens.contains(u'd') || tokens.contains(u'y');
    const bool time = tokens.contains(u'h') || tokens.contains(u's');
    if (date && time)
        return NumberKind::DateTime;
    if (date)
        return NumberKind::Date;
    if (time)
        return NumberKind::Time;
    // m means minutes beside h or s and months otherwise, so it decides only when nothing else
    // did.
    if (tokens.contains(u'm'))
        return NumberKind::Date; // a month alone
    return NumberKind::Number;
}

// Whole days are counted from the epoch, and the fraction becomes seconds: serial 1.5 is one day
// after the epoch at 12:00. A fraction that rounds up to 86400 seconds gives 00:00, and for a
// date-time the day moves on by one.
QVariant numberCellValue(double serial, NumberKind kind, bool date1904) {
    // Serials beyond 31 December 9999 are no date in any spreadsheet program.
    if (kind == NumberKind::Number || !std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return serial;
    const QDate epoch = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const double whole = std::floor(serial);
    const QDate date = epoch.addDays(qint64(whole));
    const int seconds = int(std::lround((serial - whole) * 86400.0));
    const QTime time = QTime(0, 0).addSecs(seconds % 86400);
    switch (kind) {
    case NumberKind::Date:
        return date;
    case NumberKind::Time:
        return time;
    case NumberKind::DateTime:
        return QDateTime(seconds >= 86400 ? date.addDays(1) : date, time);
    case NumberKind::Number:
        break;
    }
    return serial;
}

} // namespace hirasa::exchange
