// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduling/DutyRules.h"

#include <QList>

namespace hirasa {

class SchoolData;

// An exam row with fewer primary invigilators than it requires.
struct ExamShortfall {
    ExamInfo exam;
    int given = 0;
};

// A period with fewer reserves than the profile asks for. Its reserves are stored against its
// first exam row, which also gives the period's date and time slot.
struct PeriodShortfall {
    ExamInfo firstExam;
    int given = 0;
    int asked = 0;
};

struct ScheduleGaps {
    QList<ExamShortfall> understaffedExams;
    QList<PeriodShortfall> periodsShortOfReserves;

    // The gaps of the stored schedule, counting only duties whose teacher exists.
    static ScheduleGaps of(SchoolData& school);
    // Only the gaps of these exam rows and of the periods they lie in.
    ScheduleGaps touching(const QList<ExamInfo>& exams) const;
    bool isEmpty() const { return understaffedExams.isEmpty() && periodsShortOfReserves.isEmpty(); }
};

} // namespace hirasa
