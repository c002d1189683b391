// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduling/DutyHistory.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace hirasa {

class Connection;

// A recorded absence: the teacher, the date and the time slot (empty: the whole day), with the
// hand change that covered the teacher's duties then (0: none).
struct Absence {
    int absenceId = 0;
    int teacherId = 0;
    QString teacherName;
    QDate date;
    QString timeSlot;
    int changeNo = 0;
};

// The recorded absences (table Absences). Recording one moves no duty and neither does removing
// one; the absence cover, the changes, filling and the distribution read them through BusyTimes.
class Absences {
public:
    explicit Absences(Connection& connection);

    // Records the absence unless the same one is recorded already; its identity, or nothing.
    std::optional<int> record(int teacherId, const QDate& date, const QString& timeSlot);
    void linkToChange(int absenceId, int changeNo);
    // Every absence, by date and slot; of one date only when `date` is valid.
    QList<Absence> list(const QDate& date = {});
    void remove(int absenceId);
    // The teacher is present again that day (in that slot only, when one is given: the same
    // text or the same hours): their matching absences are removed. Gives how many.
    int markPresent(int teacherId, const QDate& date, const QString& timeSlot = {});
    // What covered the absence: the duties its hand change took from the teacher, each with the
    // teacher who took it (0: nobody, left uncovered). Empty when no change covered it.
    QList<DutyStep> coverOf(const Absence& absence);
    // The absences whose cover was the hand change `changeNo`, when that change is undone.
    void removeOfChange(int changeNo);

private:
    Connection& m_connection;
};

} // namespace hirasa
