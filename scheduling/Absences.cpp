// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduling/Absences.h"

#include "data/Connection.h"
#include "data/SqlCatalogue.h"
#include "data/Statement.h"
#include "data/TimeSlots.h"
#include "data/Values.h"

namespace hirasa {

Absences::Absences(Connection& connection)
    : m_connection(connection) {}

std::optional<int> Absences::record(int teacherId, const QDate& date, const QString& timeSlot) {
    // The duplicate check counts rows with the same teacher, date and slot text; any count above
    // zero records nothing and returns no identity.
    Statement same(m_connection, QString::fromLatin1(sql::countSameAbsence));
    same.bindInt(QStringLiteral(":TID"), teacherId);
    same.bindDate(QStringLiteral(":ADate"), date);
    same.bindText(QStringLiteral(":ASlot"), timeSlot);
    if (same.next() && values::toInt(same.value(0)) > 0)
        return std::nullopt;
    Statement insert(m_connection, QString::fromLatin1(sql::insertAbsence));
    insert.bindInt(QStringLiteral(":TID"), teacherId);
    insert.bindDate(QStringLiteral(":ADate"), date);
    // An empty slot is stored as null, the whole-day form.
    insert.bindValue(QStringLiteral(":ASlot"), timeSlot.isEmpty() ? QVariant() : timeSlot);
    insert.execute();
    // The new row's identity, narrowed to int.
    return int(m_connection.lastInsertRowId());
}

void Absences::linkToChange(int absenceId, int changeNo) {
    Statement link(m_connection, QString::fromLatin1(sql::linkAbsenceToChange));
    link.bindInt(QStringLiteral(":No"), changeNo);
    link.bindInt(QStringLiteral(":AID"), absenceId);
    link.execute();
}

QList<Absence> Absences::list(const QDate& date) {
    // The query takes no date: every row is read and the date is matched here, so an invalid date
    // keeps them all, in the query's order.
    Statement rows(m_connection, QString::fromLatin1(sql::selectAbsenceListing));
    QList<Absence> absences;
    while (rows.next()) {
        const Absence absence{rows.intValue(QStringLiteral("AbsenceID")),
                              rows.intValue(QStringLiteral("TeacherID")),
                              rows.textValue(QStringLiteral("FullName")),
                              rows.dateValue(QStringLiteral("AbsenceDate")),
                              rows.textValue(QStringLiteral("TimeSlot")),
                              rows.intValue(QStringLiteral("ChangeNo"))};
        if (!date.isValid() || absence.date == date)
            absences.append(absence);
    }
    return absences;
}

void Absences::remove(int absenceId) {
    Statement remove(m_connection, QString::fromLatin1(sql::deleteAbsence));
    remove.bindInt(QStringLiteral(":AID"), absenceId);
    remove.execute();
}

int Absences::markPresent(int teacherId, const QDate& date, const QString& timeSlot) {
    // Without the `wanted &&` guard, two slot texts that both fail to normalise would compare
    // equal as empty optionals and match; with it such slots match only by identical text.
    const std::optional<QString> wanted = timeslots::normalised(timeSlot);
    int removed = 0;
    // list returns its own list, so deleting rows inside the loop leaves the loop untouched. An
    // empty slot removes every absence of the teacher on that date, each by its own delete.
    for (const Absence& absence : list(date)) {
        const bool sameSlot = absence.timeSlot == timeSlot ||
                              (wanted && timeslots::normalised(absence.timeSlot) == wanted);
        if (absence.teacherId == teacherId && (timeSlot.isEmpty() || sameSlot)) {
            remove(absence.absenceId);
            ++removed;
        }
    }
    return removed;
}

QList<DutyStep> Absences::coverOf(const Absence& absence) {
    QList<DutyStep> cover;
    // Zero or less means no change covered the absence, and nothing is read.
    if (absence.changeNo <= 0)
        return cover;
    if (const std::optional<DutyHistory::Change> change =
            DutyHistory(m_connection).change(absence.changeNo)) {
        // Only the steps that took duties from this teacher count; other teachers' steps in the
        // same change are left out. A change that is not found gives an empty list.
        for (const DutyStep& step : change->steps) {
            if (step.teacherBefore == absence.teacherId)
                cover.append(step);
        }
    }
    return cover;
}

void Absences::removeOfChange(int changeNo) {
    Statement remove(m_connection, QString::fromLatin1(sql::deleteAbsencesOfChange));
    remove.bindInt(QStringLiteral(":No"), changeNo);
    remove.execute();
}

} // namespace hirasa
