// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduling/DutyCandidates.h"

#include "data/SqlCatalogue.h"
#include "data/Statement.h"
#include "scheduling/FairDistributor.h"
#include "scheduling/Weekdays.h"

#include <algorithm>

namespace hirasa {

// Builds the lookups once from the stored teachers. Every later search and count change works on
// these copies, so the counters in the database are not read again. `busy` is held by reference
// and shared with the caller.
DutyCandidates::DutyCandidates(Connection& connection, BusyTimes& busy)
    : m_busy(busy) {
    Statement teachers(connection, QString::fromLatin1(sql::selectAllTeachers));
    while (teachers.next()) {
        const TeacherInfo teacher = TeacherInfo::from(teachers);
        // The index is taken before the append, so it is the teacher's position in m_teachers.
        m_teacherAt.insert(teacher.teacherId, m_teachers.size());
        m_teachers.append(teacher);
        // Each teacher sits in both rankings under the counters they have now. count() keeps these
        // keys equal to the counters from then on.
        m_byPrimaryDuties.insert({teacher.usageCount, teacher.teacherId});
        m_byReserveDuties.insert({teacher.reserveCount, teacher.teacherId});
    }
}

// Checks the specialty, the day off and any recorded absence, but not whether the teacher is busy.
// reserveDraw() relies on this split to find the least count among all teachers who pass the
// rules, busy ones included.
bool DutyCandidates::mayGuardByRules(const TeacherInfo& teacher, const ExamInfo& exam,
                                     const QString& dayName) {
    return !isOwnSpecialty(teacher, exam.subject) && !isDayOff(teacher, dayName) &&
           !m_busy.isAbsent(teacher.teacherId, exam.date, exam.timeSlot);
}

// Covers the duties the teacher already holds in the period, and any teacher the caller has ruled
// out.
bool DutyCandidates::isFree(int teacherId, const ExamInfo& exam, const QList<int>& excluded) {
    return !excluded.contains(teacherId) && !m_busy.isBusy(teacherId, exam.date, exam.timeSlot);
}

// The ranking is in (count, identity) order, so the first teacher who may guard the row is the
// least used one with the lowest identity, and the search stops there.
std::optional<int> DutyCandidates::leastUsedFree(const ExamInfo& exam, const QString& role,
                                                 const QList<int>& excluded) {
    // Worked out once per call rather than once per teacher.
    const QString dayName = weekdayName(exam.date);
    for (const auto& [duties, teacherId] : rankingOf(role)) {
        if (isFree(teacherId, exam, excluded) &&
            mayGuardByRules(m_teachers.at(m_teacherAt.value(teacherId)), exam, dayName))
            return teacherId;
    }
    return std::nullopt;
}

// For example, with ranking (0,3),(0,5),(1,2), where teacher 3 fails the rules and teacher 5
// passes them but is busy: `least` becomes 0 at teacher 5, nobody is drawn, and the loop stops at
// (1,2) even if teacher 2 is free.
QList<int> DutyCandidates::reserveDraw(const ExamInfo& exam, const QList<int>& excluded) {
    const QString dayName = weekdayName(exam.date);
    QList<int> draw;
    std::optional<int> least;
    for (const auto& [duties, teacherId] : m_byReserveDuties) {
        // Ends the scan once past the least count that a teacher passing the rules holds.
        if (least && duties > *least)
            break;
        if (!mayGuardByRules(m_teachers.at(m_teacherAt.value(teacherId)), exam, dayName))
            continue;
        // Only teachers who pass the rules set the level, whether or not they are free.
        least = duties;
        if (isFree(teacherId, exam, excluded))
            draw.append(teacherId);
    }
    return draw;
}

std::optional<Duty> DutyCandidates::promotableReserve(const ExamInfo& exam,
                                                      const QList<int>& excluded) {
    const QString dayName = weekdayName(exam.date);
    std::optional<std::pair<int, Duty>> best; // (primary duties, reserve duty)
    // The row's period is its date and time slot, taken from the primary exam.
    for (const Duty& reserve : m_busy.reservesOf(exam.date, exam.timeSlot)) {
        const auto at = m_teacherAt.constFind(reserve.teacherId);
        // Reserves missing from the teacher list, or ruled out by the caller, are never promoted.
        if (at == m_teacherAt.cend() || excluded.contains(reserve.teacherId))
            continue;
        const TeacherInfo& teacher = m_teachers.at(*at);
        // The reserve duty itself is passed along, since it is the duty to be taken from them.
        if (!mayGuardByRules(teacher, exam, dayName) ||
            m_busy.clashingDuties(reserve.teacherId, exam.date, exam.timeSlot, reserve) > 0)
            continue;
        // Teachers are compared by primary count, then by identity. For example, (1,4) beats (1,9)
        // and (2,1).
        const std::pair<int, int> rank{teacher.usageCount, teacher.teacherId};
        if (!best || rank < std::pair(best->first, best->second.teacherId))
            best = std::pair(teacher.usageCount, reserve);
    }
    if (!best)
        return std::nullopt;
    return best->second;
}

// The busy time and the counter change together, so the next search in the same run sees the new
// duty.
void DutyCandidates::given(const Duty& duty, const ExamInfo& exam) {
    m_busy.add(duty, exam.date, exam.timeSlot);
    count(duty, +1);
}

void DutyCandidates::taken(const Duty& duty, const ExamInfo& exam) {
    m_busy.remove(duty, exam.date, exam.timeSlot);
    count(duty, -1);
}

DutyCandidates::Ranking& DutyCandidates::rankingOf(const QString& role) {
    return role == primaryRole ? m_byPrimaryDuties : m_byReserveDuties;
}

int& DutyCandidates::counterOf(TeacherInfo& teacher, const QString& role) {
    return role == primaryRole ? teacher.usageCount : teacher.reserveCount;
}

// A duty whose teacher is not in the list changes nothing.
void DutyCandidates::count(const Duty& duty, int step) {
    const auto at = m_teacherAt.constFind(duty.teacherId);
    if (at == m_teacherAt.cend())
        return;
    TeacherInfo& teacher = m_teachers[*at];
    int& counter = counterOf(teacher, duty.role);
    Ranking& ranking = rankingOf(duty.role);
    // A set key cannot be changed in place, so the old key is removed first. For example, with a
    // counter of 2 for teacher 7, (2,7) is erased, the counter becomes 3 and (3,7) is inserted.
    ranking.erase({counter, teacher.teacherId});
    counter += step;
    ranking.insert({counter, teacher.teacherId});
}

} // namespace hirasa
