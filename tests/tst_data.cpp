// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/FieldEntry.h"
#include "data/SchoolData.h"
#include "data/SqlCatalogue.h"
#include "data/Statement.h"
#include "data/Transaction.h"
#include "data/UpdateQuery.h"
#include "support/QueryText.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <chrono>
#include <memory>
#include <sqlite3.h>
#include <thread>

using namespace hirasa;

namespace {

// A school with two levels, a timetable, three teachers and two exams with assignments.
const char* sampleData = R"(
INSERT INTO Classes (ClassName, NumberOfSections) VALUES ('A', 2), ('B', 1);
INSERT INTO Papers_Schedule_Template (id_classe, ClassName, SubjectName, ExamDate, TimeSlot, RequiredProctors)
  VALUES (1, 'A', 'Math', '2025-06-10', '10:00', 2), (1, 'A', 'Arabic', '2025-06-10', '9:00', 1),
         (2, 'B', 'Math', '2025-06-11', '08:00', 1);
INSERT INTO Teachers (FullName, Specialty, UsageCount, ReserveCount, DayOff)
  VALUES ('T1', 'Math', 0, 0, 'x'), ('T2', 'Arabic', 0, 0, 'x'), ('T3', 'Physics', 0, 0, 'x');
INSERT INTO Papers (ClassName, Subject, ExamDate, TimeSlot, RequiredProctors)
  VALUES ('A -  1', 'Math', '2025-06-10', '9:00', 1), ('A -  2', 'Math', '2025-06-10', '10:00', 1);
INSERT INTO Schedule (ExamID, TeacherID, RoomID, Role) VALUES (1, 1, NULL, 'R1'), (2, 2, NULL, 'R2');
INSERT INTO Fixed_Room_Mapping (ClassName, RoomID) VALUES ('A -  1', 'R7'), ('A -  1', NULL);
)";

// A new database holding the sample school, with the data module open on it.
struct SampleSchool {
    // Declared before `school` because `school` is built from `t.settings`. Members are built in
    // declaration order, so this order is what makes the settings ready in time.
    test::TestDatabase t;
    // Opening the data module on a fresh path creates the whole schema, as
    // firstRunCreatesEncryptedDatabase checks. That is why the sample inserts in the constructor
    // find their tables.
    SchoolData school{t.settings};

    SampleSchool() {
        // The script holds several INSERT statements, and every test below relies on all of them
        // having run. One exec call carries the whole batch.
        school.database().exec(QString::fromUtf8(sampleData));
        // The datasets opened by the constructor were filled from empty tables, so these three are
        // read again. levelTimetable is not listed here, yet the tests find it showing level A's
        // two rows, so it follows `levels` on its own.
        for (Dataset* shown : {school.levels, school.teachers, school.assignments})
            shown->refresh();
    }
};

} // namespace

// QtTest runs each private slot as a test, in declaration order. A slot ending in _data supplies
// rows, and the slot of the same name runs once per row with a fresh local fixture.
class tst_Data : public QObject {
    Q_OBJECT

private slots:
    void firstRunCreatesEncryptedDatabase();
    void unreadableFileFailsClearly_data();
    void unreadableFileFailsClearly();
    void catalogueStatements_data();
    void catalogueStatements();
    void assignmentsQueryOrdersSlotsAsText();
    void deletedExamNeverRejoins();
    void masterDetailFollowsLevel();
    void pendingDetailRowCommittedOrDropped();
    void renamedLevelDropsItsRows();
    void duplicateFullNameRefused();
    void postChecks_data();
    void postChecks();
    void missingProfileFieldFailsModule();
    void transactionRollsBackOnFailure();
    void nullRules();
    void repairStatementsAddBothFields();
    void backupIsEncryptedCopy();
    void fileFailuresSayWhatToDo_data();
    void fileFailuresSayWhatToDo();
    void unopenableFileNamesItself_data();
    void unopenableFileNamesItself();
    void lockIsWaitedForThenReported();
    void creationIsAllOrNothing();
    void leftoverOfACrashedCreationIsIgnoredAndCleaned();
};

// Checks what a first open produces: the table set, the single default profile row, which datasets
// are opened eagerly, and a file on disk that is not plain SQLite.
void tst_Data::firstRunCreatesEncryptedDatabase() {
    test::TestDatabase t;
    {
        SchoolData school(t.settings);
        // test::queryText joins rows with ';' and columns with ','. As the expectations in this
        // file show, a NULL prints as '~', so the names here are one row each in alphabetical
        // order.
        QCOMPARE(test::queryText(school.database(),
                                 "SELECT name FROM sqlite_master WHERE type='table' AND "
                                 "name NOT LIKE 'sqlite%' ORDER BY name"),
                 QStringLiteral("Absences;Classes;DutyChanges;Fixed_Room_Mapping;Papers;"
                                "Papers_Schedule_Template;Schedule;Teachers;profil"));
        // Profile defaults on a fresh file: one row, an empty school name, a reserve of 0, and
        // both show flags true.
        QCOMPARE(school.profile->recordCount(), 1);
        QCOMPARE(school.profile->textValue("nom_ecol"), QString());
        QCOMPARE(school.profile->intValue("resrv"), 0);
        QVERIFY(school.profile->boolValue("show_sal"));
        QVERIFY(school.profile->boolValue("show_jop"));
        QVERIFY(school.levels->isOpen() && school.assignments->isOpen() &&
                school.subjects->isOpen());
        // The three report datasets stay closed after construction, unlike the browsing datasets
        // checked just above.
        QVERIFY(!school.reportAssignments->isOpen() && !school.reportSections->isOpen() &&
                !school.reportSectionExams->isOpen());
    }
    // The inner block has destroyed the module, so the file is read only after its connection is
    // gone.
    QFile f(t.path());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(16);
    // A plain SQLite file begins with the 16-byte header "SQLite format 3\0". Its absence shows
    // the pages on disk are encrypted with the key.
    QVERIFY2(!head.startsWith("SQLite format 3"), "the file must not carry a plain header");
    f.close();
    // Opening again finds the same file rather than making a new one.
    SchoolData again(t.settings);
    // Reopening with the same settings still finds exactly one profile row.
    QCOMPARE(again.profile->recordCount(), 1);
}

// "wrong password" makes a real encrypted database and then opens it with another key. "not a
// database" writes 4096 bytes of 'x' that no key can open.
void tst_Data::unreadableFileFailsClearly_data() {
    QTest::addColumn<bool>("garbage");
    QTest::newRow("wrong password") << false;
    QTest::newRow("not a database") << true;
}

void tst_Data::unreadableFileFailsClearly() {
    QFETCH(bool, garbage);
    test::TestDatabase t;
    if (garbage) {
        QFile f(t.path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    } else {
        // Building and at once destroying the module leaves a valid encrypted file behind for the
        // wrong-key case.
        SchoolData create(t.settings);
    }
    DatabaseSettings wrong = t.settings;
    wrong.key = QStringLiteral("0000");
    try {
        SchoolData school(wrong);
        QFAIL("opening must fail");
    } catch (const DatabaseError& e) {
        // Both causes are expected to surface as the engine's "not a database" wording, whether
        // the key is wrong or the file is junk.
        QVERIFY2(e.message().contains("not a database"), qPrintable(e.message()));
        QVERIFY(!e.message().contains("0000"));
    }
    QVERIFY(QFile::exists(t.path())); // a failed open never replaces the user's file
}

// Each row runs one catalogue statement on the sample school with named parameters. With an empty
// check, the statement's own rows are compared; otherwise it is executed and the check query's
// rows are compared.
void tst_Data::catalogueStatements_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("check"); // empty: the statement's own rows
    QTest::addColumn<QString>("expected");

    // Converts the C strings into the four columns and adds one named row.
    auto row = [](const char* name, const char* statement, QVariantMap params, const char* check,
                  const char* expected) {
        QTest::newRow(name) << QString::fromUtf8(statement) << params << QString::fromUtf8(check)
                            << QString::fromUtf8(expected);
    };
    row("distinct subjects", sql::selectDistinctSubjects, {}, "", "Math;Arabic");
    // Both rows fall on 2025-06-10, yet 10:00 comes before 9:00 because TimeSlot compares as text
    // and '1' < '9'. sal_n is still NULL, hence '~'.
    row("assignments", sql::assignmentsQuery, {}, "",
        "R2,T2,2025-06-10,10:00,A -  2,~,Math;"
        "R1,T1,2025-06-10,9:00,A -  1,~,Math");
    // Removing level 1's timetable leaves only level B's template row.
    row("level timetable", sql::deleteLevelTimetable, {{"id_classe", 1}},
        "SELECT ClassName FROM Papers_Schedule_Template", "B");
    // Exam 1 ('A -  1') takes room R7 even though that class also has a second mapping row with a
    // NULL room. Exam 2 has no mapping and keeps a NULL sal_n.
    row("copy rooms", sql::copyRoomsIntoExams, {}, "SELECT sal_n FROM Papers ORDER BY ExamID",
        "R7;~");
    row("clear teachers", sql::clearTeachers, {}, "SELECT count(*) FROM Teachers", "0");
    row("clear assignments", sql::clearAssignments, {}, "SELECT count(*) FROM Schedule", "0");
    row("clear timetable", sql::clearTimetable, {}, "SELECT count(*) FROM Papers_Schedule_Template",
        "0");
    row("clear exams", sql::clearExams, {}, "SELECT count(*) FROM Papers", "0");
    row("clear rooms", sql::clearRoomMapping, {}, "SELECT count(*) FROM Fixed_Room_Mapping", "0");
    row("clear levels", sql::clearLevels, {}, "SELECT count(*) FROM Classes", "0");
    row("delete exams", sql::deleteAllExams, {}, "SELECT count(*) FROM Papers", "0");
    row("delete rooms", sql::deleteAllRoomMapping, {}, "SELECT count(*) FROM Fixed_Room_Mapping",
        "0");
    row("timetable levels", sql::selectTimetableLevels, {}, "", "A;B");
    // The section count of level 'A' is its NumberOfSections, 2.
    row("section count", sql::selectSectionCount, {{"CN", "A"}}, "", "2");
    // Only the class name is bound, so the new mapping row has a NULL RoomID.
    row("room row", sql::insertRoomMappingRow, {{"CN", "C"}},
        "SELECT ClassName, RoomID FROM Fixed_Room_Mapping WHERE ClassName='C'", "C,~");
    row("timetable", sql::selectTimetable, {}, "SELECT count(*) FROM Papers_Schedule_Template",
        "3");
    // The new exam follows the two sample exams and gets ExamID 3. The QDate is stored as ISO text
    // 2025-06-12, and sal_n starts NULL.
    row("exam row", sql::insertExam,
        {{"Class", "B"},
         {"Subj", "Art"},
         {"EDate", QDate(2025, 6, 12)},
         {"ETime", "8"},
         {"NProctors", 2}},
        "SELECT ExamID, ClassName, Subject, ExamDate, TimeSlot, RequiredProctors, sal_n FROM "
        "Papers "
        "WHERE Subject='Art'",
        "3,B,Art,2025-06-12,8,2,~");
    row("reset counters", sql::resetTeacherCounters, {},
        "SELECT sum(UsageCount) + sum(ReserveCount) FROM Teachers", "0");
    row("delete assignments", sql::deleteAllAssignments, {}, "SELECT count(*) FROM Schedule", "0");
    // Ordered by date, then by slot as text, so ExamID 2 at 10:00 precedes ExamID 1 at 9:00.
    row("exams by period", sql::selectExamsByPeriod, {}, "",
        "2,Math,2025-06-10,10:00,1,A -  2;1,Math,2025-06-10,9:00,1,A -  1");
    row("assignment", sql::insertAssignment, {{"EID", 2}, {"TID", 3}, {"Role", "R3"}},
        "SELECT ExamID, TeacherID, RoomID, Role FROM Schedule WHERE TeacherID=3", "2,3,~,R3");
    // Only UsageCount of teacher 2 moves, from the sample's 0 to 1. ReserveCount stays 0.
    row("usage +1", sql::incrementUsageCount, {{"TID", 2}},
        "SELECT UsageCount, ReserveCount FROM Teachers WHERE TeacherID=2", "1,0");
    row("reserve +1", sql::incrementReserveCount, {{"TID", 2}},
        "SELECT UsageCount, ReserveCount FROM Teachers WHERE TeacherID=2", "0,1");
    // Both assignments sit on exams dated 2025-06-10, so both are listed, each with its exam's
    // slot.
    row("duties of a date", sql::selectDutiesOnDate, {{"EDate", QDate(2025, 6, 10)}}, "",
        "1,1,R1,9:00;2,2,R2,10:00");
    // No row of Papers is dated 2025-06-11 (only a template row is), so the result is empty and
    // prints as an empty string.
    row("no duties that date", sql::selectDutiesOnDate, {{"EDate", QDate(2025, 6, 11)}}, "", "");
    // Unlike assignmentsQuery, this result carries the ExamID and lists R1 before R2.
    row("teacher assignments", sql::teacherAssignmentsQuery, {}, "",
        "R1,T1,1,2025-06-10,9:00,A -  1,~,Math;R2,T2,2,2025-06-10,10:00,A -  2,~,Math");
}

void tst_Data::catalogueStatements() {
    QFETCH(QString, statement);
    QFETCH(QVariantMap, params);
    QFETCH(QString, check);
    QFETCH(QString, expected);

    // Each data row gets its own fresh sample school. A statement that clears tables therefore
    // never affects another row.
    SampleSchool sample;
    SchoolData& school = sample.school;
    Connection& db = school.database();

    // The catalogue text is prepared once, and every map entry is bound to the parameter of the
    // same name.
    Statement st(db, statement);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        st.bindValue(it.key(), it.value());
    // Query rows: the result is compared as text, and for the distinct-subjects statement the
    // column must also be named Subject.
    if (check.isEmpty()) {
        QCOMPARE(test::statementText(st), expected);
        if (statement == QLatin1String(sql::selectDistinctSubjects))
            QCOMPARE(st.columnName(0), QStringLiteral("Subject"));
    } else {
        // Statements run for their effect on the tables, which the check query then reads back.
        st.execute();
        QCOMPARE(test::queryText(db, check), expected);
    }
}

// The dataset keeps the query's text ordering of slots. ExamDate comes back as a QDate, and a NULL
// sal_n as an invalid QVariant.
void tst_Data::assignmentsQueryOrdersSlotsAsText() {
    SampleSchool sample;
    SchoolData& school = sample.school;
    QCOMPARE(school.assignments->recordCount(), 2);
    QCOMPARE(school.assignments->value(0, school.assignments->fieldIndex("TimeSlot")).toString(),
             "10:00");
    QCOMPARE(school.assignments->value(1, school.assignments->fieldIndex("TimeSlot")).toString(),
             "9:00");
    QCOMPARE(school.assignments->value(0, school.assignments->fieldIndex("ExamDate")).toDate(),
             QDate(2025, 6, 10));
    QVERIFY(!school.assignments->value(0, school.assignments->fieldIndex("sal_n")).isValid());
}

// After all exams are deleted, a new exam must get ExamID 3 and not reuse 1. The leftover Schedule
// rows for exams 1 and 2 then join nothing, and the assignments view is empty.
void tst_Data::deletedExamNeverRejoins() {
    SampleSchool sample;
    SchoolData& school = sample.school;
    Connection& db = school.database();
    db.exec(QString::fromUtf8(sql::deleteAllExams));
    Statement insert(db, QString::fromUtf8(sql::insertExam));
    insert.bindText("Class", "B");
    insert.bindText("Subj", "Art");
    insert.bindDate("EDate", QDate(2025, 6, 12));
    insert.bindText("ETime", "8");
    insert.bindInt("NProctors", 1);
    insert.execute();
    QCOMPARE(test::queryText(db, "SELECT ExamID FROM Papers"), QStringLiteral("3"));
    school.assignments->refresh();
    QCOMPARE(school.assignments->recordCount(), 0);
}

// The levels dataset starts on A, whose detail shows two template rows. Moving to B shows its one
// row. A row appended there takes id_classe 2 and ClassName 'B' from the current level.
void tst_Data::masterDetailFollowsLevel() {
    SampleSchool sample;
    SchoolData& school = sample.school;
    Dataset& levels = *school.levels;
    Dataset& timetable = *school.levelTimetable;

    QCOMPARE(levels.textValue("ClassName"), "A");
    QCOMPARE(timetable.recordCount(), 2);
    QVERIFY(levels.moveTo(1));
    QCOMPARE(timetable.recordCount(), 1);
    QCOMPARE(timetable.textValue("SubjectName"), "Math");

    timetable.append();
    QCOMPARE(timetable.intValue("id_classe"), 2);
    QCOMPARE(timetable.textValue("ClassName"), "B");
    timetable.setFieldValue("SubjectName", "Art");
    timetable.setFieldValue("ExamDate", QDate(2025, 6, 13));
    timetable.post();
    QCOMPARE(test::queryText(school.database(), "SELECT id_classe, ClassName, ExamDate FROM "
                                                "Papers_Schedule_Template WHERE SubjectName='Art'"),
             "2,B,2025-06-13");
    // The posted row appears in B's detail, raising its count from 1 to 2.
    QCOMPARE(timetable.recordCount(), 2);
}

void tst_Data::pendingDetailRowCommittedOrDropped() {
    SampleSchool sample;
    SchoolData& school = sample.school;
    Dataset& levels = *school.levels;
    Dataset& timetable = *school.levelTimetable;

    // An appended row nobody edits adds nothing, so the template keeps its 3 rows after the move.
    timetable.append(); // untouched: dropped when the level changes
    levels.moveTo(1);
    QCOMPARE(test::queryText(school.database(), "SELECT count(*) FROM Papers_Schedule_Template"),
             "3");

    timetable.append(); // typed into: stored when the level changes
    timetable.setFieldValue("SubjectName", "Chem");
    levels.moveTo(0);
    QCOMPARE(test::queryText(school.database(),
                             "SELECT ClassName FROM Papers_Schedule_Template WHERE "
                             "SubjectName='Chem'"),
             "B");
    // Back on level A, the detail shows A's own two rows. The 'Chem' row was stored under B, where
    // it was typed.
    QCOMPARE(timetable.recordCount(), 2);

    levels.moveTo(1);
    // Sets TimeSlot on whichever detail row is current for B. The count of 1 below shows that
    // exactly one row was changed.
    timetable.setFieldValue("TimeSlot", "11:00"); // an edit, committed when the level is posted
    levels.edit();
    levels.post();
    QCOMPARE(test::queryText(school.database(),
                             "SELECT count(*) FROM Papers_Schedule_Template WHERE "
                             "TimeSlot='11:00'"),
             "1");
}

// Level A is renamed to A2. The detail follows the new name and shows no rows, while the template
// rows still carry 'A', so the rename does not reach them.
void tst_Data::renamedLevelDropsItsRows() {
    SampleSchool sample;
    SchoolData& school = sample.school;
    school.levels->setFieldValue("ClassName", "A2");
    school.levels->post();
    QCOMPARE(school.levelTimetable->recordCount(), 0);
    QCOMPARE(test::queryText(school.database(),
                             "SELECT count(*) FROM Papers_Schedule_Template WHERE "
                             "ClassName='A'"),
             "2");
}

// After the refusal, the dataset stays in Insert state with the typed name and nothing is stored.
// Changing the name to T4 and posting again then succeeds.
void tst_Data::duplicateFullNameRefused() {
    SampleSchool sample;
    SchoolData& school = sample.school;
    Dataset& teachers = *school.teachers;
    teachers.append();
    teachers.setFieldValue("FullName", "T2");
    try {
        teachers.post();
        QFAIL("a second T2 must be refused");
    } catch (const DatabaseError& e) {
        // The value and the field by the title the windows give it, not the engine's text.
        QVERIFY2(e.message().contains("T2") &&
                     e.message().contains(fieldTitle("Teachers", "FullName")) &&
                     !e.message().contains("UNIQUE"),
                 qPrintable(e.message()));
    }
    QCOMPARE(teachers.state(), Dataset::State::Insert);
    QCOMPARE(teachers.textValue("FullName"), "T2");
    QCOMPARE(test::queryText(school.database(), "SELECT count(*) FROM Teachers"), "3");
    teachers.setFieldValue("FullName", "T4");
    teachers.post();
    QCOMPARE(test::queryText(school.database(), "SELECT count(*) FROM Teachers"), "4");
}

// Each row puts one value into a new teacher already named X. `message` is a fragment the refusal
// must contain; an empty one means the value is accepted.
void tst_Data::postChecks_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message"); // part of the refusal; empty: accepted

    // 100 characters are accepted. The next row's 101 are refused, and the message names the limit
    // of 100.
    QTest::newRow("name at its limit") << "FullName" << QVariant(QString(100, 'n')) << "";
    QTest::newRow("name too long") << "FullName" << QVariant(QString(101, 'n')) << "100";
    // DayOff has a limit of 10 characters.
    QTest::newRow("day off too long") << "DayOff" << QVariant(QString(11, 'd')) << "10";
    QTest::newRow("counter as text") << "UsageCount" << QVariant("abc") << "UsageCount";
    // Text made of digits, even with spaces around it, is accepted for a counter. The row above
    // shows letters are refused.
    QTest::newRow("counter as digits") << "UsageCount" << QVariant(" 12 ") << "";
    // The identity column is refused as a value to set.
    QTest::newRow("identity") << "TeacherID" << QVariant(5) << "TeacherID";
    // Every control-character row expects this same marker text in the refusal.
    const QString control = QStringLiteral("حرف تحكم");
    QTest::newRow("NUL inside a name")
        << "FullName" << QVariant(QStringLiteral("Ali\u0000Omar")) << control;
    QTest::newRow("line break in a specialty")
        << "Specialty" << QVariant("Math\nArabic") << control;
    QTest::newRow("tab in a name") << "FullName" << QVariant("Ali\tOmar") << control;
    QTest::newRow("C1 control in a name")
        << "FullName" << QVariant(QStringLiteral("Ali\u0085")) << control;
    // U+200C is a zero-width non-joiner, a format character used in Arabic names, not a control
    // character, so the name is accepted.
    QTest::newRow("joiner in an Arabic name")
        << "FullName" << QVariant(QStringLiteral("عبد\u200cالله")) << "";
}

// The refusal may come from setFieldValue or from post, and both sit inside the try. Either way,
// the row count (1 if accepted, 0 if refused) shows whether anything was written.
void tst_Data::postChecks() {
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, message);

    test::TestDatabase t;
    SchoolData school(t.settings);
    Dataset& teachers = *school.teachers;
    teachers.append();
    teachers.setFieldValue("FullName", "X");
    try {
        teachers.setFieldValue(field, value);
        teachers.post();
        QVERIFY2(message.isEmpty(), "the value must be refused");
        QCOMPARE(test::queryText(school.database(), "SELECT count(*) FROM Teachers"), "1");
    } catch (const DatabaseError& e) {
        QVERIFY2(!message.isEmpty(), qPrintable(e.message()));
        QVERIFY2(e.message().contains(message) &&
                     e.message().contains(fieldTitle(QStringLiteral("Teachers"), field)),
                 qPrintable(e.message()));
        QCOMPARE(test::queryText(school.database(), "SELECT count(*) FROM Teachers"), "0");
    }
}

void tst_Data::missingProfileFieldFailsModule() {
    test::TestDatabase t;
    {
        SchoolData school(t.settings);
        // Rebuilds profil without show_sal and show_jop by creating a copy table, dropping the
        // original and renaming the copy.
        school.database().exec("CREATE TABLE p2 (nom_ecol VARCHAR(150), wilaya VARCHAR(20), mawsim "
                               "VARCHAR(20), fasl VARCHAR(20), resrv INTEGER);"
                               "DROP TABLE profil; ALTER TABLE p2 RENAME TO profil;");
    }
    try {
        SchoolData school(t.settings);
        QFAIL("the data module must not open");
    } catch (const DatabaseError& e) {
        // Opening must fail, and the message must name the first missing field.
        QVERIFY2(e.message().contains("show_sal"), qPrintable(e.message()));
    }
}

// An inner Transaction's commit does not make its work permanent. When the outer one fails, both
// the Schedule deletion and the inner teacher clearing are undone, and no transaction stays open.
void tst_Data::transactionRollsBackOnFailure() {
    SampleSchool sample;
    SchoolData& school = sample.school;
    Connection& db = school.database();
    try {
        Transaction tx(db);
        db.exec(QString::fromUtf8(sql::deleteAllAssignments));
        {
            Transaction inner(db);
            db.exec(QString::fromUtf8(sql::clearTeachers));
            inner.commit();
        }
        // This insert throws. Unwinding then destroys `tx` without a commit, which must roll back
        // everything above.
        db.exec("INSERT INTO NoSuchTable VALUES (1)");
        tx.commit();
        QFAIL("the insert must fail");
    } catch (const DatabaseError& e) {
        QVERIFY(e.message().contains("NoSuchTable"));
    }
    QCOMPARE(test::queryText(db, "SELECT count(*) FROM Schedule"), "2");
    QCOMPARE(test::queryText(db, "SELECT count(*) FROM Teachers"), "3");
    QVERIFY(!db.inTransaction());
}

// Read rules for NULL: a date reads as 1899-12-30, an integer as 0 and text as an empty string,
// while isNull still reports the NULL.
void tst_Data::nullRules() {
    test::TestDatabase t;
    SchoolData school(t.settings);
    school.database().exec("INSERT INTO Papers_Schedule_Template (ClassName) VALUES ('Z')");
    Statement st(school.database(), QString::fromUtf8(sql::selectTimetable));
    QVERIFY(st.next());
    QCOMPARE(st.dateValue("ExamDate"), QDate(1899, 12, 30));
    QCOMPARE(st.intValue("RequiredProctors"), 0);
    QCOMPARE(st.textValue("TimeSlot"), QString());
    QVERIFY(st.isNull("TimeSlot"));
}

void tst_Data::repairStatementsAddBothFields() {
    test::TestDatabase t;
    Connection db;
    // A bare Connection with no data module, so the old two-column profil built by hand stays as
    // it is.
    db.open(t.path(), t.settings.key, Connection::OpenMode::CreateIfMissing);
    db.exec("CREATE TABLE profil (nom_ecol VARCHAR(150), resrv INTEGER); INSERT INTO profil "
            "VALUES ('S', 1)");
    {
        Transaction tx(db);
        db.exec(QString::fromUtf8(sql::addShowRoomField));
        db.exec(QString::fromUtf8(sql::addShowRoleField));
        tx.commit();
    }
    // Both added fields read 1 for the row that existed before they were added.
    QCOMPARE(test::queryText(db, "SELECT show_sal, show_jop FROM profil"), "1,1");
    // A second repair fails on the first field and leaves the table as it was.
    try {
        // `tx` is never committed. Leaving the try by exception destroys it, which rolls back the
        // failed repair.
        Transaction tx(db);
        db.exec(QString::fromUtf8(sql::addShowRoomField));
        QFAIL("the field exists already");
    } catch (const DatabaseError& e) {
        QVERIFY(e.message().contains("show_sal"));
    }
}

void tst_Data::backupIsEncryptedCopy() {
    SampleSchool sample;
    SchoolData& school = sample.school;
    const QString copy = sample.t.dir.filePath("copy.db");
    // The copy is written with the same key as the open database.
    school.database().backupTo(copy);
    Connection reopened;
    reopened.open(copy, sample.t.settings.key);
    QCOMPARE(test::queryText(reopened, "SELECT count(*) FROM Teachers"), "3");
    Connection wrong;
    // Opening the copy with any other key must throw, so the copy is encrypted, not plain.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, wrong.open(copy, "1111"));
}

// Each row pairs an SQLite result code (extended codes included) with its engine text. The
// expected advice fragment may be empty, meaning the engine text is returned unchanged.
void tst_Data::fileFailuresSayWhatToDo_data() {
    QTest::addColumn<int>("rc");
    QTest::addColumn<QString>("engineText");
    QTest::addColumn<QString>("advice"); // part of the message; empty: the engine's text alone

    QTest::newRow("cannot open") << SQLITE_CANTOPEN << "unable to open database file"
                                 << "تأكد أن المجلد موجود";
    QTest::newRow("locked") << SQLITE_BUSY << "database is locked"
                            << "مشغول ببرنامج آخر";
    QTest::newRow("read-only") << SQLITE_READONLY_DBMOVED << "attempt to write a readonly database"
                               << "للقراءة فقط";
    QTest::newRow("disk full") << SQLITE_FULL << "database or disk is full"
                               << "مساحة كافية";
    QTest::newRow("write failed") << SQLITE_IOERR_WRITE << "disk I/O error"
                                  << "مساحة كافية";
    QTest::newRow("not a database") << SQLITE_NOTADB << "file is not a database"
                                    << "ليس قاعدة بيانات";
    // Constraint failures and missing tables are not file problems, so fileError leaves their
    // engine text alone.
    QTest::newRow("constraint") << SQLITE_CONSTRAINT_UNIQUE
                                << "UNIQUE constraint failed: Teachers.FullName"
                                << "";
    QTest::newRow("missing table") << SQLITE_ERROR << "no such table: profil"
                                   << "";
}

void tst_Data::fileFailuresSayWhatToDo() {
    QFETCH(int, rc);
    QFETCH(QString, engineText);
    QFETCH(QString, advice);
    const QString path = QStringLiteral("/srv/school/hirasa.db");
    // fileError is static and only builds text. The path is a sample that is never touched on
    // disk.
    const QString message = Connection::fileError(rc, engineText, path);
    if (advice.isEmpty()) {
        QCOMPARE(message, engineText);
        return;
    }
    QVERIFY2(message.contains(advice), qPrintable(message));
    QVERIFY2(message.contains(path), qPrintable(message));
    // The engine's own text is kept at the very end, in parentheses.
    QVERIFY2(message.endsWith(QStringLiteral("(%1)").arg(engineText)), qPrintable(message));
}

void tst_Data::unopenableFileNamesItself_data() {
    QTest::addColumn<QString>("place");      // relative to a new temporary folder
    QTest::addColumn<QByteArray>("content"); // written there first, unless null
    QTest::addColumn<QString>("advice");

    QTest::newRow("empty file") << "hirasa.db" << QByteArray("") << "ليس قاعدة بيانات";
    QTest::newRow("missing folder") << "gone/hirasa.db" << QByteArray() << "تأكد أن المجلد موجود";
    // "." is the temporary folder itself, a directory that cannot be opened as a database.
    QTest::newRow("a folder") << "." << QByteArray() << "تعذر فتح ملف قاعدة البيانات";
}

void tst_Data::unopenableFileNamesItself() {
    QFETCH(QString, place);
    QFETCH(QByteArray, content);
    QFETCH(QString, advice);
    test::TestDatabase t;
    const QString path = QDir::cleanPath(t.dir.filePath(place));
    // A null `content` creates nothing. The empty-but-not-null row creates an empty file, because
    // opening for writing alone makes it.
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Connection db;
    try {
        db.open(path, t.settings.key, Connection::OpenMode::CreateIfMissing);
        QFAIL("opening must fail");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains(advice), qPrintable(e.message()));
        // The path must appear in the platform's native separators.
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
    }
    // Nothing was written: an empty file stays empty, a missing one missing.
    QCOMPARE(QFileInfo(path).exists(), !content.isNull() || place == u".");
    if (!content.isNull())
        QCOMPARE(QFileInfo(path).size(), 0);
}

// A second connection takes an exclusive lock. A write on the main connection waits up to
// Connection::busyTimeoutMs: it succeeds if the lock is released within that time, and otherwise
// fails with the file's path and advice.
void tst_Data::lockIsWaitedForThenReported() {
    SampleSchool sample;
    Connection other;
    other.open(sample.t.path(), sample.t.settings.key);
    other.exec("BEGIN EXCLUSIVE");

    // A lock let go within the wait: the write goes through.
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.exec("COMMIT");
    });
    sample.school.database().exec("UPDATE Teachers SET UsageCount = 1");
    release.join();

    // A lock held longer than the wait: a message that names the file and says what to do.
    other.exec("BEGIN EXCLUSIVE");
    QElapsedTimer waited;
    waited.start();
    try {
        sample.school.database().exec("UPDATE Teachers SET UsageCount = 2");
        QFAIL("the write must fail while the file is locked");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains(QStringLiteral("مشغول ببرنامج آخر")),
                 qPrintable(e.message()));
        QVERIFY2(e.message().contains(sample.t.path()), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("(database is locked)")),
                 qPrintable(e.message()));
    }
    // The 100 ms allowance covers timer granularity. The write must have waited close to the full
    // timeout before giving up.
    QVERIFY(waited.elapsed() >= Connection::busyTimeoutMs - 100);
    other.exec("ROLLBACK");
    // Only the first UPDATE took effect, so every teacher has UsageCount 1 and DISTINCT yields one
    // value.
    QCOMPARE(test::queryText(sample.school.database(), "SELECT DISTINCT UsageCount FROM Teachers"),
             "1");
}

void tst_Data::creationIsAllOrNothing() {
    test::TestDatabase t;
    // A creation stopped part way (here by a failure in the middle of filling it) leaves no
    // database file at all, and nothing under the temporary name either.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             SchoolData::createDatabase(t.settings, [](SchoolData& s) {
                                 s.database().exec("INSERT INTO Classes (ClassName) VALUES ('A')");
                                 s.database().exec("INSERT INTO NoSuchTable VALUES (1)");
                             }));
    QVERIFY(!QFile::exists(t.path()));
    // An empty file list shows no temporary or journal file survived either.
    QCOMPARE(QDir(t.dir.path()).entryList(QDir::Files), QStringList());

    SchoolData::createDatabase(t.settings, [](SchoolData& s) {
        s.database().exec("INSERT INTO Classes (ClassName) VALUES ('A')");
    });
    // Only the finished database file is left in the folder.
    QCOMPARE(QDir(t.dir.path()).entryList(QDir::Files), QStringList{"libeay32.dll"});
    SchoolData school(t.settings);
    QCOMPARE(school.levels->recordCount(), 1);
    QCOMPARE(school.profile->recordCount(), 1);
    // An existing file is never replaced.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, SchoolData::createDatabase(t.settings));
    QCOMPARE(school.levels->recordCount(), 1);
}

void tst_Data::leftoverOfACrashedCreationIsIgnoredAndCleaned() {
    test::TestDatabase t;
    // The names a creation that stopped part way would leave: the temporary file and its journal.
    const QString partial = t.path() + QStringLiteral(".creating");
    for (const QString& leftover : {partial, partial + QStringLiteral("-journal")}) {
        QFile file(leftover);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("half");
    }
    // Opening looks at the database file only: it is missing.
    Connection db;
    // Without a create mode, opening needs the database file itself, and the leftovers do not
    // count as one.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db.open(t.path(), t.settings.key));
    SchoolData school(t.settings);
    QCOMPARE(school.profile->recordCount(), 1);
    // The data module created a fresh database and removed both leftovers, so only the database
    // file remains.
    QCOMPARE(QDir(t.dir.path()).entryList(QDir::Files), QStringList{"libeay32.dll"});
}

QTEST_GUILESS_MAIN(tst_Data)
#include "tst_data.moc"
