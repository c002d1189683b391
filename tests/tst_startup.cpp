// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "support/RecordingInteraction.h"
#include "support/TestDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace hirasa;

namespace {

// Gives the profile table of a new database only the option fields named.
void makeProfileWith(const DatabaseSettings& settings, const QString& optionFields) {
    { SchoolData school(settings); } // a complete new database
    // The SchoolData scope above closes the new database before this raw connection opens the same
    // file with the same key.
    Connection db;
    db.open(settings.file, settings.key);
    // The profil table is rebuilt with only its five base fields plus whatever optionFields adds,
    // e.g. ", show_jop BOOLEAN" adds one column; the single inserted row gives the profile a
    // record to read.
    db.exec(QStringLiteral("DROP TABLE profil; CREATE TABLE profil (nom_ecol TEXT, wilaya TEXT, "
                           "mawsim TEXT, fasl TEXT, resrv INTEGER%1); "
                           "INSERT INTO profil (nom_ecol) VALUES ('A');")
                .arg(optionFields));
}

// Opens its own connection, so the columns listed are those stored in the file at this moment, not
// those a live dataset holds.
QStringList profileFields(const DatabaseSettings& settings) {
    Connection db;
    db.open(settings.file, settings.key);
    return schema::existingColumns(db, QStringLiteral("profil"));
}

// Clicks the repair button of `form`, which restarts through a counter and reports to a
// recorder.
struct RepairClick {
    // Collects every message the repair shows instead of displaying it.
    test::RecordingInteraction interaction;
    // Counts calls of the restart callback; a successful repair calls it once, a failed one never.
    int restarts = 0;

    // The recorder and the counter are installed before the click because the repair runs during
    // click() and reports through them at once.
    explicit RepairClick(RepairWindow& form) {
        form.setInteraction(interaction);
        form.setRestart([this] { ++restarts; });
        form.findChild<QToolButton*>(QStringLiteral("repairButton"))->click();
    }
};

} // namespace

class tst_Startup : public QObject {
    Q_OBJECT
private slots:
    // The whole application is laid out right to left, which the window layout checks below depend
    // on.
    void initTestCase() {
        QApplication::setLayoutDirection(Qt::RightToLeft);
        // The choice of a database file is remembered in the user's settings: keep it here.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_userSettings.path());
    }

    void firstRunOpensMainWindowOnNewDatabase();
    void firstStartShowsWhereToBegin();
    void demoSchoolOpensBesideTheSchoolNeverOverIt();
    void missingOptionFieldsStartRepairWindowOnly();
    void repairOnRepairedFileReportsError();
    void failedRepairChangesNothing();
    void unreadableFileEndsStartUp_data();
    void unreadableFileEndsStartUp();
    void missingDatabaseIsAQuestion_data();
    void missingDatabaseIsAQuestion();
    void existingDatabaseAsksNothing();
    void databaseInUserDataFolderIsMadeWithoutAQuestion();
    void missingDatabaseQuestionTexts();

private:
    // Lives as long as the test object, so the redirected settings path stays valid across every
    // test function.
    QTemporaryDir m_userSettings;
};

// The test database path does not exist yet; startProgram must create it rather than ask.
void tst_Startup::firstRunOpensMainWindowOnNewDatabase() {
    test::TestDatabase db;
    QVERIFY(!QFile::exists(db.path()));
    StartedProgram program = startProgram(db.settings);

    QVERIFY(!program.isFallback());
    QVERIFY(QFile::exists(db.path()));
    QVERIFY(program.school);
    QCOMPARE(program.mainWindow->objectName(), QStringLiteral("mainWindow"));
    QCOMPARE(program.repairWindow->objectName(), QStringLiteral("repairWindow"));
    // The repair window is built on every normal start but stays hidden.
    QVERIFY(!program.repairWindow->isVisible()); // exists, holds its connection, never shown
}

// An empty school shows the first steps, with links to the windows and to the demo school.
void tst_Startup::firstStartShowsWhereToBegin() {
    test::TestDatabase db;
    StartedProgram program = startProgram(db.settings);
    MainWindow& window = *program.mainWindow;
    window.show();
    auto* steps = window.findChild<QLabel*>(QStringLiteral("firstSteps"));
    QVERIFY(steps && steps->isVisible());
    // Every link target must appear as an href in the first-steps text.
    for (const char* target :
         {"settings", "levels", "rooms", "teachers", "distribute", "reports", "import", "demo"})
        QVERIFY2(steps->text().contains(QStringLiteral("href=\"%1\"").arg(target)), target);
    // The settings link comes before the reports link in the text.
    QVERIFY(steps->text().indexOf(QStringLiteral("href=\"settings\"")) <
            steps->text().indexOf(QStringLiteral("href=\"reports\"")));
    QSignalSpy demo(&window, &MainWindow::demoRequested);
    // Activating the demo link must raise demoRequested exactly once.
    emit steps->linkActivated(QStringLiteral("demo"));
    QCOMPARE(demo.size(), 1);
    // On an empty school the notice about exam rows stays hidden.
    QVERIFY(!window.findChild<QLabel*>(QStringLiteral("examRowsNotice"))->isVisible());
}

void tst_Startup::demoSchoolOpensBesideTheSchoolNeverOverIt() {
    test::TestDatabase db;
    {
        // The first start runs in its own scope so the school file is written and closed before
        // its bytes are read.
        StartedProgram program = startProgram(db.settings); // the school, empty
    }
    // A file that cannot be opened reads as an empty byte array, which would then differ from the
    // saved content.
    const auto content = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray school = content(db.path());
    // The demo settings point to another file in the same folder as the school; only computing
    // them must leave the school file byte for byte as it was.
    const DatabaseSettings demo = demoSchoolBeside(db.settings);
    QCOMPARE(QFileInfo(demo.file).absolutePath(), QFileInfo(db.path()).absolutePath());
    QVERIFY(demo.file != db.path());
    QCOMPARE(content(db.path()), school);
    {
        StartedProgram program = startProgram(demo);
        QVERIFY(!program.isFallback());
        QVERIFY(program.school->teachers->recordCount() > 0);
        // Either the demo has no assignments or, if it has, it also has levels.
        QVERIFY(program.school->assignments->recordCount() == 0 ||
                program.school->levels->recordCount() > 0);
        // setDemo gets the school's path so the demo notice can lead back to it.
        program.mainWindow->setDemo(db.path());
        auto* back = program.mainWindow->findChild<QLabel*>(QStringLiteral("demoNotice"));
        QVERIFY(back->text().contains(QStringLiteral("href=\"school\"")));
        QSignalSpy toSchool(program.mainWindow.get(), &MainWindow::schoolRequested);
        emit back->linkActivated(QStringLiteral("school"));
        QCOMPARE(toSchool.size(), 1);
        // The demo is not empty: no first steps over it.
        program.mainWindow->show();
        QVERIFY(!program.mainWindow->findChild<QLabel*>(QStringLiteral("firstSteps"))->isVisible());
        // Marks the demo file so the second opening can prove it reused this file rather than
        // building a new one.
        program.school->database().exec(QStringLiteral("UPDATE profil SET fasl = 'x'"));
    }
    // A second time the demo made before is opened as it is.
    const DatabaseSettings again = demoSchoolBeside(db.settings);
    // The same school gives the same demo path on every call.
    QCOMPARE(again.file, demo.file);
    StartedProgram program = startProgram(again);
    QCOMPARE(program.school->profile->textValue(QStringLiteral("fasl")), QStringLiteral("x"));
    // Opening the demo twice still leaves the school file untouched.
    QCOMPARE(content(db.path()), school);
}

void tst_Startup::missingOptionFieldsStartRepairWindowOnly() {
    test::TestDatabase db;
    // With no option fields the profile lacks show_sal and show_jop, which makes start-up fall
    // back to the repair window.
    makeProfileWith(db.settings, {});
    {
        StartedProgram program = startProgram(db.settings);
        // On fallback no school data is opened; only the repair window is offered.
        QVERIFY(program.isFallback());
        QVERIFY(!program.school);
        QVERIFY(program.repairWindow);

        RepairClick click(*program.repairWindow);
        // On failure the recorded messages are joined into the test's report to show what the
        // repair said.
        QVERIFY2(click.interaction.messages.isEmpty(),
                 qPrintable(click.interaction.messages.join('\n')));
        QCOMPARE(click.restarts, 1);
        // A successful repair closes the dialog as accepted.
        QCOMPARE(program.repairWindow->result(), int(QDialog::Accepted));
    }
    const QStringList fields = profileFields(db.settings);
    // The repair adds both option fields to the profil table.
    QVERIFY(fields.contains(QStringLiteral("show_sal")));
    QVERIFY(fields.contains(QStringLiteral("show_jop")));

    // The restarted program opens the repaired file normally; both options are on.
    StartedProgram restarted = startProgram(db.settings);
    QVERIFY(!restarted.isFallback());
    QVERIFY(restarted.school->profile->boolValue(QStringLiteral("show_sal")));
    QVERIFY(restarted.school->profile->boolValue(QStringLiteral("show_jop")));
}

void tst_Startup::repairOnRepairedFileReportsError() {
    test::TestDatabase db;
    makeProfileWith(db.settings, {});
    // The repair window is built directly on the settings, without startProgram.
    RepairWindow form(db.settings);
    form.show();
    { RepairClick first(form); }

    // The second click finds both fields present, so nothing is added: no restart and exactly one
    // message.
    RepairClick second(form);
    QCOMPARE(second.restarts, 0);
    QCOMPARE(second.interaction.messages.size(), 1);
    // Said in the program's words: the file is repaired already, not the engine's text.
    const QString& message = second.interaction.messages.first();
    // The message must carry the program's own Arabic wording and none of the database engine's
    // English text.
    QVERIFY2(message.contains(QStringLiteral("مصلحة من قبل")) &&
                 !message.contains(QLatin1String("duplicate")),
             qPrintable(message));
}

void tst_Startup::failedRepairChangesNothing() {
    // The first field goes in, the second fails: the file keeps its former fields.
    test::TestDatabase db;
    // show_jop already exists, so adding show_sal succeeds and adding show_jop fails; the whole
    // repair is undone, so show_sal must be absent afterwards.
    makeProfileWith(db.settings, QStringLiteral(", show_jop BOOLEAN"));
    RepairWindow form(db.settings);
    form.show();
    RepairClick click(form);

    QCOMPARE(click.restarts, 0);
    QCOMPARE(click.interaction.messages.size(), 1);
    // After a failed repair the window stays open for the user.
    QVERIFY(form.isVisible());
    QVERIFY(!profileFields(db.settings).contains(QStringLiteral("show_sal")));
}

void tst_Startup::unreadableFileEndsStartUp_data() {
    // Empty content stands for a real database built with a different key; any other content is
    // written to the file as raw bytes.
    QTest::addColumn<QByteArray>("content"); // empty: a database made with another key
    QTest::newRow("another key") << QByteArray();
    QTest::newRow("not a database") << QByteArray(4096, 'x');
}

void tst_Startup::unreadableFileEndsStartUp() {
    QFETCH(QByteArray, content);
    test::TestDatabase db;
    if (content.isEmpty()) {
        DatabaseSettings other = db.settings;
        // Any key different from the one in db.settings makes the file unreadable with those
        // settings.
        other.key = QStringLiteral("1111");
        SchoolData made(other);
    } else {
        QFile file(db.path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // An unreadable file is not repaired or replaced: startProgram throws DatabaseError instead of
    // returning a fallback.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, startProgram(db.settings));
}

void tst_Startup::missingDatabaseIsAQuestion_data() {
    using Choice = MissingDatabaseAnswer::Choice;
    // Answers are taken in order, one per question, so two entries mean the question is asked
    // twice.
    QTest::addColumn<QList<int>>("choices");    // Choice values, one per question asked
    QTest::addColumn<QString>("chosenContent"); // "database", "garbage" or "" (nothing chosen)
    QTest::addColumn<QString>("startsOn");      // "missing", "chosen" or "" (quit)

    QTest::newRow("quit") << QList<int>{int(Choice::Quit)} << ""
                          << "";
    QTest::newRow("create a new one here") << QList<int>{int(Choice::CreateNew)} << ""
                                           << "missing";
    QTest::newRow("choose an existing database")
        << QList<int>{int(Choice::OpenExisting)} << "database"
        << "chosen";
    // A file that is not a database brings the question back, and the second answer quits.
    QTest::newRow("choose a file that is no database, then quit")
        << QList<int>{int(Choice::OpenExisting), int(Choice::Quit)} << "garbage"
        << "";
}

void tst_Startup::missingDatabaseIsAQuestion() {
    QFETCH(QList<int>, choices);
    QFETCH(QString, chosenContent);
    QFETCH(QString, startsOn);

    // Clears the remembered database file so a choice stored by an earlier row cannot change this
    // row's result.
    QSettings(QStringLiteral("Hirasa"), QStringLiteral("Hirasa")).clear();
    test::TestDatabase db;
    test::TestDatabase other;
    // The file offered when opening an existing one lives in the second temporary directory, apart
    // from the missing path.
    const QString chosen = other.dir.filePath(QStringLiteral("school.db"));
    if (chosenContent == u"database") {
        DatabaseSettings made = other.settings;
        made.file = chosen;
        SchoolData::createDatabase(made);
    } else if (chosenContent == u"garbage") {
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }

    // A copy is consumed by the callback, so choices stays intact for the count check below.
    QList<int> answers = choices;
    QStringList asked;
    test::RecordingInteraction messages;
    // settleDatabaseFile asks the callback each time the file is missing or the chosen file is
    // unusable, and reports through the recorder.
    const std::optional<DatabaseSettings> settled = settleDatabaseFile(
        db.settings,
        [&](const QString& path) {
            asked << path;
            return MissingDatabaseAnswer{MissingDatabaseAnswer::Choice(answers.takeFirst()),
                                         chosen};
        },
        messages);

    // The question is asked once per answer given, and each time it names the same missing path.
    QCOMPARE(asked, QStringList(choices.size(), db.path()));
    const QString remembered = QSettings(QStringLiteral("Hirasa"), QStringLiteral("Hirasa"))
                                   .value(QStringLiteral("database/file"))
                                   .toString();
    if (startsOn.isEmpty()) {
        QVERIFY(!settled);
        QVERIFY(!QFile::exists(db.path()));
        QVERIFY(remembered.isEmpty());
        // Quitting straight away shows nothing; quitting after a garbage file follows exactly one
        // message about that file.
        QCOMPARE(messages.messages.size(), chosenContent.isEmpty() ? 0 : 1);
        return;
    }
    QVERIFY(settled);
    if (startsOn == u"missing") {
        // Creating a new database keeps the original path, makes the file and says so once with
        // its native path, without remembering it.
        QCOMPARE(settled->resolvedPath(), db.path());
        QVERIFY(QFile::exists(db.path()));
        QCOMPARE(messages.messages,
                 QStringList{QStringLiteral("تم إنشاء قاعدة بيانات جديدة فارغة في الملف:\n%1")
                                 .arg(QDir::toNativeSeparators(db.path()))});
        QVERIFY(remembered.isEmpty());
    } else {
        // An existing database that is chosen is used as it is, the missing path stays uncreated,
        // and the choice is stored under database/file.
        QCOMPARE(settled->resolvedPath(), chosen);
        QVERIFY(!QFile::exists(db.path()));
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(remembered, chosen);
        QCOMPARE(DatabaseSettings::load().file, chosen); // the next start opens it
    }
    // Whatever the question settled on must start normally.
    QVERIFY(!startProgram(*settled).isFallback());
}

void tst_Startup::existingDatabaseAsksNothing() {
    test::TestDatabase db;
    SchoolData::createDatabase(db.settings);
    test::RecordingInteraction messages;
    const std::optional<DatabaseSettings> settled = settleDatabaseFile(
        db.settings,
        [](const QString&) -> MissingDatabaseAnswer { qFatal("asked about an existing database"); },
        messages);
    QVERIFY(settled);
    QCOMPARE(settled->resolvedPath(), db.path());
    QVERIFY(messages.messages.isEmpty());
}

void tst_Startup::databaseInUserDataFolderIsMadeWithoutAQuestion() {
    test::TestDatabase db;
    // Points the user data folder into the test directory, so the {data} placeholder resolves
    // there instead of the real home.
    qputenv("XDG_DATA_HOME", db.dir.filePath(QStringLiteral("share")).toLocal8Bit());
    DatabaseSettings settings = db.settings;
    settings.file = QStringLiteral("{data}/hirasa.db");
    test::RecordingInteraction messages;
    const std::optional<DatabaseSettings> settled = settleDatabaseFile(
        settings,
        [](const QString&) -> MissingDatabaseAnswer { qFatal("asked about the user's own file"); },
        messages);
    QVERIFY(settled);
    const QString made = settled->resolvedPath();
    // The variable is removed before the checks so a failing check does not leave it set for later
    // tests.
    qunsetenv("XDG_DATA_HOME");
    // The resolved path must fall inside the test directory, proving the placeholder followed
    // XDG_DATA_HOME.
    QVERIFY2(made.startsWith(db.dir.path()), qPrintable(made));
    QVERIFY(QFileInfo::exists(made));
    QCOMPARE(messages.messages.size(), 1); // said once, with the full path
    QVERIFY(messages.messages[0].contains(QDir::toNativeSeparators(made)));
}

void tst_Startup::missingDatabaseQuestionTexts() {
    // The path only needs to appear in the question's text in native separators; nothing is
    // opened.
    const QString path = QStringLiteral("/home/teacher/libeay32.dll");
    MissingDatabaseQuestion question(path);
    QVERIFY(question.text().contains(QDir::toNativeSeparators(path)));
    QCOMPARE(question.createButton()->text(), QStringLiteral("إنشاء قاعدة بيانات جديدة"));
    QCOMPARE(question.chooseButton()->text(), QStringLiteral("اختيار ملف موجود..."));
    QCOMPARE(question.quitButton()->text(), QStringLiteral("خروج"));
    // Escape presses the quit button, so dismissing the question quits.
    QCOMPARE(question.escapeButton(), question.quitButton());
}

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
