// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TableClearing.h"

#include "data/DatabaseBackup.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/SchoolData.h"
#include "data/SqlCatalogue.h"
#include "data/Transaction.h"

namespace hirasa::clearing {

namespace {

// Stops at the first table holding a row, so rowCount is asked at most once per table.
bool anyRows(SchoolData& school, std::initializer_list<const char*> tables) {
    for (const char* table : tables) {
        if (schema::rowCount(school.database(), QLatin1String(table)) > 0)
            return true;
    }
    return false;
}

void execute(SchoolData& school, const char* statement) {
    // The shared update query is closed and cleared before the SQL is set and closed after,
    // leaving it idle.
    UpdateQuery& query = school.updateQuery;
    query.close();
    query.clear();
    query.setSql(QString::fromUtf8(statement));
    query.execute();
    query.close();
}

} // namespace

bool teachersHoldRows(SchoolData& school) {
    return anyRows(school, {"Teachers", "Schedule"});
}

bool periodHoldsRows(SchoolData& school) {
    return anyRows(school, {"Papers_Schedule_Template", "Papers", "Fixed_Room_Mapping", "Classes"});
}

QString clearTeachers(SchoolData& school) {
    if (!teachersHoldRows(school))
        return {};
    // The copy is made before the transaction opens, so it holds the tables as they were.
    const QString copy = backup::keepCopy(school.database());
    Transaction transaction(school.database());
    execute(school, sql::clearTeachers);
    execute(school, sql::clearAssignments);
    execute(school, sql::clearDutyChanges); // the hand changes went with the assignments
    execute(school, sql::clearAbsences);    // and the absences with the teachers they name
    transaction.commit();
    // Datasets are re-read only after the commit, so they show the emptied tables.
    school.teachers->refresh();
    school.assignments->refresh();
    return copy;
}

QString clearPeriod(SchoolData& school, const std::function<bool()>& alsoLevels) {
    const bool periodRows =
        anyRows(school, {"Papers_Schedule_Template", "Papers", "Fixed_Room_Mapping"});
    if (!periodRows && !anyRows(school, {"Classes"}))
        return {};
    // When only Classes holds rows, the three period clears would remove nothing, so the levels
    // question decides alone: with No, no copy is made and an empty path is returned.
    const bool onlyLevelsLeft = !periodRows;
    if (onlyLevelsLeft && !alsoLevels())
        return {};
    const QString copy = backup::keepCopy(school.database());
    Transaction transaction(school.database());
    execute(school, sql::clearTimetable);
    execute(school, sql::clearExams);
    execute(school, sql::clearRoomMapping);
    // onlyLevelsLeft short-circuits, so alsoLevels is asked once: here, inside the transaction,
    // only when period rows existed.
    if (onlyLevelsLeft || alsoLevels())
        execute(school, sql::clearLevels);
    transaction.commit();
    school.levelTimetable->refresh();
    school.roomMapping->refresh();
    school.levels->refresh();
    school.assignments->refresh();
    return copy;
}

} // namespace hirasa::clearing
