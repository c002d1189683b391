#pragma once

#include "exchange/ListFields.h"
#include "exchange/Sheet.h"

namespace hirasa {
class Connection;
}

namespace hirasa::exchange {

// What becomes of a row of the file: stored as new, matched to a stored row (same full name;
// same level; same level, subject, date and time slot), or refused for the reasons given.
enum class Verdict { New, Present, Refused };

QString verdictText(Verdict verdict); // as the preview shows it

struct PlannedRow {
    int line = 0; // the row's line in the file
    Verdict verdict = Verdict::New;
    QStringList refusals;
    QList<QVariant> values; // per field: the value to store (QString, int or QDate), or invalid
    QStringList shown;      // per field: the value as the preview shows it
    qint64 storedId = 0;    // Present: the key of the stored row it matches
    qint64 levelId = 0;     // timetable: the row's level, 0 for a level the file brings
};

// A level that timetable rows bring with them: not stored yet, named with its sections.
struct NewLevel {
    QString name;
    int sections = 0;
    int line = 0; // the first row that gives its sections
};

struct ImportPlan {
    ListKind kind = ListKind::Teachers;
    ColumnMatch columns;
    QStringList missingColumns; // titles of required fields that no column fills
    QList<PlannedRow> rows;     // every row after the header, in file order
    QList<NewLevel> newLevels;

    int count(Verdict verdict) const;
    bool canImport() const { return missingColumns.isEmpty(); }
};

// The verdict of every row of `sheet` (its first row the header) against what `database`
// holds, with the columns matched by hand, or by header when `columns` is empty.
ImportPlan planImport(Connection& database, ListKind kind, const Sheet& sheet,
                      ColumnMatch columns = {});

} // namespace hirasa::exchange
