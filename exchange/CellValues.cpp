// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/CellValues.h"

#include "data/StoredValues.h"
#include "data/Values.h"
#include "exchange/TextMatching.h"
#include "scheduling/Weekdays.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace hirasa::exchange {

namespace {

// Kept in the same Sunday-first order as weekdayNames(), so index d names the same day in both
// lists.
const QStringList& frenchWeekdays() {
    static const QStringList names{QStringLiteral("dimanche"), QStringLiteral("lundi"),
                                   QStringLiteral("mardi"),    QStringLiteral("mercredi"),
                                   QStringLiteral("jeudi"),    QStringLiteral("vendredi"),
                                   QStringLiteral("samedi")};
    return names;
}

// The weekday that `word` names, by its index in weekdayNames(); -1 for none.
int weekdayIndex(QString word) {
    // Both the word and each name go through matchKey, so case and other differences it removes do
    // not matter.
    word = matchKey(word);
    const QString day = matchKey(QStringLiteral("يوم"));
    // Drops a leading "يوم" and its space, so "يوم الأحد" matches like "الأحد".
    if (word.startsWith(day + u' '))
        word = word.mid(day.size() + 1);
    const QStringList& arabic = weekdayNames();
    for (int d = 0; d < arabic.size(); ++d) {
        if (matchKey(arabic.at(d)) == word || matchKey(frenchWeekdays().at(d)) == word)
            return d;
    }
    return -1;
}

std::optional<QDate> dateFromParts(int year, int month, int day) {
    // A two-digit year is read as 20yy, so 25 gives 2025. An impossible day or month, such as
    // 31/02, gives none.
    const QDate date(year < 100 ? 2000 + year : year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// "25/05/2025", "25-05-25", "25.05.2025", "2025-05-25", "2025/5/25".
std::optional<QDate> numericDate(const QString& text) {
    // Day, separator, month, the same separator again (\2), then a year of four or two digits.
    // "25-05-25" gives 2025-05-25, while mixed separators like "25/05-2025" do not match.
    static const QRegularExpression dayFirst(
        QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{4}|\\d{2})$"));
    static const QRegularExpression yearFirst(
        QStringLiteral("^(\\d{4})([/.-])(\\d{1,2})\\2(\\d{1,2})$"));
    if (const QRegularExpressionMatch m = dayFirst.match(text); m.hasMatch())
        return dateFromParts(m.captured(4).toInt(), m.captured(3).toInt(), m.captured(1).toInt());
    if (const QRegularExpressionMatch m = yearFirst.match(text); m.hasMatch())
        return dateFromParts(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    return std::nullopt;
}

} // namespace

QString cellText(const QVariant& cell) {
    switch (cell.typeId()) {
    case QMetaType::Double: {
        const double number = cell.toDouble();
        // A whole number below 1e15 prints as an integer, so 12.0 reads "12". Anything else keeps
        // 15 significant digits, so 0.1 reads "0.1".
        if (std::trunc(number) == number && std::abs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 15);
    }
    case QMetaType::Bool:
        return cell.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::QDate:
        return cell.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        // Seconds are shown only when nonzero: 08:30:00 gives "08:30", while 08:30:15 gives
        // "08:30:15".
        return cell.toTime().toString(cell.toTime().second() ? QStringLiteral("HH:mm:ss")
                                                             : QStringLiteral("HH:mm"));
    case QMetaType::QDateTime:
        return cell.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    default:
        return cell.toString();
    }
}

bool isErrorValue(const QVariant& cell) {
    if (cell.typeId() != QMetaType::QString)
        return false;
    static const QRegularExpression error(
        QStringLiteral(
            "^(#(DIV/0!|N/A|NAME\\?|NULL!|NUM!|REF!|VALUE!|SPILL!|CALC!|FIELD!|BLOCKED!|CONNECT!|"
            "BUSY!|UNKNOWN!|GETTING_DATA)|Err:\\d{3})$"),
        QRegularExpression::CaseInsensitiveOption);
    return error.match(cell.toString().trimmed()).hasMatch();
}

QString cleanedText(const QString& text) {
    QString cleaned;
    cleaned.reserve(text.size());
    for (const QChar c : stored::withoutInvisibleFormatting(text)) {
        const bool blank = c == u' ' || c == QChar(0x00A0);
        if (blank && (cleaned.isEmpty() || cleaned.back() == u' '))
            continue;
        cleaned += blank ? QChar(u' ') : c;
    }
    // Runs are already one space, so at most one trailing space remains to chop.
    if (cleaned.endsWith(u' '))
        cleaned.chop(1);
    return cleaned;
}

std::optional<int> cellInteger(const QVariant& cell) {
    if (cell.typeId() == QMetaType::Double) {
        const double number = cell.toDouble();
        // A fractional number such as 3.5, or one beyond int's range such as 3e10, gives none.
        if (std::trunc(number) != number || number < std::numeric_limits<int>::min() ||
            number > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(number);
    }
    if (cell.typeId() != QMetaType::QString)
        return std::nullopt;
    bool ok = false;
    // Arabic-Indic digits are made Latin first, so "١٢" gives 12. Any other character makes toInt
    // fail.
    const int number = values::plainDigits(cell.toString().trimmed()).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

std::optional<QDate> cellDate(const QVariant& cell) {
    if (cell.typeId() == QMetaType::QDate)
        return cell.toDate();
    if (cell.typeId() == QMetaType::QDateTime)
        return cell.toDateTime().date();
    if (cell.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = values::plainDigits(cleanedText(cell.toString()));
    // A weekday name before the date, with or without "يوم" and a comma.
    static const QRegularExpression named(QStringLiteral("^(\\D+?)[\\s,،]+(\\d.*)$"));
    if (const QRegularExpressionMatch m = named.match(text); m.hasMatch()) {
        const int weekday = weekdayIndex(m.captured(1));
        const std::optional<QDate> date = numericDate(m.captured(2));
        // dayOfWeek() runs from 1 (Monday) to 7 (Sunday), and % 7 turns Sunday into 0 to match the
        // Sunday-first index. An unknown or contradicting weekday gives none, not the bare date.
        if (weekday < 0 || !date || date->dayOfWeek() % 7 != weekday)
            return std::nullopt;
        return date;
    }
    return numericDate(text);
}

std::optional<QString> cellWeekday(const QVariant& cell) {
    // The cell is read through cellText first, so a number or date cell names no weekday.
    const int weekday = weekdayIndex(cleanedText(cellText(cell)));
    return weekday < 0 ? std::nullopt : std::optional<QString>(weekdayNames().at(weekday));
}

QString timeCellText(const QVariant& cell) {
    if (cell.typeId() == QMetaType::QDateTime)
        return cell.toDateTime().time().toString(QStringLiteral("HH:mm"));
    if (cell.typeId() == QMetaType::Double) {
        const double days = cell.toDouble();
        // Only a fraction strictly between 0 and 1 is taken as a time of day, rounded to the
        // minute: 0.5 gives 720 minutes, "12:00".
        if (days > 0 && days < 1)
            return QTime::fromMSecsSinceStartOfDay(int(std::lround(days * 1440)) * 60000)
                .toString(QStringLiteral("HH:mm"));
    }
    return cellText(cell);
}

} // namespace hirasa::exchange
