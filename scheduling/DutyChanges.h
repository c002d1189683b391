// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduling/DutyHistory.h"
#include "scheduling/DutyLookup.h"
#include "scheduling/ScheduleGaps.h"

#include <functional>
#include <optional>
#include <utility>

namespace hirasa {

class DutyWriter;
class Interaction;
class SchoolData;
class Transaction;

enum class ChangeKind { Absence, Change, Swap, Fill };

// One schedule row as a change left it, with the full names of its teacher before and after
// (empty: none).
struct ChangedDuty {
    ExamInfo exam;
    QString role;
    QString teacherBefore;
    QString teacherAfter;
    // A reserve duty removed because its teacher took a primary duty of the same period.
    bool reservePromoted = false;
};

// What a hand change (or the undoing of one) did, for the person in charge.
struct ChangeSummary {
    ChangeKind kind = ChangeKind::Change;
    bool undone = false;   // this undid a change of `kind`
    bool declined = false; // a rule needed a confirmation that was not given: nothing changed
    bool absenceRecorded = false; // an absence was kept, whether or not a duty moved
    QList<ChangedDuty> duties;
    ScheduleGaps gaps; // of the exam rows and periods the change touched; all of them, after a fill

    bool changedSomething() const { return !duties.isEmpty(); }
};

// The exam-day changes to the schedule by hand: cover for an absent teacher, one duty given to
// another teacher, two duties swapped, and undoing the last of these. Each runs in one
// transaction, keeps every touched teacher's counters equal to their duties, is kept in the
// history of hand changes until the next distribution and re-reads the datasets that show the
// schedule and the counters. A teacher already on duty in the period is refused (the change
// throws DutyChangeRefused); a duty in the teacher's own specialty or on their day off is given
// only after the interaction's confirmation, which names the rule.
class DutyChanges {
public:
    DutyChanges(SchoolData& school, Interaction& interaction);
    ~DutyChanges();

    // Records the absence, then every duty of the teacher on that day (those whose hours
    // overlap the time slot, when one is given) passes to a replacement: one of the period's
    // reserves for a primary duty, else the least used teacher who is free then and passes the
    // distribution's tests (lowest identity on ties). Where nobody qualifies, the duty is removed
    // and left uncovered. A slot that none of the day's exam rows has is refused, naming them.
    ChangeSummary coverAbsence(int teacherId, const QDate& date, const QString& timeSlot = {});
    ChangeSummary changeDuty(const Duty& duty, int newTeacherId);
    ChangeSummary swapDuties(const Duty& first, const Duty& second);
    // Gives every exam row short of primary invigilators, then every period short of reserves,
    // the least used free teachers who pass the distribution's tests (lowest identity on ties),
    // moving no duty already given. The gaps left are all of the schedule's.
    ChangeSummary fillGaps();
    ChangeSummary undoLast();

    // The hand changes made since the last distribution.
    int handChangeCount();
    DutyLookup& lookup() { return m_lookup; }

private:
    using RulesOfTeacher = std::pair<TeacherInfo, QList<DutyRule>>;

    QString slotOfDay(const QDate& date, const QString& timeSlot);
    void requireExisting(const Duty& duty);
    void refuseDoubleBooking(const RulesOfTeacher& candidate, const ExamInfo& exam);
    bool confirmRules(const QList<RulesOfTeacher>& candidates);
    void applyStep(DutyWriter& writer, const DutyStep& step);
    // Records the change in the history, commits and summarises it; the change's number is
    // given to `numbered` before the commit.
    ChangeSummary keep(ChangeKind kind, const QList<DutyStep>& steps, const QList<bool>& promoted,
                       DutyWriter& writer, Transaction& transaction,
                       const std::function<void(int)>& numbered = {});
    ChangeSummary summarise(ChangeKind kind, const QList<DutyStep>& steps,
                            const QList<bool>& promoted);
    QString teacherName(int teacherId);
    void refreshShownData();

    SchoolData& m_school;
    Interaction& m_interaction;
    DutyLookup m_lookup;
};

QString
changeKindName(ChangeKind kind); // as stored in DutyChanges.Kind: absence, change, swap, fill
ChangeKind changeKindNamed(const QString& name);

} // namespace hirasa
