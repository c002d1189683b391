// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduling/BusyTimes.h"
#include "scheduling/DutyRules.h"

#include <QHash>
#include <QList>
#include <optional>
#include <set>

namespace hirasa {

class Connection;

// The one search for the teacher who takes a duty, used by the distribution, the absence cover
// and the filling of gaps. A teacher may guard an exam row when its subject is not their
// specialty and its day not their day off (an empty one names none), they are not recorded
// absent then and hold no duty whose hours overlap it. Teachers are ranked by their duties of
// the role, then by identity; the counters and busy times follow every duty given or taken.
class DutyCandidates {
public:
    // Reads the teachers with their counters as they stand.
    DutyCandidates(Connection& connection, BusyTimes& busy);

    // The least used teacher of the role who may guard the row, lowest identity on ties.
    std::optional<int> leastUsedFree(const ExamInfo& exam, const QString& role,
                                     const QList<int>& excluded = {});
    // The distribution's draw of a reserve: the free teachers at the least reserve count of
    // every teacher who may guard the row by subject, day and absence, free or not (a teacher
    // above that count is never drawn), by identity.
    QList<int> reserveDraw(const ExamInfo& exam, const QList<int>& excluded);
    // A reserve of the row's period who may guard it once their reserve duty is taken from
    // them: least primary duties first, then lowest identity.
    std::optional<Duty> promotableReserve(const ExamInfo& exam, const QList<int>& excluded = {});

    // Keeps the counters and the busy times in step with a duty written or removed.
    void given(const Duty& duty, const ExamInfo& exam);
    void taken(const Duty& duty, const ExamInfo& exam);

private:
    using Ranking = std::set<std::pair<int, int>>; // (count, teacher)

    bool mayGuardByRules(const TeacherInfo& teacher, const ExamInfo& exam, const QString& dayName);
    bool isFree(int teacherId, const ExamInfo& exam, const QList<int>& excluded);
    Ranking& rankingOf(const QString& role);
    int& counterOf(TeacherInfo& teacher, const QString& role);
    void count(const Duty& duty, int step);

    BusyTimes& m_busy;
    QList<TeacherInfo> m_teachers;
    QHash<int, qsizetype> m_teacherAt; // teacher identity -> index in m_teachers
    Ranking m_byPrimaryDuties;
    Ranking m_byReserveDuties;
};

} // namespace hirasa
