// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace hirasa::exchange {

// The three lists that are imported and exported.
enum class ListKind { Teachers, Levels, Timetable };

// "teachers", "levels", "timetable".
QString listKindName(ListKind kind);
std::optional<ListKind> listKindFromName(const QString& name);

// How a field's cell is read and checked.
enum class FieldRule {
    Text,      // trimmed text, at most maxLength characters
    Specialty, // one of the subjects of the timetable or a specialty already given to a teacher
    Weekday,   // one of the weekday names
    Level,     // a stored level, or one the same file brings with its number of sections
    Date,      // a day, month and year in the orders cellDate reads, or a date cell
    TimeSlot,  // hours read by the one time reader, from text, a time cell or two columns
    Count,     // a whole number from minimum to maximum (data/Bounds.h)
};

struct ListField {
    QString name;             // the stored field it fills
    QString title;            // its column title in the windows and in an exported list
    QStringList otherHeaders; // further headers users write for it, Arabic and French
    FieldRule rule = FieldRule::Text;
    int maxLength = 0; // text rules: the stored field's size
    int minimum = 0;   // Count
    int maximum = 0;   // Count
    bool required = true;
};

// The fields of a list, in the order of its columns.
const QList<ListField>& listFields(ListKind kind);

// Which column of the file fills each field, by index; -1 where no column does.
using ColumnMatch = QList<int>;

// Matches the header row to the fields: a column fills the first field whose title or other
// header it names (compared by headerKey); each field takes the first such column.
ColumnMatch matchColumns(ListKind kind, const QList<QVariant>& headers);

// How many fields of `kind` the header row names.
int matchedFieldCount(ListKind kind, const QList<QVariant>& headers);

// A teacher's name in two columns, surname ("اللقب", "Nom") and given name ("الاسم",
// "Prénom"); -1 where the header row has no such pair.
struct NameColumns {
    int surname = -1;
    int givenName = -1;
    bool found() const { return surname >= 0 && givenName >= 0; }
};
NameColumns matchNameColumns(const QList<QVariant>& headers);

// The columns "من" and "إلى" (start and end of an exam's hours) in a row; -1 where absent.
struct TimeColumns {
    int from = -1;
    int to = -1;
    bool found() const { return from >= 0 && to >= 0; }
};
TimeColumns matchTimeColumns(const QList<QVariant>& row);

} // namespace hirasa::exchange
