// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace hirasa {

// How a value read from a database row is taken: an empty number reads as 0, an empty date
// as 30 December 1899, an empty text as "" and an empty boolean as false.
namespace values {

QDate zeroDate();
int toInt(const QVariant& v);
QString toText(const QVariant& v);
QDate toDate(const QVariant& v);
bool toBool(const QVariant& v);

// Dates are stored as text yyyy-MM-dd so that equality and ORDER BY work.
QString dateToStorage(const QDate& d);
QDate dateFromStorage(const QString& s);

// The format every date is shown and printed in: the system's short date format with a
// four-digit year, or dd/MM/yyyy where the system has no regional settings (the C locale).
QString shortDateFormat();
QString formatShortDate(const QDate& d);
// A date as people type it: the shown format with or without its direction marks, or digits
// as day/month/year (month first where the system's format puts it first) or year/month/day,
// separated by '/', '-' or '.', with or without leading zeros, in Latin or Arabic-Indic
// digits. A two-digit year, which could belong to any century, gives an invalid date.
QDate parseShortDate(const QString& text);

// Text with the direction marks taken out and Arabic-Indic digits made Latin, as typed
// numbers and dates are read.
QString plainDigits(const QString& text);

} // namespace values
} // namespace hirasa
