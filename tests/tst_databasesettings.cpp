// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Settings.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace hirasa;

namespace {

// "<cwd>" and "<user data>" in a table stand for the test's current folder and for the
// per-user data folder of the program.
QString expand(QString path, const QTemporaryDir& dir) {
    // Replaces each placeholder with a real folder under the temporary directory, so the tables
    // can name expected paths before that directory exists: "<cwd>/x.db" becomes "<tmp>/work/x.db"
    // and "<user data>/hirasa.db" becomes "<tmp>/share/hirasa/hirasa.db". The "share" part matches
    // the XDG_DATA_HOME that initTestCase sets, with the program's own folder inside it.
    return path.replace(QStringLiteral("<cwd>"), dir.filePath(QStringLiteral("work")))
        .replace(QStringLiteral("<user data>"), dir.filePath(QStringLiteral("share/hirasa")));
}

// On failure QVERIFY returns only from this helper, not from the calling test. The failure is
// still recorded, and the caller goes on to checks that then fail for want of the file.
void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

// Checks how DatabaseSettings finds its database file and key: resolving a configured name to a
// path, reading the ini file, the HIRASA_DATABASE override, the choice between two ini files, and
// a file remembered in the user's settings.
class tst_DatabaseSettings : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase();
    void init();

    void resolvedPath_data();
    void resolvedPath();
    void load_data();
    void load();
    void iniBesideProgramComesFirst_data();
    void iniBesideProgramComesFirst();
    void rememberedFileComesBeforeTheIni();
};

// Runs once, before any test. It sends the user data folder and user-scope QSettings into the
// temporary directory so no run reads or writes the real user's files. The current folder is
// process-wide, so it is set here once for every test.
void tst_DatabaseSettings::initTestCase() {
    QVERIFY(dir.isValid());
    // Set before any path lookup, since the XDG rules read this variable when the data location is
    // asked for.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("share")).toLocal8Bit());
    // The user's own settings (a database file chosen at an earlier start) stay in here.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       dir.filePath(QStringLiteral("config")));
    // "<cwd>" in the tables expands to this "work" folder, so it must exist and be current before
    // the first row runs.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("work")));
    QVERIFY(QDir::setCurrent(dir.filePath(QStringLiteral("work"))));
}

// Runs before every test and every data row.
void tst_DatabaseSettings::init() {
    // Removing "share" makes each row start without a "{data}" folder, so the folderExists check
    // can prove that resolvedPath made the folder itself.
    QDir(dir.filePath(QStringLiteral("share"))).removeRecursively();
    // Clearing both keeps values set by earlier rows, or by the shell running the tests, from
    // overriding what the ini file says.
    qunsetenv("HIRASA_DATABASE");
    qunsetenv("HIRASA_DB_KEY");
}

// Each row gives a configured file name, the path it should resolve to, and whether that path's
// folder exists once resolvedPath has run.
void tst_DatabaseSettings::resolvedPath_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("folderExists"); // afterwards: only a "{data}" folder is made

    QTest::newRow("name alone") << "libeay32.dll"
                                << "<cwd>/libeay32.dll" << true;
    // A relative path with a folder resolves against the current folder, but its "schools" folder
    // is not made, hence false.
    QTest::newRow("relative folder, left alone") << "schools/a.db"
                                                 << "<cwd>/schools/a.db" << false;
    QTest::newRow("absolute") << "<cwd>/../school.db"
                              << "<cwd>/../school.db" << true;
    // "{data}" is replaced by the user data folder. The folder is made, and it is true only
    // because of that, since init removed it.
    QTest::newRow("user data folder") << "{data}/hirasa.db"
                                      << "<user data>/hirasa.db" << true;
    QTest::newRow("folder inside it") << "{data}/2025/june.db"
                                      << "<user data>/2025/june.db" << true;
}

void tst_DatabaseSettings::resolvedPath() {
    QFETCH(QString, file);
    QFETCH(QString, path);
    QFETCH(bool, folderExists);

    // The file goes through expand so the absolute row points inside the temporary directory.
    DatabaseSettings settings{expand(file, dir), QString()};
    // cleanPath turns "<cwd>/../school.db" into "<tmp>/school.db", so the comparison also checks
    // that resolvedPath removes the "..".
    const QString expected = QDir::cleanPath(expand(path, dir));
    QCOMPARE(settings.resolvedPath(), expected);
    QCOMPARE(QFileInfo(expected).dir().exists(), folderExists);
    QVERIFY(!QFileInfo::exists(expected)); // the folder only: the file is the database's to make
}

// Each row gives the ini text, a HIRASA_DATABASE value (empty means unset), and the expected path
// and key. Without an ini file the default name in the current folder and an empty key apply. The
// environment replaces only the file, so the key still comes from the ini (4321).
void tst_DatabaseSettings::load_data() {
    QTest::addColumn<QByteArray>("ini"); // empty: no settings file
    QTest::addColumn<QByteArray>("environmentFile");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("key");

    const QByteArray installed = "[database]\nfile={data}/hirasa.db\nkey=4321\n";
    QTest::newRow("no settings file")
        << QByteArray() << QByteArray() << "<cwd>/libeay32.dll" << QString();
    QTest::newRow("build folder's file") << QByteArray("[database]\nfile=libeay32.dll\nkey=1234\n")
                                         << QByteArray() << "<cwd>/libeay32.dll"
                                         << "1234";
    QTest::newRow("installed file") << installed << QByteArray() << "<user data>/hirasa.db"
                                    << "4321";
    QTest::newRow("environment names another data file")
        << installed << QByteArray("{data}/other.db") << "<user data>/other.db"
        << "4321";
    QTest::newRow("environment names a file in the current folder")
        << installed << QByteArray("x.db") << "<cwd>/x.db"
        << "4321";
}

void tst_DatabaseSettings::load() {
    QFETCH(QByteArray, ini);
    QFETCH(QByteArray, environmentFile);
    QFETCH(QString, path);
    QFETCH(QString, key);

    // The file is removed first, or a row with no ini would read the file the previous row wrote.
    const QString iniPath = dir.filePath(QStringLiteral("hirasa.ini"));
    QFile::remove(iniPath);
    if (!ini.isEmpty())
        writeFile(iniPath, ini);
    // An empty value leaves the variable unset, as init left it.
    if (!environmentFile.isEmpty())
        qputenv("HIRASA_DATABASE", environmentFile);

    const DatabaseSettings settings = DatabaseSettings::load(iniPath);
    QCOMPARE(settings.resolvedPath(), expand(path, dir));
    QCOMPARE(settings.key, key);
}

// Each row says which of the two ini files exist and which path chooseIniPath must return. The
// file beside the program wins whenever it exists, and the installed one is taken only when it
// alone exists.
void tst_DatabaseSettings::iniBesideProgramComesFirst_data() {
    QTest::addColumn<bool>("besideExists");
    QTest::addColumn<bool>("installedExists");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("both") << true << true << "beside";
    QTest::newRow("beside only") << true << false << "beside";
    QTest::newRow("installed only") << false << true << "installed";
    // Nothing to read: the defaults, as a program without its settings file always had.
    QTest::newRow("neither") << false << false << "beside";
}

void tst_DatabaseSettings::iniBesideProgramComesFirst() {
    QFETCH(bool, besideExists);
    QFETCH(bool, installedExists);
    QFETCH(QString, chosen);

    // A fresh folder for each row, so files written by earlier rows cannot count as existing.
    QTemporaryDir folders;
    const QString beside = folders.filePath(QStringLiteral("beside.ini"));
    const QString installed = folders.filePath(QStringLiteral("installed.ini"));
    // Only whether the file exists matters, so a bare section header is enough.
    if (besideExists)
        writeFile(beside, "[database]\n");
    if (installedExists)
        writeFile(installed, "[database]\n");

    QCOMPARE(DatabaseSettings::chooseIniPath(beside, installed),
             folders.filePath(chosen + QStringLiteral(".ini")));
}

// Priority, checked step by step: the ini's file, then a remembered file that overrides it while
// the key still comes from the ini, then HIRASA_DATABASE, which overrides both.
void tst_DatabaseSettings::rememberedFileComesBeforeTheIni() {
    const QString iniPath = dir.filePath(QStringLiteral("hirasa.ini"));
    writeFile(iniPath, "[database]\nfile=from-ini.db\nkey=1234\n");
    QCOMPARE(DatabaseSettings::load(iniPath).resolvedPath(), expand("<cwd>/from-ini.db", dir));

    // The scope guard clears that user-scope store when the test ends, even after a failed check,
    // so the remembered file cannot leak into later runs.
    DatabaseSettings::rememberFile(QStringLiteral("chosen.db"));
    const auto forget =
        qScopeGuard([] { QSettings(QStringLiteral("Hirasa"), QStringLiteral("Hirasa")).clear(); });
    const DatabaseSettings remembered = DatabaseSettings::load(iniPath);
    QCOMPARE(remembered.resolvedPath(), expand("<cwd>/chosen.db", dir));
    // Remembering a file changes only the path. The key is still read from the ini.
    QCOMPARE(remembered.key, QStringLiteral("1234"));

    // init unsets this variable again before any test that follows.
    qputenv("HIRASA_DATABASE", "from-environment.db");
    QCOMPARE(DatabaseSettings::load(iniPath).resolvedPath(),
             expand("<cwd>/from-environment.db", dir));
}

// The settings need no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_DatabaseSettings)
#include "tst_databasesettings.moc"
