// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/SchoolData.h"

#include "data/DatabaseBackup.h"
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/SqlCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hirasa {

namespace {

// The columns of the rows sql::assignmentsQuery yields, handed to setQuery with its text. The list
// is a function-local static, built on the first call and then returned by reference to every
// caller.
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

// Like assignmentFields(), plus the TeacherID column that sql::teacherAssignmentsQuery also
// selects.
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

// The name a new database is built under until it is complete, beside the final file.
QString partialPath(const QString& path) {
    // For example, "/x/school.db" is built as "/x/school.db.creating".
    return path + QStringLiteral(".creating");
}

// Whatever a creation interrupted by a crash left behind, with the engine's journal.
void removePartial(const QString& partial) {
    // QFile::remove returns false when a file is missing, and that is ignored, so a clean folder
    // passes through unchanged.
    QFile::remove(partial);
    // For the example above this removes "/x/school.db.creating-journal".
    QFile::remove(partial + QStringLiteral("-journal"));
}

} // namespace

// updateQuery is built with m_database, which is constructed first because it is declared before
// updateQuery.
SchoolData::SchoolData(const DatabaseSettings& settings, QObject* parent)
    : QObject(parent)
    , updateQuery(m_database) {
    setObjectName(QStringLiteral("school"));
    const QString path = settings.resolvedPath();
    backup::removeLeftovers(path);
    // A missing file is made complete under its final name before the open below. The open uses
    // ExistingOnly, unlike the CreateIfMissing that createDatabase uses on the temporary file.
    if (!QFileInfo::exists(path))
        createDatabase(settings);
    m_database.open(path, settings.key, Connection::OpenMode::ExistingOnly);
    // This runs on every open, so a file made before DutyChanges or Absences existed gains them
    // here.
    schema::ensureExtraTables(m_database);

    // Each Dataset gets this school object as its parent argument and the given text as its name.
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
    // The key lists pair up by position: ClassID with id_classe and ClassName with ClassName. The
    // timetable rows follow the current level.
    levelTimetable->setMasterLink(levels, {QStringLiteral("ClassID"), QStringLiteral("ClassName")},
                                  {QStringLiteral("id_classe"), QStringLiteral("ClassName")});
    teachers = make("teachers");
    teachers->setTable(QStringLiteral("Teachers"),
                       {QStringLiteral("TeacherID"), QStringLiteral("FullName"),
                        QStringLiteral("Specialty"), QStringLiteral("UsageCount"),
                        QStringLiteral("DayOff")});
    subjects = make("subjects");
    // A single Text column of size 50, which is the "Subject" alias in the query text.
    subjects->setQuery(QString::fromUtf8(sql::selectSpecialtyChoices),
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

    // The three report datasets are set up here but are left out of the open loop below and out of
    // reload().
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
    // A section's exams are the Papers rows whose ClassName equals reportSections' current
    // ClassName, in the order given above.
    reportSectionExams->setMasterLink(reportSections, {QStringLiteral("ClassName")},
                                      {QStringLiteral("ClassName")});

    // Opens the seven standing datasets in this order, with levels before its detail
    // levelTimetable.
    for (Dataset* d :
         {levels, levelTimetable, teachers, subjects, assignments, roomMapping, profile})
        d->open();
}

SchoolData::~SchoolData() = default;

void SchoolData::createDatabase(const DatabaseSettings& settings,
                                const std::function<void(SchoolData&)>& fill) {
    const QString path = settings.resolvedPath();
    if (QFileInfo::exists(path))
        throw DatabaseError(QStringLiteral("ملف قاعدة البيانات موجود من قبل ولن يُستبدل:\n%1")
                                .arg(QDir::toNativeSeparators(path)));
    const QString partial = partialPath(path);
    // Clears what an interrupted earlier creation left, so the CreateIfMissing open below starts
    // on a new file.
    removePartial(partial);
    try {
        {
            Connection database;
            database.open(partial, settings.key, Connection::OpenMode::CreateIfMissing);
            schema::create(database);
            schema::ensureExtraTables(database);
        }
        // The constructor finds the temporary file already existing, so it opens it rather than
        // calling createDatabase again. fill then works on the full set of datasets.
        if (fill) {
            DatabaseSettings partialSettings = settings;
            partialSettings.file = partial;
            SchoolData school(partialSettings);
            fill(school);
        }
        // Never over a file that appeared meanwhile.
        if (!QFile::rename(partial, path))
            throw DatabaseError(QStringLiteral("تعذر إنشاء ملف قاعدة البيانات:\n%1")
                                    .arg(QDir::toNativeSeparators(path)));
    } catch (const DatabaseError& e) {
        // For example, a message naming "/x/school.db.creating" is rethrown naming "/x/school.db".
        // The temporary files are removed first.
        removePartial(partial);
        // The user knows the file by its final name only.
        throw DatabaseError(
            QString(e.message())
                .replace(QDir::toNativeSeparators(partial), QDir::toNativeSeparators(path)));
    } catch (...) {
        // Any other exception also removes the temporary files and is rethrown unchanged.
        removePartial(partial);
        throw;
    }
}

// Only standing datasets that are open are refreshed. The report datasets are left as they are.
void SchoolData::reload() {
    for (Dataset* d :
         {levels, levelTimetable, teachers, subjects, assignments, roomMapping, profile}) {
        if (d->isOpen())
            d->refresh();
    }
}

} // namespace hirasa
