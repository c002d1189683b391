#include "scheduling/DutyChanges.h"

#include "data/Dataset.h"
#include "data/Interaction.h"
#include "data/SchoolData.h"
#include "data/SqlCatalogue.h"
#include "data/TimeSlots.h"
#include "data/Transaction.h"
#include "data/Values.h"
#include "scheduling/DutyWriter.h"
#include "scheduling/FairDistributor.h"
#include "scheduling/Weekdays.h"

namespace hirasa {

namespace {

const QString absenceKind = QStringLiteral("absence");
const QString changeKind = QStringLiteral("change");
const QString swapKind = QStringLiteral("swap");

// `declined`: a confirmation was not given.
ChangeSummary nothingChanged(ChangeKind kind, bool declined = false) {
    ChangeSummary summary;
    summary.kind = kind;
    summary.declined = declined;
    return summary;
}

QString periodText(const ExamInfo& exam) {
    return values::formatShortDate(exam.date) + QLatin1Char(' ') +
           timeslots::leftToRight(exam.timeSlot);
}

} // namespace

QString changeKindName(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::Absence:
        return absenceKind;
    case ChangeKind::Swap:
        return swapKind;
    case ChangeKind::Change:
        break;
    }
    return changeKind;
}

ChangeKind changeKindNamed(const QString& name) {
    if (name == absenceKind)
        return ChangeKind::Absence;
    return name == swapKind ? ChangeKind::Swap : ChangeKind::Change;
}

DutyChanges::DutyChanges(SchoolData& school, Interaction& interaction)
    : m_school(school)
    , m_interaction(interaction)
    , m_lookup(school.database())
    , m_primaryCandidates(school.database(), QString::fromLatin1(sql::selectPrimaryCandidates))
    , m_reserveCandidates(school.database(), QString::fromLatin1(sql::selectReserveCandidates))
    , m_periodReserves(school.database(), QString::fromLatin1(sql::selectPeriodReserves)) {}

DutyChanges::~DutyChanges() = default;

int DutyChanges::handChangeCount() {
    return DutyHistory(m_school.database()).changeCount();
}

ChangeSummary DutyChanges::coverAbsence(int teacherId, const QDate& date, const QString& timeSlot) {
    m_lookup.requireTeacher(teacherId);
    Connection& db = m_school.database();
    Transaction transaction(db);
    DutyWriter writer(db);
    QList<DutyStep> steps;
    QList<bool> promoted;
    for (const Duty& duty : m_lookup.dutiesOn(teacherId, date, timeSlot)) {
        const ExamInfo exam = m_lookup.requireExam(duty.examId);
        const std::optional<Duty> reserve =
            duty.role == primaryRole ? promotableReserve(exam, teacherId) : std::nullopt;
        QList<DutyStep> cover;
        if (reserve) {
            cover << DutyStep{exam.examId, duty.role, teacherId, reserve->teacherId}
                  << DutyStep{reserve->examId, reserveRole, reserve->teacherId, 0};
            promoted << false << true;
        } else {
            const std::optional<int> replacement = duty.role == primaryRole
                                                       ? leastUsedFreePrimary(exam, teacherId)
                                                       : leastUsedFreeReserve(exam, teacherId);
            cover << DutyStep{exam.examId, duty.role, teacherId, replacement.value_or(0)};
            promoted << false;
        }
        for (const DutyStep& step : std::as_const(cover))
            applyStep(writer, step);
        steps << cover;
        // The next duty's search ranks teachers by counters that include this one.
        writer.recountTouchedTeachers();
    }
    if (steps.isEmpty())
        return nothingChanged(ChangeKind::Absence);
    return keep(ChangeKind::Absence, steps, promoted, writer, transaction);
}

ChangeSummary DutyChanges::changeDuty(const Duty& duty, int newTeacherId) {
    requireExisting(duty);
    const ExamInfo exam = m_lookup.requireExam(duty.examId);
    const TeacherInfo teacher = m_lookup.requireTeacher(newTeacherId);
    if (newTeacherId == duty.teacherId)
        throw DutyChangeRefused(
            QStringLiteral("الأستاذ %1 مكلف بهذه الحراسة أصلا.").arg(teacher.fullName));
    const RulesOfTeacher candidate{
        teacher, rulesBroken(teacher, exam, m_lookup.dutiesInPeriod(newTeacherId, exam))};
    refuseDoubleBooking(candidate, exam);
    if (!confirmRules({candidate}))
        return nothingChanged(ChangeKind::Change, true);

    Connection& db = m_school.database();
    Transaction transaction(db);
    DutyWriter writer(db);
    const DutyStep step{duty.examId, duty.role, duty.teacherId, newTeacherId};
    applyStep(writer, step);
    return keep(ChangeKind::Change, {step}, {false}, writer, transaction);
}

ChangeSummary DutyChanges::swapDuties(const Duty& first, const Duty& second) {
    requireExisting(first);
    requireExisting(second);
    const TeacherInfo firstTeacher = m_lookup.requireTeacher(first.teacherId);
    const TeacherInfo secondTeacher = m_lookup.requireTeacher(second.teacherId);
    if (first.teacherId == second.teacherId)
        throw DutyChangeRefused(QStringLiteral("الحراستان للأستاذ نفسه %1: لا شيء للتبادل.")
                                    .arg(firstTeacher.fullName));
    if (first.examId == second.examId && first.role == second.role)
        throw DutyChangeRefused(
            QStringLiteral("الحراستان في الامتحان نفسه وبالوضعية نفسها: لا شيء للتبادل."));
    const ExamInfo firstExam = m_lookup.requireExam(first.examId);
    const ExamInfo secondExam = m_lookup.requireExam(second.examId);

    const SwapRules rules =
        swapRules(firstTeacher, firstExam, m_lookup.dutiesInPeriod(first.teacherId, secondExam),
                  secondTeacher, secondExam, m_lookup.dutiesInPeriod(second.teacherId, firstExam));
    const RulesOfTeacher secondTakesFirst{secondTeacher, rules.secondTakesFirst};
    const RulesOfTeacher firstTakesSecond{firstTeacher, rules.firstTakesSecond};
    refuseDoubleBooking(secondTakesFirst, firstExam);
    refuseDoubleBooking(firstTakesSecond, secondExam);
    if (!confirmRules({secondTakesFirst, firstTakesSecond}))
        return nothingChanged(ChangeKind::Swap, true);

    Connection& db = m_school.database();
    Transaction transaction(db);
    DutyWriter writer(db);
    const QList<DutyStep> steps{{first.examId, first.role, first.teacherId, second.teacherId},
                                {second.examId, second.role, second.teacherId, first.teacherId}};
    for (const DutyStep& step : steps)
        applyStep(writer, step);
    return keep(ChangeKind::Swap, steps, {false, false}, writer, transaction);
}

ChangeSummary DutyChanges::undoLast() {
    Connection& db = m_school.database();
    DutyHistory history(db);
    const std::optional<DutyHistory::Change> change = history.last();
    if (!change)
        throw DutyChangeRefused(QStringLiteral("لا يوجد تغيير يدوي للتراجع عنه."));

    Transaction transaction(db);
    DutyWriter writer(db);
    QList<DutyStep> undoing;
    for (auto step = change->steps.crbegin(); step != change->steps.crend(); ++step) {
        undoing << step->reversed();
        if (!writer.apply(undoing.last()))
            throw DutyChangeRefused(
                QStringLiteral("تعذر التراجع عن آخر تغيير: جدول الحراسة تغير منذ ذلك."));
    }
    writer.recountTouchedTeachers();
    history.drop(change->number);
    transaction.commit();
    refreshShownData();

    ChangeSummary summary =
        summarise(changeKindNamed(change->kind), undoing, QList<bool>(undoing.size(), false));
    summary.undone = true;
    return summary;
}

// The period's reserves, least primary duties first, who pass the tests for this exam row once
// their reserve duty is taken from them.
std::optional<Duty> DutyChanges::promotableReserve(const ExamInfo& exam, int absentTeacher) {
    m_periodReserves.bindText(QStringLiteral(":Role"), reserveRole);
    m_periodReserves.bindDate(QStringLiteral(":EDate"), exam.date);
    m_periodReserves.bindText(QStringLiteral(":ETime"), exam.timeSlot);
    QList<Duty> reserves;
    while (m_periodReserves.next())
        reserves.append({m_periodReserves.intValue(QStringLiteral("ExamID")),
                         m_periodReserves.intValue(QStringLiteral("TeacherID")), reserveRole});
    m_periodReserves.reset();

    for (const Duty& reserve : std::as_const(reserves)) {
        const std::optional<TeacherInfo> teacher = m_lookup.teacher(reserve.teacherId);
        if (reserve.teacherId == absentTeacher || !teacher)
            continue;
        const int otherDuties = m_lookup.dutiesInPeriod(reserve.teacherId, exam) - 1;
        if (rulesBroken(*teacher, exam, otherDuties).isEmpty())
            return reserve;
    }
    return std::nullopt;
}

// The distribution's candidate query ranks by primary duties, then identity: the first free
// teacher is the least used one with the lowest identity.
std::optional<int> DutyChanges::leastUsedFreePrimary(const ExamInfo& exam, int absentTeacher) {
    m_primaryCandidates.bindText(QStringLiteral(":Subj"), exam.subject);
    m_primaryCandidates.bindText(QStringLiteral(":DayOffConstraint"), weekdayName(exam.date));
    std::optional<int> chosen;
    while (!chosen && m_primaryCandidates.next()) {
        const int teacher = m_primaryCandidates.intValue(QStringLiteral("TeacherID"));
        if (teacher != absentTeacher && m_lookup.dutiesInPeriod(teacher, exam) == 0)
            chosen = teacher;
    }
    m_primaryCandidates.reset();
    return chosen;
}

// The reserve candidate query ranks by reserve duties only: among the free teachers at the
// least count, the lowest identity.
std::optional<int> DutyChanges::leastUsedFreeReserve(const ExamInfo& exam, int absentTeacher) {
    m_reserveCandidates.bindText(QStringLiteral(":Subj"), exam.subject);
    m_reserveCandidates.bindText(QStringLiteral(":DayOffConstraint"), weekdayName(exam.date));
    std::optional<int> chosen;
    std::optional<int> leastCount;
    while (m_reserveCandidates.next()) {
        const int count = m_reserveCandidates.intValue(QStringLiteral("ReserveCount"));
        if (leastCount && count > *leastCount)
            break;
        const int teacher = m_reserveCandidates.intValue(QStringLiteral("TeacherID"));
        if (teacher == absentTeacher || m_lookup.dutiesInPeriod(teacher, exam) > 0)
            continue;
        leastCount = count;
        if (!chosen || teacher < *chosen)
            chosen = teacher;
    }
    m_reserveCandidates.reset();
    return chosen;
}

void DutyChanges::requireExisting(const Duty& duty) {
    if (!m_lookup.exists(duty))
        throw DutyChangeRefused(QStringLiteral("هذه الحراسة لم تعد موجودة في الجدول."));
}

void DutyChanges::refuseDoubleBooking(const RulesOfTeacher& candidate, const ExamInfo& exam) {
    if (isRefused(candidate.second))
        throw DutyChangeRefused(QStringLiteral("لا يمكن تكليف الأستاذ %1 بهذه الحراسة: %2 (%3).")
                                    .arg(candidate.first.fullName,
                                         ruleText(DutyRule::OnDutyInPeriod), periodText(exam)));
}

bool DutyChanges::confirmRules(const QList<RulesOfTeacher>& candidates) {
    QStringList lines;
    for (const auto& [teacher, rules] : candidates) {
        if (!rules.isEmpty())
            lines << QStringLiteral("تكليف الأستاذ %1 بهذه الحراسة يخالف قاعدة التوزيع: %2.")
                         .arg(teacher.fullName, rulesText(rules));
    }
    if (lines.isEmpty())
        return true;
    lines << QStringLiteral("هل تريد إجراء التغيير رغم ذلك؟");
    return m_interaction.confirm(QStringLiteral("تنبيه"), lines.join(QLatin1Char('\n')));
}

void DutyChanges::applyStep(DutyWriter& writer, const DutyStep& step) {
    if (!writer.apply(step))
        throw DutyChangeRefused(QStringLiteral("هذه الحراسة لم تعد موجودة في الجدول."));
}

ChangeSummary DutyChanges::keep(ChangeKind kind, const QList<DutyStep>& steps,
                                const QList<bool>& promoted, DutyWriter& writer,
                                Transaction& transaction) {
    writer.recountTouchedTeachers();
    DutyHistory(m_school.database()).record(changeKindName(kind), steps);
    transaction.commit();
    refreshShownData();
    return summarise(kind, steps, promoted);
}

ChangeSummary DutyChanges::summarise(ChangeKind kind, const QList<DutyStep>& steps,
                                     const QList<bool>& promoted) {
    ChangeSummary summary = nothingChanged(kind);
    QList<ExamInfo> exams;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const DutyStep& step = steps.at(i);
        ExamInfo exam = m_lookup.exam(step.examId).value_or(ExamInfo());
        exam.examId = step.examId;
        summary.duties.append({exam, step.role, teacherName(step.teacherBefore),
                               teacherName(step.teacherAfter), promoted.at(i)});
        exams << exam;
    }
    summary.gaps = ScheduleGaps::of(m_school).touching(exams);
    return summary;
}

QString DutyChanges::teacherName(int teacherId) {
    if (teacherId <= 0)
        return {};
    const std::optional<TeacherInfo> teacher = m_lookup.teacher(teacherId);
    return teacher ? teacher->fullName : QString::number(teacherId);
}

void DutyChanges::refreshShownData() {
    for (Dataset* shown : {m_school.assignments, m_school.teachers}) {
        if (shown && shown->isOpen())
            shown->refresh();
    }
}

} // namespace hirasa
