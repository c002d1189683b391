#pragma once

#include <QString>

namespace hirasa {

class Interaction;
class SchoolData;

// The two maintenance actions that empty tables for a new examination period. Each asks first;
// on Yes it keeps a copy of the database file, empties its tables in one transaction (all or
// nothing, the question in between included), re-reads the datasets that show them and says
// where the copy is.
class PeriodClearing {
public:
    PeriodClearing(SchoolData& school, Interaction& interaction);

    // The teachers and their assignments, with the history of hand changes to them.
    void clearTeachers();
    // The timetable, the exam rows and the room mapping, and the levels when asked to.
    void clearSubjects();

private:
    bool confirm(const QString& question);
    QString keepCopy();
    void execute(const char* statement);

    SchoolData& m_school;
    Interaction& m_interaction;
};

} // namespace hirasa
