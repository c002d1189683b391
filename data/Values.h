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

// The system's short date format, used wherever a date is typed or shown.
QString shortDateFormat();
QString formatShortDate(const QDate& d);
QDate parseShortDate(const QString& text);

} // namespace values
} // namespace hirasa
