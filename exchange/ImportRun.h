// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/ImportPlan.h"

namespace hirasa::exchange {

// What becomes of rows whose verdict is "already present": left as they are, updated, or
// updated with the file made the whole list (stored rows it lacks removed).
enum class PresentRows { Skip, Update, Replace };

struct ImportSummary {
    int added = 0;
    int updated = 0; // present rows whose values changed
    int skipped = 0; // present rows left as they are, or already as the file has them
    int refused = 0;
    int hidden = 0;      // rows hidden in the workbook, left out
    int removed = 0;     // Replace: stored rows the file lacks
    int levelsAdded = 0; // timetable: levels the file brought along
    QString backupCopy;  // Replace: the copy kept before rows were removed
    bool wroteNothing() const { return added + updated + removed + levelsAdded == 0; }
};

// What importing `plan` would do, without touching the database.
ImportSummary summarise(const ImportPlan& plan, PresentRows presentRows);

// Stores the accepted rows of `plan` in one transaction: every one of them, or, when the
// database refuses any, none (the DatabaseError is thrown on). Refused rows are left out.
// Replace keeps a backup copy first and removes the stored rows the file lacks in the same
// transaction; it is refused while the file has refused rows, which might be stored ones.
ImportSummary runImport(Connection& database, const ImportPlan& plan, PresentRows presentRows);

} // namespace hirasa::exchange
