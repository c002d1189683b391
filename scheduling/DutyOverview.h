// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduling/BusyTimes.h"
#include "scheduling/DutyRules.h"

#include <QList>
#include <memory>
#include <optional>

namespace hirasa {

class SchoolData;

// A duty with its exam row and the full name of its teacher.
struct DutyListing {
    Duty duty;
    ExamInfo exam;
    QString teacherName;
};

// A teacher who could take over a duty: their duties so far and the rules taking it breaks.
struct TeacherStanding {
    TeacherInfo teacher;
    QList<DutyListing> duties;
    QList<DutyRule> rules;
};

// Another teacher's duty to swap a given duty with, and the rules each side would break.
struct SwapOption {
    DutyListing duty;
    SwapRules rules; // the given duty first, this one second
};

// What the dialogs of the hand changes show, read once: the teachers, every duty and the exam
// periods, with the rules checked as the changes check them.
class DutyOverview {
public:
    explicit DutyOverview(SchoolData& school);
    ~DutyOverview();

    const QList<TeacherInfo>& teachers() const { return m_teachers; }
    const QList<DutyListing>& duties() const { return m_duties; }
    QList<DutyListing> dutiesOf(int teacherId) const;
    std::optional<DutyListing> listing(const Duty& duty) const;

    // Every teacher but the duty's own: those who may take it first, then those who need a
    // confirmation, then those refused; each group by their duties of the duty's role, then
    // by identity.
    QList<TeacherStanding> takersOf(const Duty& duty) const;
    // The other teachers' duties, in the order of the schedule.
    QList<SwapOption> swapOptions(const Duty& duty) const;

    QList<QDate> examDays() const;
    QStringList timeSlotsOn(const QDate& day) const;

private:
    QList<TeacherInfo> m_teachers;
    QList<DutyListing> m_duties;
    QList<std::pair<QDate, QString>> m_periods;
    std::unique_ptr<BusyTimes> m_busy; // reads each date once, when first asked
};

} // namespace hirasa
