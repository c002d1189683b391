// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace hirasa {

// Strict readings of stored values, for work that must not run on a value typed or imported
// wrongly: unlike values::, a value of the wrong kind is reported as such instead of being read
// as 0 or as the zero date.
namespace stored {

// A whole number; an empty (NULL) value reads as 0. Text or a fraction gives nothing.
std::optional<qint64> wholeNumber(const QVariant& value);

// A date stored as yyyy-MM-dd; an empty (NULL or "") value reads as the zero date, as values::
// reads it. Anything else gives nothing.
std::optional<QDate> date(const QVariant& value);

// True when `text` holds a control character (NUL, a line break, a tab, a C1 control, a line
// or paragraph separator), which a stored text must not: it cuts or breaks the text in reports
// and exported files.
bool hasControlCharacter(const QString& text);

// `text` without the invisible formatting characters (zero-width spaces and joiners, direction
// marks and overrides, the byte order mark, soft hyphens): they change nothing that is seen,
// so two names that print alike would be different names, and an override turns the text
// around it.
QString withoutInvisibleFormatting(const QString& text);

// `text` as one plain line, for what a file says about itself (a workbook's or a PDF's title):
// control characters and separators become spaces, invisible formatting goes. A stored text
// never holds them, but a file written by another program may.
QString plainLine(const QString& text);

} // namespace stored
} // namespace hirasa
