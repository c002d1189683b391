// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduling/DutyWriter.h"

#include "data/Connection.h"
#include "data/SqlCatalogue.h"
#include "scheduling/FairDistributor.h"

namespace hirasa {

DutyWriter::DutyWriter(Connection& connection)
    : m_reassign(connection, QString::fromLatin1(sql::reassignDuty))
    , m_insert(connection, QString::fromLatin1(sql::insertAssignment))
    , m_delete(connection, QString::fromLatin1(sql::deleteDuty))
    , m_recount(connection, QString::fromLatin1(sql::recountTeacherDuties))
    , m_connection(connection) {}

// The step's kind follows from which ids are positive. Both positive means a reassignment, and
// only the old one means a removal; otherwise the insert runs with teacherAfter.
bool DutyWriter::apply(const DutyStep& step) {
    Statement* statement = nullptr;
    if (step.teacherBefore > 0 && step.teacherAfter > 0) {
        statement = &m_reassign;
        statement->bindInt(QStringLiteral(":NewTID"), step.teacherAfter);
    } else if (step.teacherBefore > 0) {
        statement = &m_delete;
    } else {
        statement = &m_insert;
    }
    statement->bindInt(QStringLiteral(":EID"), step.examId);
    // :TID names the row as it stands: the old teacher when there is one, or else the new teacher
    // being inserted.
    statement->bindInt(QStringLiteral(":TID"),
                       step.teacherBefore > 0 ? step.teacherBefore : step.teacherAfter);
    statement->bindText(QStringLiteral(":Role"), step.role);
    statement->execute();
    // Exactly one changed row counts as success. Teachers are recorded as touched only after
    // success, so a step that changed nothing adds nobody to the recount.
    if (m_connection.changes() != 1)
        return false;
    for (int teacher : {step.teacherBefore, step.teacherAfter}) {
        if (teacher > 0)
            m_touched.insert(teacher);
    }
    return true;
}

// Each touched teacher is recounted once, however many steps touched them. The set is then emptied
// so the next batch starts fresh.
void DutyWriter::recountTouchedTeachers() {
    for (int teacher : std::as_const(m_touched)) {
        m_recount.bindInt(QStringLiteral(":TID"), teacher);
        m_recount.bindText(QStringLiteral(":Primary"), primaryRole);
        m_recount.bindText(QStringLiteral(":Reserve"), reserveRole);
        m_recount.execute();
    }
    m_touched.clear();
}

} // namespace hirasa
