// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/SchoolData.h"
#include "data/Statement.h"
#include "scheduling/ExamTableBuilder.h"
#include "support/RecordingInteraction.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace hirasa;

namespace {

// Builds the exact report text expected after a successful rebuild, with the exam-row count and
// the section count filled in through %d. The tests compare it character for character, so its
// spacing must match the builder's text.
QString builtMessage(int rows, int sections) {
    return QString::asprintf("تم تعبئة جدول الامتحانات بـ %d سجل، وتم تثبيت %d فوجاً في جدول  "
                             "بانتظار التخصيص اليدوي للحجرات.",
                             rows, sections);
}

// A database with levels and timetable rows, and a way to look at what the rebuild left.
struct School {
    // Fresh database for each test. Its settings are handed to SchoolData here, and reused further
    // down to open a second SchoolData on the same file.
    test::TestDatabase db;
    // Members are initialised in declaration order, so db is already built when its settings are
    // read here; moving this line above db would read an unconstructed object.
    SchoolData school{db.settings};
    // Records every message the builder reports, so tests can compare the last text or count how
    // many reports a run made.
    test::RecordingInteraction ui;

    // Adds one level to Classes. The section count is a QVariant so tests can store null, text,
    // fractions or out-of-range numbers and see how the builder treats them.
    void level(const QString& name, const QVariant& sections) {
        Statement st(
            school.database(),
            QStringLiteral("INSERT INTO Classes (ClassName, NumberOfSections) VALUES (:n, :s)"));
        st.bindText(QStringLiteral("n"), name);
        st.bindValue(QStringLiteral("s"), sections);
        st.execute();
    }
    // Adds one timetable row, by default Maths on 2025-06-10 at 08:00 with 2 invigilators. Date
    // and invigilators are QVariants so a test can store nulls there.
    void timetableRow(const QString& level, const QString& subject = QStringLiteral("Maths"),
                      const QVariant& date = QDate(2025, 6, 10), const QVariant& proctors = 2,
                      const QString& slot = QStringLiteral("08:00")) {
        Statement st(school.database(),
                     QStringLiteral("INSERT INTO Papers_Schedule_Template (ClassName, SubjectName, "
                                    "ExamDate, TimeSlot, RequiredProctors) VALUES (:c, :s, :d, "
                                    ":t, :p)"));
        // Placeholders are bound by name, so binding them in a different order from the SQL text
        // does not matter.
        st.bindText(QStringLiteral("t"), slot);
        st.bindText(QStringLiteral("c"), level);
        st.bindText(QStringLiteral("s"), subject);
        st.bindValue(QStringLiteral("d"), date);
        st.bindValue(QStringLiteral("p"), proctors);
        st.execute();
    }
    // Returns the first column of every result row as text. Aggregates come back the same way, so
    // an empty table reads as {"0"} for count(*).
    QStringList column(const QString& sql) {
        Statement st(school.database(), sql);
        QStringList values;
        while (st.next())
            values << st.value(0).toString();
        return values;
    }
    // Section names of the exam rows in insertion order. This shows how each timetable row
    // expanded into one row per section.
    QStringList examSections() {
        return column(QStringLiteral("SELECT ClassName FROM Papers ORDER BY ExamID"));
    }
    // Ordered by name as text, so for ten sections "G -  10" sorts right after "G -  1".
    QStringList roomSections() {
        return column(
            QStringLiteral("SELECT ClassName FROM Fixed_Room_Mapping ORDER BY ClassName"));
    }
    // Snapshot of both tables, with exam IDs and any room given ('-' for null). Tests compare it
    // before and after a refused or failing rebuild to prove that nothing changed.
    QStringList everything() {
        return column(QStringLiteral(
                   "SELECT ExamID || '|' || ClassName || '|' || ifnull(sal_n, '-') FROM Papers")) +
               column(QStringLiteral(
                   "SELECT ClassName || '|' || ifnull(RoomID, '-') FROM Fixed_Room_Mapping"));
    }
    // Builds a new ExamTableBuilder on each call, over the same data and recorder, so a second
    // call sees what the first one wrote.
    ExamTableCounts rebuild() { return ExamTableBuilder(school, ui).populatePapersTable(); }
};

} // namespace

class tst_ExamTableBuilder : public QObject {
    Q_OBJECT

private slots:
    void rebuild_data();
    void rebuild();
    void copiesTimetableValuesWithNullRules();
    void rereadsAssignmentsAndDropsDutiesOfGoneRows();
    void sectionNameWidth_data();
    void sectionNameWidth();
    void failurePartWayChangesNothing();
    void storedValuesAreCheckedBeforeAnythingChanges_data();
    void storedValuesAreCheckedBeforeAnythingChanges();
    void examRowsMatchTheTimetableUntilItChanges_data();
    void examRowsMatchTheTimetableUntilItChanges();
    void slotsAreWrittenInOneForm_data();
    void slotsAreWrittenInOneForm();
    void unreadableSlotsStayAndAreListedOnce();
};

// Levels are "name:sections". Timetable lists one level name per timetable row. Exams lists the
// expected Papers.ClassName values in ExamID order, and rooms the expected Fixed_Room_Mapping
// names sorted as text.
void tst_ExamTableBuilder::rebuild_data() {
    QTest::addColumn<QStringList>("levels"); // name:sections
    QTest::addColumn<QStringList>("timetable");
    QTest::addColumn<QStringList>("exams");
    QTest::addColumn<QStringList>("rooms");

    // A section name is the level name, " -  " (dash then two blanks) and the section number.
    const QStringList b3{QStringLiteral("B -  1"), QStringLiteral("B -  2"),
                         QStringLiteral("B -  3")};
    // A level with no timetable row produces neither exam rows nor a room entry.
    QTest::newRow("empty timetable")
        << QStringList{"A:2"} << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("one section keeps the level name")
        << QStringList{"A:1"} << QStringList{"A"} << QStringList{"A"} << QStringList{"A"};
    // Each timetable row expands into one exam row per section: 2 rows times 3 sections give 6
    // exam rows. The room table still gets each section only once, so 3 entries.
    QTest::newRow("three sections, two timetable rows")
        << QStringList{"B:3"} << QStringList{"B", "B"} << b3 + b3 << b3;
    // D appears only in the timetable. With no Classes row it counts as a single section and keeps
    // its plain name.
    QTest::newRow("level missing from Classes counts as one section")
        << QStringList{} << QStringList{"D"} << QStringList{"D"} << QStringList{"D"};
    // With E stored twice, as 2 and then 3 sections, the first inserted row's count of 2 is used.
    QTest::newRow("duplicate level name: the first row decides")
        << QStringList{"E:2", "E:3"} << QStringList{"E"} << QStringList{"E -  1", "E -  2"}
        << QStringList{"E -  1", "E -  2"};
    // Exam rows follow timetable order, B then A then B, each expanded. F has 4 sections but no
    // timetable row, so it gets no room entry.
    QTest::newRow("levels without timetable get no room")
        << QStringList{"A:1", "B:3", "F:4"} << QStringList{"B", "A", "B"}
        << b3 + QStringList{"A"} + b3 << QStringList{"A"} + b3;
    // Numbers are written without padding. Under the text ordering of roomSections, "G -  10"
    // therefore lands second.
    QTest::newRow("ten sections number without leading zeros")
        << QStringList{"G:10"} << QStringList{"G"}
        << QStringList{"G -  1", "G -  2", "G -  3", "G -  4", "G -  5",
                       "G -  6", "G -  7", "G -  8", "G -  9", "G -  10"}
        << QStringList{"G -  1", "G -  10", "G -  2", "G -  3", "G -  4",
                       "G -  5", "G -  6",  "G -  7", "G -  8", "G -  9"};
}

void tst_ExamTableBuilder::rebuild() {
    QFETCH(QStringList, levels);
    QFETCH(QStringList, timetable);
    QFETCH(QStringList, exams);
    QFETCH(QStringList, rooms);

    School school;
    for (const QString& l : levels) {
        // The text before ':' is the level name and the text after it is the section count, e.g.
        // "B:3" gives B with 3 sections.
        school.level(l.section(u':', 0, 0), l.section(u':', 1).toInt());
    }
    for (const QString& t : timetable)
        school.timetableRow(t);
    // Rows of an earlier rebuild are replaced, not added to.
    school.rebuild();
    // Only the second rebuild's counts are checked. Matching them against the table contents shows
    // the first run's rows were replaced rather than added to.
    const ExamTableCounts counts = school.rebuild();

    QCOMPARE(school.examSections(), exams);
    QCOMPARE(school.roomSections(), rooms);
    // examRows counts exam rows, and sections counts room-table entries (one per section of a
    // level that has timetable rows).
    QCOMPARE(counts.examRows, exams.size());
    QCOMPARE(counts.sections, rooms.size());
    QCOMPARE(school.ui.messages.last(), builtMessage(int(exams.size()), int(rooms.size())));
    // After a rebuild every section is listed with no room, leaving rooms to be given by hand.
    QCOMPARE(school.column(QStringLiteral(
                 "SELECT count(*) FROM Fixed_Room_Mapping WHERE RoomID IS NOT NULL")),
             QStringList{"0"});
}

// The second timetable row has a null date and null invigilators. The expected copy shows the null
// date written as 1899-12-30, null invigilators as 0, and the exam's room (sal_n) left null on
// both rows.
void tst_ExamTableBuilder::copiesTimetableValuesWithNullRules() {
    School school;
    school.level(QStringLiteral("A"), 1);
    school.timetableRow(QStringLiteral("A"), QStringLiteral("Physics"), QDate(2025, 6, 10), 3);
    school.timetableRow(QStringLiteral("A"), QStringLiteral("Maths"), QVariant(), QVariant());
    school.rebuild();
    QCOMPARE(
        school.column(QStringLiteral("SELECT Subject || '|' || ExamDate || '|' || TimeSlot || '|' "
                                     "|| RequiredProctors || '|' || ifnull(sal_n, 'null') "
                                     "FROM Papers ORDER BY ExamID")),
        (QStringList{"Physics|2025-06-10|08:00|3|null", "Maths|1899-12-30|08:00|0|null"}));
}

// Seeds a teacher whose UsageCount is 1, a guard duty on the only exam row, a recorded hand change
// naming that row, and a stale room entry that matches no level.
void tst_ExamTableBuilder::rereadsAssignmentsAndDropsDutiesOfGoneRows() {
    School school;
    school.level(QStringLiteral("A"), 1);
    school.timetableRow(QStringLiteral("A"));
    school.rebuild();
    school.school.database().exec(QStringLiteral(
        "INSERT INTO Teachers (FullName, UsageCount) VALUES ('T', 1); "
        "INSERT INTO Schedule (ExamID, TeacherID, Role) SELECT ExamID, 1, 'حارس' FROM Papers; "
        "INSERT INTO DutyChanges (ChangeNo, Kind, MadeAt, Step, ExamID, Role, TeacherBefore) "
        "SELECT 1, 'change', '', 1, ExamID, 'حارس', 1 FROM Papers; "
        "INSERT INTO Fixed_Room_Mapping (ClassName, RoomID) VALUES ('stale', 'R9');"));
    // The rows were written with raw SQL, so the datasets are refreshed here; the recordCount
    // check confirms the assignments dataset sees the seeded duty.
    school.school.assignments->refresh();
    school.school.roomMapping->refresh();
    QCOMPARE(school.school.assignments->recordCount(), 1);

    school.rebuild();
    // The old duty points to an exam row that is gone: it goes with it, the counter follows, and
    // the hand change naming that row can no longer be undone.
    QCOMPARE(school.column(QStringLiteral("SELECT count(*) FROM Schedule")), QStringList{"0"});
    // The usage counter is recomputed from the duties that remain, so it drops from 1 to 0.
    QCOMPARE(school.column(QStringLiteral("SELECT UsageCount FROM Teachers")), QStringList{"0"});
    QCOMPARE(school.column(QStringLiteral("SELECT count(*) FROM DutyChanges")), QStringList{"0"});
    // The builder rereads the assignments dataset itself; without that it would still list the
    // removed duty.
    QCOMPARE(school.school.assignments->recordCount(), 0);
    // The stale entry is dropped and only level A's single section remains in the room dataset.
    QCOMPARE(school.school.roomMapping->recordCount(), 1);
    QCOMPARE(school.school.roomMapping->textValue(QStringLiteral("ClassName")),
             QStringLiteral("A"));
}

// Papers.ClassName holds 50 characters. A section name is the level length plus 4 for " -  " plus
// the digits: 45+4+1 = 50 passes, 45+4+2 = 51 and 46+4+1 = 51 are refused. A single section keeps
// the bare level name, so 50 passes.
void tst_ExamTableBuilder::sectionNameWidth_data() {
    QTest::addColumn<int>("levelLength");
    QTest::addColumn<int>("sections");
    QTest::addColumn<bool>("refused");

    QTest::newRow("50 characters, one section") << 50 << 1 << false;
    QTest::newRow("45 characters, 9 sections: 50") << 45 << 9 << false;
    QTest::newRow("45 characters, 10 sections: 51") << 45 << 10 << true;
    QTest::newRow("46 characters, 2 sections: 51") << 46 << 2 << true;
}

void tst_ExamTableBuilder::sectionNameWidth() {
    QFETCH(int, levelLength);
    QFETCH(int, sections);
    QFETCH(bool, refused);

    School school;
    // A first build of level A with a room given, so the snapshot holds data that a refused
    // rebuild must leave alone.
    school.level(QStringLiteral("A"), 2);
    school.timetableRow(QStringLiteral("A"));
    school.rebuild();
    school.school.database().exec(QStringLiteral("UPDATE Fixed_Room_Mapping SET RoomID = 'R1'"));
    const QStringList before = school.everything();
    const int messagesBefore = int(school.ui.messages.size());

    // The name is built from a non-ASCII letter. Because 50 of them are accepted, the limit is
    // counted in characters, not in UTF-8 bytes.
    const QString level = QString(levelLength, QChar(u'م'));
    school.level(level, sections);
    school.timetableRow(level);
    if (!refused) {
        // Accepted: A's 2 sections plus the new level's.
        QCOMPARE(school.rebuild().sections, 2 + sections);
        return;
    }
    try {
        school.rebuild();
        QFAIL("a section name longer than Papers.ClassName was accepted");
    } catch (const DatabaseError& e) {
        // The refusal names both the offending level and the 50-character limit.
        QVERIFY2(e.message().contains(level), qPrintable(e.message()));
        QVERIFY(e.message().contains(u"50"));
    }
    // The check happens before any write and before any report, so tables and messages are exactly
    // as they were.
    QCOMPARE(school.everything(), before);
    QCOMPARE(school.ui.messages.size(), messagesBefore);
}

void tst_ExamTableBuilder::failurePartWayChangesNothing() {
    School school;
    school.level(QStringLiteral("A"), 1);
    school.level(QStringLiteral("B"), 3);
    school.timetableRow(QStringLiteral("A"));
    school.rebuild();
    // Rooms are given both in the room table and on the exam row, so the test can show they
    // survive a failed rebuild.
    school.school.database().exec(QStringLiteral("UPDATE Fixed_Room_Mapping SET RoomID = 'R1'; "
                                                 "UPDATE Papers SET sal_n = 'R1'"));
    const QStringList before = school.everything();

    school.timetableRow(QStringLiteral("B"));
    // A's row is written and so is "B -  1"; the trigger then aborts at "B -  2", partway through
    // the new rebuild.
    school.school.database().exec(QStringLiteral(
        "CREATE TRIGGER fail_second_section BEFORE INSERT ON Papers WHEN NEW.ClassName = 'B -  2' "
        "BEGIN SELECT RAISE(ABORT, 'disk on fire'); END"));
    try {
        school.rebuild();
        QFAIL("the failing insert went unnoticed");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains(u"disk on fire"), qPrintable(e.message()));
    }
    // Equality with the snapshot shows the whole rebuild was undone, including the deletions of
    // the old rows and the rooms.
    QCOMPARE(school.everything(), before);
    QCOMPARE(school.ui.messages.size(), 1); // only the first, successful rebuild reported
}

// Sections must be a whole number from 1 to 99, and invigilators 0 to 20 or empty. The date may be
// null or empty text, otherwise it must read as a date. An empty refusal means the row is
// accepted.
void tst_ExamTableBuilder::storedValuesAreCheckedBeforeAnythingChanges_data() {
    QTest::addColumn<QVariant>("sections"); // of level "Z"
    QTest::addColumn<QVariant>("proctors"); // of its timetable row, subject "Physics"
    QTest::addColumn<QVariant>("date");
    QTest::addColumn<QString>("refusal"); // a part of the message; empty when accepted

    const QVariant day = QDate(2025, 6, 11);
    const QString sectionsRange = QStringLiteral("من 1 إلى 99");
    const QString proctorsRange = QStringLiteral("من 0 إلى 20");
    const QString notDate = QStringLiteral("ليس تاريخاً صالحاً");
    QTest::newRow("1 section") << QVariant(1) << QVariant(2) << day << QString();
    QTest::newRow("99 sections") << QVariant(99) << QVariant(2) << day << QString();
    QTest::newRow("0 sections") << QVariant(0) << QVariant(2) << day << sectionsRange;
    QTest::newRow("negative sections") << QVariant(-2) << QVariant(2) << day << sectionsRange;
    QTest::newRow("empty section count") << QVariant() << QVariant(2) << day << sectionsRange;
    QTest::newRow("100 sections") << QVariant(100) << QVariant(2) << day << sectionsRange;
    // The largest 32-bit int, still outside 1..99.
    QTest::newRow("2147483647 sections")
        << QVariant(2147483647) << QVariant(2) << day << sectionsRange;
    QTest::newRow("sections as text") << QVariant("three") << QVariant(2) << day << sectionsRange;
    // A fraction is refused even though it lies inside the range: only whole numbers pass.
    QTest::newRow("sections as fraction") << QVariant(2.5) << QVariant(2) << day << sectionsRange;
    QTest::newRow("0 invigilators") << QVariant(2) << QVariant(0) << day << QString();
    QTest::newRow("20 invigilators") << QVariant(2) << QVariant(20) << day << QString();
    // Empty invigilators are accepted, and copied as 0 as the null-rules test shows.
    QTest::newRow("empty invigilators") << QVariant(2) << QVariant() << day << QString();
    QTest::newRow("21 invigilators") << QVariant(2) << QVariant(21) << day << proctorsRange;
    QTest::newRow("negative invigilators") << QVariant(2) << QVariant(-1) << day << proctorsRange;
    QTest::newRow("invigilators as text") << QVariant(2) << QVariant("two") << day << proctorsRange;
    QTest::newRow("empty date") << QVariant(2) << QVariant(2) << QVariant() << QString();
    QTest::newRow("empty date text") << QVariant(2) << QVariant(2) << QVariant("") << QString();
    QTest::newRow("date as words") << QVariant(2) << QVariant(2) << QVariant("soon") << notDate;
    QTest::newRow("month 13") << QVariant(2) << QVariant(2) << QVariant("2025-13-01") << notDate;
    // A plain number is not accepted as a date.
    QTest::newRow("date as number") << QVariant(2) << QVariant(2) << QVariant(45000) << notDate;
}

void tst_ExamTableBuilder::storedValuesAreCheckedBeforeAnythingChanges() {
    QFETCH(QVariant, sections);
    QFETCH(QVariant, proctors);
    QFETCH(QVariant, date);
    QFETCH(QString, refusal);

    School school;
    school.level(QStringLiteral("A"), 2);
    school.timetableRow(QStringLiteral("A"));
    school.rebuild();
    school.school.database().exec(QStringLiteral("UPDATE Fixed_Room_Mapping SET RoomID = 'R1'"));
    const QStringList before = school.everything();

    school.level(QStringLiteral("Z"), sections);
    school.timetableRow(QStringLiteral("Z"), QStringLiteral("Physics"), date, proctors);
    if (refusal.isEmpty()) {
        const ExamTableCounts counts = school.rebuild();
        // Accepted: A's 2 sections plus Z's, e.g. 2 + 99 = 101.
        QCOMPARE(counts.sections, 2 + sections.toInt());
        return;
    }
    try {
        school.rebuild();
        QFAIL("the stored value was accepted");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains(refusal), qPrintable(e.message()));
        // Every refusal names the level in guillemets.
        QVERIFY2(e.message().contains(QStringLiteral("«Z»")), qPrintable(e.message()));
        // A bad section count belongs to the level, not to a timetable row, so only the other
        // refusals also name the subject.
        if (refusal != QStringLiteral("من 1 إلى 99"))
            QVERIFY2(e.message().contains(QStringLiteral("«Physics»")), qPrintable(e.message()));
    }
    QCOMPARE(school.everything(), before);
    // The refusal is raised rather than reported, so the single message is still the one from the
    // first build.
    QCOMPARE(school.ui.messages.size(), 1); // only the first rebuild reported
}

void tst_ExamTableBuilder::examRowsMatchTheTimetableUntilItChanges_data() {
    // Each row runs some SQL after a rebuild; matches says whether the exam rows should still
    // agree with the timetable.
    QTest::addColumn<QString>("change"); // SQL run after the rebuild
    QTest::addColumn<bool>("matches");
    QTest::newRow("nothing") << "" << true;
    // Giving rooms on the exam rows does not count as a change.
    QTest::newRow("rooms given") << "UPDATE Papers SET sal_n = 'R1'" << true;
    QTest::newRow("a level's sections")
        << "UPDATE Classes SET NumberOfSections = 3 WHERE ClassName = 'A'" << false;
    QTest::newRow("a level gone, its rows too") << "DELETE FROM Classes WHERE ClassName = 'B';"
                                                   "DELETE FROM Papers_Schedule_Template WHERE "
                                                   "ClassName = 'B'"
                                                << false;
    QTest::newRow("a subject") << "UPDATE Papers_Schedule_Template SET SubjectName = 'Physics' "
                                  "WHERE SubjectName = 'Arabic'"
                               << false;
    QTest::newRow("a date") << "UPDATE Papers_Schedule_Template SET ExamDate = '2025-06-12'"
                            << false;
    QTest::newRow("a time slot") << "UPDATE Papers_Schedule_Template SET TimeSlot = '09:00'"
                                 << false;
    QTest::newRow("invigilators") << "UPDATE Papers_Schedule_Template SET RequiredProctors = 3"
                                  << false;
    // Losing an exam row counts as a mismatch even though the timetable itself is untouched.
    QTest::newRow("an exam row removed") << "DELETE FROM Papers WHERE ExamID = 1" << false;
    // A stored value that a rebuild would refuse also reads as a mismatch.
    QTest::newRow("a value the rebuild refuses")
        << "UPDATE Classes SET NumberOfSections = 'two' WHERE ClassName = 'A'" << false;
}

// Read from the file each time: what a restart, another window or hirasa-cli sees alike.
void tst_ExamTableBuilder::examRowsMatchTheTimetableUntilItChanges() {
    QFETCH(QString, change);
    QFETCH(bool, matches);
    School s;
    s.level(QStringLiteral("A"), 2);
    s.level(QStringLiteral("B"), 1);
    s.timetableRow(QStringLiteral("A"));
    s.timetableRow(QStringLiteral("A"), QStringLiteral("Arabic"), QDate(2025, 6, 11), 1);
    s.timetableRow(QStringLiteral("B"));
    // Papers is still empty while the timetable has rows, so nothing matches yet.
    QVERIFY(!ExamTableBuilder(s.school, s.ui).examRowsMatchTimetable()); // never built
    s.rebuild();
    QVERIFY(ExamTableBuilder(s.school, s.ui).examRowsMatchTimetable());
    if (!change.isEmpty())
        s.school.database().exec(change);
    {
        // A second SchoolData on the same settings, in its own block so it is destroyed before the
        // original goes on.
        SchoolData reopened(s.db.settings);
        QCOMPARE(ExamTableBuilder(reopened, s.ui).examRowsMatchTimetable(), matches);
    }
    // This change would make the rebuild throw, so the test stops after the match check.
    if (change.contains(QLatin1String("'two'")))
        return; // a rebuild refuses it, and says so
    // Rebuilding from the changed timetable brings back agreement.
    s.rebuild();
    QVERIFY(ExamTableBuilder(s.school, s.ui).examRowsMatchTimetable());
}

void tst_ExamTableBuilder::slotsAreWrittenInOneForm_data() {
    // Each spelling gets its own level with 2 sections, all on one date. Periods lists the
    // distinct date|slot pairs expected after rebuilding.
    QTest::addColumn<QStringList>("spellings"); // one level each, all on one date
    QTest::addColumn<QStringList>("periods");

    // All three spellings are stored as "08:00-10:00": two-digit hour, colon, no blanks.
    QTest::newRow("three spellings of one hour are one period")
        << QStringList{"08:00-10:00", "8:00 - 10:00", "08h00-10h00"}
        << QStringList{"2025-06-10|08:00-10:00"};
    QTest::newRow("another hour stays a period of its own")
        << QStringList{"08:00-10:00", "8:00 - 10:00", "08h00-10h00", "09:00-11:00"}
        << QStringList{"2025-06-10|08:00-10:00", "2025-06-10|09:00-11:00"};
    // Dots, an en dash, an Arabic from/to phrasing and Arabic-Indic digits all read as
    // 08:00-10:00. "8h" and "08:00" are starts without an end and both become "08:00".
    QTest::newRow("dashes, words, Arabic-Indic digits and a start alone")
        << QStringList{"08.00–10.00", "من 08:00 إلى 10:00", "٠٨:٠٠-١٠:٠٠", "8h", "08:00"}
        << QStringList{"2025-06-10|08:00", "2025-06-10|08:00-10:00"};
}

void tst_ExamTableBuilder::slotsAreWrittenInOneForm() {
    QFETCH(QStringList, spellings);
    QFETCH(QStringList, periods);

    School school;
    for (int i = 0; i < spellings.size(); ++i) {
        const QString level = QStringLiteral("L%1").arg(i);
        school.level(level, 2);
        school.timetableRow(level, QStringLiteral("Maths"), QDate(2025, 6, 10), 2, spellings.at(i));
    }
    school.rebuild();

    QCOMPARE(school.column(QStringLiteral("SELECT DISTINCT ExamDate || '|' || TimeSlot FROM "
                                          "Papers ORDER BY 1")),
             periods);
    // When every slot could be read, the success report is the only message.
    QCOMPARE(school.ui.messages.size(), 1); // every slot was read: nothing more to say
}

// One slot is Arabic words, and "12:00-10:30" ends before it starts; neither can be read. The
// History slot can be read and is rewritten.
void tst_ExamTableBuilder::unreadableSlotsStayAndAreListedOnce() {
    School school;
    school.level(QStringLiteral("A"), 3);
    school.level(QStringLiteral("B"), 1);
    school.timetableRow(QStringLiteral("A"), QStringLiteral("Physics"), QDate(2025, 6, 10), 2,
                        QStringLiteral("بعد الظهر"));
    school.timetableRow(QStringLiteral("B"), QStringLiteral("Maths"), QDate(2025, 6, 10), 2,
                        QStringLiteral("12:00-10:30"));
    school.timetableRow(QStringLiteral("B"), QStringLiteral("History"), QDate(2025, 6, 11), 2,
                        QStringLiteral("8:00 - 10:00"));
    school.rebuild();

    // Each stays as stored, a period of its own, in every section of its level.
    QCOMPARE(school.column(QStringLiteral("SELECT ClassName || '|' || TimeSlot FROM Papers "
                                          "ORDER BY ExamID")),
             (QStringList{"A -  1|بعد الظهر", "A -  2|بعد الظهر", "A -  3|بعد الظهر",
                          "B|12:00-10:30", "B|08:00-10:00"}));
    // Two messages: the usual success report first, then one listing of the slots that could not
    // be read.
    QCOMPARE(school.ui.messages.size(), 2);
    // 3 rows for A and 2 for B make 5 exam rows; A's 3 sections plus B make 4 sections.
    QCOMPARE(school.ui.messages.first(), builtMessage(5, 4));
    const QString listing = school.ui.messages.last();
    // A's slot appears on 3 exam rows but is listed once per timetable row, not once per section.
    QCOMPARE(listing.count(QStringLiteral("بعد الظهر")), 1); // once, not once per section
    // The listing names each unreadable row's subject and level, the slot text as stored, and the
    // count 2.
    for (const QString& named :
         {QStringLiteral("«Physics»، القسم «A»"), QStringLiteral("«Maths»، القسم «B»"),
          QStringLiteral("12:00-10:30"), QStringLiteral("(عددها 2)")})
        QVERIFY2(listing.contains(named), qPrintable(named));
    // History's slot was read and rewritten, so it is not listed.
    QVERIFY(!listing.contains(QStringLiteral("History")));
}

QTEST_GUILESS_MAIN(tst_ExamTableBuilder)
#include "tst_examtablebuilder.moc"
