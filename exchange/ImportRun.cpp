// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ImportRun.h"

#include "data/Connection.h"
#include "data/DatabaseBackup.h"
#include "data/SqlCatalogue.h"
#include "data/Statement.h"
#include "data/Transaction.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeSql.h"
#include "exchange/ExchangeTexts.h"

#include <QSet>

namespace hirasa::exchange {

namespace {

// The levels a timetable plan brings that at least one accepted row uses.
QList<NewLevel> levelsInUse(const ImportPlan& plan) {
    // Only accepted new rows without a stored level count, and column 0 of a timetable row is its
    // level name. A level that only refused or present rows name is never inserted.
    QSet<QString> used;
    for (const PlannedRow& row : plan.rows) {
        if (row.verdict == Verdict::New && row.levelId == 0)
            used.insert(row.values.at(0).toString());
    }
    QList<NewLevel> levels;
    for (const NewLevel& level : plan.newLevels) {
        if (used.contains(level.name))
            levels << level;
    }
    return levels;
}

// Binds a row's values to the statement's parameters named after their fields.
void bindFields(Statement& statement, ListKind kind, const PlannedRow& row,
                const QStringList& names) {
    const QList<ListField>& fields = listFields(kind);
    for (int f = 0; f < fields.size(); ++f) {
        if (names.contains(fields.at(f).name))
            statement.bindValue(fields.at(f).name, row.values.at(f));
    }
}

// Holds references to the database and the plan, so it must not outlive either. runImport builds
// one inside its transaction and runs it once.
class Importer {
public:
    Importer(Connection& database, const ImportPlan& plan, PresentRows presentRows)
        : m_database(database)
        , m_plan(plan)
        , m_presentRows(presentRows) {}

    // Levels go in first so that levelIdOf can find their new keys for the rows that use them.
    // Each statement is prepared once and rebound for every row.
    void run() {
        if (m_plan.kind == ListKind::Timetable)
            addLevels();
        Statement insert(m_database, QString::fromUtf8(insertText()));
        Statement update(m_database, QString::fromUtf8(updateText()));
        for (const PlannedRow& row : m_plan.rows) {
            if (row.verdict == Verdict::New) {
                bindFields(insert, m_plan.kind, row, insertedFields());
                if (m_plan.kind == ListKind::Timetable)
                    insert.bindInt(QStringLiteral("id_classe"), levelIdOf(row));
                insert.execute();
            } else if (row.verdict == Verdict::Present && row.changes &&
                       m_presentRows != PresentRows::Skip) {
                // Only the fields that updatedFields names are bound. The fields the row was
                // matched by stay as stored, and storedId picks the row.
                bindFields(update, m_plan.kind, row, updatedFields());
                update.bindInt(QStringLiteral("ID"), row.storedId);
                update.execute();
            }
        }
        // Removal comes after the inserts and updates, in the same transaction, so a failure there
        // also undoes them.
        if (m_presentRows == PresentRows::Replace)
            removeAbsentRows();
    }

private:
    void removeAbsentRows() {
        const char* removal = m_plan.kind == ListKind::Teachers ? sql::deleteTeacher
                              : m_plan.kind == ListKind::Levels ? sql::deleteLevel
                                                                : sql::deleteTimetableRow;
        Statement remove(m_database, QString::fromUtf8(removal));
        // A level goes with its timetable, as in the levels window.
        Statement timetable(m_database, QString::fromUtf8(hirasa::sql::deleteLevelTimetable));
        // For a level, its timetable rows are deleted before the level itself, for each absent row
        // in plan order.
        for (const AbsentRow& row : m_plan.absentRows) {
            if (m_plan.kind == ListKind::Levels) {
                timetable.bindInt(QStringLiteral("id_classe"), row.id);
                timetable.execute();
            }
            remove.bindInt(QStringLiteral("ID"), row.id);
            remove.execute();
        }
    }

    void addLevels() {
        Statement insert(m_database, QString::fromUtf8(sql::insertLevel));
        for (const NewLevel& level : levelsInUse(m_plan)) {
            insert.bindText(QStringLiteral("ClassName"), level.name);
            insert.bindInt(QStringLiteral("NumberOfSections"), level.sections);
            insert.execute();
            // The key is read straight after execute and kept by level name, which is how
            // levelIdOf looks it up.
            m_addedLevelIds.insert(level.name, m_database.lastInsertRowId());
        }
    }

    qint64 levelIdOf(const PlannedRow& row) const {
        // A stored level's key wins. Otherwise the name is looked up among the levels just added,
        // and QHash::value gives 0 for a name that is not there.
        return row.levelId ? row.levelId : m_addedLevelIds.value(row.values.at(0).toString());
    }

    // The timetable case breaks to the final return, so that text also serves any value outside
    // the three cases.
    const char* insertText() const {
        switch (m_plan.kind) {
        case ListKind::Teachers:
            return sql::insertTeacher;
        case ListKind::Levels:
            return sql::insertLevel;
        case ListKind::Timetable:
            break;
        }
        return sql::insertTimetableRow;
    }

    const char* updateText() const {
        switch (m_plan.kind) {
        case ListKind::Teachers:
            return sql::updateTeacher;
        case ListKind::Levels:
            return sql::updateLevel;
        case ListKind::Timetable:
            break;
        }
        return sql::updateTimetableRow;
    }

    // These names must be both the field names in listFields and the statement's parameter names,
    // since bindFields binds by name. The timetable's sections field is not among them, so it is
    // never bound to a timetable row.
    QStringList insertedFields() const {
        switch (m_plan.kind) {
        case ListKind::Teachers:
            return {QStringLiteral("FullName"), QStringLiteral("Specialty"),
                    QStringLiteral("DayOff")};
        case ListKind::Levels:
            return {QStringLiteral("ClassName"), QStringLiteral("NumberOfSections")};
        case ListKind::Timetable:
            break;
        }
        return {QStringLiteral("ClassName"), QStringLiteral("SubjectName"),
                QStringLiteral("ExamDate"), QStringLiteral("TimeSlot"),
                QStringLiteral("RequiredProctors")};
    }

    // A present row keeps the fields it was matched by and takes the others.
    QStringList updatedFields() const {
        // For example, a teacher matched by full name gets only Specialty and DayOff rewritten. A
        // timetable row matched by level, subject, date and slot gets only RequiredProctors.
        switch (m_plan.kind) {
        case ListKind::Teachers:
            return {QStringLiteral("Specialty"), QStringLiteral("DayOff")};
        case ListKind::Levels:
            return {QStringLiteral("NumberOfSections")};
        case ListKind::Timetable:
            break;
        }
        return {QStringLiteral("RequiredProctors")};
    }

    Connection& m_database;
    const ImportPlan& m_plan;
    PresentRows m_presentRows;
    // Level name to the key it was given by addLevels; empty for lists other than the timetable.
    QHash<QString, qint64> m_addedLevelIds;
};

} // namespace

// Counts come from the plan alone. For example, with 5 present rows of which 2 changed, Update
// gives updated 2 and skipped 3, while Skip gives updated 0 and skipped 5.
ImportSummary summarise(const ImportPlan& plan, PresentRows presentRows) {
    ImportSummary summary;
    summary.added = plan.count(Verdict::New);
    const int present = plan.count(Verdict::Present);
    summary.updated = presentRows == PresentRows::Skip ? 0 : plan.changedCount();
    summary.skipped = present - summary.updated;
    summary.refused = plan.count(Verdict::Refused);
    summary.hidden = plan.count(Verdict::Hidden);
    if (presentRows == PresentRows::Replace)
        summary.removed = int(plan.absentRows.size());
    if (plan.kind == ListKind::Timetable)
        summary.levelsAdded = int(levelsInUse(plan).size());
    return summary;
}

ImportSummary runImport(Connection& database, const ImportPlan& plan, PresentRows presentRows) {
    if (!plan.canImport())
        throw ExchangeError(texts::missingColumns(plan.missingColumns));
    ImportSummary summary = summarise(plan, presentRows);
    // Checked before any backup or write, so a refused Replace changes nothing.
    if (presentRows == PresentRows::Replace && summary.refused > 0)
        throw ExchangeError(texts::replaceWithRefusedRows(summary.refused));
    // removed is non-zero only under Replace, so only then is a copy kept, before the transaction
    // opens.
    if (summary.removed > 0)
        summary.backupCopy = backup::keepCopy(database);
    Transaction transaction(database);
    // If run throws, commit is never reached and the exception leaves through the Transaction's
    // scope.
    Importer(database, plan, presentRows).run();
    transaction.commit();
    // The summary returned is the one computed from the plan before writing, not counts read back
    // from the database.
    return summary;
}

} // namespace hirasa::exchange
