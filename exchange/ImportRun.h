#pragma once

#include "exchange/ImportPlan.h"

namespace hirasa::exchange {

// What becomes of rows whose verdict is "already present".
enum class PresentRows { Skip, Update };

struct ImportSummary {
    int added = 0;
    int updated = 0;
    int skipped = 0;
    int refused = 0;
    int levelsAdded = 0; // timetable: levels the file brought along
    bool wroteNothing() const { return added + updated + levelsAdded == 0; }
};

// What importing `plan` would do, without touching the database.
ImportSummary summarise(const ImportPlan& plan, PresentRows presentRows);

// Stores the accepted rows of `plan` in one transaction: every one of them, or, when the
// database refuses any, none (the DatabaseError is thrown on). Refused rows are left out.
ImportSummary runImport(Connection& database, const ImportPlan& plan, PresentRows presentRows);

} // namespace hirasa::exchange
