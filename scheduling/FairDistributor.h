// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Statement.h"
#include "scheduling/DutyRules.h"

#include <QDate>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <optional>

namespace hirasa {

class Interaction;
class SchoolData;

// The role texts stored in Schedule.Role.
inline const QString primaryRole = QStringLiteral("حارس");
inline const QString reserveRole = QStringLiteral("احتياط");

// The reserves each period is to get: the profile's resrv, 0 when it is empty or missing.
int reservesPerPeriod(const SchoolData& school);

struct DistributionSummary {
    int primaryDuties = 0;
    int reserveDuties = 0;
    int primaryShortages = 0;
    int reserveShortages = 0;
    quint32 seed = 0; // the seed the reserve draws used; pass it again to repeat the run
};

class BusyTimes;
class DutyCandidates;

// Gives every exam row the primary invigilators it asks for and every period its reserves,
// spreading the duties evenly: a teacher never guards an exam of their own specialty, never
// works on their day off or when recorded absent, and never has two duties whose hours overlap.
// An exam row that finds nobody takes a reserve of its period, which is then short of one.
class FairDistributor {
public:
    FairDistributor(SchoolData& school, Interaction& interaction);

    // One whole run in one transaction: zeroes the counters, empties Schedule (and the history
    // of hand changes made to it) and fills it again. Shortages are reported as they occur and the
    // run goes on; a failing statement throws and leaves the previous schedule and counters as they
    // were. Without a seed the reserve draws are seeded from the clock.
    DistributionSummary distributeFairly(std::optional<quint32> seed = std::nullopt);

    // Whether the teacher has a duty, in either role, whose hours overlap that slot that date.
    bool isTeacherBusy(int teacherId, const QString& timeSlot, const QDate& examDate);

private:
    QList<ExamInfo> examsByPeriod();
    void fillPrimaries(const ExamInfo& exam, DutyCandidates& candidates, QList<int>& excluded,
                       DistributionSummary& summary);
    void fillReserves(const ExamInfo& exam, DutyCandidates& candidates, int reserves,
                      QList<int>& excluded, DistributionSummary& summary);
    void promote(const Duty& reserve, const ExamInfo& exam, DutyCandidates& candidates);
    void reportReserveShortage(const ExamInfo& exam);
    void assign(const ExamInfo& exam, int teacherId, const QString& role,
                DutyCandidates& candidates);

    SchoolData& m_school;
    Interaction& m_interaction;
    Statement m_insertDuty;
    Statement m_deleteDuty;
    Statement m_raiseUsageCount;
    Statement m_raiseReserveCount;
    Statement m_lowerReserveCount;
    QRandomGenerator m_random;
};

} // namespace hirasa
