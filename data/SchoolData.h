// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Connection.h"
#include "data/Settings.h"
#include "data/UpdateQuery.h"

#include <QObject>
#include <functional>
#include <memory>

namespace hirasa {

class Dataset;

// The data module: the program's connection and its standing datasets, named as the windows
// and reports bind to them. Creating it connects (making a new encrypted database with the
// seven tables through createDatabase() when the file does not exist yet, and adding the table
// of hand changes to the schedule when the file lacks it) and opens the standing datasets in
// their order; a missing table or field makes creation fail with a clear error.
class SchoolData : public QObject {
    Q_OBJECT
    Connection m_database; // first: everything below uses it

public:
    explicit SchoolData(const DatabaseSettings& settings, QObject* parent = nullptr);
    ~SchoolData() override;

    Connection& database() { return m_database; }

    // Makes a new database file at the settings' path, all or nothing: the tables, their
    // indexes, the empty profile row and whatever `fill` adds are built under a temporary name
    // beside it, which is renamed into place only when complete. After a crash there is no file
    // or a complete one; a temporary file left by a crash is removed by the next creation.
    // Refuses to replace an existing file.
    static void createDatabase(const DatabaseSettings& settings,
                               const std::function<void(SchoolData&)>& fill = {});

    // Reads every open standing dataset again (after the file's content was replaced);
    // pending edits are dropped.
    void reload();

    // Standing datasets, open from creation on.
    Dataset* levels = nullptr;         // Classes: ClassName, NumberOfSections, ClassID
    Dataset* levelTimetable = nullptr; // Papers_Schedule_Template, detail of levels
    Dataset* teachers = nullptr;       // TeacherID, FullName, Specialty, UsageCount, DayOff
    Dataset* subjects = nullptr;       // timetable subjects, then other stored specialties
    Dataset* assignments = nullptr;    // the assignments query of the main grid
    Dataset* roomMapping = nullptr;    // Fixed_Room_Mapping: ClassName, RoomID
    Dataset* profile = nullptr;        // profil, all seven fields

    // Report datasets, closed until a report needs them.
    Dataset* reportAssignments = nullptr; // each teacher's assignments
    Dataset* reportSections = nullptr;    // Fixed_Room_Mapping, insertion order
    Dataset* reportSectionExams =
        nullptr; // Papers of reportSections' current section, by date and slot

    UpdateQuery updateQuery;
};

} // namespace hirasa
