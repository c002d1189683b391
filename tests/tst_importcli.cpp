// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Connection.h"
#include "exchange/ExchangeTexts.h"
#include "support/CliRun.h"
#include "support/ListFiles.h"
#include "support/QueryText.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace hirasa;

namespace {

using test::CliRun;

// The command-line tool on a database of the test's own, with one level and its timetable.
struct CliSchool {
    // Both the command-line runs and sql() open this fixture's own database, through its path and
    // its settings key.
    test::TestDatabase db;
    // The import and export files are kept in this temporary directory and go away with the
    // fixture.
    QTemporaryDir files;

    // init must run before the seed inserts because it creates the tables, and a failure aborts
    // the whole test process. The seed is one level with 2 sections, one exam needing 2 proctors
    // and one teacher, and the tests below treat these as the rows already present.
    CliSchool() {
        if (run({"init"}).status != 0)
            qFatal("init failed");
        sql(QStringLiteral(
            "INSERT INTO Classes (ClassName, NumberOfSections) VALUES ('الأولى', 2);"
            "INSERT INTO Papers_Schedule_Template (id_classe, ClassName, SubjectName, ExamDate, "
            "TimeSlot, RequiredProctors) VALUES (1, 'الأولى', 'رياضيات', '2025-06-10', '08:00', "
            "2);"
            "INSERT INTO Teachers (FullName, Specialty, DayOff) VALUES ('عمر', 'رياضيات', "
            "'الأحد')"));
    }

    // Every run is prefixed with --database and this fixture's path, so no test touches another
    // database.
    CliRun run(const QStringList& arguments) {
        return test::runCli(QStringList{"--database", db.path()} + arguments);
    }

    // A new connection is opened for each call. Text that starts with "SELECT" is returned through
    // queryText; anything else is executed and yields an empty string. The check is
    // case-sensitive, so a lowercase select would be executed and return nothing.
    QString sql(const QString& statements) {
        Connection connection;
        connection.open(db.path(), db.settings.key);
        if (statements.startsWith(u"SELECT"))
            return test::queryText(connection, statements);
        connection.exec(statements);
        return QString();
    }

    // Ordering by TeacherID lists teachers in insertion order. The expected strings join the
    // fields with commas and the rows with semicolons.
    QString teachers() {
        return sql(QStringLiteral("SELECT FullName, Specialty, DayOff FROM Teachers ORDER BY "
                                  "TeacherID"));
    }

    // Returns a path inside the temporary directory without creating the file.
    QString file(const QString& name) { return files.filePath(name); }
};

// These are the three column headings of the teacher list. missingColumnFails shows that the
// day-off heading is required.
const QVariantList teacherHeaders{QStringLiteral("الاسم و اللقب"), QStringLiteral("المادة"),
                                  QStringLiteral("يوم الراحة")};

} // namespace

class tst_ImportCli : public QObject {
    Q_OBJECT

private slots:
    void usageErrors_data();
    void usageErrors();
    void importPrintsVerdictsAndSummary();
    void dryRunStoresNothing();
    void updateOverwritesPresentRows();
    void nothingImportedAndRowsRefusedFails();
    void unreadableFileFails();
    void missingColumnFails();
    void exportThenImportBack();
    void replaceFromTheChosenSheet();
};

// Each data row is a malformed command line: a missing file argument, an unknown list or option,
// --update together with --replace, --sheet with no name, a repeated option, or export without
// --xlsx. None of the files named here exist, so every row expects the usage status 2 rather than
// a read failure.
void tst_ImportCli::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("import without a file") << QStringList{"import", "teachers"};
    QTest::newRow("import of an unknown list") << QStringList{"import", "rooms", "x.csv"};
    QTest::newRow("import with an unknown option")
        << QStringList{"import", "teachers", "x.csv", "--force"};
    QTest::newRow("import to update and replace at once")
        << QStringList{"import", "teachers", "x.csv", "--update", "--replace"};
    QTest::newRow("import with a sheet and no name")
        << QStringList{"import", "teachers", "x.csv", "--sheet"};
    QTest::newRow("import with an option twice")
        << QStringList{"import", "teachers", "x.csv", "--update", "--update"};
    QTest::newRow("export without --xlsx") << QStringList{"export", "levels", "x.xlsx"};
    QTest::newRow("export of an unknown list") << QStringList{"export", "rooms", "--xlsx", "x"};
}

void tst_ImportCli::usageErrors() {
    QFETCH(QStringList, arguments);
    CliSchool school;
    const CliRun run = school.run(arguments);
    QCOMPARE(run.status, 2);
    // The usage text goes to standard error and includes the import syntax.
    QVERIFY2(run.err.contains(u"usage: hirasa-cli"), qPrintable(run.err));
    QVERIFY(run.err.contains(u"import LIST FILE"));
}

// The three data lines are a new teacher, a name already present with a different day, and a day
// that is not a weekday. Without --update the present row is skipped, so the seeded teacher keeps
// the day set by the constructor. The run ends with status 0 even though one row is refused,
// because one row was added; contrast nothingImportedAndRowsRefusedFails.
void tst_ImportCli::importPrintsVerdictsAndSummary() {
    CliSchool school;
    const QString path = school.file(QStringLiteral("teachers.xlsx"));
    test::writeXlsx(path,
                    {teacherHeaders,
                     {QStringLiteral("سعاد"), QStringLiteral("رياضيات"), QStringLiteral("الاثنين")},
                     {QStringLiteral("عمر"), QStringLiteral("رياضيات"), QStringLiteral("السبت")},
                     {QStringLiteral("ليلى"), QStringLiteral("رياضيات"), QStringLiteral("الغد")}});
    const CliRun run = school.run({"import", "teachers", path});
    QCOMPARE(run.status, 0);
    // The output is the header-row notice, then one verdict per row numbered by its line in the
    // file, then the summary counts.
    QCOMPARE(run.out.split(u'\n', Qt::SkipEmptyParts),
             (QStringList{exchange::texts::headerRowTaken(1),
                          QStringLiteral("line 2: new: سعاد | رياضيات | الاثنين"),
                          QStringLiteral("line 3: present: عمر | رياضيات | السبت"),
                          QStringLiteral("line 4: refused: ليلى | رياضيات | الغد -- %1")
                              .arg(exchange::texts::notWeekday(QStringLiteral("الغد"))),
                          QStringLiteral("added 1, updated 0, skipped 1 present, refused 1")}));
    QCOMPARE(school.teachers(), QStringLiteral("عمر,رياضيات,الأحد;سعاد,رياضيات,الاثنين"));
}

// The file is written with ';' in Windows-1256, so the output opens with the detected format. The
// Classes count staying at 1, the seeded level, shows that --dry-run only reports the added row.
void tst_ImportCli::dryRunStoresNothing() {
    CliSchool school;
    const QString path = school.file(QStringLiteral("levels.csv"));
    test::writeFile(path,
                    test::csvBytes({{QStringLiteral("المستوى"), QStringLiteral("عدد الأفواج")},
                                    {QStringLiteral("الثانية"), QStringLiteral("3")}},
                                   u';', true));
    const CliRun run = school.run({"import", "levels", path, "--dry-run"});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.startsWith(u"CSV in Windows-1256, separated by ';'\n"), qPrintable(run.out));
    QVERIFY(run.out.contains(u"dry run, nothing stored; it would have added 1, updated 0, skipped "
                             u"0 present, refused 0"));
    QCOMPARE(school.sql(QStringLiteral("SELECT count(*) FROM Classes")), QStringLiteral("1"));
}

// The level is spelled differently from the seeded one and the date is written as dd/MM/yyyy, yet
// the row still counts as present. With --update, RequiredProctors goes from 2 to 3. The file is
// UTF-8 with a byte order mark.
void tst_ImportCli::updateOverwritesPresentRows() {
    CliSchool school;
    const QString path = school.file(QStringLiteral("timetable.csv"));
    test::writeFile(
        path, test::csvBytes(
                  {{QStringLiteral("القسم"), QStringLiteral("المادة"), QStringLiteral("التاريخ"),
                    QStringLiteral("التوقيت"), QStringLiteral("عدد الحراس")},
                   {QStringLiteral("الاولى"), QStringLiteral("رياضيات"),
                    QStringLiteral("10/06/2025"), QStringLiteral("08:00"), QStringLiteral("3")}},
                  u',', false, true));
    const CliRun run = school.run({"import", "timetable", path, "--update"});
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.contains(u"added 0, updated 1, skipped 0 present, refused 0"));
    QCOMPARE(school.sql(QStringLiteral("SELECT RequiredProctors FROM Papers_Schedule_Template")),
             QStringLiteral("3"));
}

// The only row has an empty name and is refused. With nothing added and a row refused the status
// is 1, and the table keeps just the seeded teacher.
void tst_ImportCli::nothingImportedAndRowsRefusedFails() {
    CliSchool school;
    const QString path = school.file(QStringLiteral("teachers.xlsx"));
    test::writeXlsx(
        path, {teacherHeaders, {QString(), QStringLiteral("رياضيات"), QStringLiteral("الاثنين")}});
    const CliRun run = school.run({"import", "teachers", path});
    QCOMPARE(run.status, 1);
    QVERIFY(run.out.contains(u"added 0, updated 0, skipped 0 present, refused 1"));
    QCOMPARE(school.teachers(), QStringLiteral("عمر,رياضيات,الأحد"));
}

// Plain text saved under an .xlsx name fails as a whole file. The message goes to standard error,
// prefixed with "hirasa-cli: ", and the status is 1.
void tst_ImportCli::unreadableFileFails() {
    CliSchool school;
    const QString path = school.file(QStringLiteral("teachers.xlsx"));
    test::writeFile(path, "name;day\n");
    const CliRun run = school.run({"import", "teachers", path});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QStringLiteral("hirasa-cli: %1\n").arg(exchange::texts::notAWorkbook()));
}

// The headings are in another language, and the expected message lists only the day-off heading as
// missing.
void tst_ImportCli::missingColumnFails() {
    CliSchool school;
    const QString path = school.file(QStringLiteral("teachers.csv"));
    test::writeFile(path, "nom,matiere\nOmar,x\n");
    const CliRun run = school.run({"import", "teachers", path});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QStringLiteral("hirasa-cli: %1\n")
                          .arg(exchange::texts::missingColumns({QStringLiteral("يوم الراحة")})));
}

// This is a round trip: the export writes 2 rows (the seed plus the inserted teacher), the table
// is emptied, and the import adds both back. The listing after the import must match the one taken
// before the export.
void tst_ImportCli::exportThenImportBack() {
    CliSchool school;
    school.sql(QStringLiteral("INSERT INTO Teachers (FullName, Specialty, DayOff) VALUES "
                              "('سعاد', 'رياضيات', 'الخميس')"));
    const QString before = school.teachers();
    const QString path = school.file(QStringLiteral("teachers.xlsx"));
    const CliRun exported = school.run({"export", "teachers", "--xlsx", path});
    QCOMPARE(exported.status, 0);
    QCOMPARE(exported.out, QStringLiteral("wrote %1 (2 rows)\n").arg(path));

    school.sql(QStringLiteral("DELETE FROM Teachers"));
    const CliRun imported = school.run({"import", "teachers", path});
    QCOMPARE(imported.status, 0);
    QVERIFY(imported.out.contains(u"added 2, updated 0, skipped 0 present, refused 0"));
    QCOMPARE(school.teachers(), before);
}

// A title row above the header, the list under it; --replace makes it the whole list after a
// backup copy and says how many rows went; an unknown sheet is named with the sheets there are.
void tst_ImportCli::replaceFromTheChosenSheet() {
    CliSchool school;
    const QString path = school.file(QStringLiteral("staff.csv"));
    test::writeFile(path, test::csvBytes({{QStringLiteral("متوسطة الأمل")},
                                          {QStringLiteral("الاسم و اللقب"),
                                           QStringLiteral("المادة"), QStringLiteral("يوم الراحة")},
                                          {QStringLiteral("سعاد"), QStringLiteral("رياضيات"),
                                           QStringLiteral("Lundi")}},
                                         u',', false));
    // A CSV has one sheet, and its name is empty, so asking for sheet "2" fails with a message
    // that names that single empty sheet.
    const CliRun unknown = school.run({"import", "teachers", path, "--sheet", "2"});
    QCOMPARE(unknown.status, 1);
    QVERIFY2(unknown.err.contains(exchange::texts::unknownSheet(QStringLiteral("2"), {QString()})),
             qPrintable(unknown.err));

    const CliRun run = school.run({"import", "teachers", path, "--sheet", "1", "--replace"});
    QCOMPARE(run.status, 0);
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.mid(0, 5),
             (QStringList{QStringLiteral("CSV in UTF-8, separated by ','"),
                          exchange::texts::headerRowTaken(2),
                          QStringLiteral("line 3: new: سعاد | رياضيات | الاثنين"),
                          QStringLiteral("not in the file: عمر"),
                          QStringLiteral("added 1, updated 0, skipped 0 present, refused 0, "
                                         "removed 1")}));
    QVERIFY2(lines.value(5).startsWith(u"backup copy: "), qPrintable(run.out));
    // mid(13) drops the 13 characters of "backup copy: ", which leaves the backup path; that file
    // must exist.
    QVERIFY(QFileInfo::exists(lines.value(5).mid(13)));
    QCOMPARE(school.teachers(), QStringLiteral("سعاد,رياضيات,الاثنين"));
}

QTEST_GUILESS_MAIN(tst_ImportCli)
#include "tst_importcli.moc"
