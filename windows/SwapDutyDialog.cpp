// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/SwapDutyDialog.h"

#include "data/TimeSlots.h"
#include "data/Values.h"
#include "windows/DutyChangeTexts.h"

namespace hirasa {

namespace {

// The rules each teacher would break, named by teacher.
QString swapNote(const SwapOption& option, const QString& firstTeacher) {
    QStringList notes;
    if (!option.rules.secondTakesFirst.isEmpty())
        notes << option.duty.teacherName + QStringLiteral(": ") +
                     rulesText(option.rules.secondTakesFirst);
    if (!option.rules.firstTakesSecond.isEmpty())
        notes << firstTeacher + QStringLiteral(": ") + rulesText(option.rules.firstTakesSecond);
    return notes.isEmpty() ? dutytexts::rulesOrFree({}) : notes.join(QStringLiteral("؛ "));
}

} // namespace

SwapDutyDialog::SwapDutyDialog(const DutyOverview& overview, const Duty& duty, QWidget* owner)
    : SwapDutyDialog(overview, duty, overview.listing(duty), owner) {}

SwapDutyDialog::SwapDutyDialog(const DutyOverview& overview, const Duty& duty,
                               const std::optional<DutyListing>& first, QWidget* owner)
    : DutyChoiceDialog(
          QStringLiteral("تبادل حراستين"),
          dutytexts::dutyAtHand(first, QStringLiteral("الحراسة الأولى: %1، الحارس: "
                                                      "%2.\nاختر الحراسة التي تبادلها بها:")),
          {QStringLiteral("يوم"), QStringLiteral("توقيت"), QStringLiteral("القسم"),
           QStringLiteral("المادة"), QStringLiteral("الحارس"), QStringLiteral("وضعية"),
           QStringLiteral("الملاحظة")},
          QStringLiteral("تبادل"), owner)
    , m_options(overview.swapOptions(duty)) {
    setObjectName(QStringLiteral("swapDutyDialog"));
    const QString firstTeacher = first ? first->teacherName : QString();
    for (int i = 0; i < m_options.size(); ++i) {
        const SwapOption& option = m_options.at(i);
        const ExamInfo& exam = option.duty.exam;
        const QList<DutyRule> rules = option.rules.secondTakesFirst + option.rules.firstTakesSecond;
        const QString note = swapNote(option, firstTeacher);
        addRow(i,
               {values::formatShortDate(exam.date), timeslots::leftToRight(exam.timeSlot),
                exam.className, exam.subject, option.duty.teacherName, option.duty.duty.role, note},
               rules, note);
    }
    rowsAdded();
}

std::optional<Duty> SwapDutyDialog::chosenDuty() const {
    const std::optional<int> key = chosenKey();
    if (!key)
        return std::nullopt;
    return m_options.at(*key).duty.duty;
}

std::optional<Duty> SwapDutyDialog::chooseDuty(const DutyOverview& overview, const Duty& duty,
                                               QWidget* owner) {
    SwapDutyDialog dialog(overview, duty, owner);
    return dialog.exec() == QDialog::Accepted ? dialog.chosenDuty() : std::nullopt;
}

} // namespace hirasa
