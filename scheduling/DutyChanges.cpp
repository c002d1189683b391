// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduling/DutyChanges.h"

#include "data/Dataset.h"
#include "data/Interaction.h"
#include "data/SchoolData.h"
#include "data/SqlCatalogue.h"
#include "data/TimeSlots.h"
#include "data/Transaction.h"
#include "data/Values.h"
#include "scheduling/Absences.h"
#include "scheduling/BusyTimes.h"
#include "scheduling/DutyCandidates.h"
#include "scheduling/DutyWriter.h"
#include "scheduling/FairDistributor.h"

namespace hirasa {

namespace {

// These texts are what the history stores as a change's kind. changeKindNamed() reads them back.
const QString absenceKind = QStringLiteral("absence");
const QString changeKind = QStringLiteral("change");
const QString swapKind = QStringLiteral("swap");
const QString fillKind = QStringLiteral("fill");

// `declined`: a confirmation was not given.
ChangeSummary nothingChanged(ChangeKind kind, bool declined = false) {
    // This holds no duties, so changedSomething() is false.
    ChangeSummary summary;
    summary.kind = kind;
    summary.declined = declined;
    return summary;
}

// Used in refusal messages: the short date, then the slot's hours.
QString periodText(const ExamInfo& exam) {
    return values::formatShortDate(exam.date) + QLatin1Char(' ') +
           timeslots::leftToRight(exam.timeSlot);
}

} // namespace

QString changeKindName(ChangeKind kind) {
    // Change falls through to the end with any other value, so every kind gets a name.
    switch (kind) {
    case ChangeKind::Absence:
        return absenceKind;
    case ChangeKind::Swap:
        return swapKind;
    case ChangeKind::Fill:
        return fillKind;
    case ChangeKind::Change:
        break;
    }
    return changeKind;
}

// Any name other than absence, fill or swap is read as Change.
ChangeKind changeKindNamed(const QString& name) {
    if (name == absenceKind)
        return ChangeKind::Absence;
    if (name == fillKind)
        return ChangeKind::Fill;
    return name == swapKind ? ChangeKind::Swap : ChangeKind::Change;
}

DutyChanges::DutyChanges(SchoolData& school, Interaction& interaction)
    : m_school(school)
    , m_interaction(interaction)
    , m_lookup(school.database()) {}

DutyChanges::~DutyChanges() = default;

// A fresh history over the same connection each time, so the count is what is stored now.
int DutyChanges::handChangeCount() {
    return DutyHistory(m_school.database()).changeCount();
}

ChangeSummary DutyChanges::coverAbsence(int teacherId, const QDate& date, const QString& timeSlot) {
    m_lookup.requireTeacher(teacherId);
    // An empty slot means the whole day. A named one is resolved, or refused, before the
    // transaction opens.
    const QString slot = timeSlot.isEmpty() ? QString() : slotOfDay(date, timeSlot);
    Connection& db = m_school.database();
    Transaction transaction(db);
    Absences absences(db);
    const std::optional<int> absence = absences.record(teacherId, date, slot);
    // BusyTimes is built only after the absence is written, so the absent teacher fails
    // mayGuardByRules for every search below.
    BusyTimes busy(db); // reads the absence just recorded
    DutyCandidates candidates(db, busy);
    DutyWriter writer(db);
    QList<DutyStep> steps;
    QList<bool> promoted;
    // Each duty is first taken from the absent teacher, so the teacher's counter and busy time
    // drop before a replacement is searched for.
    for (const Duty& duty : m_lookup.dutiesOn(teacherId, date, slot)) {
        const ExamInfo exam = m_lookup.requireExam(duty.examId);
        candidates.taken(duty, exam);
        const std::optional<Duty> reserve =
            duty.role == primaryRole ? candidates.promotableReserve(exam) : std::nullopt;
        QList<DutyStep> cover;
        if (reserve) {
            // Two steps are made. The primary duty passes to the reserve, and the reserve's own
            // row loses them (after 0). `promoted` marks the second one, and it stays the same
            // length as `steps`.
            cover << DutyStep{exam.examId, duty.role, teacherId, reserve->teacherId}
                  << DutyStep{reserve->examId, reserveRole, reserve->teacherId, 0};
            promoted << false << true;
            // The reserve duty is taken before the primary duty is given, so the counters follow
            // both steps.
            candidates.taken(*reserve, exam);
            candidates.given({exam.examId, reserve->teacherId, duty.role}, exam);
        } else {
            const std::optional<int> replacement = candidates.leastUsedFree(exam, duty.role);
            // With nobody found, the step has 0 as the teacher after, and the duty is removed.
            cover << DutyStep{exam.examId, duty.role, teacherId, replacement.value_or(0)};
            promoted << false;
            if (replacement)
                candidates.given({exam.examId, *replacement, duty.role}, exam);
        }
        // Each duty's steps are written before the next duty is searched. applyStep throws if a
        // row has vanished.
        for (const DutyStep& step : std::as_const(cover))
            applyStep(writer, step);
        steps << cover;
    }
    // The transaction is committed even with no duty moved, so a recorded absence is still kept.
    if (steps.isEmpty()) {
        transaction.commit();
        ChangeSummary summary = nothingChanged(ChangeKind::Absence);
        summary.absenceRecorded = absence.has_value();
        return summary;
    }
    ChangeSummary summary =
        keep(ChangeKind::Absence, steps, promoted, writer, transaction, [&](int changeNo) {
            if (absence)
                absences.linkToChange(*absence, changeNo);
        });
    summary.absenceRecorded = absence.has_value();
    return summary;
}

ChangeSummary DutyChanges::changeDuty(const Duty& duty, int newTeacherId) {
    // Every check and the confirmation come before the transaction opens, so a refusal or a "no"
    // writes nothing.
    requireExisting(duty);
    const ExamInfo exam = m_lookup.requireExam(duty.examId);
    const TeacherInfo teacher = m_lookup.requireTeacher(newTeacherId);
    if (newTeacherId == duty.teacherId)
        throw DutyChangeRefused(
            QStringLiteral("الأستاذ %1 مكلف بهذه الحراسة أصلا.").arg(teacher.fullName));
    BusyTimes busy(m_school.database());
    // The new teacher's standing in the row's period feeds rulesBroken(), which gives the rules
    // the duty would break.
    const RulesOfTeacher candidate{teacher,
                                   rulesBroken(teacher, exam, busy.standing(newTeacherId, exam))};
    // Being busy in the period is refused outright. Only rules short of that are put to the user.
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
    // Swapping two duties of one teacher would change nothing, so it is refused.
    if (first.teacherId == second.teacherId)
        throw DutyChangeRefused(QStringLiteral("الحراستان للأستاذ نفسه %1: لا شيء للتبادل.")
                                    .arg(firstTeacher.fullName));
    if (first.examId == second.examId && first.role == second.role)
        throw DutyChangeRefused(
            QStringLiteral("الحراستان في الامتحان نفسه وبالوضعية نفسها: لا شيء للتبادل."));
    const ExamInfo firstExam = m_lookup.requireExam(first.examId);
    const ExamInfo secondExam = m_lookup.requireExam(second.examId);

    BusyTimes busy(m_school.database());
    // Each teacher's standing is taken at the other's row, passing along the duty that teacher
    // gives up.
    const SwapRules rules =
        swapRules(firstTeacher, firstExam, busy.standing(first.teacherId, secondExam, first),
                  secondTeacher, secondExam, busy.standing(second.teacherId, firstExam, second));
    const RulesOfTeacher secondTakesFirst{secondTeacher, rules.secondTakesFirst};
    const RulesOfTeacher firstTakesSecond{firstTeacher, rules.firstTakesSecond};
    // Both directions are checked for refusal before either is confirmed.
    refuseDoubleBooking(secondTakesFirst, firstExam);
    refuseDoubleBooking(firstTakesSecond, secondExam);
    if (!confirmRules({secondTakesFirst, firstTakesSecond}))
        return nothingChanged(ChangeKind::Swap, true);

    Connection& db = m_school.database();
    Transaction transaction(db);
    DutyWriter writer(db);
    // The two steps exchange the teachers of the two rows.
    const QList<DutyStep> steps{{first.examId, first.role, first.teacherId, second.teacherId},
                                {second.examId, second.role, second.teacherId, first.teacherId}};
    for (const DutyStep& step : steps)
        applyStep(writer, step);
    return keep(ChangeKind::Swap, steps, {false, false}, writer, transaction);
}

ChangeSummary DutyChanges::fillGaps() {
    Connection& db = m_school.database();
    Transaction transaction(db);
    BusyTimes busy(db);
    DutyCandidates candidates(db, busy);
    DutyWriter writer(db);
    // The gaps are read once, before any duty is added.
    const ScheduleGaps gaps = ScheduleGaps::of(m_school);
    QList<DutyStep> steps;
    // Stops at the first row no teacher can take. Nothing changed, so asking again would find
    // nobody either.
    const auto give = [&](const ExamInfo& exam, const QString& role, int missing) {
        for (int i = 0; i < missing; ++i) {
            const std::optional<int> teacher = candidates.leastUsedFree(exam, role);
            if (!teacher)
                return;
            // A duty added from nothing, so its teacher before is 0.
            steps << DutyStep{exam.examId, role, 0, *teacher};
            applyStep(writer, steps.last());
            // Marks the new duty at once, so the next pick in the same loop sees that teacher as
            // busy. For example, with 3 proctors required and 1 given, two different teachers are
            // sought.
            candidates.given({exam.examId, *teacher, role}, exam);
        }
    };
    // Rooms before reserves, as in the distribution.
    for (const ExamShortfall& gap : gaps.understaffedExams)
        give(gap.exam, primaryRole, gap.exam.requiredProctors - gap.given);
    // A period's missing reserves are given on its first exam row.
    for (const PeriodShortfall& gap : gaps.periodsShortOfReserves)
        give(gap.firstExam, reserveRole, gap.asked - gap.given);

    // When nothing was added, the transaction is never committed and nothing is recorded.
    ChangeSummary summary = nothingChanged(ChangeKind::Fill);
    if (!steps.isEmpty())
        summary =
            keep(ChangeKind::Fill, steps, QList<bool>(steps.size(), false), writer, transaction);
    // Reread after the fill, so the summary shows every gap left, not only the touched ones.
    summary.gaps = ScheduleGaps::of(m_school);
    return summary;
}

ChangeSummary DutyChanges::undoLast() {
    Connection& db = m_school.database();
    DutyHistory history(db);
    const std::optional<DutyHistory::Change> change = history.last();
    if (!change)
        throw DutyChangeRefused(
            QStringLiteral("لا يوجد تغيير يدوي للتراجع عنه: التوزيع الآلي وإعادة بناء جدول "
                           "الامتحانات يُنهيان سجل التغييرات اليدوية."));

    Transaction transaction(db);
    DutyWriter writer(db);
    QList<DutyStep> undoing;
    // Steps are played last to first, each with its teachers swapped. This undoes a promotion in
    // the reverse of the order it was made.
    for (auto step = change->steps.crbegin(); step != change->steps.crend(); ++step) {
        undoing << step->reversed();
        // The write fails if a row no longer holds its step's teacher after; the whole undo is
        // then refused.
        if (!writer.apply(undoing.last()))
            throw DutyChangeRefused(
                QStringLiteral("تعذر التراجع عن آخر تغيير: جدول الحراسة تغير منذ ذلك."));
    }
    writer.recountTouchedTeachers();
    // The change leaves the history, so the next undo reaches the one before it.
    history.drop(change->number);
    // An absence recorded by this change goes with it.
    Absences(db).removeOfChange(change->number);
    transaction.commit();
    refreshShownData();

    ChangeSummary summary =
        summarise(changeKindNamed(change->kind), undoing, QList<bool>(undoing.size(), false));
    summary.undone = true;
    return summary;
}

// The day's slot that `timeSlot` names: the same text, or the same hours written another way.
QString DutyChanges::slotOfDay(const QDate& date, const QString& timeSlot) {
    // For example, a slot written with the same hours as one of the day's slots, only worded
    // differently, still matches through normalised().
    const QStringList daySlots = m_lookup.timeSlotsOn(date);
    const std::optional<QString> wanted = timeslots::normalised(timeSlot);
    for (const QString& slot : daySlots) {
        if (slot == timeSlot || (wanted && timeslots::normalised(slot) == wanted))
            return slot;
    }
    const QString day = values::formatShortDate(date);
    // With no exam that day, the message names the day. Otherwise it lists the day's slots.
    if (daySlots.isEmpty())
        throw DutyChangeRefused(QStringLiteral("لا توجد امتحانات يوم %1.").arg(day));
    QStringList shown;
    for (const QString& slot : daySlots)
        shown << timeslots::leftToRight(slot);
    throw DutyChangeRefused(
        QStringLiteral("الوقت %1 ليس من أوقات امتحانات يوم %2. أوقاته: %3")
            .arg(timeslots::leftToRight(timeSlot), day, shown.join(QStringLiteral("، "))));
}

void DutyChanges::requireExisting(const Duty& duty) {
    if (!m_lookup.exists(duty))
        throw DutyChangeRefused(QStringLiteral("هذه الحراسة لم تعد موجودة في الجدول."));
}

void DutyChanges::refuseDoubleBooking(const RulesOfTeacher& candidate, const ExamInfo& exam) {
    // Only a refusing rule stops here. Rules that only need a confirmation pass on to
    // confirmRules().
    if (isRefused(candidate.second))
        throw DutyChangeRefused(QStringLiteral("لا يمكن تكليف الأستاذ %1 بهذه الحراسة: %2 (%3).")
                                    .arg(candidate.first.fullName,
                                         ruleText(refusingRule(candidate.second)),
                                         periodText(exam)));
}

bool DutyChanges::confirmRules(const QList<RulesOfTeacher>& candidates) {
    QStringList lines;
    for (const auto& [teacher, rules] : candidates) {
        // Teachers who break no rule add no line.
        if (!rules.isEmpty())
            lines << QStringLiteral("تكليف الأستاذ %1 بهذه الحراسة يخالف قاعدة التوزيع: %2.")
                         .arg(teacher.fullName, rulesText(rules));
    }
    // With nothing to confirm, the user is not asked.
    if (lines.isEmpty())
        return true;
    lines << QStringLiteral("هل تريد إجراء التغيير رغم ذلك؟");
    return m_interaction.confirm(QStringLiteral("تنبيه"), lines.join(QLatin1Char('\n')));
}

void DutyChanges::applyStep(DutyWriter& writer, const DutyStep& step) {
    // A failed write means the row no longer holds the step's teacher before, so the change stops
    // inside the open transaction.
    if (!writer.apply(step))
        throw DutyChangeRefused(QStringLiteral("هذه الحراسة لم تعد موجودة في الجدول."));
}

ChangeSummary DutyChanges::keep(ChangeKind kind, const QList<DutyStep>& steps,
                                const QList<bool>& promoted, DutyWriter& writer,
                                Transaction& transaction,
                                const std::function<void(int)>& numbered) {
    // The counters are brought in line with the written duties before the change is recorded.
    writer.recountTouchedTeachers();
    const int changeNo = DutyHistory(m_school.database()).record(changeKindName(kind), steps);
    if (numbered)
        numbered(changeNo);
    transaction.commit();
    // The shown datasets are refreshed only after the commit, so they read the committed schedule.
    refreshShownData();
    return summarise(kind, steps, promoted);
}

ChangeSummary DutyChanges::summarise(ChangeKind kind, const QList<DutyStep>& steps,
                                     const QList<bool>& promoted) {
    ChangeSummary summary = nothingChanged(kind);
    QList<ExamInfo> exams;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const DutyStep& step = steps.at(i);
        // A row that is gone is summarised with an empty exam that keeps its identity. `promoted`
        // must be as long as `steps`.
        ExamInfo exam = m_lookup.exam(step.examId).value_or(ExamInfo());
        exam.examId = step.examId;
        summary.duties.append({exam, step.role, teacherName(step.teacherBefore),
                               teacherName(step.teacherAfter), promoted.at(i)});
        exams << exam;
    }
    // The gaps are limited to the rows the change touched.
    summary.gaps = ScheduleGaps::of(m_school).touching(exams);
    return summary;
}

QString DutyChanges::teacherName(int teacherId) {
    // A teacher of 0 shows as an empty name, meaning none.
    if (teacherId <= 0)
        return {};
    const std::optional<TeacherInfo> teacher = m_lookup.teacher(teacherId);
    // An identity with no teacher row is shown as its number.
    return teacher ? teacher->fullName : QString::number(teacherId);
}

void DutyChanges::refreshShownData() {
    // Datasets that are null or closed are skipped.
    for (Dataset* shown : {m_school.assignments, m_school.teachers}) {
        if (shown && shown->isOpen())
            shown->refresh();
    }
}

} // namespace hirasa
