#pragma once

#include "data/Connection.h"
#include "data/Settings.h"
#include "data/UpdateQuery.h"

#include <QObject>
#include <memory>

namespace hirasa {

class Dataset;

// The data module: the program's connection and its standing datasets, named as the windows
// and reports bind to them. Creating it connects (making a new encrypted database with the
// seven tables when the file does not exist yet) and opens the standing datasets in their
// order; a missing table or field makes creation fail with a clear error.
class Tconn : public QObject {
    Q_OBJECT
    Connection m_database; // first: everything below uses it

public:
    explicit Tconn(const DatabaseSettings& settings, QObject* parent = nullptr);
    ~Tconn() override;

    Connection& database() { return m_database; } // ABSDatabase1

    // Standing datasets, open from creation on.
    Dataset* tblClasses = nullptr; // Classes: ClassName, NumberOfSections, ClassID
    Dataset* tblSubject = nullptr; // Papers_Schedule_Template, detail of tblClasses
    Dataset* Teachers = nullptr;   // TeacherID, FullName, Specialty, UsageCount, DayOff
    Dataset* QSubject = nullptr;   // distinct timetable subjects, column Subject
    Dataset* ABSQuery1 = nullptr;  // the assignments query of the main grid
    Dataset* Tabsal = nullptr;     // Fixed_Room_Mapping: ClassName, RoomID
    Dataset* Tabprofil = nullptr;  // profil, all seven fields

    // Report datasets, closed until a report needs them.
    Dataset* ABSQuery2 = nullptr; // each teacher's assignments
    Dataset* ABSTable1 = nullptr; // Fixed_Room_Mapping, insertion order
    Dataset* ABSTable2 = nullptr; // Papers of ABSTable1's current section, by date and slot

    UpdateQuery QryUpdate;

    // The dataset behind a data source name (DataSClasses, DataSSubject, DataSTeachers,
    // SSubject, DataSource1, DataTabsal, Dataprofil, DataSource2, DataSource3); nullptr if
    // unknown.
    Dataset* dataSource(const QString& name) const;
};

} // namespace hirasa
