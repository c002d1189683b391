#pragma once

#include "data/Statement.h"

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

// Gives every exam row the primary invigilators it asks for and every period its reserves,
// spreading the duties evenly: a teacher never guards an exam of their own specialty, never
// works on their day off and never has two duties in one period.
class FairDistributor {
public:
    FairDistributor(SchoolData& school, Interaction& interaction);

    // One whole run in one transaction: zeroes the counters, empties Schedule (and the history
    // of hand changes made to it) and fills it again. Shortages are reported as they occur and the
    // run goes on; a failing statement throws and leaves the previous schedule and counters as they
    // were. Without a seed the reserve draws are seeded from the clock.
    DistributionSummary distributeFairly(std::optional<quint32> seed = std::nullopt);

    // Whether the teacher has any duty, in either role, in the period of that date and slot.
    bool isTeacherBusy(int teacherId, const QString& timeSlot, const QDate& examDate);

private:
    struct ExamRow {
        int examId = 0;
        QString className;
        QString subject;
        QDate date;
        QString timeSlot;
        int requiredProctors = 0;
    };

    QList<ExamRow> examsByPeriod();
    void fillPrimaries(const ExamRow& exam, const QString& dayName, QList<int>& excluded,
                       DistributionSummary& summary);
    void fillReserves(const ExamRow& exam, const QString& dayName, int reserves,
                      QList<int>& excluded, DistributionSummary& summary);
    std::optional<int> firstEligiblePrimary(const ExamRow& exam, const QString& dayName,
                                            const QList<int>& excluded);
    QList<int> leastUsedFreeReserves(const ExamRow& exam, const QString& dayName,
                                     const QList<int>& excluded);
    void assign(const ExamRow& exam, int teacherId, const QString& role, Statement& counter);

    SchoolData& m_school;
    Interaction& m_interaction;
    Statement m_primaryCandidates;
    Statement m_reserveCandidates;
    Statement m_dutiesInPeriod;
    Statement m_insertDuty;
    Statement m_raiseUsageCount;
    Statement m_raiseReserveCount;
    QRandomGenerator m_random;
};

} // namespace hirasa
