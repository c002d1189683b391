// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Statement.h"

#include <QHash>
#include <QStringList>

namespace hirasa {

class Interaction;
class SchoolData;

struct ExamTableCounts {
    int examRows = 0;
    int sections = 0;
};

// Expands the timetable of every level into one exam row per timetable row and class section,
// and refills the room mapping with one room-less row per class section.
class ExamTableBuilder {
public:
    ExamTableBuilder(SchoolData& school, Interaction& interaction);

    // Rebuilds Papers and Fixed_Room_Mapping in one transaction, re-reads the datasets that
    // show them and reports both counts. A failure throws and leaves both tables as they were;
    // a stored value it cannot build on is refused before anything changes, with a message
    // naming the level: a section count that is not a whole number within
    // bounds::sectionsPerLevel, a number of invigilators not within
    // bounds::invigilatorsPerExam, an exam date that is not a date (a missing one reads as the
    // zero date) or a section name too long for Papers.ClassName. Each exam row gets its
    // timetable slot in the one stored form; a slot that does not read is copied as it is and,
    // after the counts, listed once with its level and subject. The duties of the replaced
    // rows go with them and the history of hand changes ends (DutyHistory::endAfterRebuild).
    ExamTableCounts populatePapersTable();

    // True when the stored exam rows are the ones a rebuild would write now from the levels,
    // their sections and the timetable. A timetable the rebuild would refuse matches nothing.
    // Read from the file, so it holds across a restart.
    bool examRowsMatchTimetable();

    // "L" for one section, "L -  1" .. "L -  n" for more, none for a count of 0 or less.
    static QStringList sectionNames(const QString& level, int sectionCount);

private:
    // One timetable row, checked, with the sections it is held in.
    struct PlannedExam {
        QStringList sections;
        QString subject;
        QDate date;
        QString timeSlot;
        int requiredProctors = 0;
    };

    QStringList sectionsOf(const QString& level);
    // The timetable rows, each held in the sections of its level (`sectionsByLevel`, read once
    // for every level the timetable names); a line for each slot that does not read is added
    // to `unreadableSlots`.
    QList<PlannedExam> plannedExams(const QHash<QString, QStringList>& sectionsByLevel,
                                    QStringList& unreadableSlots);

    SchoolData& m_school;
    Interaction& m_interaction;
    Statement m_sectionCount;
    int m_maxSectionNameLength;
};

} // namespace hirasa
