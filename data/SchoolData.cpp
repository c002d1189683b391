#include "data/SchoolData.h"

#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/SqlCatalogue.h"

#include <QFile>
#include <QFileInfo>

namespace hirasa {

namespace {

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
    if (QFileInfo::exists(path)) {
        db.open(path, key, Connection::OpenMode::ExistingOnly);
        return;
    }
    db.open(path, key, Connection::OpenMode::CreateIfMissing);
    try {
        schema::create(db);
    } catch (...) {
        db.close();
        QFile::remove(path);
        throw;
    }
}

} // namespace

SchoolData::SchoolData(const DatabaseSettings& settings, QObject* parent)
    : QObject(parent)
    , updateQuery(m_database) {
    setObjectName(QStringLiteral("school"));
    openNewOrExisting(m_database, settings.resolvedPath(), settings.key);
    schema::ensureDutyChanges(m_database);

    auto make = [this](const char* name) {
        return new Dataset(m_database, QLatin1String(name), this);
    };
    levels = make("levels");
    levels->setTable(QStringLiteral("Classes"),
                     {QStringLiteral("ClassName"), QStringLiteral("NumberOfSections"),
                      QStringLiteral("ClassID")});
    levelTimetable = make("levelTimetable");
    levelTimetable->setTable(QStringLiteral("Papers_Schedule_Template"),
                             {QStringLiteral("TemplateID"), QStringLiteral("ClassName"),
                              QStringLiteral("SubjectName"), QStringLiteral("ExamDate"),
                              QStringLiteral("TimeSlot"), QStringLiteral("RequiredProctors"),
                              QStringLiteral("id_classe")},
                             QStringLiteral("id_classe, ClassName, TemplateID"));
    levelTimetable->setMasterLink(levels, {QStringLiteral("ClassID"), QStringLiteral("ClassName")},
                                  {QStringLiteral("id_classe"), QStringLiteral("ClassName")});
    teachers = make("teachers");
    teachers->setTable(QStringLiteral("Teachers"),
                       {QStringLiteral("TeacherID"), QStringLiteral("FullName"),
                        QStringLiteral("Specialty"), QStringLiteral("UsageCount"),
                        QStringLiteral("DayOff")});
    subjects = make("subjects");
    subjects->setQuery(QString::fromUtf8(sql::selectDistinctSubjects),
                       {{QStringLiteral("Subject"), FieldType::Text, 50}});
    assignments = make("assignments");
    assignments->setQuery(QString::fromUtf8(sql::assignmentsQuery), assignmentFields());
    roomMapping = make("roomMapping");
    roomMapping->setTable(QStringLiteral("Fixed_Room_Mapping"),
                          {QStringLiteral("ClassName"), QStringLiteral("RoomID")});
    profile = make("profile");
    profile->setTable(QStringLiteral("profil"),
                      {QStringLiteral("nom_ecol"), QStringLiteral("wilaya"),
                       QStringLiteral("mawsim"), QStringLiteral("fasl"), QStringLiteral("resrv"),
                       QStringLiteral("show_sal"), QStringLiteral("show_jop")});

    reportAssignments = make("reportAssignments");
    reportAssignments->setQuery(QString::fromUtf8(sql::teacherAssignmentsQuery),
                                teacherAssignmentFields());
    reportSections = make("reportSections");
    reportSections->setTable(QStringLiteral("Fixed_Room_Mapping"),
                             {QStringLiteral("ClassName"), QStringLiteral("RoomID")});
    reportSectionExams = make("reportSectionExams");
    reportSectionExams->setTable(QStringLiteral("Papers"),
                                 {QStringLiteral("ExamID"), QStringLiteral("ClassName"),
                                  QStringLiteral("Subject"), QStringLiteral("ExamDate"),
                                  QStringLiteral("TimeSlot"), QStringLiteral("RequiredProctors"),
                                  QStringLiteral("sal_n")},
                                 QStringLiteral("ClassName, ExamDate, TimeSlot, ExamID"));
    reportSectionExams->setMasterLink(reportSections, {QStringLiteral("ClassName")},
                                      {QStringLiteral("ClassName")});

    for (Dataset* d :
         {levels, levelTimetable, teachers, subjects, assignments, roomMapping, profile})
        d->open();
}

SchoolData::~SchoolData() = default;

} // namespace hirasa
