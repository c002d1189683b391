// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduling/ExamTableBuilder.h"

#include "data/Bounds.h"
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/Interaction.h"
#include "data/Schema.h"
#include "data/SchoolData.h"
#include "data/SqlCatalogue.h"
#include "data/StoredValues.h"
#include "data/TimeSlots.h"
#include "data/Transaction.h"
#include "data/Values.h"
#include "scheduling/DutyHistory.h"

namespace hirasa {

namespace {

const char* const builtMessage = "تم تعبئة جدول الامتحانات بـ %d سجل، وتم تثبيت %d فوجاً في جدول  "
                                 "بانتظار التخصيص اليدوي للحجرات.";
const char* const sectionNameFormat = "%s -  %d";
const QString refusal = QStringLiteral("لا يمكن إنشاء جدول الامتحانات: ");
const QString correctAndRetry = QStringLiteral(" صحّحه في جدول الاختبارات ثم أعد المحاولة.");

// Returns the level names that the timetable query yields, one per row.
QStringList timetableLevels(Connection& db) {
    Statement levels(db, QString::fromLatin1(sql::selectTimetableLevels));
    QStringList names;
    while (levels.next())
        names << levels.textValue(QStringLiteral("ClassName"));
    return names;
}

// One exam row as a comparable text: section, subject, date, time slot, invigilators.
QString examKey(const QString& section, const QString& subject, const QDate& date,
                const QString& timeSlot, int requiredProctors) {
    // Fields are joined with the control character 0x1f and the date is in ISO form. Stored and
    // planned rows then give equal keys when their five fields agree, ready for sorting and
    // comparison.
    return QStringList{section, subject, date.toString(Qt::ISODate), timeSlot,
                       QString::number(requiredProctors)}
        .join(QChar(0x1f));
}

QString rangeText(bounds::Range range) {
    return QStringLiteral("عدداً صحيحاً من %1 إلى %2").arg(range.min).arg(range.max);
}

// The slots the rebuild could not read, one line each, the first `listed` of them.
QString unreadableSlotsText(const QStringList& lines) {
    // With 13 lines, the first 10 are shown, followed by one line counting the remaining 3. With
    // 10 or fewer, all of them are shown.
    constexpr int listed = 10;
    QStringList shown = lines.mid(0, listed);
    if (lines.size() > listed)
        shown << QStringLiteral("• و%1 غيرها").arg(lines.size() - listed);
    return QStringLiteral("توقيتات في جدول الاختبارات لم تُفهم فبقيت كما هي، وكل منها فترة "
                          "وحدها (عددها %1):\n%2\nاكتب التوقيت هكذا: %3")
        .arg(lines.size())
        .arg(shown.join(QLatin1Char('\n')), timeslots::leftToRight(timeslots::example()));
}

} // namespace

ExamTableBuilder::ExamTableBuilder(SchoolData& school, Interaction& interaction)
    : m_school(school)
    , m_interaction(interaction)
    , m_sectionCount(school.database(), QString::fromLatin1(sql::selectSectionCount))
    , m_maxSectionNameLength(
          schema::table(QStringLiteral("Papers")).field(QStringLiteral("ClassName"))->size) {}

// A single section keeps the level's name. Otherwise names are numbered from 1 with
// sectionNameFormat, so three sections give names ending in 1, 2 and 3; the level goes through
// UTF-8 because asprintf's %s reads bytes.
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
    const QVariant storedCount = m_sectionCount.next()
                                     ? m_sectionCount.value(QStringLiteral("NumberOfSections"))
                                     : QVariant(1);
    // The statement is reset before any of the throws below, so it is ready for the next level
    // even when this one is refused.
    m_sectionCount.reset();
    // The count must read as a whole number within bounds::sectionsPerLevel. Anything else,
    // including an unreadable value, stops the build with a message naming the stored value and
    // the allowed range.
    const std::optional<qint64> count = stored::wholeNumber(storedCount);
    if (!count || !bounds::sectionsPerLevel.contains(*count))
        throw DatabaseError(
            refusal +
            QStringLiteral("عدد الأفواج الفرعية «%1» للقسم «%2» غير صالح، إذ يجب أن "
                           "يكون %3.")
                .arg(values::toText(storedCount), level, rangeText(bounds::sectionsPerLevel)) +
            correctAndRetry);

    const QStringList names = sectionNames(level, int(*count));
    // Each name is checked against the width of Papers.ClassName from the schema, so an overlong
    // name refuses the build before anything is written.
    for (const QString& name : names) {
        if (name.size() > m_maxSectionNameLength)
            throw DatabaseError(refusal +
                                QStringLiteral("اسم القسم «%1» للمستوى «%2» أطول من %3 حرفاً. "
                                               "اختصر اسم المستوى ثم أعد المحاولة.")
                                    .arg(name, level)
                                    .arg(m_maxSectionNameLength));
    }
    return names;
}

QList<ExamTableBuilder::PlannedExam>
ExamTableBuilder::plannedExams(const QHash<QString, QStringList>& sectionsByLevel,
                               QStringList& unreadableSlots) {
    // Dates and invigilator counts are checked row by row, and the first bad row throws.
    // Unreadable slots are only collected, never refused.
    Statement timetable(m_school.database(), QString::fromLatin1(sql::selectTimetable));
    QList<PlannedExam> exams;
    while (timetable.next()) {
        const QString level = timetable.textValue(QStringLiteral("ClassName"));
        const QString subject = timetable.textValue(QStringLiteral("SubjectName"));
        const QVariant storedDate = timetable.value(QStringLiteral("ExamDate"));
        const std::optional<QDate> date = stored::date(storedDate);
        if (!date)
            throw DatabaseError(refusal +
                                QStringLiteral("تاريخ امتحان مادة «%1» للقسم «%2» ليس تاريخاً "
                                               "صالحاً: «%3».")
                                    .arg(subject, level, values::toText(storedDate)) +
                                correctAndRetry);
        const QVariant storedProctors = timetable.value(QStringLiteral("RequiredProctors"));
        const std::optional<qint64> proctors = stored::wholeNumber(storedProctors);
        if (!proctors || !bounds::invigilatorsPerExam.contains(*proctors))
            throw DatabaseError(refusal +
                                QStringLiteral("عدد الحراس «%1» لمادة «%2» للقسم «%3» غير "
                                               "صالح، إذ يجب أن يكون %4.")
                                    .arg(values::toText(storedProctors), subject, level,
                                         rangeText(bounds::invigilatorsPerExam)) +
                                correctAndRetry);
        // Two spellings of one hour make one period; a slot that does not read stays as stored.
        const QString storedSlot = timetable.textValue(QStringLiteral("TimeSlot"));
        const std::optional<QString> slot = timeslots::normalised(storedSlot);
        // A blank slot is not reported as unreadable, though it is still stored as it was read.
        if (!slot && !storedSlot.trimmed().isEmpty())
            unreadableSlots << QStringLiteral("• «%1»، المادة «%2»، القسم «%3»")
                                   .arg(timeslots::leftToRight(storedSlot), subject, level);
        // A level missing from sectionsByLevel gives an empty section list, so that exam produces
        // no rows.
        exams.append({sectionsByLevel.value(level), subject, *date, slot.value_or(storedSlot),
                      int(*proctors)});
    }
    return exams;
}

// Builds the keys a rebuild would insert and compares them with the stored exam rows. Any stored
// value the rebuild would refuse makes the result false instead of throwing.
bool ExamTableBuilder::examRowsMatchTimetable() {
    Connection& db = m_school.database();
    QStringList planned;
    try {
        QHash<QString, QStringList> sectionsByLevel;
        for (const QString& level : timetableLevels(db))
            sectionsByLevel.insert(level, sectionsOf(level));
        QStringList unreadableSlots; // the rebuild lists them; here they only have to match
        for (const PlannedExam& exam : plannedExams(sectionsByLevel, unreadableSlots)) {
            for (const QString& section : exam.sections)
                planned << examKey(section, exam.subject, exam.date, exam.timeSlot,
                                   exam.requiredProctors);
        }
    } catch (const DatabaseError&) {
        return false;
    }
    QStringList stored;
    Statement rows(db, QString::fromLatin1(sql::selectExamsByPeriod));
    while (rows.next())
        stored << examKey(
            rows.textValue(QStringLiteral("ClassName")), rows.textValue(QStringLiteral("Subject")),
            rows.dateValue(QStringLiteral("ExamDate")), rows.textValue(QStringLiteral("TimeSlot")),
            rows.intValue(QStringLiteral("RequiredProctors")));
    // Sorting both lists makes the comparison ignore row order while still counting duplicate
    // rows.
    planned.sort();
    stored.sort();
    return planned == stored;
}

ExamTableCounts ExamTableBuilder::populatePapersTable() {
    Connection& db = m_school.database();
    ExamTableCounts counts;
    // Nothing is deleted or inserted until every check below has passed. All the writes run inside
    // this transaction, committed only at the end.
    Transaction transaction(db);

    // Every stored value is read and checked before anything changes.
    QStringList roomSections;
    QHash<QString, QStringList> sectionsByLevel;
    for (const QString& level : timetableLevels(db)) {
        const QStringList sections = sectionsOf(level);
        roomSections << sections;
        sectionsByLevel.insert(level, sections);
    }
    QStringList unreadableSlots;
    const QList<PlannedExam> exams = plannedExams(sectionsByLevel, unreadableSlots);

    // Both tables are emptied before they are refilled, so no row from an earlier build survives.
    Statement(db, QString::fromLatin1(sql::deleteAllExams)).execute();
    Statement(db, QString::fromLatin1(sql::deleteAllRoomMapping)).execute();

    Statement insertRoom(db, QString::fromLatin1(sql::insertRoomMappingRow));
    for (const QString& section : std::as_const(roomSections)) {
        insertRoom.bindText(QStringLiteral(":CN"), section);
        insertRoom.execute();
        // One room-mapping row is added per section, left for a room to be set by hand.
        ++counts.sections;
    }

    Statement insertExam(db, QString::fromLatin1(sql::insertExam));
    for (const PlannedExam& exam : exams) {
        insertExam.bindText(QStringLiteral(":Subj"), exam.subject);
        insertExam.bindDate(QStringLiteral(":EDate"), exam.date);
        insertExam.bindText(QStringLiteral(":ETime"), exam.timeSlot);
        insertExam.bindInt(QStringLiteral(":NProctors"), exam.requiredProctors);
        // Subject, date, slot and invigilator count stay bound for the exam; only the class
        // changes. An exam of a level with two sections therefore inserts two rows.
        for (const QString& section : exam.sections) {
            insertExam.bindText(QStringLiteral(":Class"), section);
            insertExam.execute();
            ++counts.examRows;
        }
    }
    // This call runs before commit, so it belongs to the same transaction as the rebuilt tables.
    DutyHistory(db).endAfterRebuild();
    transaction.commit();

    // The room window edits roomMapping in place, so it must not keep the rows just replaced.
    for (Dataset* shown : {m_school.assignments, m_school.roomMapping, m_school.teachers}) {
        // Datasets that do not exist or are not open are skipped; the others reload to show the
        // rebuilt rows.
        if (shown && shown->isOpen())
            shown->refresh();
    }
    // These messages come only after a commit. A refused build throws DatabaseError before
    // reaching them and informs nothing.
    m_interaction.inform(QString::asprintf(builtMessage, counts.examRows, counts.sections));
    if (!unreadableSlots.isEmpty())
        m_interaction.inform(unreadableSlotsText(unreadableSlots));
    return counts;
}

} // namespace hirasa
