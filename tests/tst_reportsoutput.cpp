#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/OutputTarget.h"
#include "data/SaveFile.h"
#include "data/SchoolData.h"
#include "reports/PagePainter.h"
#include "reports/PreparedReport.h"
#include "reports/XlsxExport.h"
#include "support/OutputTargets.h"
#include "support/TestDatabase.h"

#include <QtTest>

#include <functional>

using namespace hirasa;
using namespace hirasa::reports;

// Every writer of an output refuses the open database, its backup folder and whatever is not a
// plain file, before writing anything.
class tst_ReportsOutput : public QObject {
    Q_OBJECT

private slots:
    void forbiddenTargetsAreRefused_data();
    void forbiddenTargetsAreRefused();
    void plainFilesAreWritten();
    void closedDatabaseIsNoLongerProtected();
};

namespace {

using Writer = std::function<void(const QString& fileName)>;

PreparedReport onePage() {
    PreparedReport report;
    report.pages << PreparedPage{};
    return report;
}

QList<std::pair<const char*, Writer>> writers() {
    return {
        {"safe writer", [](const QString& f) { writeFileSafely(f, QByteArray("x")); }},
        {"PDF", [](const QString& f) { writePdf(onePage(), f); }},
        {"xlsx", [](const QString& f) { writeXlsx(onePage(), f); }},
        {"prepared report", [](const QString& f) { onePage().save(f); }},
    };
}

QStringList allEntries(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    entries.sort();
    return entries;
}

} // namespace

void tst_ReportsOutput::forbiddenTargetsAreRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("writer");
    for (const QString& kind : test::forbiddenTargetKinds()) {
        for (int w = 0; w < writers().size(); ++w)
            QTest::addRow("%s, %s", qPrintable(kind), writers()[w].first) << kind << w;
    }
}

void tst_ReportsOutput::forbiddenTargetsAreRefused() {
    QFETCH(QString, kind);
    QFETCH(int, writer);

    test::TestDatabase db;
    Connection connection;
    connection.open(db.path(), db.settings.key, Connection::OpenMode::CreateIfMissing);
    connection.exec(QStringLiteral("CREATE TABLE t (x)"));
    const QString target = test::makeForbiddenTarget(kind, db.path());
    if (target.isEmpty())
        QSKIP("this system cannot make such a target here");
    const QByteArray targetBefore = test::fingerprint(target);
    const QByteArray databaseBefore = test::fingerprint(db.path());
    const QStringList entriesBefore = allEntries(db.dir.path());

    try {
        writers()[writer].second(target);
        QFAIL("the output was written");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(target)), qPrintable(e.message()));
    }
    QCOMPARE(test::fingerprint(target), targetBefore);
    QCOMPARE(test::fingerprint(db.path()), databaseBefore);
    QCOMPARE(allEntries(db.dir.path()), entriesBefore); // no temporary file left either
}

void tst_ReportsOutput::plainFilesAreWritten() {
    test::TestDatabase db;
    Connection connection;
    connection.open(db.path(), db.settings.key, Connection::OpenMode::CreateIfMissing);
    // Beside the database, and in a folder merely named like the backup one elsewhere.
    QDir(db.dir.path()).mkpath(QStringLiteral("other/backup"));
    for (const QString& name :
         {QStringLiteral("report.pdf"), QStringLiteral("other/backup/r.pdf")}) {
        const QString target = db.dir.filePath(name);
        for (const auto& [what, write] : writers()) {
            write(target);
            QVERIFY2(QFileInfo(target).size() > 0, what);
        }
    }
}

void tst_ReportsOutput::closedDatabaseIsNoLongerProtected() {
    test::TestDatabase db;
    {
        SchoolData::createDatabase(db.settings);
        Connection first, second;
        first.open(db.path(), db.settings.key);
        second.open(db.path(), db.settings.key);
        first.close();
        // Still open through the second connection.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, checkOutputTarget(db.path()));
    }
    checkOutputTarget(db.path()); // both closed: an ordinary file again
}

QTEST_MAIN(tst_ReportsOutput)
#include "tst_reportsoutput.moc"
