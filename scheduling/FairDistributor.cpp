// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduling/FairDistributor.h"

#include "data/Dataset.h"
#include "data/Interaction.h"
#include "data/SchoolData.h"
#include "data/SqlCatalogue.h"
#include "data/TimeSlots.h"
#include "data/Transaction.h"
#include "data/Values.h"
#include "scheduling/BusyTimes.h"
#include "scheduling/DutyCandidates.h"

#include <QDateTime>

namespace hirasa {

namespace {

const char* const primaryShortageMessage =
    "تنبيه: الامتحان [%s] لم يجد الحارس الأساسي رقم [%d] المطلوب. العدد الكلي المطلوب: %d";
const char* const reserveShortageMessage =
    "تنبيه: لم يتم العثور على أستاذ احتياطي متاح للفترة: %s.";

// Shows the busy state for as long as it lives, also when a run ends by an exception.
class BusyIndicator {
public:
    explicit BusyIndicator(Interaction& interaction)
        : m_interaction(interaction) {
        m_interaction.setBusy(true);
    }
    ~BusyIndicator() { m_interaction.setBusy(false); }
    BusyIndicator(const BusyIndicator&) = delete;
    BusyIndicator& operator=(const BusyIndicator&) = delete;

private:
    Interaction& m_interaction;
};

QString periodKeyOf(const QDate& date, const QString& timeSlot) {
    return values::dateToStorage(date) + QLatin1Char('|') + timeSlot;
}

} // namespace

int reservesPerPeriod(const SchoolData& school) {
    const Dataset* profile = school.profile;
    if (!profile || !profile->isOpen() || profile->isEmpty())
        return 0;
    return profile->intValue(QStringLiteral("resrv"));
}

FairDistributor::FairDistributor(SchoolData& school, Interaction& interaction)
    : m_school(school)
    , m_interaction(interaction)
    , m_insertDuty(school.database(), QString::fromLatin1(sql::insertAssignment))
    , m_deleteDuty(school.database(), QString::fromLatin1(sql::deleteDuty))
    , m_raiseUsageCount(school.database(), QString::fromLatin1(sql::incrementUsageCount))
    , m_raiseReserveCount(school.database(), QString::fromLatin1(sql::incrementReserveCount))
    , m_lowerReserveCount(school.database(), QString::fromLatin1(sql::decrementReserveCount)) {}

DistributionSummary FairDistributor::distributeFairly(std::optional<quint32> seed) {
    // Events are handled once before the busy state is set, then once after each exam row in the
    // loop below.
    m_interaction.processEvents();
    BusyIndicator busy(m_interaction);

    DistributionSummary summary;
    const int reserves = reservesPerPeriod(m_school);
    Connection& db = m_school.database();
    // Every clear and every write of the run happens inside this one transaction, and it is
    // committed only after the last exam row. An exception from any statement before that point
    // therefore leaves the stored schedule and counters unchanged.
    Transaction transaction(db);
    // The counters are zeroed because assign raises them by one for each duty. Without this step,
    // counts from earlier runs would add to the new ones.
    Statement(db, QString::fromLatin1(sql::resetTeacherCounters)).execute();
    Statement(db, QString::fromLatin1(sql::deleteAllAssignments)).execute();
    Statement(db, QString::fromLatin1(sql::clearDutyChanges)).execute();
    Statement(db, QString::fromLatin1(sql::detachAbsencesFromChanges)).execute();

    // The clock seed is cut to 32 bits and returned in the summary, so passing it back repeats the
    // same reserve draws.
    summary.seed = seed.value_or(quint32(QDateTime::currentMSecsSinceEpoch()));
    m_random.seed(summary.seed);

    // Both helpers are built after the clears. assign and promote then report each change to the
    // candidates through given and taken.
    BusyTimes busyTimes(db);
    DutyCandidates candidates(db, busyTimes);
    QString handledPeriod;
    // handledPeriod remembers only the last period seen. The reserve step therefore relies on the
    // rows of one period coming one after another in examsByPeriod's order.
    for (const ExamInfo& exam : examsByPeriod()) {
        // The reserves drawn for a period's first row are added to this list. This keeps a teacher
        // from being both a primary and a reserve on that same row.
        QList<int> excluded; // teachers given a duty on this exam row
        fillPrimaries(exam, candidates, excluded, summary);
        m_interaction.processEvents();

        // Only the first row of a period draws the period's reserves.
        const QString periodKey = periodKeyOf(exam.date, exam.timeSlot);
        // A period's reserves are drawn after its first row has its primaries. Example: a period
        // with rows A and B fills A's primaries, then the period's reserves, then B's primaries. B
        // may then promote one of those reserves.
        if (periodKey != handledPeriod) {
            fillReserves(exam, candidates, reserves, excluded, summary);
            handledPeriod = periodKey;
        }
    }
    transaction.commit();

    // The teachers' grid shows UsageCount: let it show the new counts.
    if (m_school.teachers && m_school.teachers->isOpen())
        m_school.teachers->refresh();
    return summary;
}

bool FairDistributor::isTeacherBusy(int teacherId, const QString& timeSlot, const QDate& examDate) {
    // A fresh BusyTimes is built on each call, so it reads Schedule as stored. Note that isBusy
    // takes the date before the slot.
    return BusyTimes(m_school.database()).isBusy(teacherId, examDate, timeSlot);
}

QList<ExamInfo> FairDistributor::examsByPeriod() {
    Statement exams(m_school.database(), QString::fromLatin1(sql::selectExamsByPeriod));
    QList<ExamInfo> rows;
    while (exams.next()) {
        rows.append({exams.intValue(QStringLiteral("ExamID")),
                     exams.textValue(QStringLiteral("ClassName")),
                     exams.textValue(QStringLiteral("Subject")),
                     exams.dateValue(QStringLiteral("ExamDate")),
                     exams.textValue(QStringLiteral("TimeSlot")),
                     exams.intValue(QStringLiteral("RequiredProctors")),
                     {}});
    }
    return rows;
}

void FairDistributor::fillPrimaries(const ExamInfo& exam, DutyCandidates& candidates,
                                    QList<int>& excluded, DistributionSummary& summary) {
    // Slots are numbered from 1 for the message. A requiredProctors of 0 or less fills nothing.
    for (int slot = 1; slot <= exam.requiredProctors; ++slot) {
        if (const std::optional<int> teacher =
                candidates.leastUsedFree(exam, primaryRole, excluded)) {
            assign(exam, *teacher, primaryRole, candidates);
            excluded.append(*teacher);
            ++summary.primaryDuties;
        } else if (const std::optional<Duty> reserve =
                       candidates.promotableReserve(exam, excluded)) {
            // A room is not left without an invigilator while a reserve of its period waits.
            promote(*reserve, exam, candidates);
            excluded.append(reserve->teacherId);
            ++summary.primaryDuties;
            // Promotion moves one duty from reserve to primary. The period now lacks that reserve,
            // so it also counts as a reserve shortage.
            --summary.reserveDuties;
            ++summary.reserveShortages;
            reportReserveShortage(exam);
        } else {
            ++summary.primaryShortages;
            m_interaction.report(
                {QString::asprintf(primaryShortageMessage, exam.subject.toUtf8().constData(), slot,
                                   exam.requiredProctors),
                 exam.className, exam.date, exam.timeSlot});
            // Stopping here gives one message and one count per row, however many slots are empty.
            // Example: 3 required and 1 found reports slot 2 of 3 and raises primaryShortages by
            // 1.
            return;
        }
    }
}

void FairDistributor::fillReserves(const ExamInfo& exam, DutyCandidates& candidates, int reserves,
                                   QList<int>& excluded, DistributionSummary& summary) {
    // With reserves at 0 or less, the loop draws no one.
    for (int slot = 1; slot <= reserves; ++slot) {
        const QList<int> draw = candidates.reserveDraw(exam, excluded);
        if (draw.isEmpty()) {
            ++summary.reserveShortages;
            reportReserveShortage(exam);
            // The first empty draw ends the period, counted once. Example: 3 asked and 1 found
            // raises reserveShortages by 1.
            return;
        }
        // The draw is not empty here, so bounded(n) with n of at least 1 gives an index from 0 to
        // n-1. Each listed teacher is equally likely.
        const int teacher = draw.at(int(m_random.bounded(quint32(draw.size()))));
        assign(exam, teacher, reserveRole, candidates);
        excluded.append(teacher);
        ++summary.reserveDuties;
    }
}

// A period's reserves belong to no section: the place is its date and time.
void FairDistributor::reportReserveShortage(const ExamInfo& exam) {
    const QString period = values::formatShortDate(exam.date) + QLatin1Char(' ') +
                           timeslots::leftToRight(exam.timeSlot);
    m_interaction.report({QString::asprintf(reserveShortageMessage, period.toUtf8().constData()),
                          QString(), exam.date, exam.timeSlot});
}

// The reserve duty (stored against the period's first exam row) becomes a primary duty of `exam`.
void FairDistributor::promote(const Duty& reserve, const ExamInfo& exam,
                              DutyCandidates& candidates) {
    // Binding the exam, the teacher and the reserve role removes only this reserve row. Any
    // primary duty the teacher holds elsewhere stays.
    m_deleteDuty.bindInt(QStringLiteral(":EID"), reserve.examId);
    m_deleteDuty.bindInt(QStringLiteral(":TID"), reserve.teacherId);
    m_deleteDuty.bindText(QStringLiteral(":Role"), reserveRole);
    m_deleteDuty.execute();
    // Promotion lowers the teacher's reserve count by 1 here, and assign then raises their usage
    // count by 1.
    m_lowerReserveCount.bindInt(QStringLiteral(":TID"), reserve.teacherId);
    m_lowerReserveCount.execute();
    // The candidates learn of the removal before assign reports the new duty.
    candidates.taken(reserve, exam);
    assign(exam, reserve.teacherId, primaryRole, candidates);
}

void FairDistributor::assign(const ExamInfo& exam, int teacherId, const QString& role,
                             DutyCandidates& candidates) {
    m_insertDuty.bindInt(QStringLiteral(":EID"), exam.examId);
    m_insertDuty.bindInt(QStringLiteral(":TID"), teacherId);
    m_insertDuty.bindText(QStringLiteral(":Role"), role);
    m_insertDuty.execute();
    // Any role other than primaryRole raises the reserve count.
    Statement& counter = role == primaryRole ? m_raiseUsageCount : m_raiseReserveCount;
    counter.bindInt(QStringLiteral(":TID"), teacherId);
    counter.execute();
    candidates.given({exam.examId, teacherId, role}, exam);
}

} // namespace hirasa
