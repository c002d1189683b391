#include "scheduling/DutyRules.h"

#include "data/Statement.h"
#include "scheduling/Weekdays.h"

namespace hirasa {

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

// An empty specialty or day off names no subject and no day, so it breaks nothing here (the
// distribution passes such a teacher over altogether).
QList<DutyRule> rulesBroken(const TeacherInfo& teacher, const ExamInfo& exam,
                            int otherDutiesInPeriod) {
    QList<DutyRule> broken;
    if (otherDutiesInPeriod > 0)
        broken << DutyRule::OnDutyInPeriod;
    if (!teacher.specialty.isEmpty() && teacher.specialty == exam.subject)
        broken << DutyRule::OwnSpecialty;
    if (!teacher.dayOff.isEmpty() && teacher.dayOff == weekdayName(exam.date))
        broken << DutyRule::DayOff;
    return broken;
}

bool isRefused(const QList<DutyRule>& rules) {
    return rules.contains(DutyRule::OnDutyInPeriod);
}

bool SwapRules::isRefused() const {
    return hirasa::isRefused(secondTakesFirst) || hirasa::isRefused(firstTakesSecond);
}

SwapRules swapRules(const TeacherInfo& firstTeacher, const ExamInfo& firstExam,
                    int firstTeacherDutiesInSecondPeriod, const TeacherInfo& secondTeacher,
                    const ExamInfo& secondExam, int secondTeacherDutiesInFirstPeriod) {
    // In one period each teacher gives up the duty that the other takes over.
    const int givenUp = firstExam.samePeriodAs(secondExam) ? 1 : 0;
    return {rulesBroken(secondTeacher, firstExam, secondTeacherDutiesInFirstPeriod - givenUp),
            rulesBroken(firstTeacher, secondExam, firstTeacherDutiesInSecondPeriod - givenUp)};
}

QString ruleText(DutyRule rule) {
    switch (rule) {
    case DutyRule::OnDutyInPeriod:
        return QStringLiteral("في حراسة أخرى في نفس الفترة");
    case DutyRule::OwnSpecialty:
        return QStringLiteral("مادة الامتحان من تخصصه");
    case DutyRule::DayOff:
        return QStringLiteral("يوم الامتحان يوم راحته");
    }
    return {};
}

QString rulesText(const QList<DutyRule>& rules) {
    QStringList texts;
    for (DutyRule rule : rules)
        texts << ruleText(rule);
    return texts.join(QStringLiteral("، "));
}

} // namespace hirasa
