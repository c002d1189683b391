// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Connection.h"
#include "data/DatabaseBackup.h"
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/SchoolData.h"
#include "data/TableClearing.h"
#include "support/QueryText.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <sys/stat.h>

using namespace hirasa;

namespace {

// A school of 2 levels, 3 exam rows, 4 teachers and 2 duties.
const char* sampleData = R"(
INSERT INTO Classes (ClassName, NumberOfSections) VALUES ('A', 2), ('B', 1);
INSERT INTO Papers_Schedule_Template (id_classe, ClassName, SubjectName, ExamDate, TimeSlot, RequiredProctors)
  VALUES (1, 'A', 'Math', '2025-06-10', '09:00', 1), (2, 'B', 'Math', '2025-06-10', '09:00', 1);
INSERT INTO Papers (ClassName, Subject, ExamDate, TimeSlot, RequiredProctors)
  VALUES ('A -  1', 'Math', '2025-06-10', '09:00', 1), ('A -  2', 'Math', '2025-06-10', '09:00', 1),
         ('B', 'Math', '2025-06-10', '09:00', 1);
INSERT INTO Fixed_Room_Mapping (ClassName, RoomID) VALUES ('A -  1', 'R1'), ('A -  2', 'R2'), ('B', 'R3');
INSERT INTO Teachers (FullName, Specialty, DayOff)
  VALUES ('T1', 'Arabic', 'x'), ('T2', 'Arabic', 'x'), ('T3', 'Physics', 'x'), ('T4', 'Physics', 'x');
INSERT INTO Schedule (ExamID, TeacherID, RoomID, Role) VALUES (1, 1, NULL, 'R'), (2, 2, NULL, 'R');
)";

// The sample school opened through the data module. The helpers here locate the backup folder and
// plant copies with chosen timestamps.
struct School {
    test::TestDatabase db;
    SchoolData school{db.settings};

    School() {
        school.database().exec(QString::fromUtf8(sampleData));
        // The inserts went straight to the connection, so the datasets are read again.
        school.reload();
    }
    Connection& database() { return school.database(); }
    // The backup folder is derived from the database path alone.
    QDir backups() const { return QDir(backup::folderFor(db.path())); }
    // Files only, sorted by name. Copy names embed a timestamp, so name order is time order.
    QStringList copyNames() const { return backups().entryList(QDir::Files, QDir::Name); }
    // A copy of the current content under the name a copy made `daysAgo` days ago would have.
    QString copyMadeDaysAgo(int daysAgo, int serial) {
        backups().mkpath(QStringLiteral("."));
        const QDateTime made = QDateTime::currentDateTime().addDays(-daysAgo).addSecs(serial);
        const QString path = backups().filePath(
            QStringLiteral("libeay32-%1.dll").arg(made.toString("yyyyMMdd-HHmmsszzz")));
        database().backupTo(path);
        return QFileInfo(path).fileName();
    }
    QString counts() { return test::queryText(database(), countsSql); }
    // The four counts are Classes, Papers, Teachers and Schedule. For the sample school they are
    // "2,3,4,2".
    static inline const QString countsSql =
        QStringLiteral("SELECT (SELECT count(*) FROM Classes), (SELECT count(*) FROM Papers), "
                       "(SELECT count(*) FROM Teachers), (SELECT count(*) FROM Schedule)");
};

} // namespace

class tst_DatabaseBackup : public QObject {
    Q_OBJECT

private slots:
    void copyOfSameContentIsNotMadeTwice();
    void rotationKeepsTheNewestAndTheYoung_data();
    void rotationKeepsTheNewestAndTheYoung();
    void listSaysWhatEachCopyHolds();
    void restorePutsACopyBackAfterKeepingTheCurrentData();
    void restoreRefusesAnIncompleteCopyBeforeChangingAnything();
    void unreadableFileIsReplacedAndKept_data();
    void unreadableFileIsReplacedAndKept();
    void replacingRefusesACopyThatDoesNotOpen();
    void clearingThatRemovesNothingMakesNoCopy_data();
    void clearingThatRemovesNothingMakesNoCopy();
    void repeatedClearingNeverLosesTheCopyWithTheData();
    void filesAreTheirOwnersWhateverTheUmask();
    void restoreKeepsTheDatabaseMode_data();
    void restoreKeepsTheDatabaseMode();
    void leftoversOfAStopAreRemovedAndNeverCounted();
    void restoreStoppedBeforeItsLastStepIsFinished();
    void restoringTheDatabaseOntoItselfIsRefused_data();
    void restoringTheDatabaseOntoItselfIsRefused();
};

// keepCopy returns the existing copy's path when the content has not changed. A change to
// Teachers, or to DutyChanges, makes it write a new copy.
void tst_DatabaseBackup::copyOfSameContentIsNotMadeTwice() {
    School s;
    const QString first = backup::keepCopy(s.database());
    QCOMPARE(backup::keepCopy(s.database()), first);
    QCOMPARE(s.copyNames().size(), 1);

    s.database().exec("UPDATE Teachers SET UsageCount = 1 WHERE TeacherID = 1");
    const QString second = backup::keepCopy(s.database());
    QVERIFY(second != first);
    QCOMPARE(s.copyNames().size(), 2);
    // The exam-day history counts as content too.
    s.database().exec("INSERT INTO DutyChanges VALUES (1, 'swap', '2025-06-10', 1, 1, 'R', 1, 2)");
    QVERIFY(backup::keepCopy(s.database()) != second);
    QCOMPARE(s.copyNames().size(), 3);
    // Encrypted with the same password.
    Connection copy;
    // The copy refuses another key and opens with the database's own key.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, copy.open(second, QStringLiteral("0000")));
    copy.open(second, s.db.settings.key);
    QCOMPARE(test::queryText(copy, "SELECT UsageCount FROM Teachers WHERE TeacherID = 1"), "1");
}

// `oldKept` counts the old copies still present after one more copy is made. The foreign file and
// the young copies are checked separately.
void tst_DatabaseBackup::rotationKeepsTheNewestAndTheYoung_data() {
    QTest::addColumn<int>("oldCopies");   // made 40 days ago
    QTest::addColumn<int>("youngCopies"); // made 5 days ago, after the old ones
    QTest::addColumn<int>("oldKept");     // after one more copy

    // 12 old plus the new copy makes 13, and only the newest 10 stay: the new one and 9 old.
    QTest::newRow("12 old: the newest 10 of all stay") << 12 << 0 << 9;
    QTest::newRow("9 old: all stay") << 9 << 0 << 9;
    // Young copies stay even beyond the newest 10. With 12 young and the new copy, no old one is
    // left.
    QTest::newRow("3 old, 12 young: every young one stays, no old one") << 3 << 12 << 0;
    // 5 old, 6 young and the new copy make 12. The newest 10 are the new one, the 6 young and 3
    // old.
    QTest::newRow("5 old, 6 young: 3 old stay") << 5 << 6 << 3;
}

void tst_DatabaseBackup::rotationKeepsTheNewestAndTheYoung() {
    QFETCH(int, oldCopies);
    QFETCH(int, youngCopies);
    QFETCH(int, oldKept);

    School s;
    QStringList old, young;
    for (int i = 0; i < oldCopies; ++i)
        old << s.copyMadeDaysAgo(40, i);
    for (int i = 0; i < youngCopies; ++i)
        young << s.copyMadeDaysAgo(5, i);
    // A file of someone else's in the folder is never touched.
    QFile other(s.backups().filePath("libeay32-notes.dll"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();

    // Emptying Schedule changes the content, so keepCopy cannot return an existing copy.
    s.database().exec("DELETE FROM Schedule"); // new content, so a new copy is made
    const QString made = QFileInfo(backup::keepCopy(s.database())).fileName();
    // `old` was filled oldest first, so its last `oldKept` entries are the newest old copies.
    QStringList expected = old.mid(oldCopies - oldKept) + young + QStringList{made};
    expected << QStringLiteral("libeay32-notes.dll");
    expected.sort();
    QCOMPARE(s.copyNames(), expected);
}

// listCopies reads each file in the backup folder. It reports the counts of the copies it can
// open, newest first, and a problem text for the others.
void tst_DatabaseBackup::listSaysWhatEachCopyHolds() {
    School s;
    backup::keepCopy(s.database());
    s.database().exec("DELETE FROM Teachers; DELETE FROM Schedule");
    backup::keepCopy(s.database());
    // A file named like a copy that is no database, and one made with another password.
    QFile broken(s.backups().filePath("libeay32-20200101-000000000.dll"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    {
        DatabaseSettings other = s.db.settings;
        // A real database under a copy's name, but made with key 1111, so the main key cannot open
        // it.
        other.file = s.backups().filePath("libeay32-20200102-000000000.dll");
        other.key = QStringLiteral("1111");
        SchoolData made(other);
    }

    const QList<backup::Copy> copies = backup::listCopies(s.database());
    QCOMPARE(copies.size(), 4);
    // The fields are in the order of countsSql: Classes, Papers, Teachers and Schedule.
    QCOMPARE(copies[0].contents, (backup::Contents{2, 3, 0, 0})); // newest first
    QCOMPARE(copies[1].contents, (backup::Contents{2, 3, 4, 2}));
    QVERIFY(copies[0].made >= copies[1].made);
    QVERIFY(copies[0].problem.isEmpty() && copies[1].problem.isEmpty());
    // The time is read from the name 20200102-000000000, which also places it third, after the two
    // real copies.
    QCOMPARE(copies[2].made, QDateTime(QDate(2020, 1, 2), QTime(0, 0)));
    for (const backup::Copy& unreadable : copies.mid(2))
        QVERIFY2(unreadable.problem.contains(QStringLiteral("ليس قاعدة بيانات")),
                 qPrintable(unreadable.problem));
}

// Before restoring, the current data is kept as a copy whose path is returned. A copy from before
// DutyChanges existed still restores, and gets an empty DutyChanges table.
void tst_DatabaseBackup::restorePutsACopyBackAfterKeepingTheCurrentData() {
    School s;
    const QString full = backup::keepCopy(s.database());
    {
        // A copy made before the exam-day history existed.
        Connection older;
        older.open(full, s.db.settings.key);
        older.exec("DROP TABLE DutyChanges");
    }
    // Clearing teachers empties both Teachers and Schedule, leaving "2,3,0,0".
    clearing::clearTeachers(s.school);
    QCOMPARE(s.counts(), "2,3,0,0");
    // The repair window holds a connection of its own to the same file all along.
    Connection repairs;
    repairs.open(s.db.path(), s.db.settings.key);

    const QString before = backup::restore(s.database(), full);
    QCOMPARE(s.counts(), "2,3,4,2");
    QCOMPARE(test::queryText(s.database(), "SELECT count(*) FROM DutyChanges"), "0");
    // The restored content reaches a connection that was already open on the file before the
    // restore.
    QCOMPARE(test::queryText(repairs, School::countsSql), "2,3,4,2");
    s.school.reload();
    QCOMPARE(s.school.teachers->recordCount(), 4);
    QCOMPARE(s.school.assignments->recordCount(), 2);
    Connection kept;
    kept.open(before, s.db.settings.key);
    QCOMPARE(test::queryText(kept, School::countsSql), "2,3,0,0");
}

// A copy missing required tables or columns is refused before anything happens. The counts stay as
// they were, and no copy of the current data is written.
void tst_DatabaseBackup::restoreRefusesAnIncompleteCopyBeforeChangingAnything() {
    School s;
    const QString incomplete = s.backups().filePath("libeay32-20240101-000000000.dll");
    s.backups().mkpath(".");
    {
        Connection made;
        made.open(incomplete, s.db.settings.key, Connection::OpenMode::CreateIfMissing);
        made.exec("CREATE TABLE Classes (ClassID INTEGER)");
    }
    try {
        backup::restore(s.database(), incomplete);
        QFAIL("an incomplete copy was restored");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains("Papers_Schedule_Template") ||
                     e.message().contains("ClassName"),
                 qPrintable(e.message()));
    }
    QCOMPARE(s.counts(), "2,3,4,2");
    QCOMPARE(s.copyNames(), QStringList{"libeay32-20240101-000000000.dll"});
}

namespace {

// Returns an empty array when the file cannot be read.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing QVERIFY or QCOMPARE here returns from this helper only. The test then carries on, with
// the failure already recorded.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A database file holding the sample school, closed, with one copy kept of it (returned).
QString sampleWithCopy(const test::TestDatabase& db) {
    // `school` is destroyed on return, so the database file is closed when the caller damages or
    // replaces it.
    SchoolData school(db.settings);
    school.database().exec(QString::fromUtf8(sampleData));
    return backup::keepCopy(school.database());
}

} // namespace

void tst_DatabaseBackup::unreadableFileIsReplacedAndKept_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("journal"); // a journal left beside the damaged file
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("empty") << "empty" << false;
    QTest::newRow("overwritten at its start") << "overwritten" << false;
    QTest::newRow("overwritten, with a journal left") << "overwritten" << true;
}

// The database is damaged in one of three ways. replaceUnreadable must then put the copy in place,
// and move any damaged file and its journal into the backup folder without listing them as copies.
void tst_DatabaseBackup::unreadableFileIsReplacedAndKept() {
    QFETCH(QString, damage);
    QFETCH(bool, journal);
    test::TestDatabase db;
    const QString copy = sampleWithCopy(db);
    const QString path = db.path();
    QByteArray damaged = fileBytes(path);
    if (damage == u"missing")
        QVERIFY(QFile::remove(path));
    else if (damage == u"empty")
        damaged.clear();
    else
        damaged.replace(0, 512, QByteArray(512, 'x'));
    if (damage != u"missing") {
        writeBytes(path, damaged);
        try {
            Connection unreadable;
            unreadable.open(path, db.settings.key);
            QFAIL("the damaged file opened");
        } catch (const DatabaseError& e) {
            // isUnreadableFile classifies the error as a file that cannot be read, not another
            // failure.
            QVERIFY2(Connection::isUnreadableFile(e), qPrintable(e.message()));
        }
    }
    if (journal)
        writeBytes(path + "-journal", "a journal of the damaged file");

    const QString movedTo = backup::replaceUnreadable(path, db.settings.key, copy);

    Connection restored;
    restored.open(path, db.settings.key);
    QCOMPARE(test::queryText(restored, School::countsSql), "2,3,4,2");
    QVERIFY(!QFileInfo::exists(path + "-journal"));
    if (damage == u"missing") {
        // With no damaged file, nothing is moved aside, and an empty path comes back.
        QVERIFY(movedTo.isEmpty());
    } else {
        // Kept whole in the backup folder, and never taken for one of the copies.
        QCOMPARE(QFileInfo(movedTo).absolutePath(), backup::folderFor(path));
        QCOMPARE(fileBytes(movedTo), damaged);
        // The damaged file sits in the backup folder, yet only the one real copy is listed.
        QCOMPARE(backup::listCopies(restored).size(), 1);
    }
    if (journal)
        QCOMPARE(fileBytes(movedTo + "-journal"), "a journal of the damaged file");
}

void tst_DatabaseBackup::replacingRefusesACopyThatDoesNotOpen() {
    test::TestDatabase db;
    const QString copy = sampleWithCopy(db);
    writeBytes(db.path(), "no database");
    // The first pass uses a key the copy does not open with; the second uses the right key on an
    // emptied copy. Both must throw before the damaged file or the backup folder changes.
    for (const QString& key : {QStringLiteral("another key"), db.settings.key}) {
        if (key == db.settings.key) // the right key, but the copy is an empty file
            writeBytes(copy, QByteArray());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, backup::replaceUnreadable(db.path(), key, copy));
        QCOMPARE(fileBytes(db.path()), "no database");
        QCOMPARE(QDir(backup::folderFor(db.path())).entryList(QDir::Files).size(), 1);
    }
}

// `emptied` runs before the action; `after` holds the expected counts, and empty means nothing was
// removed. Only when something is removed may a copy be made.
void tst_DatabaseBackup::clearingThatRemovesNothingMakesNoCopy_data() {
    QTest::addColumn<QString>("emptied"); // before the action
    QTest::addColumn<QString>("action");  // teachers, period or period+levels
    QTest::addColumn<QString>("after");   // the counts after, empty: nothing removed

    const QString all = QStringLiteral("DELETE FROM Teachers; DELETE FROM Schedule; DELETE FROM "
                                       "Papers_Schedule_Template; DELETE FROM Papers; DELETE "
                                       "FROM Fixed_Room_Mapping; DELETE FROM Classes");
    QTest::newRow("teachers, none left") << all << "teachers"
                                         << "";
    QTest::newRow("period, none left") << all << "period"
                                       << "";
    QTest::newRow("period, only levels left, levels kept")
        << "DELETE FROM Papers_Schedule_Template; DELETE FROM Papers; DELETE FROM "
           "Fixed_Room_Mapping"
        << "period"
        << "";
    QTest::newRow("period, only levels left, levels too")
        << "DELETE FROM Papers_Schedule_Template; DELETE FROM Papers; DELETE FROM "
           "Fixed_Room_Mapping"
        << "period+levels"
        << "0,0,4,2";
    QTest::newRow("teachers, only duties left") << "DELETE FROM Teachers"
                                                << "teachers"
                                                << "2,3,0,0";
}

void tst_DatabaseBackup::clearingThatRemovesNothingMakesNoCopy() {
    QFETCH(QString, emptied);
    QFETCH(QString, action);
    QFETCH(QString, after);

    School s;
    s.database().exec(emptied);
    const QString before = s.counts();
    const QString copy =
        action == u"teachers"
            ? clearing::clearTeachers(s.school)
            : clearing::clearPeriod(s.school, [&action] { return action == u"period+levels"; });
    QCOMPARE(s.counts(), after.isEmpty() ? before : after);
    QCOMPARE(copy.isEmpty(), after.isEmpty());
    QCOMPARE(s.copyNames().size(), after.isEmpty() ? 0 : 1);
}

// Once the teachers are cleared, more clearing clicks never push out the copy that holds them.
void tst_DatabaseBackup::repeatedClearingNeverLosesTheCopyWithTheData() {
    School s;
    const QString withTeachers = clearing::clearTeachers(s.school);
    // Running past backup::keptCopies proves that empty clearings make no copy, and so cannot push
    // the one with the teachers out of rotation.
    for (int click = 0; click < backup::keptCopies + 5; ++click) {
        QCOMPARE(clearing::clearTeachers(s.school), QString());
        clearing::clearPeriod(s.school, [] { return true; });
    }
    QVERIFY(QFile::exists(withTeachers));
    QCOMPARE(s.copyNames().size(), 2); // with the teachers, and with the period
    Connection copy;
    copy.open(withTeachers, s.db.settings.key);
    QCOMPARE(test::queryText(copy, School::countsSql), "2,3,4,2");
}

namespace {

// The permission bits of `path`, as ls shows them in octal.
int modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// Sets the process's umask for one scope.
struct Umask {
    mode_t before;
    explicit Umask(mode_t mask)
        : before(::umask(mask)) {}
    ~Umask() { ::umask(before); }
};

} // namespace

// Under umask 022, files would be made 0644 and folders 0755 by default. The expected 0600 and
// 0700 show that the modes are set explicitly.
void tst_DatabaseBackup::filesAreTheirOwnersWhateverTheUmask() {
    const Umask open(022);
    QTemporaryDir home;
    // Points the per-user data folder at the temporary home, so the {data} placeholder resolves
    // there.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("share")));
    DatabaseSettings settings;
    settings.file = QStringLiteral("{data}/school.db");
    settings.key = QStringLiteral("7391");
    const QString path = settings.resolvedPath();
    QCOMPARE(modeOf(DatabaseSettings::dataFolder()), 0700);
    {
        SchoolData school(settings);
        school.database().exec(QString::fromUtf8(sampleData));
        const QString copy = backup::keepCopy(school.database());
        QCOMPARE(modeOf(copy), 0600);
        clearing::clearTeachers(school);
        backup::restore(school.database(), copy);
    }
    qunsetenv("XDG_DATA_HOME");
    QCOMPARE(modeOf(path), 0600);
    QCOMPARE(modeOf(backup::folderFor(path)), 0700);
    for (const QString& name : QDir(backup::folderFor(path)).entryList(QDir::Files))
        QCOMPARE(modeOf(QDir(backup::folderFor(path)).filePath(name)), 0600);
}

void tst_DatabaseBackup::restoreKeepsTheDatabaseMode_data() {
    QTest::addColumn<bool>("readable"); // whether the database file can be read when restored
    QTest::newRow("into the open database") << true;
    QTest::newRow("in place of a damaged file") << false;
}

// Under umask 077, a newly made file would be 0600. The database's 0660 set beforehand must
// survive a restore either way, while the copy itself stays 0600.
void tst_DatabaseBackup::restoreKeepsTheDatabaseMode() {
    QFETCH(bool, readable);
    const Umask open(077);
    test::TestDatabase db;
    const QString copy = sampleWithCopy(db);
    QVERIFY(QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ReadGroup | QFile::WriteGroup));
    if (readable) {
        SchoolData school(db.settings);
        backup::restore(school.database(), copy);
    } else {
        writeBytes(db.path(), "no database");
        backup::replaceUnreadable(db.path(), db.settings.key, copy);
    }
    QCOMPARE(modeOf(db.path()), 0660);
    QCOMPARE(modeOf(copy), 0600);
}

void tst_DatabaseBackup::leftoversOfAStopAreRemovedAndNeverCounted() {
    test::TestDatabase db;
    const QString copy = sampleWithCopy(db);
    const QDir folder(backup::folderFor(db.path()));
    // The names of files left by stopped operations: a partial copy and its journal, an empty
    // copy, and a copy with a journal. Only the empty one is written empty.
    const QStringList leftovers{"libeay32-20250101-000000000.dll.partial",
                                "libeay32-20250101-000000000.dll.partial-journal",
                                "libeay32-20250102-000000000.dll", // empty: cut short
                                "libeay32-20250103-000000000.dll", // with its journal
                                "libeay32-20250103-000000000.dll-journal"};
    for (const QString& name : leftovers)
        writeBytes(folder.filePath(name), name.endsWith("02-000000000.dll") ? "" : "part");
    writeBytes(db.path() + ".restoring", "part of a restored file");
    {
        Connection database;
        database.open(db.path(), db.settings.key);
        // Listing ignores every leftover and counts only the real copy.
        QCOMPARE(backup::listCopies(database).size(), 1);
    }
    const QString unrelated = folder.filePath("notes.txt");
    writeBytes(unrelated, "not ours");

    // Removes the leftovers and the .restoring file beside the database. The real copy and the
    // unrelated notes.txt stay.
    backup::removeLeftovers(db.path());
    QCOMPARE(folder.entryList(QDir::Files, QDir::Name),
             (QStringList{QFileInfo(copy).fileName(), "notes.txt"}));
    QVERIFY(!QFileInfo::exists(db.path() + ".restoring"));
    SchoolData school(db.settings);
    QCOMPARE(test::queryText(school.database(), School::countsSql), "2,3,4,2");
}

void tst_DatabaseBackup::restoreStoppedBeforeItsLastStepIsFinished() {
    test::TestDatabase db;
    const QString copy = sampleWithCopy(db);
    // The damaged file was moved aside, the whole restored file waits under its own name.
    QVERIFY(QFile::rename(db.path(), db.path() + ".restored"));
    SchoolData school(db.settings);
    QCOMPARE(test::queryText(school.database(), School::countsSql), "2,3,4,2");
    // Opening finishes that step: the data is back under the database name and the .restored file
    // is gone.
    QVERIFY(!QFileInfo::exists(db.path() + ".restored"));
}

void tst_DatabaseBackup::restoringTheDatabaseOntoItselfIsRefused_data() {
    QTest::addColumn<bool>("readable");
    QTest::newRow("the open database") << true;
    QTest::newRow("a damaged file") << false;
}

// A source path that is the database itself must be refused by both restore and replaceUnreadable.
// The backup folder must stay exactly as it was.
void tst_DatabaseBackup::restoringTheDatabaseOntoItselfIsRefused() {
    QFETCH(bool, readable);
    test::TestDatabase db;
    sampleWithCopy(db);
    const QStringList copiesBefore = QDir(backup::folderFor(db.path())).entryList(QDir::Files);
    // Under another spelling of its folder.
    const QString itself =
        QDir(db.dir.path()).filePath("../" + QFileInfo(db.dir.path()).fileName() + "/libeay32.dll");
    try {
        if (readable) {
            SchoolData school(db.settings);
            // The content is changed first, so it no longer matches the copy kept by
            // sampleWithCopy.
            school.database().exec("DELETE FROM Schedule");
            backup::restore(school.database(), itself);
        } else {
            writeBytes(db.path(), "no database");
            backup::replaceUnreadable(db.path(), db.settings.key, itself);
        }
        QFAIL("the database was restored onto itself");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains("ملف قاعدة البيانات نفسه"), qPrintable(e.message()));
    }
    QCOMPARE(QDir(backup::folderFor(db.path())).entryList(QDir::Files), copiesBefore);
}

QTEST_GUILESS_MAIN(tst_DatabaseBackup)
#include "tst_databasebackup.moc"
