// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Connection.h"
#include "data/DatabaseBackup.h"
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/SchoolData.h"
#include "reports/Reports.h"
#include "scheduling/ExamTableBuilder.h"
#include "scheduling/FairDistributor.h"
#include "support/QueryText.h"
#include "support/RecordingInteraction.h"
#include "support/TestDatabase.h"
#include "widgets/BoundLabel.h"
#include "windows/PasswordDialog.h"
#include "windows/RegionGuideWindow.h"
#include "windows/RestoreCopyWindow.h"
#include "windows/SettingsWindow.h"
#include "windows/TabPager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace hirasa;

namespace {

// Exact texts the windows must show. The %1 in the backup message is the copy's path in native
// separators.
const QString deletionTitle = QStringLiteral("تنبيه للحذف");
const QString teachersQuestion = QStringLiteral("سيتم تفريغ جدول الاساتذة و الحراسة المنجزة");
const QString subjectsQuestion = QStringLiteral("سيتم تفريغ جدول المواد المسجلة");
const QString levelsQuestion = QStringLiteral("هل تريد مسح جدول الاقسام ايضا");
const QString cancelled = QStringLiteral("تم الغاء عملية الحذف");
const QString backupMessage = QStringLiteral("تم حفظ نسخة من قاعدة البيانات قبل التفريغ في:\n%1");
const QString nothingToRemove =
    QStringLiteral("لا توجد بيانات لتفريغها: لم يُحذف شيء ولم تُحفظ نسخة.");

// Two levels with a timetable, exam rows, rooms, three teachers and two assignments.
const char* sampleSchool = R"(
INSERT INTO Classes (ClassName, NumberOfSections) VALUES ('A', 2), ('B', 1);
INSERT INTO Papers_Schedule_Template (id_classe, ClassName, SubjectName, ExamDate, TimeSlot, RequiredProctors)
  VALUES (1, 'A', 'Math', '2025-06-10', '09:00', 1), (1, 'A', 'Arabic', '2025-06-11', '09:00', 1),
         (2, 'B', 'Math', '2025-06-10', '09:00', 1);
INSERT INTO Papers (ClassName, Subject, ExamDate, TimeSlot, RequiredProctors)
  VALUES ('A -  1', 'Math', '2025-06-10', '09:00', 1), ('A -  2', 'Math', '2025-06-10', '09:00', 1);
INSERT INTO Fixed_Room_Mapping (ClassName, RoomID) VALUES ('A -  1', 'R1'), ('A -  2', 'R2');
INSERT INTO Teachers (FullName, Specialty, UsageCount, ReserveCount, DayOff)
  VALUES ('T1', 'Arabic', 1, 0, 'x'), ('T2', 'Arabic', 1, 0, 'x'), ('T3', 'Physics', 0, 0, 'x');
INSERT INTO Schedule (ExamID, TeacherID, RoomID, Role) VALUES (1, 1, NULL, 'R'), (2, 2, NULL, 'R');
)";

// This order fixes the order of the tableCounts output, which the data rows below spell out word
// for word.
const QStringList periodTables = {
    QStringLiteral("Classes"),  QStringLiteral("Papers_Schedule_Template"),
    QStringLiteral("Papers"),   QStringLiteral("Fixed_Room_Mapping"),
    QStringLiteral("Teachers"), QStringLiteral("Schedule"),
};

// "Classes=2 Papers_Schedule_Template=3 ..." in the order of periodTables.
QString tableCounts(Connection& db) {
    QStringList counts;
    for (const QString& table : periodTables)
        counts << table + u'=' +
                      test::queryText(db, QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return counts.join(u' ');
}

// Returns one line of seven comma-separated columns in the order selected. The tests read them as
// school name, place, year, term, reserves, room box and role box. For example, ",,,,0,1,1" is
// empty texts, 0 reserves and both boxes on.
QString storedProfile(SchoolData& school) {
    return test::queryText(
        school.database(),
        QStringLiteral("SELECT nom_ecol, wilaya, mawsim, fasl, resrv, show_sal, show_jop "
                       "FROM profil"));
}

// Members are built in declaration order, so the database exists before SchoolData reads its
// settings. With a period, the sample is inserted directly and each dataset is read again so it
// sees those rows.
struct School {
    test::TestDatabase db;
    SchoolData school{db.settings};
    test::RecordingInteraction ui;

    explicit School(bool withPeriod = true) {
        if (withPeriod) {
            school.database().exec(QString::fromUtf8(sampleSchool));
            for (Dataset* d : {school.levels, school.levelTimetable, school.teachers,
                               school.assignments, school.roomMapping})
                d->refresh();
        }
    }
};

// Stops the test at once with the missing name, rather than letting a null pointer crash later.
template <typename T> T* child(QWidget& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no %s", qPrintable(name));
    return found;
}

// As a person types: the edit takes the focus first, so the one left writes its text.
void retype(QWidget& window, const QString& editName, const QString& text) {
    auto* edit = child<QLineEdit>(window, editName);
    edit->setFocus();
    edit->selectAll();
    for (const QChar c : text) { // as keys, Arabic letters too
        // A key press with no key code and the character as its text. The first one replaces the
        // selected old text, and later ones append.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// As a mouse click: a button that takes the focus on a click takes it first.
void click(QWidget& window, const QString& buttonName) {
    auto* button = child<QAbstractButton>(window, buttonName);
    // Moving focus first lets the edit that had it lose focus before the click, as a real mouse
    // click would.
    if (button->focusPolicy() & Qt::ClickFocus)
        button->setFocus(Qt::MouseFocusReason);
    button->click();
}

} // namespace

class tst_Settings : public QObject {
    Q_OBJECT

private slots:
    // Right-to-left layout, so the geometry checks read positions as the window is read.
    void initTestCase() { QApplication::setLayoutDirection(Qt::RightToLeft); }

    void layoutAndTexts();
    void passwordChangeReEncryptsAndKeepsThePassword();
    void saveStoresTheOneProfileRow_data();
    void saveStoresTheOneProfileRow();
    void reservesRefuseText();
    void reservesKeepTheirRange_data();
    void reservesKeepTheirRange();
    void closingByFrameStoresEdits();
    void closingOverARefusedValueAsks_data();
    void closingOverARefusedValueAsks();
    void termPrintsInEveryReportTitle();
    void guideOpensOverPendingEdits();
    void clearing_data();
    void clearing();
    void failedClearingChangesNothing_data();
    void failedClearingChangesNothing();
    void clearingWithNothingToRemoveSaysSo_data();
    void clearingWithNothingToRemoveSaysSo();
    void restoreWindowListsAndRestoresCopies_data();
    void restoreWindowListsAndRestoresCopies();
    void startUpOffersTheNewestReadableCopy_data();
    void startUpOffersTheNewestReadableCopy();

    void guideOpensOnLanguagePageAtStepOne();
    void guideStepShowsItsPictureAndCaptions_data();
    void guideStepShowsItsPictureAndCaptions();
    void guidePagesRememberTheirStep();
    void guideButtonsOpenRegionSettings_data();
    void guideButtonsOpenRegionSettings();
};

void tst_Settings::layoutAndTexts() {
    School fixture;
    SettingsWindow form(fixture.school, fixture.ui);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.objectName(), QStringLiteral("settingsWindow"));
    QCOMPARE(form.windowTitle(), QStringLiteral("البيانات"));
    QCOMPARE(form.size(), QSize(841, 319));
    // Equal minimum and maximum sizes make the window impossible to resize.
    QCOMPARE(form.minimumSize(), form.maximumSize());

    const QList<std::pair<QString, int>> edits{{QStringLiteral("schoolNameEdit"), 433},
                                               {QStringLiteral("placeEdit"), 138},
                                               {QStringLiteral("yearEdit"), 138},
                                               {QStringLiteral("termEdit"), 138},
                                               {QStringLiteral("reservesEdit"), 73}};
    for (const auto& [name, width] : edits) {
        auto* edit = child<QLineEdit>(form, name);
        QCOMPARE(edit->width(), width);
        QVERIFY2(form.rect().contains(edit->geometry()), qPrintable(name));
    }
    // The term on the line under the season's, beside the reserves; no field covers a label.
    auto* year = child<QLineEdit>(form, QStringLiteral("yearEdit"));
    auto* term = child<QLineEdit>(form, QStringLiteral("termEdit"));
    auto* reserves = child<QLineEdit>(form, QStringLiteral("reservesEdit"));
    QVERIFY(term->y() > year->y());
    QCOMPARE(term->y(), reserves->y());
    QVERIFY(reserves->geometry().right() < term->x()); // read after it, right to left
    // Each label is tested against all five edits, so no edit may cover any label.
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        for (const auto& [name, width] : edits)
            QVERIFY2(!label->geometry().intersects(child<QLineEdit>(form, name)->geometry()),
                     qPrintable(label->text() + QStringLiteral(" under ") + name));
    }
    QCOMPARE(child<QAbstractButton>(form, QStringLiteral("showRoomBox"))->text(),
             QStringLiteral("طباعة رقم القاعة في الجدول الفردي"));
    QCOMPARE(child<QAbstractButton>(form, QStringLiteral("showRoleBox"))->text(),
             QStringLiteral("طباعة رقم وضعية الحراسة في الجدول الفردي"));
    auto* save = child<QAbstractButton>(form, QStringLiteral("saveButton"));
    QCOMPARE(save->text(), QStringLiteral("حفظ البيانات"));
    QCOMPARE(save->size(), QSize(289, 62));

    // The maintenance column, from the top, at the left edge.
    const QStringList column{
        QStringLiteral("clearPeriodButton"), QStringLiteral("clearTeachersButton"),
        QStringLiteral("restoreCopyButton"), QStringLiteral("regionGuideButton")};
    const QStringList captions{
        QStringLiteral("تفريغ المواد المحجوزة"), QStringLiteral("تفريغ جدول الأساتذة"),
        QStringLiteral("استرجاع نسخة احتياطية"), QStringLiteral("حل مشكل اللغة")};
    // top starts above any widget's y, so the first button passes. Each later button must sit
    // lower than the one before, and wholly left of the save button.
    int top = -1;
    for (int i = 0; i < column.size(); ++i) {
        auto* button = child<QAbstractButton>(form, column[i]);
        QCOMPARE(button->text(), captions[i]);
        QCOMPARE(button->size(), QSize(211, 60));
        QVERIFY(button->y() > top);
        QVERIFY(button->geometry().right() < save->x());
        top = button->y();
    }

    // The database file's full path, as text that can be selected, below everything.
    auto* path = child<QLineEdit>(form, QStringLiteral("databasePathLabel"));
    QCOMPARE(path->text(), QDir::toNativeSeparators(fixture.db.path()));
    QVERIFY(path->isReadOnly());
    // The path field must sit below the last button, whose top is "top" and which is 60 pixels
    // tall, and below the save button, while still ending inside the window.
    QVERIFY(path->y() > top + 60 && path->y() > save->geometry().bottom());
    QVERIFY(path->geometry().bottom() <= form.height());
}

void tst_Settings::saveStoresTheOneProfileRow_data() {
    QTest::addColumn<bool>("emptyTable");
    QTest::addColumn<QStringList>("typed"); // school, place, year, reserves, term
    QTest::addColumn<bool>("clickFirstBox");
    QTest::addColumn<QString>("stored");

    const QStringList typed = {QStringLiteral("Lycee Ibn Sina"), QStringLiteral("Oran"),
                               QStringLiteral("2024/2025"), QStringLiteral("3"),
                               QStringLiteral("الفصل الثاني")};
    // The typed order differs from the stored order: the reserves are typed fourth but stored
    // fifth, after the term. Clicking the first box turns the room column to 0 and leaves the role
    // column at 1.
    QTest::newRow("filled table") << false << typed << true
                                  << "Lycee Ibn Sina,Oran,2024/2025,الفصل الثاني,3,0,1";
    // The boxes show a new profile's options ticked, as the table's defaults, and what they
    // show is stored: the first box clicked off, the second left on.
    QTest::newRow("empty table") << true << typed << true
                                 << "Lycee Ibn Sina,Oran,2024/2025,الفصل الثاني,3,0,1";
    // Nothing typed and no box clicked: the five text columns come out as "~" and both boxes stay
    // at 1.
    QTest::newRow("empty table, nothing typed")
        << true << QStringList() << false << "~,~,~,~,~,1,1";
}

void tst_Settings::saveStoresTheOneProfileRow() {
    QFETCH(bool, emptyTable);
    QFETCH(QStringList, typed);
    QFETCH(bool, clickFirstBox);
    QFETCH(QString, stored);

    School fixture(false);
    // With the profile row deleted, saving has to create the row. The dataset is read again so it
    // starts out empty too.
    if (emptyTable) {
        fixture.school.database().exec(QStringLiteral("DELETE FROM profil"));
        fixture.school.profile->refresh();
    }
    BoundLabel header; // as the main window's header shows the school
    header.bind(*fixture.school.profile, QStringLiteral("nom_ecol"));
    {
        SettingsWindow form(fixture.school, fixture.ui);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QStringList edits = {QStringLiteral("schoolNameEdit"), QStringLiteral("placeEdit"),
                                   QStringLiteral("yearEdit"), QStringLiteral("reservesEdit"),
                                   QStringLiteral("termEdit")};
        for (int i = 0; i < typed.size(); ++i)
            retype(form, edits[i], typed[i]);
        if (clickFirstBox)
            click(form, QStringLiteral("showRoomBox"));
        click(form, QStringLiteral("saveButton"));
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }
    QCOMPARE(fixture.ui.messages, QStringList());
    QCOMPARE(storedProfile(fixture.school), stored);
    QCOMPARE(fixture.school.profile->state(), Dataset::State::Browse);
    // QList::value gives an empty string past the end, so with nothing typed the header must be
    // empty.
    QCOMPARE(header.text(), typed.value(0));

    // Saving again updates the same row.
    SettingsWindow again(fixture.school, fixture.ui);
    retype(again, QStringLiteral("schoolNameEdit"), QStringLiteral("Lycee Dib"));
    click(again, QStringLiteral("saveButton"));
    QCOMPARE(again.result(), int(QDialog::Accepted));
    QCOMPARE(storedProfile(fixture.school),
             QStringLiteral("Lycee Dib") + stored.mid(stored.indexOf(u',')));
    QCOMPARE(header.text(), QStringLiteral("Lycee Dib"));
}

// A value that is not a number is refused: one message quotes it, the window stays open and the
// stored row keeps its defaults. The valid 4 typed after it is then saved and closes the window.
void tst_Settings::reservesRefuseText() {
    School fixture(false);
    SettingsWindow form(fixture.school, fixture.ui);
    form.show();
    retype(form, QStringLiteral("reservesEdit"), QStringLiteral("abc"));
    click(form, QStringLiteral("saveButton"));

    QCOMPARE(fixture.ui.messages.size(), 1);
    QVERIFY2(fixture.ui.messages[0].contains(QStringLiteral("abc")),
             qPrintable(fixture.ui.messages[0]));
    QVERIFY(form.isVisible());
    QCOMPARE(storedProfile(fixture.school), QStringLiteral(",,,,0,1,1"));

    retype(form, QStringLiteral("reservesEdit"), QStringLiteral("4"));
    click(form, QStringLiteral("saveButton"));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(storedProfile(fixture.school), QStringLiteral(",,,,4,1,1"));
}

// Reserves run from 0 to 50 inclusive. Both ends are accepted; -3 and 51 are refused.
void tst_Settings::reservesKeepTheirRange_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("negative") << "-3" << false;
    QTest::newRow("above the range") << "51" << false;
    QTest::newRow("none") << "0" << true;
    QTest::newRow("the most") << "50" << true;
}

void tst_Settings::reservesKeepTheirRange() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    School fixture(false);
    SettingsWindow form(fixture.school, fixture.ui);
    form.show();
    retype(form, QStringLiteral("reservesEdit"), typed);
    click(form, QStringLiteral("saveButton"));
    if (accepted) {
        QCOMPARE(fixture.ui.messages, QStringList());
        // An accepted value is stored as typed, for example "50" in the reserves column.
        QCOMPARE(storedProfile(fixture.school), QStringLiteral(",,,,%1,1,1").arg(typed));
        return;
    }
    // Said with the field's title and the range, never the field's own name.
    QCOMPARE(fixture.ui.messages.size(), 1);
    const QString& message = fixture.ui.messages.first();
    QVERIFY2(message.startsWith(QStringLiteral("عدد الاحتياط في كل فترة: ")) &&
                 message.contains(QStringLiteral("من 0 إلى 50")) &&
                 !message.contains(QStringLiteral("resrv")),
             qPrintable(message));
    QVERIFY(form.isVisible());
    QCOMPARE(storedProfile(fixture.school), QStringLiteral(",,,,0,1,1"));
}

// "Oran" is typed with key clicks while the edit still has focus, so it has not been left yet.
// Closing through the frame must still store it. The role box clicked off gives the final 0 in the
// expected row.
void tst_Settings::closingByFrameStoresEdits() {
    School fixture(false);
    SettingsWindow form(fixture.school, fixture.ui);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    retype(form, QStringLiteral("schoolNameEdit"), QStringLiteral("Lycee"));
    QTest::keyClick(child<QLineEdit>(form, QStringLiteral("schoolNameEdit")), Qt::Key_Return);
    click(form, QStringLiteral("showRoleBox"));
    auto* place = child<QLineEdit>(form, QStringLiteral("placeEdit"));
    place->setFocus();
    QTest::keyClicks(place, QStringLiteral("Oran")); // still being typed
    QCOMPARE(fixture.school.profile->state(), Dataset::State::Edit);

    // close() returns true, so the window allowed itself to close.
    QVERIFY(form.close());
    QCOMPARE(fixture.school.profile->state(), Dataset::State::Browse);
    QCOMPARE(storedProfile(fixture.school), QStringLiteral("Lycee,Oran,,,0,1,0"));
    QVERIFY(fixture.ui.messages.isEmpty());
    QVERIFY(fixture.ui.questions.isEmpty());
}

void tst_Settings::closingOverARefusedValueAsks_data() {
    QTest::addColumn<bool>("discard");
    QTest::newRow("no: stays open to correct it") << false;
    QTest::newRow("yes: the edits are dropped") << true;
}

// The answer is queued before closing, because the question is asked during close(). Either way
// one message and one question appear, and the stored row keeps its defaults.
void tst_Settings::closingOverARefusedValueAsks() {
    QFETCH(bool, discard);
    School fixture(false);
    SettingsWindow form(fixture.school, fixture.ui);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    retype(form, QStringLiteral("yearEdit"), QStringLiteral("2025/2026"));
    retype(form, QStringLiteral("reservesEdit"), QStringLiteral("abc"));
    fixture.ui.answers.enqueue(discard);
    form.close();
    QCOMPARE(fixture.ui.messages.size(), 1);
    QVERIFY(fixture.ui.messages[0].contains(QStringLiteral("abc")));
    QCOMPARE(fixture.ui.questions.size(), 1);
    QCOMPARE(form.isVisible(), !discard);
    QCOMPARE(storedProfile(fixture.school), QStringLiteral(",,,,0,1,1"));
    if (!discard) {
        QCOMPARE(child<QLineEdit>(form, QStringLiteral("reservesEdit"))->text(),
                 QStringLiteral("abc"));
        return;
    }
    // The dataset's year is empty again, so the pending 2025/2026 was dropped, not just left
    // unsaved.
    QCOMPARE(fixture.school.profile->state(), Dataset::State::Browse);
    QCOMPARE(fixture.school.profile->textValue(QStringLiteral("mawsim")), QString());
}

// The term is saved, then exam rows are built and duties distributed so every report kind has
// pages. At least one text box of each report must contain the term. On failure, all texts are
// printed joined by '|'.
void tst_Settings::termPrintsInEveryReportTitle() {
    School fixture;
    {
        SettingsWindow form(fixture.school, fixture.ui);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        retype(form, QStringLiteral("termEdit"), QStringLiteral("الفصل الثاني"));
        click(form, QStringLiteral("saveButton"));
    }
    QCOMPARE(storedProfile(fixture.school).section(u',', 3, 3), QStringLiteral("الفصل الثاني"));
    ExamTableBuilder(fixture.school, fixture.ui).populatePapersTable();
    FairDistributor(fixture.school, fixture.ui).distributeFairly();
    fixture.school.assignments->refresh();
    for (const reports::ReportKind kind :
         {reports::ReportKind::General, reports::ReportKind::Signatures,
          reports::ReportKind::Teachers, reports::ReportKind::Classes}) {
        const reports::PreparedReport report = reports::prepareReport(fixture.school, kind);
        QVERIFY(!report.pages.isEmpty());
        QList<reports::TextBox> texts;
        for (const reports::PreparedPage& page : report.pages)
            texts << page.texts;
        const bool printed = std::any_of(texts.cbegin(), texts.cend(), [](const auto& box) {
            return box.text.contains(QStringLiteral("الفصل الثاني"));
        });
        QStringList shown;
        for (const reports::TextBox& box : texts)
            shown << box.text;
        QVERIFY2(printed, qPrintable(shown.join(u'|')));
    }
}

// The timer fires once the guide's modal loop is running. It records whether the active modal
// widget is a guide whose parent is the settings window, then closes it. Afterwards the profile is
// still in Edit with "Lycee", so opening the guide neither saved nor dropped the edit.
void tst_Settings::guideOpensOverPendingEdits() {
    School fixture(false);
    SettingsWindow form(fixture.school, fixture.ui);
    form.show();
    retype(form, QStringLiteral("schoolNameEdit"), QStringLiteral("Lycee"));
    QTest::keyClick(child<QLineEdit>(form, QStringLiteral("schoolNameEdit")), Qt::Key_Return);

    bool guideShownModally = false;
    QTimer::singleShot(0, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        guideShownModally = qobject_cast<RegionGuideWindow*>(modal) && modal->parent() == &form;
        if (modal)
            modal->close();
    });
    click(form, QStringLiteral("regionGuideButton"));

    QVERIFY(guideShownModally);
    QVERIFY(form.findChildren<RegionGuideWindow*>().isEmpty()); // destroyed when it closed
    QCOMPARE(fixture.school.profile->state(), Dataset::State::Edit);
    QCOMPARE(fixture.school.profile->textValue(QStringLiteral("nom_ecol")),
             QStringLiteral("Lycee"));
}

void tst_Settings::clearing_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("counts"); // after the action
    QTest::addColumn<int>("assignmentsShown");

    // The sample school's counts, which the "No" rows must find unchanged.
    const QString untouched = QStringLiteral("Classes=2 Papers_Schedule_Template=3 Papers=2 "
                                             "Fixed_Room_Mapping=2 Teachers=3 Schedule=2");
    // Clearing teachers empties Teachers and Schedule and leaves the period tables alone.
    QTest::newRow("teachers, Yes")
        << "clearTeachersButton" << QList<bool>{true} << QStringList{teachersQuestion}
        << "Classes=2 Papers_Schedule_Template=3 Papers=2 Fixed_Room_Mapping=2 Teachers=0 "
           "Schedule=0"
        << 0;
    QTest::newRow("teachers, No") << "clearTeachersButton" << QList<bool>{false}
                                  << QStringList{teachersQuestion} << untouched << 2;
    // The assignments stay stored, but their exam rows are gone, so none is shown.
    QTest::newRow("subjects, Yes, levels too") << "clearPeriodButton" << QList<bool>{true, true}
                                               << QStringList{subjectsQuestion, levelsQuestion}
                                               << "Classes=0 Papers_Schedule_Template=0 Papers=0 "
                                                  "Fixed_Room_Mapping=0 Teachers=3 Schedule=2"
                                               << 0;
    // Answering No to the second question keeps Classes at 2 while the other period tables are
    // emptied.
    QTest::newRow("subjects, Yes, levels kept") << "clearPeriodButton" << QList<bool>{true, false}
                                                << QStringList{subjectsQuestion, levelsQuestion}
                                                << "Classes=2 Papers_Schedule_Template=0 Papers=0 "
                                                   "Fixed_Room_Mapping=0 Teachers=3 Schedule=2"
                                                << 0;
    QTest::newRow("subjects, No") << "clearPeriodButton" << QList<bool>{false}
                                  << QStringList{subjectsQuestion} << untouched << 2;
}

void tst_Settings::clearing() {
    QFETCH(QString, button);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, questions);
    QFETCH(QString, counts);
    QFETCH(int, assignmentsShown);

    School fixture;
    // One hand change kept for undo: it goes only with the assignments.
    fixture.school.database().exec(
        QStringLiteral("INSERT INTO DutyChanges (ChangeNo, Kind, MadeAt, Step, ExamID, Role, "
                       "TeacherBefore, TeacherAfter) VALUES (1, 'change', '', 1, 1, 'R', 1, 2)"));
    // The answers are queued in the order the questions are asked.
    const QString before = tableCounts(fixture.school.database());
    for (bool answer : answers)
        fixture.ui.answers.enqueue(answer);
    SettingsWindow form(fixture.school, fixture.ui);
    click(form, button);
    // The hand change goes exactly when Schedule is emptied. For example, "teachers, Yes" leaves 0
    // changes, while the subjects rows keep Schedule=2 and so keep 1.
    QCOMPARE(test::queryText(fixture.school.database(),
                             QStringLiteral("SELECT COUNT(*) FROM DutyChanges")),
             counts.contains(u"Schedule=0") ? QStringLiteral("0") : QStringLiteral("1"));

    QCOMPARE(fixture.ui.questions, questions);
    QCOMPARE(fixture.ui.lastTitle, deletionTitle);
    QCOMPARE(tableCounts(fixture.school.database()), counts);
    // The datasets behind the windows and the main grid were read again.
    SchoolData& school = fixture.school;
    // The dataset counts are compared with words of the counts string by position: word 0 is
    // Classes, word 3 Fixed_Room_Mapping and word 4 Teachers, following periodTables.
    QCOMPARE(school.assignments->recordCount(), assignmentsShown);
    QCOMPARE(QStringLiteral("Classes=%1").arg(school.levels->recordCount()),
             counts.section(u' ', 0, 0));
    QCOMPARE(QStringLiteral("Fixed_Room_Mapping=%1").arg(school.roomMapping->recordCount()),
             counts.section(u' ', 3, 3));
    QCOMPARE(QStringLiteral("Teachers=%1").arg(school.teachers->recordCount()),
             counts.section(u' ', 4, 4));
    if (counts.contains(QStringLiteral("Papers_Schedule_Template=0")))
        QCOMPARE(school.levelTimetable->recordCount(), 0);

    const QDir backups(backup::folderFor(fixture.db.path()));
    // Answering No to the first question shows only the cancel message, and not even the backup
    // folder is created.
    if (!answers.first()) {
        QCOMPARE(fixture.ui.messages, QStringList{cancelled});
        QVERIFY(!backups.exists());
        return;
    }
    // A copy taken before anything was emptied, encrypted with the same password.
    const QStringList copies = backups.entryList(QDir::Files);
    QCOMPARE(copies.size(), 1);
    const QString copy = backups.filePath(copies[0]);
    QCOMPARE(fixture.ui.messages, QStringList{backupMessage.arg(QDir::toNativeSeparators(copy))});
    Connection reopened;
    reopened.open(copy, fixture.db.settings.key);
    QCOMPARE(tableCounts(reopened), before);
    reopened.close();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, reopened.open(copy, QStringLiteral("0000")));
}

void tst_Settings::failedClearingChangesNothing_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("blockedTable"); // emptied last by that action

    QTest::newRow("teachers") << "clearTeachersButton"
                              << "Schedule";
    QTest::newRow("subjects") << "clearPeriodButton"
                              << "Fixed_Room_Mapping";
}

void tst_Settings::failedClearingChangesNothing() {
    QFETCH(QString, button);
    QFETCH(QString, blockedTable);

    School fixture;
    // The trigger aborts any delete on the table that action empties last, so the failure comes
    // after that action's earlier deletes.
    fixture.school.database().exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON %1 "
                                                  "BEGIN SELECT RAISE(ABORT, 'blocked'); END")
                                       .arg(blockedTable));
    const QString before = tableCounts(fixture.school.database());
    fixture.ui.answers << true << true;
    SettingsWindow form(fixture.school, fixture.ui);
    click(form, button);

    // A single question is asked, and the trigger's own text is the only message shown.
    QCOMPARE(fixture.ui.questions.size(), 1);
    QCOMPARE(fixture.ui.messages, QStringList{QStringLiteral("blocked")});
    // Every count matches the one taken before, so the deletes made before the blocked one did not
    // remain.
    QCOMPARE(tableCounts(fixture.school.database()), before);
    QCOMPARE(fixture.school.assignments->recordCount(), 2);
}

void tst_Settings::clearingWithNothingToRemoveSaysSo_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("teachers") << "clearTeachersButton";
    QTest::newRow("subjects") << "clearPeriodButton";
}

// Datasets with nothing to remove get no questions, even with Yes answers queued. There is a
// single message, and no backup folder appears.
void tst_Settings::clearingWithNothingToRemoveSaysSo() {
    QFETCH(QString, button);
    School fixture(false);
    fixture.ui.answers << true << true;
    SettingsWindow form(fixture.school, fixture.ui);
    click(form, button);

    QCOMPARE(fixture.ui.questions, QStringList());
    QCOMPARE(fixture.ui.messages, QStringList{nothingToRemove});
    QVERIFY(!QDir(backup::folderFor(fixture.db.path())).exists());
}

void tst_Settings::restoreWindowListsAndRestoresCopies_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void tst_Settings::restoreWindowListsAndRestoresCopies() {
    QFETCH(bool, answer);
    School fixture;
    const QString full = tableCounts(fixture.school.database());
    fixture.ui.answers << true;
    SettingsWindow settings(fixture.school, fixture.ui);
    // Clearing the teachers first leaves one copy for the restore window to list.
    click(settings, QStringLiteral("clearTeachersButton"));
    const QString cleared = tableCounts(fixture.school.database());
    fixture.ui.messages.clear();
    fixture.ui.questions.clear();

    RestoreCopyWindow form(fixture.school, fixture.ui, &settings);
    auto* list = child<QTableWidget>(form, QStringLiteral("copiesList"));
    QCOMPARE(list->rowCount(), 1);
    QStringList shown;
    for (int column = 1; column <= 4; ++column)
        shown << list->item(0, column)->text();
    // The copy was taken before clearing, so it shows 2 levels, 2 exam rows, 3 teachers and 2
    // duties.
    QCOMPARE(shown, (QStringList{"2", "2", "3", "2"})); // levels, exam rows, teachers, duties
    QCOMPARE(list->currentRow(), 0);

    fixture.ui.answers << answer;
    child<QAbstractButton>(form, QStringLiteral("restoreButton"))->click();
    QCOMPARE(fixture.ui.questions.size(), 1);
    // The confirming question must name the copy by the text in its first column.
    QVERIFY2(fixture.ui.questions.first().contains(list->item(0, 0)->text()),
             qPrintable(fixture.ui.questions.first()));
    if (!answer) {
        // Answering No leaves the tables as they were after clearing.
        QCOMPARE(tableCounts(fixture.school.database()), cleared);
        QVERIFY(fixture.ui.messages.isEmpty());
        return;
    }
    QCOMPARE(tableCounts(fixture.school.database()), full);
    // The program goes on with the restored data.
    QCOMPARE(fixture.school.teachers->recordCount(), 3);
    QCOMPARE(fixture.school.assignments->recordCount(), 2);
    QCOMPARE(fixture.ui.messages.size(), 1);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // The data before the restore was kept too.
    const QList<backup::Copy> copies = backup::listCopies(fixture.school.database());
    QCOMPARE(copies.size(), 2);
    // Restoring keeps the cleared data as a new copy, listed first: 2 levels and 2 exam rows, with
    // teachers and duties at 0.
    QCOMPARE(copies.first().contents, (backup::Contents{2, 2, 0, 0}));
    QVERIFY2(fixture.ui.messages.first().contains(QDir::toNativeSeparators(copies.first().path)),
             qPrintable(fixture.ui.messages.first()));
}

void tst_Settings::startUpOffersTheNewestReadableCopy_data() {
    QTest::addColumn<bool>("readableCopy");
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes") << true << true;
    QTest::newRow("No") << true << false;
    QTest::newRow("no readable copy") << false << true;
}

void tst_Settings::startUpOffersTheNewestReadableCopy() {
    QFETCH(bool, readableCopy);
    QFETCH(bool, answer);
    test::TestDatabase db;
    QString full;
    {
        SchoolData school(db.settings);
        school.database().exec(QString::fromUtf8(sampleSchool));
        full = tableCounts(school.database());
        // A copy of the full data. For the unreadable case it is cut to 100 bytes.
        const QString copy = backup::keepCopy(school.database());
        if (!readableCopy)
            QFile::resize(copy, 100);
    }
    // A newer copy that no longer reads is passed over.
    const QDir backups(backup::folderFor(db.path()));
    // A file in the backup folder that holds only a few bytes and must be passed over.
    QFile newer(backups.filePath(QStringLiteral("libeay32-29991231-000000000.dll")));
    QVERIFY(newer.open(QIODevice::WriteOnly) && newer.write("damaged") > 0);
    newer.close();
    QFile file(db.path());
    // The database's first 512 bytes are overwritten, so it no longer opens with its key.
    QVERIFY(file.open(QIODevice::ReadWrite) && file.write(QByteArray(512, 'x')) == 512);
    file.close();

    test::RecordingInteraction ui;
    ui.answers << answer;
    const bool putBack = offerNewestCopy(db.path(), db.settings.key, ui);

    // The copy is put back only when a readable copy exists and the user agreed.
    QCOMPARE(putBack, readableCopy && answer);
    if (!readableCopy) {
        QVERIFY(ui.questions.isEmpty() && ui.messages.isEmpty());
        return;
    }
    QCOMPARE(ui.questions.size(), 1);
    // The question must name the damaged database's path and the teacher count read from the copy.
    QVERIFY2(ui.questions.first().contains(QDir::toNativeSeparators(db.path())) &&
                 ui.questions.first().contains(QStringLiteral("الأساتذة: 3")),
             qPrintable(ui.questions.first()));
    if (!answer) {
        QVERIFY(ui.messages.isEmpty());
        // Declining leaves the damaged file in place, so opening it still throws.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Connection().open(db.path(), db.settings.key));
        return;
    }
    Connection restored;
    restored.open(db.path(), db.settings.key);
    QCOMPARE(tableCounts(restored), full);
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY2(ui.messages.first().contains(u"-unreadable-"), qPrintable(ui.messages.first()));
}

// The opener callback always reports success. The guide opens on the last tab, the language page,
// shown in bold. Only the first step of each page is checked and pictured: 1 for language, 4 for
// decimal, 6 for date.
void tst_Settings::guideOpensOnLanguagePageAtStepOne() {
    test::RecordingInteraction ui;
    RegionGuideWindow guide(ui, nullptr, [] { return true; });
    QCOMPARE(guide.objectName(), QStringLiteral("regionGuideWindow"));
    QCOMPARE(guide.size(), QSize(923, 652));
    QCOMPARE(guide.windowTitle(), QStringLiteral("حل مشكل اللغة و الفاصلة"));
    auto* pager = child<TabPager>(guide, QStringLiteral("pager"));
    QCOMPARE(pager->count(), 3);
    QCOMPARE(pager->tabText(0), QStringLiteral("اعدادات تنسيق التاريخ"));
    QCOMPARE(pager->tabText(1), QStringLiteral("اعدادات الفاصلة العشرية"));
    QCOMPARE(pager->tabText(2), QStringLiteral("اعدادات اللغة في الجهاز"));
    QCOMPARE(pager->currentIndex(), 2);
    QVERIFY(pager->isTabBold(2) && !pager->isTabBold(0) && !pager->isTabBold(1));

    QStringList shown;
    for (const QLabel* label : guide.findChildren<QLabel*>()) {
        if (!label->isHidden())
            shown << label->objectName();
    }
    shown.sort();
    QCOMPARE(shown, (QStringList{"stepPicture1", "stepPicture4", "stepPicture6"}));
    for (const char* name : {"step1", "step4", "step6"})
        QVERIFY(child<QRadioButton>(guide, QString::fromLatin1(name))->isChecked());
}

// Each row lists the radio buttons clicked in order and the labels that must then be visible on
// the page of the last one. Going back to a page's first step hides the captions of the step
// before it.
void tst_Settings::guideStepShowsItsPictureAndCaptions_data() {
    QTest::addColumn<QStringList>("clicked");
    QTest::addColumn<QStringList>("shown"); // of the page of the last radio button clicked

    QTest::newRow("language 02") << QStringList{"step2"}
                                 << QStringList{"stepPicture2", "stepCaption1"};
    QTest::newRow("language 03") << QStringList{"step3"}
                                 << QStringList{"stepPicture3", "stepCaption2"};
    QTest::newRow("language 02 then 01")
        << QStringList{"step2", "step1"} << QStringList{"stepPicture1"};
    QTest::newRow("decimal 02") << QStringList{"step5"}
                                << QStringList{"stepPicture5", "stepCaption3"};
    QTest::newRow("date 02") << QStringList{"step7"}
                             << QStringList{"stepPicture7", "stepCaption4", "stepCaption5"};
    QTest::newRow("date 02 then 01")
        << QStringList{"step7", "step6"} << QStringList{"stepPicture6"};
}

void tst_Settings::guideStepShowsItsPictureAndCaptions() {
    QFETCH(QStringList, clicked);
    QFETCH(QStringList, shown);

    test::RecordingInteraction ui;
    RegionGuideWindow guide(ui, nullptr, [] { return true; });
    for (const QString& name : clicked)
        click(guide, name);

    // The labels are searched only under the page that holds the last radio button clicked.
    QWidget* page = child<QRadioButton>(guide, clicked.last())->parentWidget();
    QStringList actual;
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        if (!label->isHidden())
            actual << label->objectName();
    }
    actual.sort();
    shown.sort();
    QCOMPARE(actual, shown);
}

// Steps chosen on different pages survive tab switches: step 2 on the language page, step 7 on the
// date page, and the untouched step 4 on the decimal page.
void tst_Settings::guidePagesRememberTheirStep() {
    test::RecordingInteraction ui;
    RegionGuideWindow guide(ui, nullptr, [] { return true; });
    guide.show();
    auto* pager = child<TabPager>(guide, QStringLiteral("pager"));
    click(guide, QStringLiteral("step2"));
    pager->setCurrentIndex(0);
    click(guide, QStringLiteral("step7"));
    pager->setCurrentIndex(1);
    pager->setCurrentIndex(2);

    QVERIFY(child<QRadioButton>(guide, QStringLiteral("step2"))->isChecked());
    QVERIFY(child<QLabel>(guide, QStringLiteral("stepPicture2"))->isVisible());
    QVERIFY(child<QLabel>(guide, QStringLiteral("stepCaption1"))->isVisible());
    QVERIFY(child<QRadioButton>(guide, QStringLiteral("step7"))->isChecked());
    QVERIFY(child<QLabel>(guide, QStringLiteral("stepPicture6"))->isHidden());
    QVERIFY(!child<QLabel>(guide, QStringLiteral("stepPicture7"))->isHidden());
    QVERIFY(child<QRadioButton>(guide, QStringLiteral("step4"))->isChecked());
}

void tst_Settings::guideButtonsOpenRegionSettings_data() {
    QTest::addColumn<bool>("toolFound");
    QTest::newRow("settings tool found") << true;
    QTest::newRow("no settings tool") << false;
}

// The callback counts its calls, and each of the four clicks, button 1 twice, must call it once.
// When it returns false, each click also adds a message.
void tst_Settings::guideButtonsOpenRegionSettings() {
    QFETCH(bool, toolFound);
    int opened = 0;
    test::RecordingInteraction ui;
    RegionGuideWindow guide(ui, nullptr, [&] {
        ++opened;
        return toolFound;
    });
    for (const char* name : {"openSettingsButton1", "openSettingsButton2", "openSettingsButton3",
                             "openSettingsButton1"}) {
        const int before = opened;
        auto* button = child<QAbstractButton>(guide, QString::fromLatin1(name));
        QCOMPARE(button->text(), QStringLiteral("فتح الاعدادات"));
        button->click();
        QCOMPARE(opened, before + 1);
    }
    // Where nothing could open the settings, each click says where they are changed.
    QCOMPARE(ui.messages.size(), toolFound ? 0 : 4);
    for (const QString& message : std::as_const(ui.messages))
        QVERIFY2(message.contains(QStringLiteral("المنطقة واللغة")) &&
                     message.contains(QStringLiteral("LANG")),
                 qPrintable(message));
}

// The settings path is redirected so the stored key lands in a temporary folder. A mismatched
// repeat shows one message and leaves the old key working. A matching one re-encrypts, so the old
// key throws and the new key reads the same teacher count.
void tst_Settings::passwordChangeReEncryptsAndKeepsThePassword() {
    QTemporaryDir userSettings; // the user's own settings, kept apart from the real ones
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userSettings.path());
    School fixture;
    const QString teachers = QStringLiteral("SELECT count(*) FROM Teachers");
    const QString before = test::queryText(fixture.school.database(), teachers);
    SettingsWindow form(fixture.school, fixture.ui);
    QVERIFY(form.findChild<QAbstractButton*>(QStringLiteral("passwordButton")));

    PasswordDialog dialog(fixture.school, fixture.ui, &form);
    retype(dialog, QStringLiteral("newPasswordEdit"), QStringLiteral("2468"));
    retype(dialog, QStringLiteral("repeatedPasswordEdit"), QStringLiteral("2469"));
    click(dialog, QStringLiteral("changePasswordButton"));
    QCOMPARE(fixture.ui.messages,
             QStringList{QStringLiteral("كلمتا السر غير متطابقتين، أعد كتابتهما.")});
    {
        Connection unchanged;
        unchanged.open(fixture.db.path(), fixture.db.settings.key);
    }

    retype(dialog, QStringLiteral("repeatedPasswordEdit"), QStringLiteral("2468"));
    click(dialog, QStringLiteral("changePasswordButton"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(fixture.ui.messages.last(), QStringLiteral("تم تغيير كلمة السر."));
    Connection reopened;
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             reopened.open(fixture.db.path(), fixture.db.settings.key));
    reopened.open(fixture.db.path(), QStringLiteral("2468"));
    QCOMPARE(test::queryText(reopened, teachers), before);
    // The data module goes on with the file, and the next start finds the password.
    fixture.school.reload();
    QCOMPARE(QString::number(fixture.school.teachers->recordCount()), before);
    const QSettings user(QStringLiteral("Hirasa"), QStringLiteral("Hirasa"));
    QCOMPARE(user.value(QStringLiteral("database/key")).toString(), QStringLiteral("2468"));
    // Every group and other permission bit is masked in, so the result must be empty: only the
    // owner may access the settings file.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile::permissions(user.fileName()) & others, QFile::Permissions());
}

QTEST_MAIN(tst_Settings)
#include "tst_settings.moc"
