// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/SchoolData.h"
#include "data/Statement.h"
#include "data/Values.h"
#include "scheduling/Weekdays.h"
#include "support/CliRun.h"
#include "support/QueryText.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <future>
#include <thread>

using namespace hirasa;

namespace {

using test::CliRun;

// Runs a query on the school's connection and returns each row with its columns joined by '|'.
QStringList rows(SchoolData& school, const QString& sql) {
    return test::queryRows(school.database(), sql, u'|');
}

// The first column of the first row as an int. When the query returns no row, value(0) gives an
// empty string, which reads as 0.
int count(SchoolData& school, const QString& sql) {
    return rows(school, sql).value(0).toInt();
}

// What a finished distribution must never break.
void verifyScheduleRules(SchoolData& school) {
    const QString primary = QStringLiteral("حارس");
    const QString reserve = QStringLiteral("احتياط");
    // No teacher may hold two duties in the same date and time slot: grouping by teacher, date and
    // slot must find no group larger than one.
    QCOMPARE(
        rows(school, QStringLiteral("SELECT S.TeacherID, E.ExamDate, E.TimeSlot FROM Schedule S "
                                    "JOIN Papers E ON S.ExamID = E.ExamID "
                                    "GROUP BY 1, 2, 3 HAVING count(*) > 1")),
        QStringList{});
    // No primary duty may go to a teacher whose specialty is the exam's subject.
    QCOMPARE(
        rows(school, QStringLiteral("SELECT S.ExamID FROM Schedule S JOIN Papers E ON S.ExamID "
                                    "= E.ExamID JOIN Teachers T ON S.TeacherID = T.TeacherID "
                                    "WHERE S.Role = '%1' AND T.Specialty = E.Subject")
                         .arg(primary)),
        QStringList{});
    // No duty may fall on the teacher's day off. The stored exam date is turned into a weekday
    // name and compared with DayOff, and the row is printed when the check fails.
    for (const QString& row :
         rows(school, QStringLiteral("SELECT T.DayOff, E.ExamDate FROM Schedule S "
                                     "JOIN Papers E ON S.ExamID = E.ExamID JOIN "
                                     "Teachers T ON S.TeacherID = T.TeacherID"))) {
        const QDate date = values::dateFromStorage(row.section(u'|', 1));
        QVERIFY2(weekdayName(date) != row.section(u'|', 0, 0), qPrintable(row));
    }
    // Every teacher's UsageCount and ReserveCount must equal the number of primary and reserve
    // duties Schedule holds for them.
    QCOMPARE(rows(school, QStringLiteral("SELECT TeacherID FROM Teachers T WHERE UsageCount <> "
                                         "(SELECT count(*) FROM Schedule WHERE TeacherID = "
                                         "T.TeacherID AND Role = '%1') OR ReserveCount <> (SELECT "
                                         "count(*) FROM Schedule WHERE TeacherID = T.TeacherID AND "
                                         "Role = '%2')")
                              .arg(primary, reserve)),
             QStringList{});
}

// Another program's write transaction on `path`, held for `holdMs` on a thread of its own from
// the moment start() returns.
class WriteLockHolder {
public:
    // The thread opens its own Connection with the test password, takes the write lock with BEGIN
    // IMMEDIATE, makes an update that changes no value, and only then fulfils the promise. The
    // constructor waits on the future, so the lock is held by the time it returns.
    WriteLockHolder(const test::TestDatabase& db, int holdMs) {
        std::promise<void> locked;
        std::future<void> lockTaken = locked.get_future();
        m_thread = std::thread([&db, holdMs, &locked] {
            Connection other;
            other.open(db.path(), db.settings.key);
            other.exec(QStringLiteral("BEGIN IMMEDIATE"));
            other.exec(QStringLiteral("UPDATE profil SET resrv = resrv"));
            locked.set_value();
            // The lock is held for holdMs and then released by COMMIT.
            QThread::msleep(holdMs);
            other.exec(QStringLiteral("COMMIT"));
        });
        lockTaken.wait();
    }
    // Joining here means that leaving the holder's scope waits until the other connection has
    // committed.
    ~WriteLockHolder() { m_thread.join(); }

private:
    std::thread m_thread;
};

} // namespace

// Starts hirasa-cli as a separate process through runCli and checks its exit status, its stdout
// and stderr, and the database file it leaves behind.
class tst_Cli : public QObject {
    Q_OBJECT

private slots:
    void usageErrors_data();
    void usageErrors();
    void help();
    void initRefusesAnExistingFile();
    void commandsNeedAnExistingDatabase_data();
    void commandsNeedAnExistingDatabase();
    void initCreatesAnEmptyDatabase();
    void demoSchoolFromInitToDistribution();
    void examDayChangesAndTheirUndo();
    void absentTakesASlotInAnySpelling_data();
    void absentTakesASlotInAnySpelling();
    void dutiesListsWhatTheChangesTake_data();
    void dutiesListsWhatTheChangesTake();
    void secondAbsenceLeavesAGapNotTheFirstAbsent();
    void fillGivesThePeriodItsReservesBack();
    void undoAfterARebuildChangesNothing();
    void absentInASlotTheDayLacks();
    void emptyDatabaseNameIsAUsageError();
    void initSaysWhereTheDatabaseIs();
    void populateRefusesOutOfRangeValues();
    void clearBackupsAndRestore();
    void restoreOfAMissingCopyFails();
    void restorePutsACopyInPlaceOfADamagedFile();
    void killedInitLeavesNoFileOrAComplete();
    void writersWaitForAnotherWriter_data();
    void writersWaitForAnotherWriter();
    void rekeyChangesThePasswordAndKeepsItForTheUser();
};

// Each row is an argument list that must be rejected as a usage error. The test prefixes
// "--database <path>" to every row, so the "database twice" row really gives the option twice.
void tst_Cli::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"shuffle"};
    QTest::newRow("--database without a file") << QStringList{"--database"};
    QTest::newRow("unknown demo size") << QStringList{"init", "--demo", "medium"};
    QTest::newRow("demo without a size") << QStringList{"init", "--demo"};
    QTest::newRow("seed not a number") << QStringList{"distribute", "--seed", "many"};
    // A seed must be a plain unsigned number. A minus sign, a leading blank, a plus sign and
    // 4294967296 (2^32, one past the largest 32-bit unsigned value) are all refused.
    QTest::newRow("negative seed") << QStringList{"distribute", "--seed", "-3"};
    QTest::newRow("populate takes no options") << QStringList{"populate", "--seed", "1"};
    QTest::newRow("absent without a teacher") << QStringList{"absent", "--date", "2025-06-10"};
    QTest::newRow("absent on a date not written yyyy-MM-dd")
        << QStringList{"absent", "--teacher", "T", "--date", "10/06/2025"};
    QTest::newRow("change of an exam that is no number")
        << QStringList{"change", "--exam", "first", "--teacher", "T", "--to", "U"};
    QTest::newRow("change without the new teacher")
        << QStringList{"change", "--exam", "1", "--teacher", "T"};
    QTest::newRow("swap without its second duty")
        << QStringList{"swap", "--exam", "1", "--teacher", "T", "--force"};
    QTest::newRow("undo takes no options") << QStringList{"undo", "--force"};
    // Any option given twice is refused; the last value does not win.
    QTest::newRow("absent with its teacher given twice")
        << QStringList{"absent", "--teacher", "T", "--teacher", "U", "--date", "2025-06-10"};
    QTest::newRow("change of an exam number with a sign")
        << QStringList{"change", "--exam", "-4", "--teacher", "T", "--to", "U"};
    QTest::newRow("populate takes no words") << QStringList{"populate", "now"};
    QTest::newRow("seed with a blank") << QStringList{"distribute", "--seed", " 5"};
    QTest::newRow("seed with a plus") << QStringList{"distribute", "--seed", "+5"};
    QTest::newRow("seed too large") << QStringList{"distribute", "--seed", "4294967296"};
    QTest::newRow("seed twice") << QStringList{"distribute", "--seed", "5", "--seed", "6"};
    QTest::newRow("demo twice") << QStringList{"init", "--demo", "small", "--demo", "large"};
    QTest::newRow("database twice") << QStringList{"--database", "b.db", "init"};
    // clear needs --yes and exactly one of teachers or period, and --levels only goes with period.
    QTest::newRow("clear without --yes") << QStringList{"clear", "teachers"};
    QTest::newRow("clear without what") << QStringList{"clear", "--yes"};
    QTest::newRow("clear something else") << QStringList{"clear", "rooms", "--yes"};
    QTest::newRow("clear teachers with --levels")
        << QStringList{"clear", "teachers", "--levels", "--yes"};
    QTest::newRow("clear --yes twice") << QStringList{"clear", "period", "--yes", "--yes"};
    QTest::newRow("backups takes no words") << QStringList{"backups", "all"};
    QTest::newRow("restore without --yes") << QStringList{"restore", "copy.db"};
    QTest::newRow("restore without a copy") << QStringList{"restore", "--yes"};
    // An empty or blank --slot is a usage error; it is not read as a whole-day absence.
    QTest::newRow("absent with an empty slot")
        << QStringList{"absent", "--teacher", "T", "--date", "2025-06-10", "--slot", ""};
    QTest::newRow("present with a blank slot")
        << QStringList{"present", "--teacher", "T", "--date", "2025-06-10", "--slot", " "};
    QTest::newRow("present without a date") << QStringList{"present", "--teacher", "T"};
    QTest::newRow("absences on a date not written yyyy-MM-dd")
        << QStringList{"absences", "--date", "10/06/2025"};
    QTest::newRow("fill takes no words") << QStringList{"fill", "all"};
}

// A usage error means status 2, the usage text on stderr, nothing on stdout, and no database file.
// So the arguments are checked before any file is created.
void tst_Cli::usageErrors() {
    QFETCH(QStringList, arguments);
    test::TestDatabase db;
    const CliRun run = test::runCli(QStringList{"--database", db.path()} + arguments);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(u"usage: hirasa-cli"), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    QVERIFY(!QFile::exists(db.path()));
}

// --help exits with 0 and its text names each of the listed commands.
void tst_Cli::help() {
    const CliRun run = test::runCli({"--help"});
    QCOMPARE(run.status, 0);
    for (const char* command : {"init", "populate", "distribute", "absent", "change", "swap",
                                "undo", "report", "clear", "backups", "restore"})
        QVERIFY2(run.out.contains(QLatin1String(command)), command);
}

// A file already at the path makes init fail with status 1 and name the path, and the file keeps
// its exact bytes.
void tst_Cli::initRefusesAnExistingFile() {
    test::TestDatabase db;
    QFile file(db.path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not ours");
    file.close();

    const CliRun run = test::runCli({"--database", db.path(), "init", "--demo", "small"});
    QCOMPARE(run.status, 1);
    QVERIFY(run.err.contains(db.path()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("not ours"));
}

void tst_Cli::commandsNeedAnExistingDatabase_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("populate") << QStringLiteral("populate");
    QTest::newRow("distribute") << QStringLiteral("distribute");
    QTest::newRow("undo") << QStringLiteral("undo");
}

// Without an existing database these commands fail with status 1, name the path, and do not create
// the file.
void tst_Cli::commandsNeedAnExistingDatabase() {
    QFETCH(QString, command);
    test::TestDatabase db;
    const CliRun run = test::runCli({"--database", db.path(), command});
    QCOMPARE(run.status, 1);
    QVERIFY(run.err.contains(db.path()));
    QVERIFY(!QFile::exists(db.path()));
}

// init without --demo leaves no classes and exactly one profile row.
void tst_Cli::initCreatesAnEmptyDatabase() {
    test::TestDatabase db;
    QCOMPARE(test::runCli({"--database", db.path(), "init"}).status, 0);
    SchoolData school(db.settings);
    QCOMPARE(count(school, QStringLiteral("SELECT count(*) FROM Classes")), 0);
    QCOMPARE(count(school, QStringLiteral("SELECT count(*) FROM profil")), 1);
}

void tst_Cli::demoSchoolFromInitToDistribution() {
    test::TestDatabase db;
    const QStringList database{"--database", db.path()};
    QCOMPARE(test::runCli(database + QStringList{"init", "--demo", "small"}).status, 0);
    {
        SchoolData school(db.settings);
        // The small demo has 12 sections in all, 8 subjects and 30 teachers. Every exam row and
        // every mapping row has a room, the profile holds 2 reserves with both display flags set,
        // and exams fall on days 0 to 4 of strftime('%w').
        QCOMPARE(count(school, QStringLiteral("SELECT sum(NumberOfSections) FROM Classes")), 12);
        QCOMPARE(
            count(school, QStringLiteral(
                              "SELECT count(DISTINCT SubjectName) FROM Papers_Schedule_Template")),
            8);
        QCOMPARE(count(school, QStringLiteral("SELECT count(*) FROM Teachers")), 30);
        QCOMPARE(count(school, QStringLiteral("SELECT count(*) FROM Papers WHERE sal_n IS NULL")),
                 0);
        QCOMPARE(count(school, QStringLiteral(
                                   "SELECT count(*) FROM Fixed_Room_Mapping WHERE RoomID IS NULL")),
                 0);
        QCOMPARE(rows(school, QStringLiteral("SELECT resrv, show_sal, show_jop FROM profil")),
                 QStringList{"2|1|1"});
        QCOMPARE(rows(school, QStringLiteral("SELECT DISTINCT strftime('%w', ExamDate) FROM Papers "
                                             "ORDER BY 1")),
                 (QStringList{"0", "1", "2", "3", "4"})); // Sunday to Thursday
    }

    const CliRun populate = test::runCli(database + QStringList{"populate"});
    QCOMPARE(populate.status, 0);
    // populate reports 96 exam rows, which is 12 sections times 8 subjects, and 12 sections fixed
    // in the mapping.
    QCOMPARE(populate.out, QString::asprintf("تم تعبئة جدول الامتحانات بـ %d سجل، وتم تثبيت %d "
                                             "فوجاً في جدول  بانتظار التخصيص اليدوي للحجرات.",
                                             96, 12) +
                               u'\n');

    const CliRun first = test::runCli(database + QStringList{"distribute", "--seed", "7"});
    QCOMPARE(first.status, 0);
    QStringList schedule;
    {
        SchoolData school(db.settings);
        verifyScheduleRules(school);
        schedule = rows(school, QStringLiteral("SELECT * FROM Schedule ORDER BY rowid"));
        const int primaries =
            count(school, QStringLiteral("SELECT count(*) FROM Schedule WHERE Role = 'حارس'"));
        // The summary's primary count must match the primary duties actually written.
        QVERIFY(first.out.contains(QStringLiteral("%1 primary").arg(primaries)));
        QVERIFY(first.out.contains(QStringLiteral("seed: 7")));
        // Each shortage is one line on stderr, so the number of newlines there must equal the
        // figure in the summary.
        const int shortages = int(first.err.count(u'\n'));
        QVERIFY2(first.out.contains(QStringLiteral("shortages: %1 ").arg(shortages)),
                 qPrintable(first.out));
        // Each shortage is followed by its place: the date as shown and the time, left to right.
        const QRegularExpression place(
            QStringLiteral("— (القسم «[^»]+»، )?\\d\\d/\\d\\d/\\d{4}، [0-9:-]+$"));
        // Each shortage line must end with its place, optionally preceded by the section, and must
        // contain no '|'.
        for (const QString& line : first.err.trimmed().split(u'\n', Qt::SkipEmptyParts))
            QVERIFY2(place.match(line).hasMatch() && !line.contains(u'|'), qPrintable(line));
    }

    // The same seed on the same data must give the same shortages and a schedule identical row for
    // row.
    const CliRun again = test::runCli(database + QStringList{"distribute", "--seed", "7"});
    QCOMPARE(again.status, 0);
    QCOMPARE(again.err, first.err);
    SchoolData school(db.settings);
    QCOMPARE(rows(school, QStringLiteral("SELECT * FROM Schedule ORDER BY rowid")), schedule);
}

// After a distribution of the small demo school: an absence, a change onto a teacher of the
// exam's subject (refused without --force), a swap, then undo back to the distribution.
void tst_Cli::dutiesListsWhatTheChangesTake_data() {
    QTest::addColumn<QStringList>("filter");
    QTest::addColumn<QString>("where"); // the same duties in SQL
    // A WHERE of "1" keeps every duty. A WHERE of "0" keeps none, which matches a day with no
    // exams.
    QTest::newRow("all") << QStringList{} << QStringLiteral("1");
    QTest::newRow("one day") << QStringList{"--date", "2025-05-26"}
                             << QStringLiteral("E.ExamDate = '2025-05-26'");
    QTest::newRow("one teacher") << QStringList{"--teacher", "T"}
                                 << QStringLiteral("S.TeacherID = 1");
    QTest::newRow("a day without exams")
        << QStringList{"--date", "2025-01-01"} << QStringLiteral("0");
}

// What `duties` lists are the schedule's rows, each with the exam identity `change` takes.
void tst_Cli::dutiesListsWhatTheChangesTake() {
    QFETCH(QStringList, filter);
    QFETCH(QString, where);
    test::TestDatabase db;
    const QStringList database{"--database", db.path()};
    QCOMPARE(test::runCli(database + QStringList{"init", "--demo", "small"}).status, 0);
    QCOMPARE(test::runCli(database + QStringList{"populate"}).status, 0);
    QCOMPARE(test::runCli(database + QStringList{"distribute", "--seed", "7"}).status, 0);
    QStringList expected;
    {
        SchoolData school(db.settings);
        const QString teacher =
            rows(school, "SELECT FullName FROM Teachers WHERE TeacherID = 1")[0];
        // An argument that is exactly "T" becomes the full name of teacher 1, matching the SQL
        // filter on TeacherID 1.
        filter.replaceInStrings(QRegularExpression("^T$"), teacher);
        // The expected lines read "examId fullName" for the duties the filter keeps, ordered by
        // exam and then by name.
        expected =
            rows(school, QStringLiteral("SELECT S.ExamID || ' ' || T.FullName FROM Schedule S "
                                        "JOIN Papers E ON S.ExamID = E.ExamID JOIN Teachers "
                                        "T ON S.TeacherID = T.TeacherID WHERE %1 ORDER BY "
                                        "S.ExamID, T.FullName")
                             .arg(where));
    }
    const CliRun run = test::runCli(database + QStringList{"duties"} + filter);
    QCOMPARE(run.status, 0);
    QStringList lines = run.out.trimmed().split(u'\n');
    // The last line gives the total number of duties. Every other line must match the pattern, and
    // only the exam number and the teacher are kept from it.
    QCOMPARE(lines.takeLast(), QStringLiteral("%1 duties").arg(expected.size()));
    const QRegularExpression line(QStringLiteral("^exam (\\d+) \\(.*\\) (primary|reserve): (.+)$"));
    QStringList listed;
    for (const QString& text : lines) {
        const QRegularExpressionMatch match = line.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        listed << match.captured(1) + u' ' + match.captured(3);
    }
    // The listing order itself is not checked: listed is sorted by exam number as an int and then
    // by text, to line up with expected's ORDER BY.
    std::sort(listed.begin(), listed.end(), [](const QString& a, const QString& b) {
        return std::pair(a.section(u' ', 0, 0).toInt(), a) <
               std::pair(b.section(u' ', 0, 0).toInt(), b);
    });
    QCOMPARE(listed, expected);
}

// Four spellings of the morning two-hour slot. Each one must be understood as the stored slot
// 08:00-10:00.
void tst_Cli::absentTakesASlotInAnySpelling_data() {
    QTest::addColumn<QString>("slot");
    QTest::newRow("the one form") << QStringLiteral("08:00-10:00");
    QTest::newRow("blanks around the dash") << QStringLiteral("8:00 - 10:00");
    QTest::newRow("hours written with h") << QStringLiteral("08h00-10h00");
    QTest::newRow("in words") << QStringLiteral("من 8 إلى 10");
}

void tst_Cli::absentTakesASlotInAnySpelling() {
    QFETCH(QString, slot);
    test::TestDatabase db;
    const QStringList database{"--database", db.path()};
    QCOMPARE(test::runCli(database + QStringList{"init", "--demo", "small"}).status, 0);
    QCOMPARE(test::runCli(database + QStringList{"populate"}).status, 0);
    QCOMPARE(test::runCli(database + QStringList{"distribute", "--seed", "7"}).status, 0);
    // A teacher on duty at 08:00-10:00 and at another time of the same day.
    const QString dutiesThatDay =
        QStringLiteral("SELECT count(*) FROM Schedule S JOIN Teachers T ON S.TeacherID = "
                       "T.TeacherID JOIN Papers E ON S.ExamID = E.ExamID WHERE T.FullName = "
                       "'%1' AND E.ExamDate = '%2' AND (E.TimeSlot = '08:00-10:00') = %3");
    QStringList absence;
    int otherDuties = 0;
    {
        SchoolData school(db.settings);
        // Finds the first teacher, by identity, with duties both at 08:00-10:00 and at another
        // slot on the same date. SQLite comparisons give 0 or 1, so sum() counts the matching
        // rows.
        absence = rows(school,
                       QStringLiteral("SELECT T.FullName, E.ExamDate FROM Schedule S JOIN Teachers "
                                      "T ON S.TeacherID = T.TeacherID JOIN Papers E ON S.ExamID = "
                                      "E.ExamID GROUP BY S.TeacherID, E.ExamDate HAVING "
                                      "sum(E.TimeSlot = '08:00-10:00') > 0 AND sum(E.TimeSlot <> "
                                      "'08:00-10:00') > 0 ORDER BY S.TeacherID LIMIT 1"))
                      .value(0)
                      .split(u'|');
        QCOMPARE(absence.size(), 2);
        // The third argument of dutiesThatDay chooses the rows: "1" counts that day's 08:00-10:00
        // duties, "0" counts the other duties of the day.
        otherDuties = count(school, dutiesThatDay.arg(absence[0], absence[1], "0"));
    }
    const CliRun absent =
        test::runCli(database + QStringList{"absent", "--teacher", absence[0], "--date", absence[1],
                                            "--slot", slot});
    QCOMPARE(absent.status, 0);
    QVERIFY2(absent.out.contains(u"\nabsence cover"), qPrintable(absent.out));
    SchoolData school(db.settings);
    // Only the named slot is taken: its duties leave the teacher, and the teacher's other duties
    // that day stay as they were.
    QCOMPARE(count(school, dutiesThatDay.arg(absence[0], absence[1], "1")), 0);
    QCOMPARE(count(school, dutiesThatDay.arg(absence[0], absence[1], "0")), otherDuties);
}

// After a distribution of the small demo school: a whole-day absence, a change onto a teacher of
// the exam's subject (refused without --force), a swap, then three undos back to the distribution.
void tst_Cli::examDayChangesAndTheirUndo() {
    test::TestDatabase db;
    const QStringList database{"--database", db.path()};
    QCOMPARE(test::runCli(database + QStringList{"init", "--demo", "small"}).status, 0);
    QCOMPARE(test::runCli(database + QStringList{"populate"}).status, 0);
    QCOMPARE(test::runCli(database + QStringList{"distribute", "--seed", "7"}).status, 0);
    const QString schedule = QStringLiteral("SELECT ExamID, TeacherID, Role FROM Schedule "
                                            "ORDER BY ExamID, TeacherID, Role");
    QStringList distributed;
    QStringList absence; // the busiest teacher of a day, and that day
    {
        SchoolData school(db.settings);
        distributed = rows(school, schedule);
        // Picks the teacher with the most duties on a single day, with ties broken by the lowest
        // identity.
        absence = rows(school, QStringLiteral("SELECT T.FullName, E.ExamDate FROM Schedule S JOIN "
                                              "Teachers T ON S.TeacherID = T.TeacherID JOIN "
                                              "Papers E ON S.ExamID = E.ExamID GROUP BY "
                                              "S.TeacherID, E.ExamDate ORDER BY count(*) DESC, "
                                              "S.TeacherID LIMIT 1"))
                      .first()
                      .split(u'|');
    }
    // With no --slot the absence covers the whole day. The output starts with the record and then
    // the cover given for its duties.
    const CliRun absent = test::runCli(
        database + QStringList{"absent", "--teacher", absence[0], "--date", absence[1]});
    QCOMPARE(absent.status, 0);
    QVERIFY2(absent.out.startsWith(u"absence recorded\nabsence cover"), qPrintable(absent.out));
    QStringList change; // a primary duty, and a free teacher of the exam's subject
    {
        SchoolData school(db.settings);
        verifyScheduleRules(school);
        // After the absence, the teacher holds no duty on that day.
        QCOMPARE(count(school, QStringLiteral("SELECT count(*) FROM Schedule S JOIN Teachers T "
                                              "ON S.TeacherID = T.TeacherID JOIN Papers E ON "
                                              "S.ExamID = E.ExamID WHERE T.FullName = '%1' AND "
                                              "E.ExamDate = '%2'")
                                   .arg(absence[0], absence[1])),
                 0);
        // Finds the first primary duty, by exam, whose subject is the specialty of some teacher
        // who has no duty in that period. Moving the duty to that teacher would break the subject
        // rule that verifyScheduleRules checks.
        change = rows(school,
                      QStringLiteral(
                          "SELECT S.ExamID, T.FullName, X.FullName FROM Schedule S JOIN Papers E "
                          "ON S.ExamID = E.ExamID JOIN Teachers T ON S.TeacherID = T.TeacherID "
                          "JOIN Teachers X ON X.Specialty = E.Subject WHERE S.Role = 'حارس' AND "
                          "NOT EXISTS (SELECT 1 FROM Schedule S2 JOIN Papers E2 ON S2.ExamID = "
                          "E2.ExamID WHERE S2.TeacherID = X.TeacherID AND E2.ExamDate = "
                          "E.ExamDate AND E2.TimeSlot = E.TimeSlot) ORDER BY S.ExamID LIMIT 1"))
                     .first()
                     .split(u'|');
    }
    const QStringList changeArguments =
        database +
        QStringList{"change", "--exam", change[0], "--teacher", change[1], "--to", change[2]};
    // Without --force the change is refused: status 1, stdout starting with "nothing changed", and
    // a "-> no" line on stderr.
    const CliRun refused = test::runCli(changeArguments);
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.out.startsWith(u"nothing changed"), qPrintable(refused.out));
    QVERIFY2(refused.err.contains(u"-> no"), qPrintable(refused.err));
    // With --force the change is made and printed as "old -> new".
    const CliRun forced = test::runCli(changeArguments + QStringList{"--force"});
    QCOMPARE(forced.status, 0);
    QVERIFY2(forced.out.contains(change[1] + QStringLiteral(" -> ") + change[2]),
             qPrintable(forced.out));
    QStringList swap; // two primary duties of different exam rows in one period
    {
        SchoolData school(db.settings);
        // Finds two primary duties of different exam rows in the same date and slot. B.ExamID >
        // A.ExamID takes each pair only once, and the first pair is used.
        swap = rows(school,
                    QStringLiteral("SELECT A.ExamID, TA.FullName, B.ExamID, TB.FullName FROM "
                                   "Schedule A JOIN Schedule B ON B.ExamID > A.ExamID JOIN Papers "
                                   "EA ON A.ExamID = EA.ExamID JOIN Papers EB ON B.ExamID = "
                                   "EB.ExamID JOIN Teachers TA ON A.TeacherID = TA.TeacherID JOIN "
                                   "Teachers TB ON B.TeacherID = TB.TeacherID WHERE A.Role = "
                                   "'حارس' AND B.Role = 'حارس' AND EA.ExamDate = EB.ExamDate AND "
                                   "EA.TimeSlot = EB.TimeSlot ORDER BY A.ExamID, B.ExamID LIMIT 1"))
                   .first()
                   .split(u'|');
    }
    const CliRun swapped = test::runCli(
        database + QStringList{"swap", "--exam", swap[0], "--teacher", swap[1], "--with-exam",
                               swap[2], "--with-teacher", swap[3], "--force"});
    QVERIFY2(swapped.status == 0, qPrintable(swapped.err));
    // The absence, the forced change and the swap count as 3 hand changes since the distribution.
    QVERIFY2(swapped.out.contains(u"hand changes since the last distribution: 3"),
             qPrintable(swapped.out));

    // Three undos take back the swap, the change and the absence in turn. A fourth undo finds
    // nothing, exits with 1, and the schedule is again the distributed one.
    for (int undo = 0; undo < 3; ++undo)
        QCOMPARE(test::runCli(database + QStringList{"undo"}).status, 0);
    const CliRun nothingLeft = test::runCli(database + QStringList{"undo"});
    QCOMPARE(nothingLeft.status, 1);
    SchoolData school(db.settings);
    QCOMPARE(rows(school, schedule), distributed);
    verifyScheduleRules(school);
}

namespace {

// A school made by hand in a new file: teachers named as given (no specialty, no day off) and
// exam rows "section|subject|date|slot|invigilators"; `reserves` per period.
QStringList smallSchool(const test::TestDatabase& db, const QStringList& teachers,
                        const QStringList& exams, int reserves) {
    // Starts from a plain init. When init fails, an empty list is returned instead of the
    // --database arguments.
    const QStringList database{"--database", db.path()};
    if (test::runCli(database + QStringList{"init"}).status != 0)
        return {};
    SchoolData school(db.settings);
    Connection& c = school.database();
    for (const QString& name : teachers) {
        Statement add(c, QStringLiteral("INSERT INTO Teachers (FullName) VALUES (:n)"));
        add.bindText(QStringLiteral(":n"), name);
        add.execute();
    }
    for (const QString& exam : exams) {
        // Fields by position: section, subject, date in storage form, slot and invigilator count.
        // The count is read with toInt(), so a non-number becomes 0.
        const QStringList f = exam.split(u'|');
        Statement add(c, QStringLiteral("INSERT INTO Papers (ClassName, Subject, ExamDate, "
                                        "TimeSlot, RequiredProctors) VALUES (:c, :s, :d, :t, :p)"));
        add.bindText(QStringLiteral(":c"), f[0]);
        add.bindText(QStringLiteral(":s"), f[1]);
        add.bindText(QStringLiteral(":d"), f[2]);
        add.bindText(QStringLiteral(":t"), f[3]);
        add.bindInt(QStringLiteral(":p"), f[4].toInt());
        add.execute();
    }
    // The reserves per period are written straight into the profile row.
    c.exec(QStringLiteral("UPDATE profil SET resrv = %1").arg(reserves));
    return database;
}

// "teacher|role" of every duty, by exam row and teacher.
QStringList dutiesByName(const test::TestDatabase& db) {
    SchoolData school(db.settings);
    // Sorted by exam and then by name, so that comparisons do not depend on the order rows were
    // written.
    return rows(school, QStringLiteral("SELECT T.FullName, S.Role FROM Schedule S JOIN Teachers T "
                                       "ON S.TeacherID = T.TeacherID ORDER BY S.ExamID, "
                                       "T.FullName"));
}

} // namespace

// One room, two teachers, no reserves: the second absence finds nobody, since the first absent
// teacher is remembered; the gap is reported and both absences are listed.
void tst_Cli::secondAbsenceLeavesAGapNotTheFirstAbsent() {
    test::TestDatabase db;
    const QStringList database =
        smallSchool(db, {"Amina", "Badr"}, {"1AM|Maths|2025-06-10|08:00-10:00|1"}, 0);
    QCOMPARE(test::runCli(database + QStringList{"distribute", "--seed", "1"}).status, 0);
    // One room needing one invigilator and no reserves means the distribution writes exactly one
    // duty.
    QCOMPARE(dutiesByName(db), QStringList{"Amina|حارس"});

    const CliRun first = test::runCli(
        database + QStringList{"absent", "--teacher", "Amina", "--date", "2025-06-10"});
    QCOMPARE(first.status, 0);
    // Badr, the only other teacher, takes the room.
    QCOMPARE(dutiesByName(db), QStringList{"Badr|حارس"});
    const CliRun second =
        test::runCli(database + QStringList{"absent", "--teacher", "Badr", "--date", "2025-06-10"});
    QCOMPARE(second.status, 0);
    // Amina is remembered as absent, so she is not offered again. The room is left uncovered and
    // reported as a gap of 0 of 1.
    QVERIFY2(second.out.contains(u"Badr removed, nobody qualifies: UNCOVERED"),
             qPrintable(second.out));
    QVERIFY2(second.out.contains(u"gap: exam 1 (1AM, Maths, 2025-06-10 08:00-10:00) has 0 of 1"),
             qPrintable(second.out));
    QCOMPARE(dutiesByName(db), QStringList{});

    const CliRun listed = test::runCli(database + QStringList{"absences"});
    QCOMPARE(listed.status, 0);
    // absences lists each record with the exam it moved and where that exam went, then the total.
    // A date with no record gives "0 absences".
    QCOMPARE(listed.out, QStringLiteral("2025-06-10 whole day: Amina (exam 1 -> Badr)\n"
                                        "2025-06-10 whole day: Badr (exam 1 -> UNCOVERED)\n"
                                        "2 absences\n"));
    QCOMPARE(test::runCli(database + QStringList{"absences", "--date", "2025-06-11"}).out,
             QStringLiteral("0 absences\n"));

    // Present again: the record goes, no duty moves, and filling may use the teacher again.
    const CliRun present = test::runCli(
        database + QStringList{"present", "--teacher", "Amina", "--date", "2025-06-10"});
    QCOMPARE(present.status, 0);
    QCOMPARE(dutiesByName(db), QStringList{});
    // With Amina's record gone, fill gives the uncovered room back to her.
    QCOMPARE(test::runCli(database + QStringList{"fill"}).status, 0);
    QCOMPARE(dutiesByName(db), QStringList{"Amina|حارس"});
    // A second present for the same teacher and date finds no record and exits with 1.
    QCOMPARE(test::runCli(database +
                          QStringList{"present", "--teacher", "Amina", "--date", "2025-06-10"})
                 .status,
             1);
}

// A room's invigilator is absent: a reserve takes the room. Filling gives the period its
// reserves back from the free teachers, never the absent one; undo takes the fill back.
void tst_Cli::fillGivesThePeriodItsReservesBack() {
    // Six teachers, two rooms in one period and two reserves per period, so the distribution gives
    // 4 duties, 2 of them reserves.
    test::TestDatabase db;
    const QStringList database = smallSchool(
        db, {"Amina", "Badr", "Chadi", "Dalia", "Emir", "Farid"},
        {"1AM|Maths|2025-06-10|08:00-10:00|1", "2AM|Arabic|2025-06-10|08:00-10:00|1"}, 2);
    QCOMPARE(test::runCli(database + QStringList{"distribute", "--seed", "1"}).status, 0);
    const auto reservesOf = [](const QStringList& duties) {
        return int(std::count_if(duties.cbegin(), duties.cend(),
                                 [](const QString& d) { return d.endsWith(u"|احتياط"); }));
    };
    const QStringList distributed = dutiesByName(db);
    QCOMPARE(distributed.size(), 4);
    QCOMPARE(reservesOf(distributed), 2);
    const QString invigilator = distributed.first().section(u'|', 0, 0); // exam 1's
    const CliRun absent = test::runCli(
        database + QStringList{"absent", "--teacher", invigilator, "--date", "2025-06-10"});
    QCOMPARE(absent.status, 0);
    // One reserve takes the absent invigilator's room, which leaves the period one reserve short.
    QVERIFY2(absent.out.contains(u"leaves the reserve"), qPrintable(absent.out));
    const QStringList beforeFill = dutiesByName(db);
    QCOMPARE(reservesOf(beforeFill), 1);

    const CliRun fill = test::runCli(database + QStringList{"fill"});
    QCOMPARE(fill.status, 0);
    // fill changes one schedule row and brings the period back to two reserves, none of them the
    // absent teacher.
    QVERIFY2(fill.out.startsWith(u"fill, 1 schedule rows changed"), qPrintable(fill.out));
    const QStringList filled = dutiesByName(db);
    QCOMPARE(filled.size(), 4);
    QCOMPARE(reservesOf(filled), 2);
    for (const QString& duty : filled)
        QVERIFY2(!duty.startsWith(invigilator + u'|'), qPrintable(duty));
    {
        SchoolData school(db.settings);
        verifyScheduleRules(school);
    }

    const CliRun undo = test::runCli(database + QStringList{"undo"});
    QCOMPARE(undo.status, 0);
    QVERIFY2(undo.out.startsWith(u"undone: fill"), qPrintable(undo.out));
    // undo of the fill restores exactly the duties seen before it.
    QCOMPARE(dutiesByName(db), beforeFill);
}

// populate after a distribution and an absence replaces the exam rows. undo must then refuse with
// status 1 and leave the schedule, the counters and the absences untouched.
void tst_Cli::undoAfterARebuildChangesNothing() {
    test::TestDatabase db;
    const QStringList database{"--database", db.path()};
    QCOMPARE(test::runCli(database + QStringList{"init", "--demo", "small"}).status, 0);
    QCOMPARE(test::runCli(database + QStringList{"distribute", "--seed", "2"}).status, 0);
    const QString someone = dutiesByName(db).first().section(u'|', 0, 0);
    QCOMPARE(
        test::runCli(database + QStringList{"absent", "--teacher", someone, "--date", "2025-05-25"})
            .status,
        0);
    QCOMPARE(test::runCli(database + QStringList{"populate"}).status, 0);
    // The snapshot covers the schedule rows, each teacher's two counters, and every absence
    // record.
    const auto snapshot = [&] {
        SchoolData school(db.settings);
        return rows(school, QStringLiteral("SELECT * FROM Schedule ORDER BY rowid")) +
               rows(school, QStringLiteral("SELECT TeacherID, UsageCount, ReserveCount FROM "
                                           "Teachers ORDER BY TeacherID")) +
               rows(school, QStringLiteral("SELECT * FROM Absences"));
    };
    const QStringList before = snapshot();
    {
        SchoolData school(db.settings);
        // The duties of the replaced rows are gone and the counters follow.
        QCOMPARE(count(school, QStringLiteral("SELECT count(*) FROM Schedule")), 0);
        QCOMPARE(count(school, QStringLiteral("SELECT sum(UsageCount + ReserveCount) FROM "
                                              "Teachers")),
                 0);
    }
    const CliRun undo = test::runCli(database + QStringList{"undo"});
    QCOMPARE(undo.status, 1);
    QVERIFY2(undo.err.contains(u"إعادة بناء جدول الامتحانات"), qPrintable(undo.err));
    QCOMPARE(snapshot(), before);
}

// The day has only the 08:00-10:00 and 14:00-16:00 slots. An absence asked for 10:00-12:00 is
// refused, names both slots, and records nothing, while "8h-10h" is matched to 08:00-10:00.
void tst_Cli::absentInASlotTheDayLacks() {
    test::TestDatabase db;
    const QStringList database = smallSchool(
        db, {"Amina", "Badr"},
        {"1AM|Maths|2025-06-10|08:00-10:00|1", "1AM|Arabic|2025-06-10|14:00-16:00|1"}, 0);
    QCOMPARE(test::runCli(database + QStringList{"distribute", "--seed", "1"}).status, 0);
    const QStringList distributed = dutiesByName(db);
    const CliRun refused =
        test::runCli(database + QStringList{"absent", "--teacher", "Amina", "--date", "2025-06-10",
                                            "--slot", "10:00-12:00"});
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(u"08:00-10:00") && refused.err.contains(u"14:00-16:00"),
             qPrintable(refused.err));
    QCOMPARE(dutiesByName(db), distributed);
    QCOMPARE(test::runCli(database + QStringList{"absences"}).out, QStringLiteral("0 absences\n"));
    // The same hours written another way name the day's slot.
    const CliRun taken =
        test::runCli(database + QStringList{"absent", "--teacher", "Amina", "--date", "2025-06-10",
                                            "--slot", "8h-10h"});
    QCOMPARE(taken.status, 0);
    QVERIFY2(test::runCli(database + QStringList{"absences"})
                 .out.startsWith(u"2025-06-10 08:00-10:00: Amina"),
             qPrintable(taken.out));
}

// An empty --database value is a usage error with status 2, not a database at an empty path.
void tst_Cli::emptyDatabaseNameIsAUsageError() {
    const CliRun run = test::runCli({"--database", "", "init"});
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(u"--database needs a file name"), qPrintable(run.err));
}

void tst_Cli::initSaysWhereTheDatabaseIs() {
    test::TestDatabase db;
    const CliRun run = test::runCli({"--database", db.path(), "init"});
    QCOMPARE(run.status, 0);
    // init prints the path of the file it created.
    QCOMPARE(run.out, QStringLiteral("created %1\n").arg(db.path()));
}

// 2147483647 is the largest 32-bit signed int. populate must refuse it with status 1, showing the
// value, the allowed range 1 to 99 and the level's name, and leave Papers unchanged.
void tst_Cli::populateRefusesOutOfRangeValues() {
    test::TestDatabase db;
    const QStringList database{"--database", db.path()};
    QCOMPARE(test::runCli(database + QStringList{"init", "--demo", "small"}).status, 0);
    QStringList before;
    {
        SchoolData school(db.settings);
        school.database().exec(
            QStringLiteral("UPDATE Classes SET NumberOfSections = 2147483647 WHERE ClassID = 1"));
        before = rows(school, QStringLiteral("SELECT * FROM Papers ORDER BY ExamID"));
    }
    const CliRun run = test::runCli(database + QStringList{"populate"});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(u"2147483647") && run.err.contains(u"1 إلى 99"), qPrintable(run.err));
    SchoolData school(db.settings);
    const QString level =
        rows(school, QStringLiteral("SELECT ClassName FROM Classes WHERE ClassID = 1")).first();
    QVERIFY2(run.err.contains(level), qPrintable(run.err));
    QCOMPARE(rows(school, QStringLiteral("SELECT * FROM Papers ORDER BY ExamID")), before);
}

void tst_Cli::clearBackupsAndRestore() {
    test::TestDatabase db;
    const QStringList database{"--database", db.path()};
    QCOMPARE(test::runCli(database + QStringList{"init", "--demo", "small"}).status, 0);
    const CliRun none = test::runCli(database + QStringList{"backups"});
    QCOMPARE(none.status, 0);
    QVERIFY2(none.out.startsWith(u"no copies"), qPrintable(none.out));

    // Each clear that changes something first keeps a copy. A second clear of teachers has nothing
    // to clear and keeps none.
    const CliRun cleared = test::runCli(database + QStringList{"clear", "teachers", "--yes"});
    QCOMPARE(cleared.status, 0);
    QVERIFY2(cleared.out.contains(u"kept a copy in ") &&
                 cleared.out.contains(u"cleared the teachers"),
             qPrintable(cleared.out));
    const CliRun again = test::runCli(database + QStringList{"clear", "teachers", "--yes"});
    QCOMPARE(again.status, 0);
    QVERIFY2(again.out.startsWith(u"nothing to clear"), qPrintable(again.out));
    QCOMPARE(test::runCli(database + QStringList{"clear", "period", "--levels", "--yes"}).status,
             0);
    {
        SchoolData school(db.settings);
        QCOMPARE(rows(school, QStringLiteral("SELECT (SELECT count(*) FROM Classes) + (SELECT "
                                             "count(*) FROM Teachers) + (SELECT count(*) FROM "
                                             "Papers_Schedule_Template)")),
                 QStringList{"0"});
    }

    const CliRun listed = test::runCli(database + QStringList{"backups"});
    QCOMPARE(listed.status, 0);
    const QStringList lines = listed.out.trimmed().split(u'\n');
    // The listing has three lines: a first line, then the copy kept before the period was cleared
    // (96 exam rows, no teachers), then the one kept before teachers were cleared (30 teachers).
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[1].contains(u"exam rows 96, teachers 0"), qPrintable(listed.out));
    QVERIFY2(lines[2].contains(u"teachers 30"), qPrintable(listed.out));
    // The copy's name is the last space-separated word of its line.
    const QString withTeachers = lines[2].section(u' ', -1);

    const CliRun restored = test::runCli(database + QStringList{"restore", withTeachers, "--yes"});
    QCOMPARE(restored.status, 0);
    QVERIFY2(restored.out.contains(u"restored "), qPrintable(restored.out));
    SchoolData school(db.settings);
    QCOMPARE(count(school, QStringLiteral("SELECT count(*) FROM Teachers")), 30);
    QCOMPARE(count(school, QStringLiteral("SELECT sum(NumberOfSections) FROM Classes")), 12);
    // The emptied state before the restore is one of the copies now.
    QCOMPARE(test::runCli(database + QStringList{"backups"}).out.trimmed().split(u'\n').size(), 4);
}

void tst_Cli::restoreOfAMissingCopyFails() {
    test::TestDatabase db;
    const QStringList database{"--database", db.path()};
    QCOMPARE(test::runCli(database + QStringList{"init"}).status, 0);
    // A copy name that does not exist makes restore fail with status 1 and name it on stderr.
    const CliRun run = test::runCli(database + QStringList{"restore", "nowhere.db", "--yes"});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(u"nowhere.db"), qPrintable(run.err));
}

// The copies stay within reach when the database file no longer opens: they are listed, and one
// takes the damaged file's place, which is kept.
void tst_Cli::restorePutsACopyInPlaceOfADamagedFile() {
    test::TestDatabase db;
    const QStringList database{"--database", db.path()};
    QCOMPARE(test::runCli(database + QStringList{"init", "--demo", "small"}).status, 0);
    QCOMPARE(test::runCli(database + QStringList{"clear", "teachers", "--yes"}).status, 0);
    {
        QFile file(db.path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Overwriting the first 512 bytes with 'x' stops the file from opening, so populate fails
        // with status 1.
        file.write(QByteArray(512, 'x'));
    }
    QCOMPARE(test::runCli(database + QStringList{"populate"}).status, 1);

    const CliRun listed = test::runCli(database + QStringList{"backups"});
    QCOMPARE(listed.status, 0);
    QVERIFY2(listed.out.contains(u"cannot be read") && listed.out.contains(u"teachers 30"),
             qPrintable(listed.out));
    // The backup folder holds only the copy kept by the clear of teachers, and that copy is
    // restored.
    const QString copy = QDir(db.dir.filePath("backup")).entryList(QDir::Files).value(0);
    const CliRun restored = test::runCli(database + QStringList{"restore", copy, "--yes"});
    QCOMPARE(restored.status, 0);
    // The damaged file is kept under a name containing "-unreadable-". After a populate that
    // succeeds, the backup folder holds two files.
    QVERIFY2(restored.out.contains(u"-unreadable-"), qPrintable(restored.out));
    QCOMPARE(test::runCli(database + QStringList{"populate"}).status, 0);
    QCOMPARE(QDir(db.dir.filePath("backup")).entryList(QDir::Files).size(), 2);
}

// The program is stopped at many moments of a large demo school's creation, as a crash would:
// afterwards there is either no database file, or a complete one.
void tst_Cli::killedInitLeavesNoFileOrAComplete() {
    const QStringList init{"init", "--demo", "large"};
    // How long a whole creation takes here, so that the stops spread over all of it.
    qint64 whole = 0;
    {
        test::TestDatabase db;
        QProcess run;
        QElapsedTimer timer;
        timer.start();
        // HIRASA_CLI_EXECUTABLE is the path of the program. This one full run measures how long a
        // creation takes.
        run.start(QStringLiteral(HIRASA_CLI_EXECUTABLE),
                  QStringList{"--database", db.path()} + init);
        QVERIFY(run.waitForFinished());
        whole = timer.elapsed();
        QCOMPARE(run.exitCode(), 0);
    }
    int complete = 0;
    int absent = 0;
    const int stops = 16;
    for (int stop = 0; stop < stops; ++stop) {
        test::TestDatabase db;
        QProcess run;
        run.start(QStringLiteral(HIRASA_CLI_EXECUTABLE),
                  QStringList{"--database", db.path()} + init);
        QVERIFY(run.waitForStarted());
        // Stop k waits whole × k / 12 ms, so stops 0 to 12 spread from the start to the end of a
        // creation and stops 13 to 15 come after it. For example, whole = 1200 gives 0, 100, …,
        // 1500 ms.
        QThread::msleep(whole * stop / (stops - 4)); // the last few after the end
        run.kill();
        run.waitForFinished();
        // With no file left, a new init must succeed and leave only the database file in the
        // folder, so nothing remains from the killed run.
        if (!QFile::exists(db.path())) {
            ++absent;
            // A new init cleans what the stopped one left and succeeds.
            QCOMPARE(test::runCli({"--database", db.path(), "init"}).status, 0);
            QCOMPARE(QDir(db.dir.path()).entryList(QDir::Files), QStringList{"libeay32.dll"});
            continue;
        }
        ++complete;
        SchoolData school(db.settings);
        // A file that exists must be complete: the large demo's 120 teachers and one profile row.
        QCOMPARE(count(school, QStringLiteral("SELECT count(*) FROM Teachers")), 120);
        QCOMPARE(count(school, QStringLiteral("SELECT count(*) FROM profil")), 1);
    }
    // Both counts are printed but not checked, since which side a stop lands on depends on timing.
    qInfo("a creation takes %lld ms; stopped %d times before the file was complete, %d after",
          whole, absent, complete);
}

void tst_Cli::writersWaitForAnotherWriter_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("distribute") << QStringLiteral("distribute");
    QTest::newRow("absent") << QStringLiteral("absent");
    QTest::newRow("import") << QStringLiteral("import");
}

// Each command writes to the database while another connection holds the write lock for 2 s. The
// command must wait for the lock and succeed.
void tst_Cli::writersWaitForAnotherWriter() {
    QFETCH(QString, command);
    test::TestDatabase db;
    const QStringList database{"--database", db.path()};
    QCOMPARE(test::runCli(database + QStringList{"init", "--demo", "small"}).status, 0);
    QCOMPARE(test::runCli(database + QStringList{"populate"}).status, 0);
    QCOMPARE(test::runCli(database + QStringList{"distribute", "--seed", "7"}).status, 0);
    QStringList arguments;
    if (command == u"distribute") {
        arguments = {"distribute", "--seed", "8"};
    } else if (command == u"absent") {
        SchoolData school(db.settings);
        const QStringList duty =
            rows(school, QStringLiteral("SELECT T.FullName, E.ExamDate FROM Schedule S JOIN "
                                        "Teachers T ON S.TeacherID = T.TeacherID JOIN Papers E "
                                        "ON S.ExamID = E.ExamID ORDER BY S.ExamID LIMIT 1"))
                .first()
                .split(u'|');
        arguments = {"absent", "--teacher", duty[0], "--date", duty[1]};
    } else {
        QString subject;
        {
            SchoolData school(db.settings);
            subject = rows(school, QStringLiteral("SELECT Subject FROM Papers LIMIT 1")).first();
        }
        const QString list = QDir(db.dir.path()).filePath(QStringLiteral("teachers.csv"));
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A CSV with a header line and one teacher whose specialty is a subject that already has
        // exam rows.
        file.write(QStringLiteral("الاسم و اللقب,المادة,يوم الراحة\nسليم,%1,الأحد\n")
                       .arg(subject)
                       .toUtf8());
        file.close();
        arguments = {"import", "teachers", list};
    }

    const int holdMs = 2000;
    QElapsedTimer waited;
    CliRun run;
    {
        // The holder takes the lock before the command starts, and its destructor joins at the end
        // of this block, after runCli has returned.
        WriteLockHolder other(db, holdMs);
        waited.start();
        run = test::runCli(database + arguments);
    }
    QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
    // An elapsed time of at least 2000 − 500 = 1500 ms shows the command waited for the lock
    // rather than finishing early; the 500 ms covers timing slack.
    QVERIFY2(waited.elapsed() >= holdMs - 500, qPrintable(QString::number(waited.elapsed())));
}

void tst_Cli::rekeyChangesThePasswordAndKeepsItForTheUser() {
    test::TestDatabase db;
    const QStringList database{"--database", db.path()};
    QCOMPARE(test::runCli(database + QStringList{"init", "--demo", "small"}).status, 0);
    QTemporaryDir config;
    const QString newKey = QStringLiteral("5826");
    // Runs the program with its own config folder through XDG_CONFIG_HOME. With withKey false,
    // HIRASA_DB_KEY is removed so the password must come from the stored settings. input is
    // written to stdin, which is then closed, and the result is the exit code with stdout and
    // stderr joined.
    const auto runTool = [&](const QStringList& arguments, bool withKey, const QByteArray& input) {
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", config.path());
        if (!withKey)
            environment.remove("HIRASA_DB_KEY");
        run.setProcessEnvironment(environment);
        run.start(QStringLiteral(HIRASA_CLI_EXECUTABLE), database + arguments);
        run.write(input);
        run.closeWriteChannel();
        run.waitForFinished();
        return std::pair{run.exitCode(), QString::fromUtf8(run.readAllStandardOutput() +
                                                           run.readAllStandardError())};
    };
    // A two-character password is refused with status 1.
    const auto [tooShort, refusal] = runTool({"rekey", "--yes"}, true, "12\n");
    QCOMPARE(tooShort, 1);
    QVERIFY2(refusal.contains(QStringLiteral("كلمة السر قصيرة")), qPrintable(refusal));

    const auto [status, said] = runTool({"rekey", "--yes"}, true, newKey.toUtf8() + "\n");
    QVERIFY2(status == 0, qPrintable(said));
    // The new password never appears in the program's output.
    QVERIFY2(!said.contains(newKey), qPrintable(said));
    Connection reopened;
    // The old password no longer opens the file; the new one must open it without throwing.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, reopened.open(db.path(), db.settings.key));
    reopened.open(db.path(), newKey);
    // The copy kept before the change, and every other copy, open with the new password.
    const QDir copies(db.dir.filePath("backup"));
    // rekey keeps one copy before the change, and that copy also opens with the new password.
    QCOMPARE(copies.entryList(QDir::Files).size(), 1);
    Connection copy;
    copy.open(copies.filePath(copies.entryList(QDir::Files).first()), newKey);

    // Kept in the user's own settings, which no one else reads.
    const QString userSettings = config.filePath("Hirasa/Hirasa.conf");
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QVERIFY(QFile::exists(userSettings));
    // The settings file must have no group or other permission bits set.
    QCOMPARE(QFile::permissions(userSettings) & others, QFile::Permissions());
    // With no HIRASA_DB_KEY in the environment, the program still opens the database using the
    // password kept in the user's settings.
    const auto [opened, listed] = runTool({"duties"}, false, {});
    QVERIFY2(opened == 0, qPrintable(listed));
}

QTEST_GUILESS_MAIN(tst_Cli)
#include "tst_cli.moc"
