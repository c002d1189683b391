// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QStringList>

namespace hirasa {

class SchoolData;

// A made-up but plausible school: the same plan always gives the same data.
struct DemoSchoolPlan {
    struct Level {
        QString name;
        int sections = 1;
    };

    QString institution;
    QString place;
    QString schoolYear;
    QString term;
    int reservesPerPeriod = 2;
    QList<Level> levels;
    QStringList subjects; // every level sits every subject
    int teachers = 0;
    QDate firstExamDay;     // a Sunday; exams run Sunday to Thursday
    QList<int> slotsPerDay; // time slots of each exam day in turn: 2 or 3
    int proctorsPerExam = 2;

    static DemoSchoolPlan small(); // a middle school: 12 sections, 8 subjects, 30 teachers
    static DemoSchoolPlan large(); // a secondary school: 40 sections, 12 subjects, 120 teachers
    // `factor` copies of the plan's levels and teachers, in the same exam days.
    static DemoSchoolPlan scaled(const DemoSchoolPlan& plan, int factor);

    int sectionCount() const;
};

// Fills a new, empty database through the data module as a user would: the profile, the
// levels with their timetables, the teachers, then the exam rows and a room for every section.
void fillDemoSchool(SchoolData& school, const DemoSchoolPlan& plan);

} // namespace hirasa
