// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduling/ScheduleGaps.h"

#include "data/SchoolData.h"
#include "data/SqlCatalogue.h"
#include "data/Statement.h"
#include "scheduling/FairDistributor.h"

namespace hirasa {

ScheduleGaps ScheduleGaps::of(SchoolData& school) {
    ScheduleGaps gaps;
    // Rows are read from a query bound to the primary role. Its Given column becomes each
    // shortfall's count.
    Statement exams(school.database(), QString::fromLatin1(sql::selectUnderstaffedExams));
    exams.bindText(QStringLiteral(":Role"), primaryRole);
    while (exams.next())
        gaps.understaffedExams.append(
            {ExamInfo::from(exams), exams.intValue(QStringLiteral("Given"))});

    const int asked = reservesPerPeriod(school);
    // When the profile asks for no reserves, no period can be short, so the second query is
    // skipped.
    if (asked <= 0)
        return gaps;
    Statement periods(school.database(), QString::fromLatin1(sql::selectPeriodReserveCounts));
    periods.bindText(QStringLiteral(":Role"), reserveRole);
    while (periods.next()) {
        const int given = periods.intValue(QStringLiteral("Given"));
        // Only fewer than asked is a gap. Example: with 2 asked, a period given 1 is listed as 1
        // of 2, and one given 3 is not listed.
        if (given < asked)
            gaps.periodsShortOfReserves.append({ExamInfo::from(periods), given, asked});
    }
    return gaps;
}

// Exam gaps are matched by examId. Period gaps are matched by samePeriodAs against the period's
// first row, so any row of that period brings in its reserve gap.
ScheduleGaps ScheduleGaps::touching(const QList<ExamInfo>& exams) const {
    ScheduleGaps gaps;
    for (const ExamShortfall& shortfall : understaffedExams) {
        if (std::any_of(exams.cbegin(), exams.cend(),
                        [&](const ExamInfo& exam) { return exam.examId == shortfall.exam.examId; }))
            gaps.understaffedExams.append(shortfall);
    }
    for (const PeriodShortfall& shortfall : periodsShortOfReserves) {
        if (std::any_of(exams.cbegin(), exams.cend(), [&](const ExamInfo& exam) {
                return exam.samePeriodAs(shortfall.firstExam);
            }))
            gaps.periodsShortOfReserves.append(shortfall);
    }
    return gaps;
}

} // namespace hirasa
