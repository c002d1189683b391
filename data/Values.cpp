// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Values.h"

#include <QLocale>
#include <QRegularExpression>

namespace hirasa::values {

namespace {

// The invisible marks that set the reading direction (LRM, RLM, ALM, embeddings, isolates).
bool isDirectionMark(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

// True when a format names the month before the day (M/d/yyyy).
bool monthComesFirst(const QString& format) {
    const qsizetype day = format.indexOf(QLatin1Char('d'));
    const qsizetype month = format.indexOf(QLatin1Char('M'));
    return month >= 0 && day >= 0 && month < day;
}

// Three numbers with one kind of separator between them; the four-digit one is the year.
QDate dateFromNumbers(const QString& text, bool monthFirst) {
    static const QRegularExpression numbers(
        QStringLiteral("^(\\d{1,4})\\s*([/.-])\\s*(\\d{1,2})\\s*\\2\\s*(\\d{1,4})$"));
    const QRegularExpressionMatch m = numbers.match(text);
    if (!m.hasMatch())
        return {};
    const QString first = m.captured(1);
    const int middle = m.captured(3).toInt();
    const QString last = m.captured(4);
    QDate date;
    if (first.size() == 4 && last.size() <= 2)
        date = QDate(first.toInt(), middle, last.toInt());
    else if (last.size() == 4 && first.size() <= 2)
        date = monthFirst ? QDate(last.toInt(), first.toInt(), middle)
                          : QDate(last.toInt(), middle, first.toInt());
    return date.year() >= 1000 ? date : QDate();
}

} // namespace

QDate zeroDate() {
    return QDate(1899, 12, 30);
}

int toInt(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? i : 0;
}

QString toText(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QString();
    return v.toString();
}

QDate toDate(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return zeroDate();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? v.toDate() : zeroDate();
    const QDate d = dateFromStorage(v.toString());
    return d.isValid() ? d : zeroDate();
}

bool toBool(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString)
        return v.toString() != QLatin1String("0") && !v.toString().isEmpty();
    return v.toBool();
}

QString dateToStorage(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate dateFromStorage(const QString& s) {
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

QString shortDateFormat() {
    const QLocale locale;
    // The C locale's "d MMM yyyy" is no regional choice of the user's.
    if (locale.language() == QLocale::C)
        return QStringLiteral("dd/MM/yyyy");
    // A two-digit year would make 1899 and 1999 look alike.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString formatShortDate(const QDate& d) {
    return QLocale().toString(d, shortDateFormat());
}

QString plainDigits(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        if (isDirectionMark(c))
            continue;
        plain += c.isDigit() && c.unicode() > 0x7F ? QChar(u'0' + c.digitValue()) : c;
    }
    return plain;
}

QDate parseShortDate(const QString& text) {
    const QLocale locale;
    const QString typed = plainDigits(text).trimmed();
    const QString shown = plainDigits(shortDateFormat());
    QString own = plainDigits(locale.dateFormat(QLocale::ShortFormat));
    if (!own.contains(QLatin1String("yyyy")))
        own.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    // The shown format and the locale's own (month names in it too); a year of fewer than four
    // digits read through "yyyy" is a two-digit year in disguise.
    for (const QString& format : {shown, own}) {
        const QDate date = locale.toDate(typed, format);
        if (date.isValid() && date.year() >= 1000)
            return date;
    }
    return dateFromNumbers(typed, monthComesFirst(shown));
}

} // namespace hirasa::values
