/*
 * Opens or creates the program's database and builds its named datasets over it, each bound to a
 * table or a fixed query with its field list. The constructor first connects, creating the file
 * and its schema when none exists. It then defines every dataset, links the two detail datasets to
 * their masters and opens only the standing ones, masters before details. dataSource maps the
 * names that windows and reports use onto these dataset members. The update query shares the same
 * connection, which must be built before it.
 */
#include "data/Tconn.h"

#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/SqlCatalogue.h"

#include <QFile>
#include <QFileInfo>

namespace hirasa {

namespace {

// Built once on first call and then shared: the columns of the assignments query, each with its
// type and, for text, its width.
const QList<FieldDef>& assignmentFields() {
    static const QList<FieldDef> fields = {
        {QStringLiteral("ExamDate"), FieldType::Date},
        {QStringLiteral("TimeSlot"), FieldType::Text, 20},
        {QStringLiteral("ClassName"), FieldType::Text, 50},
        {QStringLiteral("Subject"), FieldType::Text, 50},
        {QStringLiteral("FullName"), FieldType::Text, 100},
        {QStringLiteral("sal_n"), FieldType::Text, 50},
        {QStringLiteral("Role"), FieldType::Text, 20},
    };
    return fields;
}

// The same kind of list for the per-teacher query, led by FullName and TeacherID.
const QList<FieldDef>& teacherAssignmentFields() {
    static const QList<FieldDef> fields = {
        {QStringLiteral("FullName"), FieldType::Text, 100},
        {QStringLiteral("TeacherID"), FieldType::Integer},
        {QStringLiteral("ExamDate"), FieldType::Date},
        {QStringLiteral("TimeSlot"), FieldType::Text, 20},
        {QStringLiteral("ClassName"), FieldType::Text, 50},
        {QStringLiteral("sal_n"), FieldType::Text, 50},
        {QStringLiteral("Subject"), FieldType::Text, 50},
        {QStringLiteral("Role"), FieldType::Text, 20},
    };
    return fields;
}

void openNewOrExisting(Connection& db, const QString& path, const QString& key) {
    // An existing file is opened as it is and never given a schema.
    if (QFileInfo::exists(path)) {
        db.open(path, key, Connection::OpenMode::ExistingOnly);
        return;
    }
    db.open(path, key, Connection::OpenMode::CreateIfMissing);
    // A failed schema build closes the connection and deletes the new file before rethrowing, so
    // the next start creates it again instead of opening a half-built database.
    try {
        schema::create(db);
    } catch (...) {
        db.close();
        QFile::remove(path);
        throw;
    }
}

} // namespace

Tconn::Tconn(const DatabaseSettings& settings, QObject* parent)
    : QObject(parent)
    , QryUpdate(m_database) {
    setObjectName(QStringLiteral("conn"));
    openNewOrExisting(m_database, settings.resolvedPath(), settings.key);

    // Each dataset gets the shared connection and this object as its parent.
    auto make = [this](const char* name) {
        return new Dataset(m_database, QLatin1String(name), this);
    };
    tblClasses = make("tblClasses");
    tblClasses->setTable(QStringLiteral("Classes"),
                         {QStringLiteral("ClassName"), QStringLiteral("NumberOfSections"),
                          QStringLiteral("ClassID")});
    tblSubject = make("tblSubject");
    tblSubject->setTable(QStringLiteral("Papers_Schedule_Template"),
                         {QStringLiteral("TemplateID"), QStringLiteral("ClassName"),
                          QStringLiteral("SubjectName"), QStringLiteral("ExamDate"),
                          QStringLiteral("TimeSlot"), QStringLiteral("RequiredProctors"),
                          QStringLiteral("id_classe")},
                         QStringLiteral("id_classe, ClassName, TemplateID"));
    // The detail follows its master's current row by two fields: ClassID to id_classe and
    // ClassName to ClassName.
    tblSubject->setMasterLink(tblClasses, {QStringLiteral("ClassID"), QStringLiteral("ClassName")},
                              {QStringLiteral("id_classe"), QStringLiteral("ClassName")});
    Teachers = make("Teachers");
    Teachers->setTable(QStringLiteral("Teachers"),
                       {QStringLiteral("TeacherID"), QStringLiteral("FullName"),
                        QStringLiteral("Specialty"), QStringLiteral("UsageCount"),
                        QStringLiteral("DayOff")});
    QSubject = make("QSubject");
    QSubject->setQuery(QString::fromUtf8(sql::selectDistinctSubjects),
                       {{QStringLiteral("Subject"), FieldType::Text, 50}});
    ABSQuery1 = make("ABSQuery1");
    ABSQuery1->setQuery(QString::fromUtf8(sql::assignmentsQuery), assignmentFields());
    Tabsal = make("Tabsal");
    Tabsal->setTable(QStringLiteral("Fixed_Room_Mapping"),
                     {QStringLiteral("ClassName"), QStringLiteral("RoomID")});
    Tabprofil = make("Tabprofil");
    Tabprofil->setTable(QStringLiteral("profil"),
                        {QStringLiteral("nom_ecol"), QStringLiteral("wilaya"),
                         QStringLiteral("mawsim"), QStringLiteral("fasl"), QStringLiteral("resrv"),
                         QStringLiteral("show_sal"), QStringLiteral("show_jop")});

    ABSQuery2 = make("ABSQuery2");
    ABSQuery2->setQuery(QString::fromUtf8(sql::teacherAssignmentsQuery), teacherAssignmentFields());
    ABSTable1 = make("ABSTable1");
    ABSTable1->setTable(QStringLiteral("Fixed_Room_Mapping"),
                        {QStringLiteral("ClassName"), QStringLiteral("RoomID")});
    ABSTable2 = make("ABSTable2");
    ABSTable2->setTable(QStringLiteral("Papers"),
                        {QStringLiteral("ExamID"), QStringLiteral("ClassName"),
                         QStringLiteral("Subject"), QStringLiteral("ExamDate"),
                         QStringLiteral("TimeSlot"), QStringLiteral("RequiredProctors"),
                         QStringLiteral("sal_n")},
                        QStringLiteral("ClassName, ExamDate, TimeSlot, ExamID"));
    // ABSTable2 shows the Papers of the class in ABSTable1's current row.
    ABSTable2->setMasterLink(ABSTable1, {QStringLiteral("ClassName")},
                             {QStringLiteral("ClassName")});

    // Masters are opened before their details; ABSQuery2, ABSTable1 and ABSTable2 stay closed
    // here.
    for (Dataset* d : {tblClasses, tblSubject, Teachers, QSubject, ABSQuery1, Tabsal, Tabprofil})
        d->open();
}

Tconn::~Tconn() = default;

Dataset* Tconn::dataSource(const QString& name) const {
    // Built once: each name is paired with a pointer to member, so the lookup returns whatever
    // pointer the member holds at the time of the call.
    static const QList<std::pair<QString, Dataset* Tconn::*>> sources = {
        {QStringLiteral("DataSClasses"), &Tconn::tblClasses},
        {QStringLiteral("DataSSubject"), &Tconn::tblSubject},
        {QStringLiteral("DataSTeachers"), &Tconn::Teachers},
        {QStringLiteral("SSubject"), &Tconn::QSubject},
        {QStringLiteral("DataSource1"), &Tconn::ABSQuery1},
        {QStringLiteral("DataTabsal"), &Tconn::Tabsal},
        {QStringLiteral("Dataprofil"), &Tconn::Tabprofil},
        {QStringLiteral("DataSource2"), &Tconn::ABSTable1},
        {QStringLiteral("DataSource3"), &Tconn::ABSTable2},
    };
    // Names compare exactly and case-sensitively; ABSQuery2 has no name and cannot be reached this
    // way.
    for (const auto& [sourceName, member] : sources) {
        if (sourceName == name)
            return this->*member;
    }
    return nullptr;
}

} // namespace hirasa
