// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/DutyChangeTexts.h"

#include "data/TimeSlots.h"
#include "data/Values.h"
#include "scheduling/FairDistributor.h"

namespace hirasa::dutytexts {

namespace {

// ChangeKind::Change, and any value not listed, falls through to the generic change-of-proctor
// text, because that case breaks instead of returning.
QString kindText(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::Absence:
        return QStringLiteral("تعويض أستاذ غائب");
    case ChangeKind::Swap:
        return QStringLiteral("تبادل حراستين");
    case ChangeKind::Fill:
        return QStringLiteral("إكمال النقص");
    case ChangeKind::Change:
        break;
    }
    return QStringLiteral("تغيير حارس");
}

// An undone change gets a single sentence that names its kind in brackets. Otherwise each kind has
// its own sentence, and Change falls through to the generic one.
QString headline(const ChangeSummary& summary) {
    if (summary.undone)
        return QStringLiteral("تم التراجع عن آخر تغيير يدوي (%1).").arg(kindText(summary.kind));
    switch (summary.kind) {
    case ChangeKind::Absence:
        return QStringLiteral("تم تعويض الأستاذ الغائب.");
    case ChangeKind::Swap:
        return QStringLiteral("تم تبادل الحراستين.");
    case ChangeKind::Fill:
        return QStringLiteral("تم إكمال النقص بالأساتذة المتاحين.");
    case ChangeKind::Change:
        break;
    }
    return QStringLiteral("تم تغيير الحارس.");
}

// Each changed duty takes one of four forms: a promoted reserve; a duty gaining a teacher
// (assigned on an unundone Fill, returned otherwise); a duty losing its teacher (deleted on undo,
// left vacant otherwise); or a plain "after instead of before".
QString dutyLine(const ChangedDuty& duty, const ChangeSummary& summary) {
    const bool undone = summary.undone;
    const QString place = dutyPlace(duty.exam, duty.role) + QStringLiteral(": ");
    // This case is tested first, so a promoted reserve is always told through its former teacher,
    // whatever teacherAfter holds.
    if (duty.reservePromoted)
        return place + QStringLiteral("%1 ترك الاحتياط ليعوض الغائب").arg(duty.teacherBefore);
    if (duty.teacherBefore.isEmpty())
        return place + (summary.kind == ChangeKind::Fill && !undone ? QStringLiteral("أسندت إلى %1")
                                                                    : QStringLiteral("أعيد %1"))
                           .arg(duty.teacherAfter);
    if (duty.teacherAfter.isEmpty())
        return place +
               (undone
                    ? QStringLiteral("حذف %1").arg(duty.teacherBefore)
                    : QStringLiteral("لا يوجد من يعوض %1، الحراسة شاغرة").arg(duty.teacherBefore));
    return place + QStringLiteral("%1 بدلا من %2").arg(duty.teacherAfter, duty.teacherBefore);
}

} // namespace

// The five markers are filled in this order: section, subject, short date, time slot and role. The
// slot passes through timeslots::leftToRight first.
QString dutyPlace(const ExamInfo& exam, const QString& role) {
    return QStringLiteral("%1، %2، %3 %4 (%5)")
        .arg(exam.className, exam.subject, values::formatShortDate(exam.date),
             timeslots::leftToRight(exam.timeSlot), role);
}

// A missing listing gives an empty string rather than a half-filled pattern.
QString dutyAtHand(const std::optional<DutyListing>& listing, const QString& pattern) {
    if (!listing)
        return {};
    return pattern.arg(dutyPlace(listing->exam, listing->duty.role), listing->teacherName);
}

// Example: a reserve duty on 25 May in slot S becomes "25/05 S (احتياط)". Items are joined with
// the Arabic comma, and an empty list gives an empty string.
QString dutiesSoFar(const QList<DutyListing>& duties) {
    QStringList items;
    for (const DutyListing& listing : duties) {
        QString item = listing.exam.date.toString(QStringLiteral("dd/MM")) + QLatin1Char(' ') +
                       timeslots::leftToRight(listing.exam.timeSlot);
        // Only a role equal to reserveRole is tagged; every other role shows the date and slot
        // alone.
        if (listing.duty.role == reserveRole)
            item += QStringLiteral(" (احتياط)");
        items << item;
    }
    return items.join(QStringLiteral("، "));
}

QString rulesOrFree(const QList<DutyRule>& rules) {
    return rules.isEmpty() ? QStringLiteral("متاح") : rulesText(rules);
}

// The lines are joined with newlines. The first line is either the headline or, when nothing
// changed, a "nothing done" line chosen by kind. After it come the absence note, one line per
// changed duty, and then one warning per understaffed exam and per period short of reserves.
QString summary(const ChangeSummary& summary) {
    QStringList lines;
    if (!summary.changedSomething())
        lines << (summary.kind == ChangeKind::Fill
                      ? QStringLiteral("لا يوجد أستاذ متاح لإكمال النقص.")
                      : QStringLiteral("لا توجد حراسة لهذا الأستاذ في هذا الوقت."));
    else
        lines << headline(summary);
    if (summary.absenceRecorded)
        lines << QStringLiteral("سُجّل الغياب: لن يُكلَّف الأستاذ بحراسة في هذا الوقت.");
    for (const ChangedDuty& duty : summary.duties)
        lines << QStringLiteral("- حراسة ") + dutyLine(duty, summary);
    // The chained arg calls fill the lowest marker left each time. dutyPlace takes %1, then given
    // and required fill %2 and %3. Example: 2 given of 3 required reads "له 2 من 3".
    for (const ExamShortfall& gap : summary.gaps.understaffedExams)
        lines << QStringLiteral("تنبيه: امتحان %1 له %2 من %3 حراس مطلوبين.")
                     .arg(dutyPlace(gap.exam, primaryRole))
                     .arg(gap.given)
                     .arg(gap.exam.requiredProctors);
    // A period is named by the date and slot of its first exam. The first arg call fills %1 and
    // %2, and the next two calls fill %3 and %4.
    for (const PeriodShortfall& gap : summary.gaps.periodsShortOfReserves)
        lines << QStringLiteral("تنبيه: الفترة %1 %2 لها %3 من %4 احتياط مطلوب.")
                     .arg(values::formatShortDate(gap.firstExam.date),
                          timeslots::leftToRight(gap.firstExam.timeSlot))
                     .arg(gap.given)
                     .arg(gap.asked);
    return lines.join(QLatin1Char('\n'));
}

// The count goes in as given; the sentence is the same for one change as for many.
QString handChangesNote(int handChanges) {
    return QStringLiteral("عدد التغييرات اليدوية على الحراسة منذ آخر توزيع: %1، والتوزيع الآلي "
                          "يعيد بناء الجدول كله من جديد فتضيع هذه التغييرات.")
        .arg(handChanges);
}

} // namespace hirasa::dutytexts
