// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduling/DutyRules.h"

#include "data/Statement.h"
#include "scheduling/Weekdays.h"

namespace hirasa {

// The names must match the columns of whichever query `row` is positioned on. The room field is
// read from the column sal_n.
ExamInfo ExamInfo::from(const Statement& row) {
    return {
        row.intValue(QStringLiteral("ExamID")),    row.textValue(QStringLiteral("ClassName")),
        row.textValue(QStringLiteral("Subject")),  row.dateValue(QStringLiteral("ExamDate")),
        row.textValue(QStringLiteral("TimeSlot")), row.intValue(QStringLiteral("RequiredProctors")),
        row.textValue(QStringLiteral("sal_n"))};
}

TeacherInfo TeacherInfo::from(const Statement& row) {
    return {
        row.intValue(QStringLiteral("TeacherID")),  row.textValue(QStringLiteral("FullName")),
        row.textValue(QStringLiteral("Specialty")), row.textValue(QStringLiteral("DayOff")),
        row.intValue(QStringLiteral("UsageCount")), row.intValue(QStringLiteral("ReserveCount"))};
}

bool isOwnSpecialty(const TeacherInfo& teacher, const QString& subject) {
    return !teacher.specialty.isEmpty() && teacher.specialty == subject;
}

bool isDayOff(const TeacherInfo& teacher, const QString& dayName) {
    return !teacher.dayOff.isEmpty() && teacher.dayOff == dayName;
}

// Rules are appended in enum order, so refusing ones come first and rulesText lists them first. A
// teacher with one clashing duty whose specialty is the exam's subject gets OnDutyInPeriod then
// OwnSpecialty.
QList<DutyRule> rulesBroken(const TeacherInfo& teacher, const ExamInfo& exam,
                            const TeacherAtHours& atHours) {
    QList<DutyRule> broken;
    if (atHours.clashingDuties > 0)
        broken << DutyRule::OnDutyInPeriod;
    if (atHours.absent)
        broken << DutyRule::Absent;
    if (isOwnSpecialty(teacher, exam.subject))
        broken << DutyRule::OwnSpecialty;
    // The exam date's weekday name is compared as text with the stored day off, so both must use
    // the naming that weekdayName produces.
    if (isDayOff(teacher, weekdayName(exam.date)))
        broken << DutyRule::DayOff;
    return broken;
}

bool isRefused(const QList<DutyRule>& rules) {
    return rules.contains(DutyRule::OnDutyInPeriod) || rules.contains(DutyRule::Absent);
}

// This is meaningful only for a refused list. With no refusing rule at all it still returns
// Absent.
DutyRule refusingRule(const QList<DutyRule>& rules) {
    return rules.contains(DutyRule::OnDutyInPeriod) ? DutyRule::OnDutyInPeriod : DutyRule::Absent;
}

bool SwapRules::isRefused() const {
    // A swap is refused when either direction alone is refused. Confirmable rules on either side
    // never refuse it.
    return hirasa::isRefused(secondTakesFirst) || hirasa::isRefused(firstTakesSecond);
}

SwapRules swapRules(const TeacherInfo& firstTeacher, const ExamInfo& firstExam,
                    const TeacherAtHours& firstTeacherAtSecond, const TeacherInfo& secondTeacher,
                    const ExamInfo& secondExam, const TeacherAtHours& secondTeacherAtFirst) {
    // Each teacher is checked against the other side's exam, with their standing measured at that
    // exam's hours.
    return {rulesBroken(secondTeacher, firstExam, secondTeacherAtFirst),
            rulesBroken(firstTeacher, secondExam, firstTeacherAtSecond)};
}

QString ruleText(DutyRule rule) {
    switch (rule) {
    case DutyRule::OnDutyInPeriod:
        return QStringLiteral("في حراسة أخرى في نفس الفترة");
    case DutyRule::Absent:
        return QStringLiteral("غائب في هذا الوقت");
    case DutyRule::OwnSpecialty:
        return QStringLiteral("مادة الامتحان من تخصصه");
    case DutyRule::DayOff:
        return QStringLiteral("يوم الامتحان يوم راحته");
    }
    // This is reached only for a value outside the four enumerators and gives an empty text.
    return {};
}

QString rulesText(const QList<DutyRule>& rules) {
    QStringList texts;
    for (DutyRule rule : rules)
        texts << ruleText(rule);
    return texts.join(QStringLiteral("، "));
}

} // namespace hirasa
