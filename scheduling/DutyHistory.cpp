// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduling/DutyHistory.h"

#include "data/SqlCatalogue.h"
#include "data/Values.h"
#include "scheduling/FairDistributor.h"

#include <QDateTime>

namespace hirasa {

namespace {

QVariant teacherOrNull(int teacherId) {
    // A teacher of 0 or less is stored as NULL, meaning no teacher on that side of the step.
    return teacherId > 0 ? QVariant(teacherId) : QVariant();
}

} // namespace

DutyHistory::DutyHistory(Connection& connection)
    : m_connection(connection) {}

int DutyHistory::changeCount() {
    Statement count(m_connection, QString::fromLatin1(sql::countDutyChanges));
    // With no row returned, the count is 0.
    return count.next() ? values::toInt(count.value(0)) : 0;
}

int DutyHistory::record(const QString& kind, const QList<DutyStep>& steps) {
    Statement next(m_connection, QString::fromLatin1(sql::nextDutyChangeNo));
    // With no row returned, numbering starts at 1.
    const int number = next.next() ? values::toInt(next.value(0)) : 1;
    // One timestamp is shared by every step of the change.
    const QString madeAt = QDateTime::currentDateTime().toString(Qt::ISODate);
    Statement insert(m_connection, QString::fromLatin1(sql::insertDutyChangeStep));
    // One statement is rebound and run once per step. For example, two steps under change 5 give
    // rows (5,1) and (5,2).
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const DutyStep& step = steps.at(i);
        insert.bindInt(QStringLiteral(":No"), number);
        insert.bindText(QStringLiteral(":Kind"), kind);
        insert.bindText(QStringLiteral(":At"), madeAt);
        insert.bindInt(QStringLiteral(":Step"), i + 1);
        insert.bindInt(QStringLiteral(":EID"), step.examId);
        insert.bindText(QStringLiteral(":Role"), step.role);
        insert.bindValue(QStringLiteral(":Before"), teacherOrNull(step.teacherBefore));
        insert.bindValue(QStringLiteral(":After"), teacherOrNull(step.teacherAfter));
        insert.execute();
    }
    return number;
}

std::optional<DutyHistory::Change> DutyHistory::last() {
    Statement rows(m_connection, QString::fromLatin1(sql::selectLastDutyChange));
    return read(rows);
}

std::optional<DutyHistory::Change> DutyHistory::change(int number) {
    Statement rows(m_connection, QString::fromLatin1(sql::selectDutyChangeSteps));
    rows.bindInt(QStringLiteral(":No"), number);
    return read(rows);
}

// The first row gives the change's number and kind. Every row, the first included, adds a step in
// the order the query returns them.
std::optional<DutyHistory::Change> DutyHistory::read(Statement& rows) {
    std::optional<Change> change;
    while (rows.next()) {
        if (!change)
            change = Change{rows.intValue(QStringLiteral("ChangeNo")),
                            rows.textValue(QStringLiteral("Kind")),
                            {}};
        change->steps.append({rows.intValue(QStringLiteral("ExamID")),
                              rows.textValue(QStringLiteral("Role")),
                              rows.intValue(QStringLiteral("TeacherBefore")),
                              rows.intValue(QStringLiteral("TeacherAfter"))});
    }
    // With no rows, the result is empty. last() relies on this when the history is empty, and
    // undoLast() then refuses.
    return change;
}

void DutyHistory::drop(int number) {
    Statement remove(m_connection, QString::fromLatin1(sql::deleteDutyChange));
    remove.bindInt(QStringLiteral(":No"), number);
    remove.execute();
}

void DutyHistory::endAfterRebuild() {
    // The duties of vanished rows are deleted before the recount, so the counters match only the
    // duties that remain.
    Statement(m_connection, QString::fromLatin1(sql::deleteDutiesOfGoneExams)).execute();
    Statement recount(m_connection, QString::fromLatin1(sql::recountAllTeachersDuties));
    recount.bindText(QStringLiteral(":Primary"), primaryRole);
    recount.bindText(QStringLiteral(":Reserve"), reserveRole);
    recount.execute();
    // The history is cleared, and the absences are kept but no longer point at any change.
    Statement(m_connection, QString::fromLatin1(sql::clearDutyChanges)).execute();
    Statement(m_connection, QString::fromLatin1(sql::detachAbsencesFromChanges)).execute();
}

} // namespace hirasa
