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

// True when `text` holds a control character (NUL, a line break, a tab, a C1 control), which
// a stored text must not: it cuts or breaks the text in reports and exported files.
bool hasControlCharacter(const QString& text);

} // namespace stored
} // namespace hirasa
