// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/SchoolData.h"
#include "support/CliRun.h"
#include "support/OutputTargets.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace hirasa;

// Runs the command-line tool's report command end to end. It checks three things: a report written
// in each format, usage mistakes that exit with status 2, and refused targets that exit with
// status 1 and leave both the target and the database unchanged.
class tst_ReportCommand : public QObject {
    Q_OBJECT

private slots:
    void writesTheFile_data();
    void writesTheFile();
    void usageErrors_data();
    void usageErrors();
    void neverWritesOverTheDatabaseOrNonFiles_data();
    void neverWritesOverTheDatabaseOrNonFiles();
};

void tst_ReportCommand::writesTheFile_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("magic");

    // Each row pairs a report and format with the bytes its file must start with: "%PDF-" opens
    // every PDF, and "PK" opens the zip container that an xlsx file is.
    QTest::newRow("general as PDF") << "general"
                                    << "--pdf" << QByteArray("%PDF-");
    QTest::newRow("signatures as xlsx") << "signatures"
                                        << "--xlsx" << QByteArray("PK");
    QTest::newRow("teachers as PDF") << "teachers"
                                     << "--pdf" << QByteArray("%PDF-");
    QTest::newRow("classes as xlsx") << "classes"
                                     << "--xlsx" << QByteArray("PK");
}

void tst_ReportCommand::writesTheFile() {
    QFETCH(QString, report);
    QFETCH(QString, format);
    QFETCH(QByteArray, magic);

    test::TestDatabase db;
    { SchoolData create(db.settings); } // an empty school: one blank page
    const QString file = db.dir.filePath(QStringLiteral("out"));
    // The output path has no extension, so the written format comes from the flag alone.
    const test::CliRun run = test::runCli({"--database", db.path(), "report", report, format, file});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // The empty school lays out as a single page, and the command reports that count on standard
    // output.
    QVERIFY(run.out.contains(QStringLiteral("(1 pages)")));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith(magic));
}

void tst_ReportCommand::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no report") << QStringList{"report"};
    QTest::newRow("unknown report") << QStringList{"report", "all", "--pdf", "x.pdf"};
    QTest::newRow("no output") << QStringList{"report", "general"};
    QTest::newRow("unknown format") << QStringList{"report", "general", "--html", "x.html"};
}

void tst_ReportCommand::usageErrors() {
    QFETCH(QStringList, arguments);
    test::TestDatabase db;
    // Every row's arguments go after the database option, so only the report part of the command
    // line is at fault.
    const test::CliRun run = test::runCli(QStringList{"--database", db.path()} + arguments);
    QCOMPARE(run.status, 2);
    QVERIFY(run.err.contains(QStringLiteral("usage:")));
    // A rejected command must not leave a partial output file beside the database.
    QVERIFY(!QFile::exists(db.dir.filePath(QStringLiteral("x.pdf"))));
}

void tst_ReportCommand::neverWritesOverTheDatabaseOrNonFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("format");
    // Crosses every forbidden target kind with both formats, giving one row per pair.
    for (const QString& kind : test::forbiddenTargetKinds()) {
        for (const char* format : {"--pdf", "--xlsx"})
            QTest::addRow("%s, %s", qPrintable(kind), format) << kind << QString(format);
    }
}

void tst_ReportCommand::neverWritesOverTheDatabaseOrNonFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, format);

    test::TestDatabase db;
    { SchoolData create(db.settings); }
    const QString target = test::makeForbiddenTarget(kind, db.path());
    // An empty path means the helper could not build that kind of target on this system.
    if (target.isEmpty())
        QSKIP("this system cannot make such a target here");
    // Fingerprints taken before the run are compared afterwards, which shows that neither the
    // target nor the database was touched.
    const QByteArray targetBefore = test::fingerprint(target);
    const QByteArray databaseBefore = test::fingerprint(db.path());

    const test::CliRun run = test::runCli({"--database", db.path(), "report", "general", format, target});

    // Status 1 marks a refused write, apart from the status 2 of usage errors.
    QCOMPARE(run.status, 1);
    // The error must name the target in the platform's own separators.
    QVERIFY2(run.err.contains(QDir::toNativeSeparators(target)), qPrintable(run.err));
    QVERIFY2(!run.out.contains(QStringLiteral("wrote")), qPrintable(run.out));
    QCOMPARE(test::fingerprint(target), targetBefore);
    QCOMPARE(test::fingerprint(db.path()), databaseBefore);
}

QTEST_MAIN(tst_ReportCommand)
#include "tst_reportcommand.moc"
