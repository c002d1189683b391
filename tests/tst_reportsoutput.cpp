// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/OutputTarget.h"
#include "data/SaveFile.h"
#include "data/SchoolData.h"
#include "reports/PagePainter.h"
#include "reports/PreparedReport.h"
#include "reports/ReportError.h"
#include "reports/XlsxExport.h"
#include "support/OutputTargets.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtTest>

#include <sys/stat.h>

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
    void hostileTitleGivesWellFormedProperties();
    void unreadableReportFileSaysWhy_data();
    void unreadableReportFileSaysWhy();
};

namespace {

using Writer = std::function<void(const QString& fileName)>;

// A report with a single default page. Each call builds a new one, so no writer sees another
// writer's output.
PreparedReport onePage() {
    PreparedReport report;
    report.pages << PreparedPage{};
    return report;
}

// Each entry pairs a label used in row names and failure messages with a call that writes one
// output to the given name. Rows store an index into this list, so its order must stay the same
// between the data function and the test that calls by index.
QList<std::pair<const char*, Writer>> writers() {
    return {
        {"safe writer", [](const QString& f) { writeFileSafely(f, QByteArray("x")); }},
        {"PDF", [](const QString& f) { writePdf(onePage(), f); }},
        {"xlsx", [](const QString& f) { writeXlsx(onePage(), f); }},
        {"prepared report", [](const QString& f) { onePage().save(f); }},
    };
}

// Lists every entry below the folder, recursively and including hidden and system ones, then sorts
// them. Sorting makes two listings of the same contents compare equal whatever order the file
// system returns. Comparing a listing taken before a write with one taken after catches any file
// left behind.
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

// Builds one row for each pair of forbidden target kind and writer, named "kind, writer label".
// With n kinds from the support helper and the four writers, that gives 4n rows. Each row stores
// the writer's index, not the function, because QTest data columns hold plain values.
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

    // The connection stays open for the whole row, so the database is in use while the writer
    // runs. The table gives the file content whose fingerprint must not change.
    test::TestDatabase db;
    Connection connection;
    connection.open(db.path(), db.settings.key, Connection::OpenMode::CreateIfMissing);
    connection.exec(QStringLiteral("CREATE TABLE t (x)"));
    // An empty path means the helper could not build this kind of target here, so the row is
    // skipped rather than failed.
    const QString target = test::makeForbiddenTarget(kind, db.path());
    if (target.isEmpty())
        QSKIP("this system cannot make such a target here");
    const QByteArray targetBefore = test::fingerprint(target);
    const QByteArray databaseBefore = test::fingerprint(db.path());
    const QStringList entriesBefore = allEntries(db.dir.path());

    // Returning normally from the writer fails the row. Only DatabaseError is caught, and its
    // message must name the target in native separators. Any other exception propagates and fails
    // the test.
    try {
        writers()[writer].second(target);
        QFAIL("the output was written");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(target)), qPrintable(e.message()));
    }
    // The refusal must come before any write, so the target, the database and the folder listing
    // all match what was captured before the call.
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
    // Every writer writes in turn to the same name, so each overwrites the last one's output. Only
    // a non-empty result is checked, with the writer's label as the failure text.
    for (const QString& name :
         {QStringLiteral("report.pdf"), QStringLiteral("other/backup/r.pdf")}) {
        const QString target = db.dir.filePath(name);
        for (const auto& [what, write] : writers()) {
            write(target);
            QVERIFY2(QFileInfo(target).size() > 0, what);
        }
    }
}

// Protection follows every open connection, not only the first. With two connections on the file,
// closing one still leaves the file refused. Leaving the braces destroys both connections.
void tst_ReportsOutput::closedDatabaseIsNoLongerProtected() {
    test::TestDatabase db;
    {
        // The database is created first, so both connections open a file that already exists.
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

namespace {

// Runs the program and returns its standard output decoded as UTF-8. A run that has not finished
// within 30 seconds gives an empty string, and so does a non-zero exit code. Callers treat that
// empty string as a failure.
QString outputOf(const QString& program, const QStringList& arguments) {
    QProcess run;
    run.start(program, arguments);
    if (!run.waitForFinished(30000) || run.exitCode() != 0)
        return QString();
    return QString::fromUtf8(run.readAllStandardOutput());
}

// The XML's first error, or "" when it is well formed.
QString xmlError(const QString& xml) {
    // Every token is read, so a fault anywhere in the text is found, not only in the first
    // element.
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

} // namespace

void tst_ReportsOutput::hostileTitleGivesWellFormedProperties() {
    // Both external tools are looked up on the search path. If either is missing, the whole test
    // is skipped.
    for (const char* tool : {"unzip", "pdfinfo"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP("unzip or pdfinfo is not installed");
    }
    PreparedReport report = onePage();
    // A school name written into the file by another program.
    report.title = QStringLiteral("الجدول العام - ثانوية\u0001 الأمل\u202E\u200B\n");
    // The expected title is the same words with the control character, the direction override, the
    // zero-width space and the trailing newline all gone. The space that followed the control
    // character is kept.
    const QString shown = QStringLiteral("الجدول العام - ثانوية الأمل");
    QTemporaryDir dir;

    const QString workbook = dir.filePath(QStringLiteral("general.xlsx"));
    writeXlsx(report, workbook);
    // unzip -p prints one member of the workbook archive, here its core properties part, to
    // standard output.
    const QString core = outputOf(QStringLiteral("unzip"), {"-p", workbook, "docProps/core.xml"});
    // The properties must parse as XML and carry the cleaned title. On failure the parse error is
    // printed, followed by the whole XML.
    QVERIFY2(!core.isEmpty() && xmlError(core).isEmpty(), qPrintable(xmlError(core) + core));
    QVERIFY2(core.contains(QStringLiteral("<dc:title>%1</dc:title>").arg(shown)), qPrintable(core));

    const QString pdf = dir.filePath(QStringLiteral("general.pdf"));
    writePdf(report, pdf);
    // pdfinfo pads "Title:" with spaces. The pattern needs the cleaned title to run right up to
    // the newline, so any invisible character left before the line end fails the match.
    const QString info = outputOf(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title: +%1\n").arg(shown))),
             qPrintable(info));
}

// Each row pairs a way of making the report path unusable with a text that the ReportError message
// must contain.
void tst_ReportsOutput::unreadableReportFileSaysWhy_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("missing") << "missing" << QStringLiteral("الملف غير موجود");
    QTest::newRow("a folder") << "folder" << QStringLiteral("هذا مجلد وليس ملفاً");
    QTest::newRow("a pipe") << "pipe" << QStringLiteral("هذا ليس ملفاً عادياً");
    if (::geteuid() != 0) // the superuser reads whatever the mode says
        QTest::newRow("not permitted") << "unreadable" << QStringLiteral("لا تملك إذن قراءة");
}

// Turns report.hrs into the row's kind: a folder, a named pipe, or a saved report that cannot be
// read. For "missing" it is left absent. Then load must throw a ReportError that gives the reason.
void tst_ReportsOutput::unreadableReportFileSaysWhy() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.hrs"));
    if (kind == u"folder")
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("report.hrs")));
    else if (kind == u"pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"unreadable") {
        // A real saved report, so the file exists with content. Its mode is then cut to owner
        // write only, so only the read permission is missing.
        onePage().save(path);
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    }
    try {
        PreparedReport::load(path);
        QFAIL("an unreadable report file was read");
    } catch (const ReportError& e) {
        QVERIFY2(e.message().contains(why), qPrintable(e.message()));
    }
}

QTEST_MAIN(tst_ReportsOutput)
#include "tst_reportsoutput.moc"
