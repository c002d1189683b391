#include "scheduling/FairDistributor.h"

#include "data/Dataset.h"
#include "data/Interaction.h"
#include "data/SchoolData.h"
#include "data/SqlCatalogue.h"
#include "data/TimeSlots.h"
#include "data/Transaction.h"
#include "data/Values.h"
#include "scheduling/Weekdays.h"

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
    , m_primaryCandidates(school.database(), QString::fromLatin1(sql::selectPrimaryCandidates))
    , m_reserveCandidates(school.database(), QString::fromLatin1(sql::selectReserveCandidates))
    , m_dutiesInPeriod(school.database(), QString::fromLatin1(sql::countTeacherDutiesInPeriod))
    , m_insertDuty(school.database(), QString::fromLatin1(sql::insertAssignment))
    , m_raiseUsageCount(school.database(), QString::fromLatin1(sql::incrementUsageCount))
    , m_raiseReserveCount(school.database(), QString::fromLatin1(sql::incrementReserveCount)) {}

DistributionSummary FairDistributor::distributeFairly(std::optional<quint32> seed) {
    m_interaction.processEvents();
    BusyIndicator busy(m_interaction);

    DistributionSummary summary;
    const int reserves = reservesPerPeriod(m_school);
    Connection& db = m_school.database();
    Transaction transaction(db);
    Statement(db, QString::fromLatin1(sql::resetTeacherCounters)).execute();
    Statement(db, QString::fromLatin1(sql::deleteAllAssignments)).execute();
    Statement(db, QString::fromLatin1(sql::clearDutyChanges)).execute();

    summary.seed = seed.value_or(quint32(QDateTime::currentMSecsSinceEpoch()));
    m_random.seed(summary.seed);

    QString handledPeriod;
    for (const ExamRow& exam : examsByPeriod()) {
        QList<int> excluded; // teachers given a duty on this exam row
        const QString dayName = weekdayName(exam.date);
        fillPrimaries(exam, dayName, excluded, summary);
        m_interaction.processEvents();

        // Only the first row of a period draws the period's reserves.
        const QString periodKey = periodKeyOf(exam.date, exam.timeSlot);
        if (periodKey != handledPeriod) {
            fillReserves(exam, dayName, reserves, excluded, summary);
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
    m_dutiesInPeriod.bindInt(QStringLiteral(":TID"), teacherId);
    m_dutiesInPeriod.bindDate(QStringLiteral(":EDate"), examDate);
    m_dutiesInPeriod.bindText(QStringLiteral(":ETime"), timeSlot);
    const bool busy = m_dutiesInPeriod.next() && values::toInt(m_dutiesInPeriod.value(0)) > 0;
    m_dutiesInPeriod.reset();
    return busy;
}

QList<FairDistributor::ExamRow> FairDistributor::examsByPeriod() {
    Statement exams(m_school.database(), QString::fromLatin1(sql::selectExamsByPeriod));
    QList<ExamRow> rows;
    while (exams.next()) {
        rows.append({exams.intValue(QStringLiteral("ExamID")),
                     exams.textValue(QStringLiteral("ClassName")),
                     exams.textValue(QStringLiteral("Subject")),
                     exams.dateValue(QStringLiteral("ExamDate")),
                     exams.textValue(QStringLiteral("TimeSlot")),
                     exams.intValue(QStringLiteral("RequiredProctors"))});
    }
    return rows;
}

void FairDistributor::fillPrimaries(const ExamRow& exam, const QString& dayName,
                                    QList<int>& excluded, DistributionSummary& summary) {
    for (int slot = 1; slot <= exam.requiredProctors; ++slot) {
        const std::optional<int> teacher = firstEligiblePrimary(exam, dayName, excluded);
        if (!teacher) {
            ++summary.primaryShortages;
            m_interaction.report(
                {QString::asprintf(primaryShortageMessage, exam.subject.toUtf8().constData(), slot,
                                   exam.requiredProctors),
                 exam.className, exam.date, exam.timeSlot});
            return;
        }
        assign(exam, *teacher, primaryRole, m_raiseUsageCount);
        excluded.append(*teacher);
        ++summary.primaryDuties;
    }
}

// The candidates come by UsageCount, then TeacherID. So the first eligible teacher has the
// least count among the eligible ones and the lowest ID at that count: exactly the teacher a
// full pass for the minimum followed by a pass collecting the teachers at it would put first.
// Stopping there saves the busy tests of every teacher behind it.
std::optional<int> FairDistributor::firstEligiblePrimary(const ExamRow& exam,
                                                         const QString& dayName,
                                                         const QList<int>& excluded) {
    m_primaryCandidates.bindText(QStringLiteral(":Subj"), exam.subject);
    m_primaryCandidates.bindText(QStringLiteral(":DayOffConstraint"), dayName);
    std::optional<int> chosen;
    while (!chosen && m_primaryCandidates.next()) {
        const int teacher = m_primaryCandidates.intValue(QStringLiteral("TeacherID"));
        if (!excluded.contains(teacher) && !isTeacherBusy(teacher, exam.timeSlot, exam.date))
            chosen = teacher;
    }
    m_primaryCandidates.reset();
    return chosen;
}

void FairDistributor::fillReserves(const ExamRow& exam, const QString& dayName, int reserves,
                                   QList<int>& excluded, DistributionSummary& summary) {
    for (int slot = 1; slot <= reserves; ++slot) {
        const QList<int> candidates = leastUsedFreeReserves(exam, dayName, excluded);
        if (candidates.isEmpty()) {
            ++summary.reserveShortages;
            // A period's reserves belong to no section: the place is its date and time.
            const QString period = values::formatShortDate(exam.date) + QLatin1Char(' ') +
                                   timeslots::leftToRight(exam.timeSlot);
            m_interaction.report(
                {QString::asprintf(reserveShortageMessage, period.toUtf8().constData()), QString(),
                 exam.date, exam.timeSlot});
            return;
        }
        const int teacher = candidates.at(int(m_random.bounded(quint32(candidates.size()))));
        assign(exam, teacher, reserveRole, m_raiseReserveCount);
        excluded.append(teacher);
        ++summary.reserveDuties;
    }
}

// The free teachers at the least reserve count of all qualified teachers, whether or not
// those at it are free: a teacher above it is never a candidate.
QList<int> FairDistributor::leastUsedFreeReserves(const ExamRow& exam, const QString& dayName,
                                                  const QList<int>& excluded) {
    m_reserveCandidates.bindText(QStringLiteral(":Subj"), exam.subject);
    m_reserveCandidates.bindText(QStringLiteral(":DayOffConstraint"), dayName);
    QList<int> candidates;
    std::optional<int> least;
    while (m_reserveCandidates.next()) {
        const int count = m_reserveCandidates.intValue(QStringLiteral("ReserveCount"));
        if (!least)
            least = count;
        else if (count > *least)
            break;
        const int teacher = m_reserveCandidates.intValue(QStringLiteral("TeacherID"));
        if (!excluded.contains(teacher) && !isTeacherBusy(teacher, exam.timeSlot, exam.date))
            candidates.append(teacher);
    }
    m_reserveCandidates.reset();
    return candidates;
}

void FairDistributor::assign(const ExamRow& exam, int teacherId, const QString& role,
                             Statement& counter) {
    m_insertDuty.bindInt(QStringLiteral(":EID"), exam.examId);
    m_insertDuty.bindInt(QStringLiteral(":TID"), teacherId);
    m_insertDuty.bindText(QStringLiteral(":Role"), role);
    m_insertDuty.execute();
    counter.bindInt(QStringLiteral(":TID"), teacherId);
    counter.execute();
}

} // namespace hirasa
