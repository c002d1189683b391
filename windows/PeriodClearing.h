// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace hirasa {

class Interaction;
class SchoolData;

// The settings window's side of the two maintenance actions that empty tables for a new
// examination period (clearing::): an action that would remove nothing says so; otherwise it asks
// first and, on Yes, the action keeps a copy of the database file, empties its tables in one
// transaction (the levels question in between included) and this says where the copy is.
class PeriodClearing {
public:
    PeriodClearing(SchoolData& school, Interaction& interaction);

    // The teachers and their assignments, with the history of hand changes to them.
    void clearTeachers();
    // The timetable, the exam rows and the room mapping, and the levels when asked to.
    void clearSubjects();

private:
    bool confirm(const QString& question);
    void reportCopy(const QString& copy);

    SchoolData& m_school;
    Interaction& m_interaction;
};

} // namespace hirasa
