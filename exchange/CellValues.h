// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QVariant>

#include <optional>

namespace hirasa::exchange {

// A cell as a person reads it: text as it stands, whole numbers without a decimal point,
// dates as yyyy-MM-dd and times as HH:mm.
QString cellText(const QVariant& cell);

// True when the cell shows a spreadsheet's formula error (#DIV/0!, #N/A, #REF!, #VALUE!, …,
// or LibreOffice's Err:502) instead of a value.
bool isErrorValue(const QVariant& cell);

// Text for a name: invisible formatting characters (zero-width, direction marks and overrides,
// soft hyphen) removed, blanks at the ends removed and runs of blanks inside made one.
QString cleanedText(const QString& text);

// A whole number from a number cell or from text (Arabic-Indic digits too); none otherwise.
std::optional<int> cellInteger(const QVariant& cell);

// A date from a date cell or from text: day, month and year separated by "/", "-" or ".",
// or year, month and day; a year of two digits is 20yy; a weekday name before it (Arabic or
// French, "يوم" before it too) must be the date's own. dd/MM is never read as MM/dd.
std::optional<QDate> cellDate(const QVariant& cell);

// The weekday name of the program (Sunday first: weekdayNames()) that a cell names: Arabic,
// French (Dimanche … Samedi), with "يوم" before it, in any case; none otherwise.
std::optional<QString> cellWeekday(const QVariant& cell);

// The text the time reader is given for a cell: a time cell, or a number that is a fraction of
// a day, as HH:mm; any other cell as it reads.
QString timeCellText(const QVariant& cell);

} // namespace hirasa::exchange
