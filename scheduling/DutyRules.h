// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <stdexcept>

namespace hirasa {

class Statement;

// One invigilation duty: a Schedule row, known by its exam row, its teacher and its role.
struct Duty {
    int examId = 0;
    int teacherId = 0;
    QString role;

    bool operator==(const Duty&) const = default;
};

// An exam row as the rules and the summaries of a change see it.
struct ExamInfo {
    int examId = 0;
    QString className;
    QString subject;
    QDate date;
    QString timeSlot;
    int requiredProctors = 0;
    QString room;

    bool samePeriodAs(const ExamInfo& other) const {
        return date == other.date && timeSlot == other.timeSlot;
    }
    // Reads the fields of that name from the statement's current row.
    static ExamInfo from(const Statement& row);
};

struct TeacherInfo {
    int teacherId = 0;
    QString fullName;
    QString specialty;
    QString dayOff;
    int usageCount = 0;
    int reserveCount = 0;

    static TeacherInfo from(const Statement& row);
};

// What handing a duty to a teacher can break. A teacher already on duty in the period (or in
// one of the same date whose hours overlap it) or recorded absent then is refused; the other two
// hold in the distribution and a hand change may pass them only after the person in charge has
// confirmed it.
enum class DutyRule { OnDutyInPeriod, Absent, OwnSpecialty, DayOff };

// The two rules of a teacher's own: an empty specialty or day off names no subject and no day.
bool isOwnSpecialty(const TeacherInfo& teacher, const QString& subject);
bool isDayOff(const TeacherInfo& teacher, const QString& dayName);

// Where the teacher stands at the exam row's hours: their other duties whose hours overlap it
// (apart from any duty the same change takes from them) and whether they are recorded absent.
struct TeacherAtHours {
    int clashingDuties = 0;
    bool absent = false;
};

// The rules that giving a duty of `exam` to `teacher` breaks.
QList<DutyRule> rulesBroken(const TeacherInfo& teacher, const ExamInfo& exam,
                            const TeacherAtHours& atHours);
bool isRefused(const QList<DutyRule>& rules);
// The first rule of `rules` that refuses the change.
DutyRule refusingRule(const QList<DutyRule>& rules);

// The rules each side of a swap breaks: the second duty's teacher taking the first duty, and
// the first duty's teacher taking the second. Each teacher's standing is at the other duty's
// hours, leaving out the duty they give up.
struct SwapRules {
    QList<DutyRule> secondTakesFirst;
    QList<DutyRule> firstTakesSecond;

    bool isRefused() const;
};
SwapRules swapRules(const TeacherInfo& firstTeacher, const ExamInfo& firstExam,
                    const TeacherAtHours& firstTeacherAtSecond, const TeacherInfo& secondTeacher,
                    const ExamInfo& secondExam, const TeacherAtHours& secondTeacherAtFirst);
QString ruleText(DutyRule rule);
QString rulesText(const QList<DutyRule>& rules); // the rules' texts joined, or "" for none

// A hand change that the rules or the stored schedule do not allow; its text says why.
class DutyChangeRefused : public std::runtime_error {
public:
    explicit DutyChangeRefused(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

} // namespace hirasa
