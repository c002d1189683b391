// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Statement.h"
#include "scheduling/DutyRules.h"

#include <optional>

namespace hirasa {

class Connection;

// The look-ups of the hand changes: exam rows, teachers and duties, each statement prepared
// once.
class DutyLookup {
public:
    explicit DutyLookup(Connection& connection);

    std::optional<ExamInfo> exam(int examId);
    std::optional<TeacherInfo> teacher(int teacherId);
    std::optional<TeacherInfo> teacherNamed(const QString& fullName);
    // Like the above, but a missing one is refused with a message that names it.
    ExamInfo requireExam(int examId);
    TeacherInfo requireTeacher(int teacherId);
    TeacherInfo requireTeacherNamed(const QString& fullName);

    bool exists(const Duty& duty);
    // The teacher's duties on that day, by time slot: those whose hours overlap the slot, or
    // all of them for an empty slot.
    QList<Duty> dutiesOn(int teacherId, const QDate& date, const QString& timeSlot = {});
    // The time slots of that day's exam rows, in order.
    QStringList timeSlotsOn(const QDate& date);
    // The teacher's duty on that exam row, in either role.
    std::optional<Duty> dutyOf(int teacherId, int examId);
    // The duty that a row of the assignments query shows, found by the fields it carries.
    std::optional<Duty> dutyShownAs(const QString& fullName, const QDate& date,
                                    const QString& timeSlot, const QString& className,
                                    const QString& subject, const QString& role);

private:
    Statement m_exam;
    Statement m_teacher;
    Statement m_teacherNamed;
    Statement m_countDuty;
    Statement m_periods;
    Statement m_dutiesOnDay;
    Statement m_dutyShownAs;
};

} // namespace hirasa
