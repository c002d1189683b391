// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/ListFields.h"
#include "exchange/Sheet.h"

namespace hirasa {
class Connection;
}

namespace hirasa::exchange {

// What becomes of a row of the file: stored as new, matched to a stored row (same full name;
// same level; same level, subject, date and time slot), refused for the reasons given, or
// left out because it is hidden in the workbook.
enum class Verdict { New, Present, Refused, Hidden };

QString verdictText(Verdict verdict); // as the preview shows it

struct PlannedRow {
    int line = 0; // the row's line in the file
    Verdict verdict = Verdict::New;
    QStringList refusals;
    QStringList notes;      // what the preview says of an accepted row
    QList<QVariant> values; // per field: the value to store (QString, int or QDate), or invalid
    QStringList shown;      // per field: the value as the preview shows it
    qint64 storedId = 0;    // Present: the key of the stored row it matches
    bool changes = false;   // Present: the file gives other values than those stored
    qint64 levelId = 0;     // timetable: the row's level, 0 for a level the file brings
};

// A level that timetable rows bring with them: not stored yet, named with its sections.
struct NewLevel {
    QString name;
    int sections = 0;
    int line = 0; // the first row that gives its sections
};

// A stored row that the file does not have: removed when the file replaces the list.
struct AbsentRow {
    qint64 id = 0;
    QString shown;
};

// Where the table of a sheet starts, and how the rows are taken.
struct TableOptions {
    int headerRow = -1;      // index in the sheet's rows; -1 finds it (findHeaderRow)
    bool keepHidden = false; // hidden rows are imported too
};

struct ImportPlan {
    ListKind kind = ListKind::Teachers;
    ColumnMatch columns;
    NameColumns nameParts;      // teachers without a full-name column: the two parts joined
    int timeSlotEnd = -1;       // timetable: the column of the slots' ends ("إلى")
    int headerRow = 0;          // the header's index in the sheet's rows
    int headerLine = 0;         // the header's line in the file
    QStringList missingColumns; // titles of required fields that no column fills
    QList<PlannedRow> rows;     // every row after the header, in file order
    QList<NewLevel> newLevels;
    QList<AbsentRow> absentRows; // stored rows the file lacks

    int count(Verdict verdict) const;
    int changedCount() const; // present rows whose values differ from those stored
    bool canImport() const { return missingColumns.isEmpty(); }
};

// The header of a list in `sheet`: the first row among its first 15 that names at least two
// fields of `kind`, else the first row.
int findHeaderRow(ListKind kind, const Sheet& sheet);

// The sheet whose header names most fields of `kind`; the first of them on a tie.
int bestSheet(ListKind kind, const QList<Sheet>& sheets);

// The sheet that `choice` names: its tab name, or its number from 1. Throws ExchangeError
// listing the sheets when none is.
int sheetNamed(const QList<Sheet>& sheets, const QString& choice);

// The verdict of every row of `sheet` after its header against what `database` holds, with
// the columns matched by hand, or by header when `columns` is empty.
ImportPlan planImport(Connection& database, ListKind kind, const Sheet& sheet,
                      ColumnMatch columns = {}, const TableOptions& options = {});

} // namespace hirasa::exchange
