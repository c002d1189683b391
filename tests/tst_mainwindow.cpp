// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GapMarks.h"
#include "app/MainWindow.h"
#include "data/Dataset.h"
#include "data/SchoolData.h"
#include "data/TimeSlots.h"
#include "data/Values.h"
#include "scheduling/DutyChanges.h"
#include "scheduling/FairDistributor.h"
#include "support/QueryText.h"
#include "support/RecordingInteraction.h"
#include "support/TestDatabase.h"
#include "widgets/DataGrid.h"
#include "windows/DutyChoiceDialog.h"
#include "windows/MessageListWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace hirasa;

namespace {

// Records like RecordingInteraction and lets a test look at the window while work runs.
class WatchingInteraction : public test::RecordingInteraction {
public:
    // Called after every processEvents, so a test can set it to look at the window partway through
    // a long run; while it is empty, nothing extra happens.
    std::function<void()> whileRunning;
    // The recorder's own handling runs first, so the counters and lists it keeps are already
    // current when whileRunning looks at them.
    void processEvents() override {
        RecordingInteraction::processEvents();
        if (whileRunning)
            whileRunning();
    }
};

// Fixture for one test: a test database, the school data built on its settings, and a main window
// bound to that data that reports messages, questions and busy markers to the watching
// interaction.
struct MainWindowOnSchool {
    test::TestDatabase db;
    std::unique_ptr<SchoolData> school;
    std::unique_ptr<MainWindow> form;
    WatchingInteraction interaction;

    // The order matters: the school data needs the database's settings, and the window must exist
    // before it is bound to the data and handed the interaction.
    MainWindowOnSchool() {
        school = std::make_unique<SchoolData>(db.settings);
        form = std::make_unique<MainWindow>();
        form->bindData(*school);
        form->setInteraction(interaction);
    }
    // Members are destroyed in reverse order of declaration, so without this reset the
    // interaction, declared last, would go before the window that still refers to it.
    ~MainWindowOnSchool() { form.reset(); } // the window goes before the data it shows

    // Finds a named descendant of the window of the given type. A missing one stops the whole run
    // through qFatal instead of returning null, so callers never check the result.
    template <typename T> T* child(const char* name) const {
        T* widget = form->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no %s in the main window", name);
        return widget;
    }
    // The grid that shows the school's assignments; shownTeacher reads column 4 of its model.
    DataGrid* grid() const { return child<DataGrid>("assignmentsGrid"); }
    QAction* action(const char* name) const { return child<QAction>(name); }
    // One string per Schedule row, ordered by exam and then teacher, so two snapshots compare
    // equal only when every duty, teacher and role is the same.
    QStringList schedule() {
        return test::queryRows(school->database(),
                               QStringLiteral("SELECT ExamID, TeacherID, Role FROM Schedule "
                                              "ORDER BY ExamID, TeacherID"));
    }
    // The invigilator shown on a row of the grid.
    QString shownTeacher(int row) const { return grid()->model()->index(row, 4).data().toString(); }
    // Runs the distributor directly, without the distribute button or any question it asks. The
    // refresh re-reads the assignments so that the grid holds the new rows.
    void distribute() {
        FairDistributor(*school, interaction).distributeFairly(1);
        school->assignments->refresh();
    }
    // Answers the next modal dialog of `type` with the row it picks, or else the first row it
    // offers that can be chosen, as a click would; the chosen row's
    // first cell comes back through `chosen`.
    void answerNextDialog(const char* type, QString* chosen) {
        // A zero-delay timer fires only once the dialog's own event loop is running, which is
        // after the triggering call has opened it. If the active modal widget is not of the class
        // named by `type`, the lambda does nothing and the dialog stays open.
        QTimer::singleShot(0, [type, chosen] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || qstrcmp(modal->metaObject()->className(), type) != 0)
                return;
            auto* table = modal->findChild<QTableWidget*>(QStringLiteral("choiceTable"));
            // The loop stops as soon as a row is selected, so a row the dialog already selected is
            // kept. Rows flagged with refusedRole are passed over, which is why `chosen` can stay
            // empty.
            for (int row = 0; table->selectedItems().isEmpty() && row < table->rowCount(); ++row) {
                if (!table->item(row, 0)->data(DutyChoiceDialog::refusedRole).toBool())
                    table->setCurrentCell(
                        row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            }
            // The first cell of the selected row is read whether the dialog selected it or the
            // loop did.
            const QList<QTableWidgetItem*> selected = table->selectedItems();
            if (!selected.isEmpty())
                *chosen = table->item(selected.first()->row(), 0)->text();
            // The confirm button stays disabled when nothing can be confirmed. In that case the
            // dialog is closed, which acts as a cancel.
            auto* confirm = modal->findChild<QPushButton*>(QStringLiteral("confirmButton"));
            if (confirm->isEnabled())
                confirm->click();
            else
                modal->close(); // nothing offered: the test fails on what follows
        });
    }
    // The text of a named label in the main window.
    QString text(const char* label) const { return child<QLabel>(label)->text(); }

    // Three teachers of other subjects and four exam rows in two periods, one invigilator each.
    void fillSmallSchool() {
        // Four teachers with no duties yet, and four exam rows inserted out of order: three on the
        // 10th (A and B at 08:00, A at 10:00) and B on the 11th. The grid's sorting is checked
        // against this order.
        school->database().exec(QStringLiteral(
            "INSERT INTO Teachers (FullName, Specialty, UsageCount, ReserveCount, DayOff) VALUES "
            "('T1', 'X', 0, 0, ''), ('T2', 'X', 0, 0, ''), ('T3', 'X', 0, 0, ''), "
            "('T4', 'X', 0, 0, '');"
            "INSERT INTO Papers (ClassName, Subject, ExamDate, TimeSlot, RequiredProctors) VALUES "
            "('B', 'M', '2025-06-11', '08:00', 1), ('A', 'M', '2025-06-10', '10:00', 1), "
            "('A', 'M', '2025-06-10', '08:00', 1), ('B', 'M', '2025-06-10', '08:00', 1);"));
    }
};

} // namespace

// Each private slot is one test. A function ending in _data supplies the rows for the test of the
// same name, and the test runs once per row.
class tst_MainWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before any test function.
    void initTestCase() {
        // The whole application is laid out right to left, so the grid's layoutDirection check has
        // something to compare against.
        QApplication::setLayoutDirection(Qt::RightToLeft);
        // Widths set by hand are remembered in the user's settings: here, a folder of the test's.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome.path());
    }

    void buttonColumn_data();
    void buttonColumn();
    void gridColumns_data();
    void gridColumns();
    void examRowsNoticeFollowsTheTimetable();
    void commandsAnswerTheKeyboardInReadingOrder();
    void closingStoresWhatIsPending();
    void headerFollowsProfile_data();
    void headerFollowsProfile();
    void commandsOpenTheirWindows_data();
    void commandsOpenTheirWindows();
    void distributionWithoutExams();
    void distributionFillsGridFromFirstRow();
    void failedCommandIsReportedAndWindowRecovers();
    void dutyChangeActions_data();
    void dutyChangeActions();
    void changeDutyFromTheGridAndUndo();
    void absenceLeavesAMarkedGap();
    void gapsAndAbsencesListedFilledAndRemoved();
    void distributionAsksWhenHandChangesExist_data();
    void distributionAsksWhenHandChangesExist();
    void sectionsShownWholeAndWidthsSetByHandKept();
    void shortagesAreShownTogetherAtTheEnd();
    void messageListShowsCountAndOrder();

private:
    // The settings folder lives as long as the test object and is shared by every test function. A
    // width saved by one fixture is therefore read back by a later fixture in the same test.
    QTemporaryDir settingsHome;
};

// Each row gives a button's place counted from the top, its object name and its exact caption.
// Leading spaces and drawn-out letters in a caption are part of what is compared.
void tst_MainWindow::buttonColumn_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("1 settings") << 0 << "settingsButton"
                                << "ضبــط الاعدادات";
    QTest::newRow("2 levels") << 1 << "levelsButton"
                              << "جدول الاختبارات";
    QTest::newRow("3 rooms") << 2 << "roomsButton"
                             << "تخصيص الحجرات";
    QTest::newRow("4 teachers") << 3 << "teachersButton"
                                << "قائمة الأساتـــذة";
    QTest::newRow("5 distribution") << 4 << "distributeButton"
                                    << "توزيع الحراسة آليا";
    QTest::newRow("6 general schedule") << 5 << "generalScheduleButton"
                                        << " الجدول العــــام";
    QTest::newRow("7 signature sheet") << 6 << "signatureSheetButton"
                                       << "جدول الإمضاءات";
    QTest::newRow("8 teachers' schedule") << 7 << "teachersSchedulesButton"
                                          << "جدول الأساتذة";
    QTest::newRow("9 class schedules") << 8 << "classSchedulesButton"
                                       << " جداول الأقسام";
}

// The window has to be shown and exposed before the buttons' geometry holds the values the layout
// gives them.
void tst_MainWindow::buttonColumn() {
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    MainWindowOnSchool w;
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));

    // The buttons of the column, top to bottom.
    QWidget* column = w.child<QWidget>("commandColumn");
    // findChildren returns every descendant button in no visual order, so sorting by y turns index
    // `position` into the button's place from the top.
    QList<QToolButton*> buttons = column->findChildren<QToolButton*>();
    std::sort(buttons.begin(), buttons.end(),
              [](QToolButton* a, QToolButton* b) { return a->y() < b->y(); });
    // Exactly nine buttons, so each position in the data rows exists.
    QCOMPARE(buttons.size(), 9);

    QToolButton* button = buttons.at(position);
    QCOMPARE(button->objectName(), name);
    QCOMPARE(button->text(), caption);
    // Every button has a fixed height of 54 and fills the column's inner width.
    QCOMPARE(button->height(), 54);
    QCOMPARE(button->width(), column->contentsRect().width());
    // The picture must render at 32x32 and be shown at that icon size.
    QVERIFY2(!button->icon().pixmap(32, 32).isNull(), "the button's picture is missing");
    QCOMPARE(button->iconSize(), QSize(32, 32));
}

// Each row gives a grid column's index, the dataset field it shows, its header title, its starting
// width and whether it is centred.
void tst_MainWindow::gridColumns_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("width"); // 0: the field's default
    QTest::addColumn<bool>("centred");
    // The day column has width 0 in the data, so only a positive width is required for it.
    QTest::newRow("day") << 0 << "ExamDate"
                         << "يوم" << 0 << true;
    QTest::newRow("time slot") << 1 << "TimeSlot"
                               << "توقيت" << 120 << true;
    QTest::newRow("section") << 2 << "ClassName"
                             << "القسم" << 120 << false;
    QTest::newRow("subject") << 3 << "Subject"
                             << "المادة" << 130 << false;
    QTest::newRow("invigilator") << 4 << "FullName"
                                 << "الحارس" << 152 << false;
    QTest::newRow("room") << 5 << "sal_n"
                          << "الحجرة" << 80 << false;
    QTest::newRow("role") << 6 << "Role"
                          << "وضعية" << 70 << false;
}

// No window is shown here, so the widths checked are the ones the grid is given at construction.
void tst_MainWindow::gridColumns() {
    QFETCH(int, column);
    QFETCH(QString, field);
    QFETCH(QString, title);
    QFETCH(int, width);
    QFETCH(bool, centred);
    MainWindowOnSchool w;
    DataGrid* grid = w.grid();
    DatasetModel* model = grid->datasetModel();

    // Exactly seven columns, so every index in the data rows is valid.
    QCOMPARE(model->columnCount(), 7);
    QCOMPARE(model->column(column).field, field);
    QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), title);
    if (width > 0)
        QCOMPARE(grid->columnWidth(column), width);
    else
        QVERIFY(grid->columnWidth(column) > 0);
    // Only the flag for horizontal centring is tested; the day and time slot columns are the only
    // rows expecting it.
    QCOMPARE(bool(model->column(column).alignment & Qt::AlignHCenter), centred);
    // This compares addresses, so the model must wrap the school's own assignments dataset and not
    // another one.
    QCOMPARE(&model->dataset(), w.school->assignments);
    QVERIFY(grid->isReadOnly());
    QCOMPARE(grid->layoutDirection(), Qt::RightToLeft);
}

// Three cases: a filled profile, a profile row left as it is, and no profile row at all. The last
// two expect empty labels.
void tst_MainWindow::headerFollowsProfile_data() {
    QTest::addColumn<QString>("school");
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("removeRow");
    QTest::newRow("filled profile") << "متوسطة الأمل"
                                    << "البليدة" << false;
    // The row is kept and no field is edited, so the labels show whatever the untouched profile
    // holds, which is expected to be empty.
    QTest::newRow("blank profile row") << ""
                                       << "" << false;
    QTest::newRow("no profile row") << ""
                                    << "" << true;
}

// The header labels must track the profile dataset, whether it is edited, left alone or emptied.
void tst_MainWindow::headerFollowsProfile() {
    QFETCH(QString, school);
    QFETCH(QString, place);
    QFETCH(bool, removeRow);
    MainWindowOnSchool w;
    Dataset* profile = w.school->profile;
    // Deleting the only profile row leaves the header nothing to show.
    if (removeRow) {
        profile->deleteCurrent();
    } else if (!school.isEmpty()) {
        // Saved as the settings window saves it; the header follows at once.
        profile->edit();
        profile->setFieldValue(QStringLiteral("nom_ecol"), school);
        profile->setFieldValue(QStringLiteral("wilaya"), place);
        profile->post();
    }
    QCOMPARE(w.text("schoolName"), school);
    QCOMPARE(w.text("placeName"), place);
    // The separator and the version text are fixed whatever the profile holds.
    QCOMPARE(w.text("headerSeparator"), QStringLiteral("  -   "));
    QCOMPARE(w.text("versionLabel"), QStringLiteral("V:02"));

    // A new window on a stored profile shows it from the start.
    MainWindow second;
    second.bindData(*w.school);
    QCOMPARE(second.findChild<QLabel*>(QStringLiteral("schoolName"))->text(), school);
}

// The exam rows built from the timetable, then the timetable changed behind them: the main
// window says so (after a restart too) until a rebuild, and a report says it before it shows.
void tst_MainWindow::examRowsNoticeFollowsTheTimetable() {
    MainWindowOnSchool w;
    // Class A with two sections and one template paper, and no exam rows built from it yet. The
    // notice must appear for a timetable that was never built.
    w.school->database().exec(QStringLiteral(
        "INSERT INTO Classes (ClassName, NumberOfSections) VALUES ('A', 2);"
        "INSERT INTO Papers_Schedule_Template (id_classe, ClassName, SubjectName, ExamDate, "
        "TimeSlot, RequiredProctors) VALUES (1, 'A', 'M', '2025-06-10', '08:00', 1);"));
    // The levels dataset is re-read so that it sees the class inserted behind it.
    w.school->levels->refresh();
    w.form->show();
    auto* notice = w.child<QLabel>("examRowsNotice");
    // showSchoolState works out again whether the notice and the first-steps hint are shown.
    w.form->showSchoolState();
    QVERIFY(notice->isVisible()); // never built
    // Rebuilding the exam rows from the template makes them match, so the notice and the
    // first-steps hint are both hidden.
    w.form->rebuildExamTable();
    QVERIFY(!notice->isVisible());
    QVERIFY(!w.child<QLabel>("firstSteps")->isVisible());

    // Changing the template after the build makes the exam rows stale again.
    w.school->database().exec(
        QStringLiteral("UPDATE Papers_Schedule_Template SET RequiredProctors = 2"));
    w.form->showSchoolState();
    QVERIFY(notice->isVisible());
    // The notice carries a link whose target is "levels".
    QVERIFY(notice->text().contains(QStringLiteral("href=\"levels\"")));
    {
        // A fresh window bound to the same data shows the notice as soon as it is shown, without a
        // call to showSchoolState. It is destroyed at the end of the block, before the report
        // button is clicked.
        MainWindow restarted;
        restarted.bindData(*w.school);
        restarted.show();
        QVERIFY(restarted.findChild<QLabel*>(QStringLiteral("examRowsNotice"))->isVisible());
    }

    // The messages are cleared so the count below covers only the warning the report gives before
    // it opens.
    w.interaction.messages.clear();
    // Whatever window the report opens is closed as soon as its event loop runs, so the click
    // returns.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    w.child<QToolButton>("generalScheduleButton")->click();
    // One message, and it holds the expected warning text.
    QCOMPARE(w.interaction.messages.size(), 1);
    QVERIFY2(w.interaction.messages[0].contains(QStringLiteral("لا يطابق جدول الاختبارات")),
             qPrintable(w.interaction.messages[0]));

    w.form->rebuildExamTable();
    QVERIFY(!notice->isVisible());
}

// Tab visits the nine commands from the top, each answers its Alt+digit, shown in its tip.
void tst_MainWindow::commandsAnswerTheKeyboardInReadingOrder() {
    MainWindowOnSchool w;
    w.form->show();
    // Keyboard shortcuts reach only an active window, so being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    const QStringList names{"settingsButton",       "levelsButton",
                            "roomsButton",          "teachersButton",
                            "distributeButton",     "generalScheduleButton",
                            "signatureSheetButton", "teachersSchedulesButton",
                            "classSchedulesButton"};
    QStringList visited;
    QWidget* widget = w.child<QToolButton>("settingsButton");
    // Walks the focus chain from the first button for at most 200 steps, so the loop ends even if
    // some button is never reached. A button is recorded only on its first visit and only if Tab
    // can focus it, so `visited` is the order in which Tab reaches the commands.
    for (int step = 0; step < 200 && visited.size() < names.size(); ++step) {
        if (qobject_cast<QToolButton*>(widget) && names.contains(widget->objectName()) &&
            (widget->focusPolicy() & Qt::TabFocus) && !visited.contains(widget->objectName()))
            visited << widget->objectName();
        widget = widget->nextInFocusChain();
    }
    QCOMPARE(visited, names);
    for (int i = 0; i < names.size(); ++i) {
        auto* button = w.child<QToolButton>(qPrintable(names[i]));
        // For index i the key is Alt plus the digit i+1: i=0 gives Alt+1 on the settings button,
        // and i=3 gives Alt+4 on the teachers button.
        const QKeySequence key(Qt::ALT | Qt::Key(Qt::Key_1 + i));
        QCOMPARE(button->shortcut(), key);
        // The tip must show the shortcut as the platform writes it.
        QVERIFY2(button->toolTip().contains(key.toString(QKeySequence::NativeText)),
                 qPrintable(button->toolTip()));
    }
    // Alt+4 opens the teachers window.
    QString opened;
    // A 300 ms delay gives the key press time to open the dialog. The dialog is identified by its
    // object name, not its class.
    QTimer::singleShot(300, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = modal->objectName();
            modal->close();
        }
    });
    QTest::keyClick(w.form.get(), Qt::Key_4, Qt::AltModifier);
    // QTRY_COMPARE keeps processing events and checking until `opened` matches or the wait runs
    // out.
    QTRY_COMPARE(opened, QStringLiteral("teachersWindow"));
}

// Closing must store edits that were set but not yet posted, and must stay open when storing is
// refused.
void tst_MainWindow::closingStoresWhatIsPending() {
    MainWindowOnSchool w;
    w.form->show();
    // setFieldValue without a post leaves the profile with a pending edit.
    w.school->profile->setFieldValue(QStringLiteral("fasl"), QStringLiteral("الفصل الأول"));
    QVERIFY(w.form->close());
    // After the close, the stored profile row holds the new value.
    QCOMPARE(test::queryRows(w.school->database(), QStringLiteral("SELECT fasl FROM profil")),
             QStringList{QStringLiteral("الفصل الأول")});

    // A value refused when stored keeps the window open, the user keeping the edit.
    w.form->show();
    // Per the comment above, storing a 151-character school name is refused. The close then
    // reports one message and one question, returns false, and leaves the profile in Edit state.
    w.school->profile->setFieldValue(QStringLiteral("nom_ecol"), QString(151, u'x'));
    QVERIFY(!w.form->close());
    QVERIFY(w.form->isVisible());
    QCOMPARE(w.interaction.messages.size(), 1);
    QCOMPARE(w.interaction.questions.size(), 1);
    QCOMPARE(w.school->profile->state(), Dataset::State::Edit);
}

// Each row pairs a command button with the class name of the window it must open.
void tst_MainWindow::commandsOpenTheirWindows_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::newRow("settings") << "settingsButton"
                              << "hirasa::SettingsWindow";
    QTest::newRow("levels") << "levelsButton"
                            << "hirasa::LevelsWindow";
    QTest::newRow("rooms") << "roomsButton"
                           << "hirasa::RoomsWindow";
    QTest::newRow("teachers") << "teachersButton"
                              << "hirasa::TeachersWindow";
}

// Every one of these windows must be modal, parented to the main window, and deleted once it is
// closed.
void tst_MainWindow::commandsOpenTheirWindows() {
    QFETCH(QString, button);
    QFETCH(QString, window);
    MainWindowOnSchool w;
    w.form->show();
    QString opened;
    bool ownedByMainWindow = false;
    // The zero-delay timer catches the modal window the click opens, records its class and parent,
    // and closes it so the click can return.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            ownedByMainWindow = modal->parentWidget() == w.form.get();
            modal->close();
        }
    });
    // The click returns only after the modal window's loop has ended.
    w.form->findChild<QToolButton*>(button)->click();

    QCOMPARE(opened, window);
    QVERIFY(ownedByMainWindow);
    QVERIFY(w.form->findChildren<QDialog*>().isEmpty()); // destroyed once closed
    QVERIFY2(w.interaction.messages.isEmpty(), qPrintable(w.interaction.messages.join('\n')));
}

// With no exam rows, distributing reports nothing and leaves the assignments open with an empty
// grid.
void tst_MainWindow::distributionWithoutExams() {
    MainWindowOnSchool w;
    w.child<QToolButton>("distributeButton")->click();
    QVERIFY2(w.interaction.messages.isEmpty(), qPrintable(w.interaction.messages.join('\n')));
    QVERIFY(w.school->assignments->isOpen());
    QCOMPARE(w.grid()->model()->rowCount(), 0);
}

// A run must lock the window while it works, then fill the grid sorted and positioned on the first
// row.
void tst_MainWindow::distributionFillsGridFromFirstRow() {
    MainWindowOnSchool w;
    w.form->show();
    w.fillSmallSchool();
    QCOMPARE(w.grid()->model()->rowCount(), 0); // not re-read yet

    bool sawBusyWindow = false;
    // Runs at every processEvents during the distribution. It checks only while busy has been
    // turned on once and not yet off.
    w.interaction.whileRunning = [&] {
        const QList<QToolButton*> commands = w.form->findChildren<QToolButton*>();
        const bool allCommandsOff = std::none_of(commands.cbegin(), commands.cend(),
                                                 [](QToolButton* b) { return b->isEnabled(); });
        if (w.interaction.busyOn == 1 && w.interaction.busyOff == 0) {
            QVERIFY(w.child<QLabel>("busyPicture")->isVisible());
            QVERIFY(!w.grid()->isEnabled());
            QVERIFY(allCommandsOff);
            // A close request is refused while the run is using the window.
            QVERIFY(!w.form->close()); // the window stays while the run uses it
            sawBusyWindow = true;
        }
    };
    w.child<QToolButton>("distributeButton")->click();
    // Cleared right after the click so that later event processing runs no checks.
    w.interaction.whileRunning = nullptr;

    // This proves the checks ran at least once while the window was busy.
    QVERIFY(sawBusyWindow);
    QVERIFY2(w.interaction.messages.isEmpty(), qPrintable(w.interaction.messages.join('\n')));
    QVERIFY(!w.child<QLabel>("busyPicture")->isVisible());
    QVERIFY(w.grid()->isEnabled());
    QVERIFY(w.child<QToolButton>("settingsButton")->isEnabled());

    // Four primary duties; the reserves depend on the profile (none here).
    QAbstractItemModel* model = w.grid()->model();
    // Four rows, one for each exam row with its single invigilator.
    QCOMPARE(model->rowCount(), 4);
    // The dataset, the grid's current index and the first visible row are all on row 0.
    QCOMPARE(w.school->assignments->currentRow(), 0);
    QCOMPARE(w.grid()->currentIndex().row(), 0);
    QCOMPARE(w.grid()->rowAt(0), 0);
    // By day, then by time slot; the slot reads left to right in the right-to-left grid.
    QCOMPARE(model->index(0, 1).data().toString(), timeslots::leftToRight(QStringLiteral("08:00")));
    QCOMPARE(model->index(2, 1).data().toString(), timeslots::leftToRight(QStringLiteral("10:00")));
    QCOMPARE(model->index(0, 1).data(Qt::EditRole).toString(), QStringLiteral("08:00"));
    QCOMPARE(model->index(3, 2).data().toString(), QStringLiteral("B"));
}

void tst_MainWindow::failedCommandIsReportedAndWindowRecovers() {
    MainWindowOnSchool w;
    w.form->show();
    // With the Schedule table dropped, the distribution fails in the database.
    w.school->database().exec(QStringLiteral("DROP TABLE Schedule"));
    w.child<QToolButton>("distributeButton")->click();

    // The failure arrives as one message naming the table, and the window leaves its busy state
    // with the grid and commands enabled again.
    QCOMPARE(w.interaction.messages.size(), 1);
    QVERIFY2(w.interaction.messages.first().contains(QLatin1String("Schedule")),
             qPrintable(w.interaction.messages.first()));
    QVERIFY(w.form->isVisible());
    QVERIFY(!w.child<QLabel>("busyPicture")->isVisible());
    QVERIFY(w.grid()->isEnabled());
    QVERIFY(w.child<QToolButton>("distributeButton")->isEnabled());
}

void tst_MainWindow::dutyChangeActions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
    // Each row gives an action's object name, text and shortcut. Undo uses the platform's standard
    // Undo key.
    QTest::newRow("absence") << "absenceAction"
                             << "أستاذ غائب" << QKeySequence(Qt::Key_F4);
    QTest::newRow("change") << "changeDutyAction"
                            << "تغيير الحارس" << QKeySequence(Qt::Key_F2);
    QTest::newRow("swap") << "swapDutiesAction"
                          << "تبادل حراستين" << QKeySequence(Qt::Key_F3);
    QTest::newRow("fill") << "fillGapsAction"
                          << "إكمال النقص" << QKeySequence(Qt::Key_F6);
    QTest::newRow("undo") << "undoAction"
                          << "تراجع عن آخر تغيير" << QKeySequence(QKeySequence::Undo);
}

void tst_MainWindow::dutyChangeActions() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    MainWindowOnSchool w;
    // A distribution first, so the grid has rows and the change actions have something to act on.
    w.fillSmallSchool();
    w.distribute();
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));

    // On the tool bar over the grid and in the grid's context menu, with a picture.
    auto* bar = w.child<QToolBar>("dutyChangesBar");
    QAction* action = w.action(qPrintable(name));
    QCOMPARE(action->text(), text);
    QCOMPARE(action->shortcut(), shortcut);
    QVERIFY(!action->icon().isNull());
    QVERIFY(bar->actions().contains(action));
    // The tool bar sits entirely above the grid.
    QVERIFY(bar->geometry().bottom() < w.grid()->geometry().top());
    QCOMPARE(w.grid()->contextMenuPolicy(), Qt::CustomContextMenu);
    QStringList menuActions;
    // The zero-delay timer reads the names of the popup menu's actions and closes the menu, so the
    // emit returns.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* offered : menu->actions())
                menuActions << offered->objectName();
            menu->close();
        }
    });
    // Emitting the signal runs the window's menu handler as a right-click at that point would.
    emit w.grid()->customContextMenuRequested(QPoint(20, 20));
    QVERIFY(menuActions.contains(name));
    // Undo waits for a change to undo.
    QCOMPARE(action->isEnabled(), name != u"undoAction");
}

void tst_MainWindow::changeDutyFromTheGridAndUndo() {
    MainWindowOnSchool w;
    w.fillSmallSchool();
    w.distribute();
    w.form->show();
    const QStringList distributed = w.schedule();
    // Row 1 is made current, and its teacher is the one the change must replace.
    w.school->assignments->moveTo(1);
    const QString before = w.shownTeacher(1);

    QString chosen;
    // The dialog is answered with its first teacher that is not refused, unless it already has a
    // selection.
    w.answerNextDialog("hirasa::ChangeDutyDialog", &chosen);
    w.action("changeDutyAction")->trigger();
    QVERIFY(!chosen.isEmpty());
    QVERIFY(chosen != before);
    QCOMPARE(w.interaction.messages.size(), 1); // the summary
    // The summary reads with the new teacher first and the replaced one second.
    QVERIFY2(w.interaction.messages.first().contains(chosen + QStringLiteral(" بدلا من ") + before),
             qPrintable(w.interaction.messages.first()));
    // The grid shows the new state at once, on the changed duty.
    const int row = w.school->assignments->currentRow();
    QCOMPARE(w.shownTeacher(row), chosen);
    QVERIFY(w.schedule() != distributed);
    QVERIFY(w.form->findChildren<QDialog*>().isEmpty());
    // Undo becomes available once a change has been made.
    QVERIFY(w.action("undoAction")->isEnabled());

    // Undo restores the exact distributed schedule, disables itself again and asks no question.
    w.action("undoAction")->trigger();
    QCOMPARE(w.schedule(), distributed);
    QVERIFY(!w.action("undoAction")->isEnabled());
    QVERIFY(w.interaction.questions.isEmpty());
}

void tst_MainWindow::absenceLeavesAMarkedGap() {
    MainWindowOnSchool w;
    // One exam needs two invigilators and there are only two teachers, so both end up on the
    // single exam row.
    w.school->database().exec(QStringLiteral(
        "INSERT INTO Teachers (FullName, Specialty, UsageCount, ReserveCount, DayOff) VALUES "
        "('T1', 'X', 0, 0, ''), ('T2', 'X', 0, 0, '');"
        "INSERT INTO Papers (ClassName, Subject, ExamDate, TimeSlot, RequiredProctors) VALUES "
        "('A', 'M', '2025-06-10', '08:00', 2);"));
    w.distribute();
    w.form->show();
    // The grid's item delegate is a GapMarks. While the exam has both invigilators, row 0 carries
    // no mark.
    auto* marks = qobject_cast<GapMarks*>(w.grid()->itemDelegate());
    QVERIFY(marks);
    QVERIFY(marks->markOf(0).isEmpty());
    w.school->assignments->moveTo(0);
    const QString absent = w.shownTeacher(0);

    // The dialog starts on the current row's teacher and day.
    QString chosen;
    w.answerNextDialog("hirasa::AbsenceDialog", &chosen);
    w.action("absenceAction")->trigger();
    // The dialog already selects the current row's teacher, so answerNextDialog confirms that name
    // without selecting anything.
    QCOMPARE(chosen, absent);
    // One row is left, the other teacher, and the mark reports 1 of the 2 invigilators required.
    QCOMPARE(w.grid()->model()->rowCount(), 1);
    QVERIFY(w.shownTeacher(0) != absent);
    QVERIFY2(w.interaction.messages.value(0).contains(QStringLiteral("الحراسة شاغرة")),
             qPrintable(w.interaction.messages.value(0)));
    QCOMPARE(marks->markOf(0), QStringLiteral("حراس هذا الامتحان 1 من 2 مطلوبين."));
}

// The panel under the grid lists the gaps and the day's absences; a click on a gap puts the grid
// on its row; removing an absence moves no duty; filling closes the gap and the list follows.
void tst_MainWindow::gapsAndAbsencesListedFilledAndRemoved() {
    MainWindowOnSchool w;
    // Two teachers with a NULL day off and three exams needing one invigilator each: A and B at
    // the same slot on the 10th and C on the 11th. Every teacher is therefore used.
    w.school->database().exec(QStringLiteral(
        "INSERT INTO Teachers (FullName, Specialty, UsageCount, ReserveCount, DayOff) VALUES "
        "('T1', 'X', 0, 0, NULL), ('T2', 'X', 0, 0, NULL);"
        "INSERT INTO Papers (ClassName, Subject, ExamDate, TimeSlot, RequiredProctors) VALUES "
        "('A', 'M', '2025-06-10', '08:00-10:00', 1), ('B', 'M', '2025-06-10', '08:00-10:00', 1), "
        "('C', 'M', '2025-06-11', '08:00-10:00', 1);"));
    w.distribute();
    w.form->show();
    auto* gaps = w.child<QTreeWidget>("gapList");
    auto* absences = w.child<QTreeWidget>("absenceList");
    QCOMPARE(gaps->topLevelItemCount(), 0);
    QCOMPARE(w.text("gapsTitle"), QStringLiteral("لا نقص في الحراسة"));

    // The absence is recorded directly for teacher id 1 for the whole of the 10th. The absence
    // list below names it T1.
    DutyChanges(*w.school, w.interaction).coverAbsence(1, QDate(2025, 6, 10));
    QCOMPARE(gaps->topLevelItemCount(), 1); // the room left without anyone
    QTreeWidgetItem* gap = gaps->topLevelItem(0);
    // Column 1 holds the date in the format dates are shown in, column 2 holds the slot, and
    // column 3 holds the filled and required counts.
    QCOMPARE(gap->text(1), values::formatShortDate(QDate(2025, 6, 10)));
    QVERIFY2(gap->text(2).contains(u"08:00-10:00"), qPrintable(gap->text(2)));
    QCOMPARE(gap->text(3), QStringLiteral("0 من 1 حراس"));
    w.school->assignments->moveTo(w.school->assignments->recordCount() - 1); // the 11th
    // Emitting itemClicked runs the panel's handler, which moves the assignments to a row on the
    // gap's day.
    emit gaps->itemClicked(gap, 0);
    const int row = w.school->assignments->currentRow();
    QCOMPARE(w.school->assignments->dateValue(QStringLiteral("ExamDate")), QDate(2025, 6, 10));
    QVERIFY(row >= 0);

    QCOMPARE(absences->topLevelItemCount(), 1);
    QCOMPARE(absences->topLevelItem(0)->text(0), QStringLiteral("T1"));
    QCOMPARE(absences->topLevelItem(0)->text(1), QStringLiteral("اليوم كله"));
    QCOMPARE(absences->topLevelItem(0)->text(2), QStringLiteral("A: شاغرة"));
    // A snapshot after the absence, used to show that removing the absence and undoing the fill
    // both come back to it.
    const QStringList covered = w.schedule();
    auto* remove = w.child<QPushButton>("removeAbsenceButton");
    // The remove button is enabled only while an absence is selected.
    QVERIFY(!remove->isEnabled());
    absences->setCurrentItem(absences->topLevelItem(0));
    QVERIFY(remove->isEnabled());
    remove->click();
    // The absence entry goes, but the schedule stays the same, so no duty moves.
    QCOMPARE(absences->topLevelItemCount(), 0);
    QCOMPARE(w.schedule(), covered);

    // Filling closes the only gap, reports that it was filled, and can be undone, which brings
    // back the gap and its list entry.
    w.action("fillGapsAction")->trigger();
    QCOMPARE(gaps->topLevelItemCount(), 0);
    QVERIFY2(w.interaction.messages.last().contains(QStringLiteral("تم إكمال النقص")),
             qPrintable(w.interaction.messages.last()));
    QVERIFY(w.action("undoAction")->isEnabled());
    w.action("undoAction")->trigger();
    QCOMPARE(w.schedule(), covered);
    QCOMPARE(gaps->topLevelItemCount(), 1);
}

// Each row gives the answer to the question about hand changes.
void tst_MainWindow::distributionAsksWhenHandChangesExist_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes: distributed anew") << true;
    QTest::newRow("no: the hand change stays") << false;
}

void tst_MainWindow::distributionAsksWhenHandChangesExist() {
    QFETCH(bool, answer);
    MainWindowOnSchool w;
    w.fillSmallSchool();
    // The first run goes through the button. There are no hand changes, so nothing is asked.
    w.child<QToolButton>("distributeButton")->click();
    QVERIFY(w.interaction.questions.isEmpty()); // no hand change: no question, as before
    const QStringList distributed = w.schedule();

    // One hand change on row 0, which the next distribution must count.
    w.school->assignments->moveTo(0);
    QString chosen;
    w.answerNextDialog("hirasa::ChangeDutyDialog", &chosen);
    w.action("changeDutyAction")->trigger();
    const QStringList changed = w.schedule();
    QVERIFY(changed != distributed);

    // The answer is queued before the click, so the recorder answers the question with it.
    w.interaction.answers.enqueue(answer);
    w.child<QToolButton>("distributeButton")->click();
    QCOMPARE(w.interaction.questions.size(), 1);
    QVERIFY2(w.interaction.questions.first().contains(
                 QStringLiteral("عدد التغييرات اليدوية على الحراسة منذ آخر توزيع: 1")),
             qPrintable(w.interaction.questions.first()));
    // Yes gives a fresh run that equals the first distribution; no keeps the hand change, so undo
    // stays enabled.
    QCOMPARE(w.schedule(), answer ? distributed : changed);
    QCOMPARE(w.action("undoAction")->isEnabled(), !answer);
}

void tst_MainWindow::sectionsShownWholeAndWidthsSetByHandKept() {
    MainWindowOnSchool w;
    w.fillSmallSchool();
    // A section name longer than its column, ending in " -  3". Its number must stay visible after
    // elision.
    const QString section = QStringLiteral("أولى جذع مشترك علوم وتكنولوجيا -  3");
    w.school->database().exec(QStringLiteral("UPDATE Papers SET ClassName = '%1' WHERE "
                                             "ClassName = 'A'")
                                  .arg(section));
    w.school->database().exec(
        QStringLiteral("UPDATE Papers SET Subject = 'التربية الإسلامية والمدنية والتكنولوجيا'"));
    w.child<QToolButton>("distributeButton")->click();
    DataGrid* grid = w.grid();
    // At the window's opening size (it fits a 1366x768 screen) every column is in sight, the
    // role and the room too; a section too long for its column keeps its number.
    QVERIFY(w.form->width() <= 1366 && w.form->frameGeometry().height() <= 768);
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    // The seven columns together must fit inside the grid's viewport.
    int total = 0;
    for (int c = 0; c < 7; ++c)
        total += grid->columnWidth(c);
    QVERIFY2(total <= grid->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(total).arg(grid->viewport()->width())));
    QCOMPARE(grid->textElideMode(), Qt::ElideMiddle);
    // This reproduces the grid's middle elision at column 2's width less 14 pixels and checks that
    // the end of the name survives.
    const QString shown =
        QFontMetrics(grid->font())
            .elidedText(section, grid->textElideMode(), grid->columnWidth(2) - 14);
    QVERIFY2(shown.endsWith(QStringLiteral(" 3")), qPrintable(shown));
    QCOMPARE(grid->columnWidth(4), 152);

    // resizeSection acts as the user dragging the header. Destroying the window then saves the
    // width to the test's settings folder.
    grid->horizontalHeader()->resizeSection(4, 230); // the user widens the invigilators
    w.form.reset();
    // The new fixture reads the saved invigilator width back.
    MainWindowOnSchool again; // a later run
    QCOMPARE(again.grid()->columnWidth(4), 230);
    QCOMPARE(again.grid()->columnWidth(2), 120); // no rows: the width it is given
}

void tst_MainWindow::shortagesAreShownTogetherAtTheEnd() {
    MainWindowOnSchool w;
    w.fillSmallSchool();
    // Five invigilators wanted per exam row, four teachers: every exam row falls short.
    w.school->database().exec(QStringLiteral("UPDATE Papers SET RequiredProctors = 5"));
    w.child<QToolButton>("distributeButton")->click();

    // No single messages: the shortages arrive together as one list under one title.
    QVERIFY2(w.interaction.messages.isEmpty(), qPrintable(w.interaction.messages.join('\n')));
    QCOMPARE(w.interaction.lists.size(), 1);
    QCOMPARE(w.interaction.listTitles, QStringList{QStringLiteral("نقص في الحراس")});
    // The distribution's own messages, each exactly, in the order they arose.
    test::RecordingInteraction direct;
    // The distributor is run again directly, with the default argument, on a plain recorder. Its
    // four messages, one per exam row, must equal the listed ones in the same order.
    FairDistributor(*w.school, direct).distributeFairly();
    QCOMPARE(direct.messages.size(), 4);
    QCOMPARE(w.interaction.lists.first(), direct.messages);

    // A run without shortages shows no list.
    w.school->database().exec(QStringLiteral("UPDATE Papers SET RequiredProctors = 1"));
    // After a run with enough invigilators, the number of lists shown stays at one.
    w.child<QToolButton>("distributeButton")->click();
    QCOMPARE(w.interaction.lists.size(), 1);
}

void tst_MainWindow::messageListShowsCountAndOrder() {
    const QDate day(2025, 5, 25);
    // Three messages: one with a full place, one without a section, and one with no place at all.
    const QList<PlacedMessage> messages{
        {QStringLiteral("أولى"), QStringLiteral("1AM -  1"), day, QStringLiteral("08:00-10:00")},
        {QStringLiteral("ثانية"), QString(), day, QStringLiteral("10:30 - 12:00")},
        {QStringLiteral("ثالثة")}};
    MessageListWindow list(QStringLiteral("نقص في الحراس"), messages);
    QCOMPARE(list.windowTitle(), QStringLiteral("نقص في الحراس"));
    // The count label states the number of messages.
    QCOMPARE(list.findChild<QLabel*>(QStringLiteral("messageCount"))->text(),
             QStringLiteral("عدد الرسائل: 3"));
    auto* shown = list.findChild<QTableWidget*>(QStringLiteral("messageList"));
    QCOMPARE(shown->rowCount(), 3);
    // The message, then its place in columns: section, date as dates are shown, time in the
    // one form, which reads left to right.
    const QStringList expected[] = {
        {"أولى", "1AM -  1", values::formatShortDate(day), "08:00-10:00"},
        {"ثانية", "", values::formatShortDate(day), "10:30-12:00"},
        {"ثالثة", "", "", ""}};
    // Every column is visible because at least one message has a place. The second row's slot,
    // stored as "10:30 - 12:00", is shown without the spaces.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            QVERIFY(!shown->isColumnHidden(column));
            QCOMPARE(shown->item(row, column)->text(), expected[row][column]);
        }
    }

    // Messages without a place have no place columns.
    MessageListWindow plain(QStringLiteral("نقص في الحراس"), {{QStringLiteral("أولى")}});
    auto* plainList = plain.findChild<QTableWidget*>(QStringLiteral("messageList"));
    // Only the message column is shown when no message has a place.
    QVERIFY(!plainList->isColumnHidden(0));
    for (int column = 1; column < 4; ++column)
        QVERIFY(plainList->isColumnHidden(column));
}

// QTEST_MAIN creates the application and runs every private slot in order. The moc include is
// needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
