#include "scheduling/ExamTableBuilder.h"

#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/Interaction.h"
#include "data/Schema.h"
#include "data/SchoolData.h"
#include "data/SqlCatalogue.h"
#include "data/Transaction.h"

namespace hirasa {

namespace {

const char* const builtMessage = "تم تعبئة جدول الامتحانات بـ %d سجل، وتم تثبيت %d فوجاً في جدول  "
                                 "بانتظار التخصيص اليدوي للحجرات.";
const char* const sectionNameFormat = "%s -  %d";

QStringList timetableLevels(Connection& db) {
    Statement levels(db, QString::fromLatin1(sql::selectTimetableLevels));
    QStringList names;
    while (levels.next())
        names << levels.textValue(QStringLiteral("ClassName"));
    return names;
}

} // namespace

ExamTableBuilder::ExamTableBuilder(SchoolData& school, Interaction& interaction)
    : m_school(school)
    , m_interaction(interaction)
    , m_sectionCount(school.database(), QString::fromLatin1(sql::selectSectionCount))
    , m_maxSectionNameLength(
          schema::table(QStringLiteral("Papers")).field(QStringLiteral("ClassName"))->size) {}

QStringList ExamTableBuilder::sectionNames(const QString& level, int sectionCount) {
    if (sectionCount == 1)
        return {level};
    QStringList names;
    const QByteArray levelUtf8 = level.toUtf8();
    for (int i = 1; i <= sectionCount; ++i)
        names << QString::asprintf(sectionNameFormat, levelUtf8.constData(), i);
    return names;
}

QStringList ExamTableBuilder::sectionsOf(const QString& level) {
    m_sectionCount.bindText(QStringLiteral(":CN"), level);
    // A level missing from Classes counts as one section; with duplicates the first row decides.
    const int count =
        m_sectionCount.next() ? m_sectionCount.intValue(QStringLiteral("NumberOfSections")) : 1;
    m_sectionCount.reset();

    const QStringList names = sectionNames(level, count);
    for (const QString& name : names) {
        if (name.size() > m_maxSectionNameLength)
            throw DatabaseError(
                QStringLiteral("لا يمكن إنشاء جدول الامتحانات: اسم القسم «%1» للمستوى «%2» "
                               "أطول من %3 حرفاً. اختصر اسم المستوى ثم أعد المحاولة.")
                    .arg(name, level)
                    .arg(m_maxSectionNameLength));
    }
    return names;
}

ExamTableCounts ExamTableBuilder::populatePapersTable() {
    Connection& db = m_school.database();
    ExamTableCounts counts;
    Transaction transaction(db);

    Statement(db, QString::fromLatin1(sql::deleteAllExams)).execute();
    Statement(db, QString::fromLatin1(sql::deleteAllRoomMapping)).execute();

    Statement insertRoom(db, QString::fromLatin1(sql::insertRoomMappingRow));
    for (const QString& level : timetableLevels(db)) {
        for (const QString& section : sectionsOf(level)) {
            insertRoom.bindText(QStringLiteral(":CN"), section);
            insertRoom.execute();
            ++counts.sections;
        }
    }

    Statement timetable(db, QString::fromLatin1(sql::selectTimetable));
    Statement insertExam(db, QString::fromLatin1(sql::insertExam));
    while (timetable.next()) {
        insertExam.bindText(QStringLiteral(":Subj"),
                            timetable.textValue(QStringLiteral("SubjectName")));
        insertExam.bindDate(QStringLiteral(":EDate"),
                            timetable.dateValue(QStringLiteral("ExamDate")));
        insertExam.bindText(QStringLiteral(":ETime"),
                            timetable.textValue(QStringLiteral("TimeSlot")));
        insertExam.bindInt(QStringLiteral(":NProctors"),
                           timetable.intValue(QStringLiteral("RequiredProctors")));
        for (const QString& section :
             sectionsOf(timetable.textValue(QStringLiteral("ClassName")))) {
            insertExam.bindText(QStringLiteral(":Class"), section);
            insertExam.execute();
            ++counts.examRows;
        }
    }
    timetable.reset();
    transaction.commit();

    // The room window edits roomMapping in place, so it must not keep the rows just replaced.
    for (Dataset* shown : {m_school.assignments, m_school.roomMapping}) {
        if (shown && shown->isOpen())
            shown->refresh();
    }
    m_interaction.inform(QString::asprintf(builtMessage, counts.examRows, counts.sections));
    return counts;
}

} // namespace hirasa
