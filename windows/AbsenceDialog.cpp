// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/AbsenceDialog.h"

#include "data/TimeSlots.h"
#include "data/Values.h"
#include "scheduling/Weekdays.h"
#include "windows/DutyChangeTexts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace hirasa {

namespace {

// The object name lets the box be found by name; the minimum width keeps day and slot names
// readable.
QComboBox* choiceBox(QWidget* parent, const QString& objectName) {
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setMinimumWidth(220);
    return box;
}

} // namespace

// m_overview is a reference and must outlive the dialog; chooseAbsence() meets this by keeping the
// dialog local to the call.
AbsenceDialog::AbsenceDialog(const DutyOverview& overview, std::optional<int> teacherId,
                             const QDate& day, QWidget* owner)
    : DutyChoiceDialog(QStringLiteral("أستاذ غائب"),
                       QStringLiteral("اختر الأستاذ الغائب واليوم، والفترة إن غاب عن فترة واحدة. "
                                      "تعوض كل حراسة له في ذلك الوقت باحتياطي الفترة أولا، ثم "
                                      "بأقل الأساتذة حراسة من المتاحين."),
                       {QStringLiteral("الأستاذ"), QStringLiteral("التخصص"),
                        QStringLiteral("حراسة"), QStringLiteral("احتياط"),
                        QStringLiteral("حراساته في هذا الوقت"), QStringLiteral("حراساته إلى الآن")},
                       QStringLiteral("تعويض الغائب"), owner)
    , m_overview(overview) {
    setObjectName(QStringLiteral("absenceDialog"));
    dayBox = choiceBox(this, QStringLiteral("dayBox"));
    for (const QDate& examDay : overview.examDays())
        dayBox->addItem(weekdayName(examDay) + u' ' + values::formatShortDate(examDay), examDay);
    // findData() returns -1 when the day is not an exam day, and qMax then picks the first day.
    // With no exam days the box stays empty, chosenDay() is invalid and chosenAbsence() gives
    // nothing.
    dayBox->setCurrentIndex(qMax(0, dayBox->findData(day)));
    slotBox = choiceBox(this, QStringLiteral("slotBox"));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("اليوم:"), this));
    row->addWidget(dayBox);
    row->addSpacing(24);
    row->addWidget(new QLabel(QStringLiteral("الفترة:"), this));
    row->addWidget(slotBox);
    row->addStretch(1);
    controlsArea()->addLayout(row);

    // The order matters: slots depend on the day, and the teacher rows depend on both the day and
    // the slot.
    fillSlots();
    fillTeachers();
    rowsAdded(teacherId);
    connect(dayBox, &QComboBox::currentIndexChanged, this, [this] {
        // The chosen teacher is read before clearRows() discards the rows, then handed back to
        // rowsAdded() once the rows are rebuilt.
        const std::optional<int> teacher = chosenKey();
        // A new day also needs new slots. A new slot only refills the teachers.
        fillSlots();
        fillTeachers();
        rowsAdded(teacher);
    });
    connect(slotBox, &QComboBox::currentIndexChanged, this, [this] {
        const std::optional<int> teacher = chosenKey();
        fillTeachers();
        rowsAdded(teacher);
    });
}

QDate AbsenceDialog::chosenDay() const {
    return dayBox->currentData().toDate();
}

QString AbsenceDialog::chosenSlot() const {
    // Index 0 is the whole-day entry, which has no data, so it yields an empty slot, meaning the
    // whole day.
    return slotBox->currentIndex() > 0 ? slotBox->currentData().toString() : QString();
}

void AbsenceDialog::fillSlots() {
    // Without the blocker, clearing and refilling would emit currentIndexChanged and run
    // fillTeachers() on a half-filled box. The callers refill the teachers themselves afterwards.
    const QSignalBlocker quiet(slotBox);
    slotBox->clear();
    slotBox->addItem(QStringLiteral("اليوم كله"));
    for (const QString& slot : m_overview.timeSlotsOn(chosenDay()))
        slotBox->addItem(timeslots::leftToRight(slot), slot);
}

void AbsenceDialog::fillTeachers() {
    clearRows();
    for (const TeacherInfo& t : m_overview.teachers()) {
        const QList<DutyListing> duties = m_overview.dutiesOf(t.teacherId);
        QList<DutyListing> inTime;
        for (const DutyListing& d : duties) {
            // A duty is in time when it falls on the chosen day and, if a slot is chosen, its slot
            // overlaps that slot. A whole-day absence takes every duty of the day.
            if (d.exam.date == chosenDay() &&
                (chosenSlot().isEmpty() || timeslots::slotsOverlap(d.exam.timeSlot, chosenSlot())))
                inTime << d;
        }
        // The fifth column lists only the duties in the chosen time; the last column lists all of
        // them.
        addRow(t.teacherId,
               {t.fullName, t.specialty, QString::number(t.usageCount),
                QString::number(t.reserveCount), dutytexts::dutiesSoFar(inTime),
                dutytexts::dutiesSoFar(duties)},
               {});
    }
}

std::optional<AbsenceDialog::Absence> AbsenceDialog::chosenAbsence() const {
    const std::optional<int> teacher = chosenKey();
    // With no teacher chosen or no exam day there is no absence to return.
    if (!teacher || !chosenDay().isValid())
        return std::nullopt;
    return Absence{*teacher, chosenDay(), chosenSlot()};
}

std::optional<AbsenceDialog::Absence> AbsenceDialog::chooseAbsence(const DutyOverview& overview,
                                                                   std::optional<int> teacherId,
                                                                   const QDate& day,
                                                                   QWidget* owner) {
    AbsenceDialog dialog(overview, teacherId, day, owner);
    // A cancelled dialog returns nothing.
    return dialog.exec() == QDialog::Accepted ? dialog.chosenAbsence() : std::nullopt;
}

} // namespace hirasa
