// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Statement.h"
#include "scheduling/DutyRules.h"

#include <QHash>
#include <QList>
#include <map>

namespace hirasa {

class Connection;

// Who is busy when, held in memory: the duties of each exam date with their time slots, and the
// recorded absences. The one clash rule lives here: a teacher with a duty in a period is busy in
// every period of the same date whose hours overlap it (timeslots::slotsOverlap). A date is read
// from the file the first time it is asked about; changes made since go through add and remove.
class BusyTimes {
public:
    explicit BusyTimes(Connection& connection);

    // The teacher's duties on that date whose hours overlap the slot, leaving out `except`.
    int clashingDuties(int teacherId, const QDate& date, const QString& timeSlot,
                       const Duty& except = {});
    bool isBusy(int teacherId, const QDate& date, const QString& timeSlot) {
        return clashingDuties(teacherId, date, timeSlot) > 0;
    }
    // Whether an absence recorded for the teacher that day covers the slot: one of the whole
    // day, or one whose hours overlap it.
    bool isAbsent(int teacherId, const QDate& date, const QString& timeSlot);
    TeacherAtHours standing(int teacherId, const ExamInfo& exam, const Duty& givenUp = {}) {
        return {clashingDuties(teacherId, exam.date, exam.timeSlot, givenUp),
                isAbsent(teacherId, exam.date, exam.timeSlot)};
    }

    // The reserve duties of exactly that period (same date, same slot), in no set order.
    QList<Duty> reservesOf(const QDate& date, const QString& timeSlot);

    void add(const Duty& duty, const QDate& date, const QString& timeSlot);
    void remove(const Duty& duty, const QDate& date, const QString& timeSlot);
    void addAbsence(int teacherId, const QDate& date, const QString& timeSlot);

private:
    struct DayDuty {
        Duty duty;
        int slot = 0; // index into the day's slots
    };
    struct Day {
        QHash<QString, int> slotIndex;
        QList<QList<bool>> overlaps; // by slot index, both ways
        QHash<int, QList<DayDuty>> duties;
        QHash<int, QList<int>> absences; // slot indexes; -1 for the whole day
    };

    Day& day(const QDate& date);
    static int slotOf(Day& day, const QString& timeSlot);

    Statement m_dutiesOnDate;
    Statement m_absencesOnDate;
    std::map<QDate, Day> m_days; // nodes stay put, so m_lastDay stays valid
    QDate m_lastDate;
    Day* m_lastDay = nullptr;
};

} // namespace hirasa
