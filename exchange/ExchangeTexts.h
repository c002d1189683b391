// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The texts the user reads about a file being imported or exported, in one place.
namespace hirasa::exchange::texts {

QString cannotOpen(const QString& file, const QString& reason);
// Why `file` cannot be opened for reading: missing, a folder, not a plain file, no permission.
QString cannotOpenToRead(const QString& file);
QString notAWorkbook();
QString oldExcelFormat();
QString damagedWorkbook();
QString partTooLarge();
QString tooManyRows(int maxRows);
QString emptyFile();
QString encodingUnavailable(const QString& encoding);
QString badEncoding(const QString& encoding, int line);
QString notText(int line);
QString unknownSheet(const QString& name, const QStringList& names);

// What the preview says of the table it took.
QString headerRowTaken(int line);
QString sheetTaken(const QString& name, int sheets);
QString nameJoined(const QString& surname, const QString& givenName);
QString replaceRemoves(int rows);
QString cannotWrite(const QString& file, const QString& reason);

// A value of the file as a message quotes it: at most 80 characters.
QString quoted(const QString& value);

// Why a row is refused, or what the preview notes about it.
QString empty(const QString& title);
QString tooLong(const QString& title, int maxLength);
QString controlCharacter(const QString& title);
QString notWeekday(const QString& text);
QString unknownSpecialty(const QString& text);
QString notDate(const QString& title, const QString& text);
QString notNumber(const QString& title, const QString& text);
QString outOfBounds(const QString& title, int value, int minimum, int maximum);
QString unknownLevel(const QString& text);
QString repeated(int line);
QString sectionsDiffer(int line);
QString errorValue(const QString& title, const QString& text);
QString hiddenRow();
QString partOfNameOnly(const QString& title);
QString timeSlotProblem(const QString& title, const QString& text, const QString& reason);
QString noExamForSpecialty();
QString replaceWithRefusedRows(int refused);

QString missingColumns(const QStringList& titles);

} // namespace hirasa::exchange::texts
