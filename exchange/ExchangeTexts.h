#pragma once

#include <QStringList>

// The texts the user reads about a file being imported or exported, in one place.
namespace hirasa::exchange::texts {

QString cannotOpen(const QString& file, const QString& reason);
QString notAWorkbook();
QString oldExcelFormat();
QString damagedWorkbook();
QString partTooLarge();
QString tooManyRows(int maxRows);
QString emptyFile();
QString encodingUnavailable(const QString& encoding);
QString cannotWrite(const QString& file, const QString& reason);

// Why a row is refused.
QString empty(const QString& title);
QString tooLong(const QString& title, int maxLength);
QString controlCharacter(const QString& title);
QString notWeekday(const QString& text);
QString unknownSpecialty(const QString& text);
QString noSubjectsYet(const QString& text);
QString notDate(const QString& title, const QString& text);
QString notNumber(const QString& title, const QString& text);
QString outOfBounds(const QString& title, int value, int minimum, int maximum);
QString unknownLevel(const QString& text);
QString repeated(int line);
QString sectionsDiffer(int line);

QString missingColumns(const QStringList& titles);

} // namespace hirasa::exchange::texts
