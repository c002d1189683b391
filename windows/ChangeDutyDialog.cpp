// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/ChangeDutyDialog.h"

#include "windows/DutyChangeTexts.h"

namespace hirasa {

// The description line is empty when the overview does not list the duty, since dutyAtHand returns
// nothing then. The seven column headers must stay in step with the seven cells that each addRow
// call below supplies.
ChangeDutyDialog::ChangeDutyDialog(const DutyOverview& overview, const Duty& duty, QWidget* owner)
    : DutyChoiceDialog(QStringLiteral("تغيير الحارس"),
                       dutytexts::dutyAtHand(overview.listing(duty),
                                             QStringLiteral("الحراسة: %1، الحارس الحالي: "
                                                            "%2.\nاختر الأستاذ الذي يتولاها:")),
                       {QStringLiteral("الأستاذ"), QStringLiteral("التخصص"),
                        QStringLiteral("يوم الراحة"), QStringLiteral("حراسة"),
                        QStringLiteral("احتياط"), QStringLiteral("الملاحظة"),
                        QStringLiteral("حراساته إلى الآن")},
                       QStringLiteral("تغيير"), owner) {
    setObjectName(QStringLiteral("changeDutyDialog"));
    // One row is added per teacher that takersOf offers, keyed by the teacher's id, so chosenKey
    // returns that id. The rules drive the row's grey or orange colouring, and their text also
    // serves as the row's tool tip.
    for (const TeacherStanding& taker : overview.takersOf(duty)) {
        const TeacherInfo& t = taker.teacher;
        const QString rules = dutytexts::rulesOrFree(taker.rules);
        addRow(t.teacherId,
               {t.fullName, t.specialty, t.dayOff, QString::number(t.usageCount),
                QString::number(t.reserveCount), rules, dutytexts::dutiesSoFar(taker.duties)},
               taker.rules, rules);
    }
    // No preferred key is passed, so nothing starts selected and the confirm button stays off
    // until the user picks an allowed row.
    rowsAdded();
}

std::optional<int> ChangeDutyDialog::chooseTeacher(const DutyOverview& overview, const Duty& duty,
                                                   QWidget* owner) {
    ChangeDutyDialog dialog(overview, duty, owner);
    // The key is read while the local dialog still exists. A cancel or close returns nullopt
    // without reading it.
    return dialog.exec() == QDialog::Accepted ? dialog.chosenKey() : std::nullopt;
}

} // namespace hirasa
