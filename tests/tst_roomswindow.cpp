// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Values.h"
#include "scheduling/ExamTableBuilder.h"
#include "scheduling/FairDistributor.h"
#include "support/WidgetTyping.h"
#include "support/WindowFixture.h"
#include "widgets/BoundLookupComboBox.h"
#include "widgets/GridCellDelegate.h"
#include "windows/LevelsWindow.h"
#include "windows/RoomsWindow.h"
#include "windows/TeachersWindow.h"

#include <QComboBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace hirasa;
using namespace hirasa::test;

namespace {

// A level of two sections and one of one section, each with one exam, and two teachers.
const char* school =
    "INSERT INTO Classes (ClassName, NumberOfSections) VALUES ('A', 2), ('B', 1);"
    "INSERT INTO Papers_Schedule_Template (id_classe, ClassName, SubjectName, ExamDate, "
    "TimeSlot, RequiredProctors) VALUES (1, 'A', 'Math', '2025-06-10', '08:00', 1),"
    "(2, 'B', 'Math', '2025-06-10', '08:00', 1);"
    "INSERT INTO Teachers (FullName, Specialty, UsageCount, DayOff) VALUES "
    "('T1', 'Arabic', 0, 'x'), ('T2', 'Arabic', 0, 'x'), ('T3', 'Arabic', 0, 'x');";

// Clicks the named tool button with a simulated left mouse press and release, so the window's
// mouse handling runs as it would for a person.
void click(QWidget& window, const char* button) {
    QTest::mouseClick(window.findChild<QToolButton*>(button), Qt::LeftButton);
}

// Returns the grid found by object name as a reference, so the name must exist. The default is the
// rooms window's grid.
DataGrid& grid(QWidget& window, const char* name = "roomsGrid") {
    return *window.findChild<DataGrid*>(name);
}

} // namespace

class tst_RoomsWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Widths set by hand are remembered in the user's settings: here, a folder of the test's.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome.path());
    }
    // Each test function gets its own fixture, created before it runs and destroyed after it.
    void init() { f = std::make_unique<WindowFixture>(); }
    void cleanup() { f.reset(); }

    void savedRoomsReachExamsAndMainGrid();
    void saveWithEmptyMappingStoresNoBlankRow();
    void closingByFrameStoresAndCopiesTheRooms();
    void escapeGivesUpTheCellButKeepsTheWindow();
    void layoutAndTexts();
    void sectionNamesShowWhole();
    void smallSchoolFromAnEmptyDatabase();

private:
    // Kept as long as the test object lives, so the settings path set in initTestCase stays valid
    // for every test function.
    QTemporaryDir settingsHome;
    std::unique_ptr<WindowFixture> f;
};

// Builds exam rows for the seeded school and distributes duties. It then checks that rooms typed
// into the window reach both the Papers table and the assignments dataset behind the main grid.
void tst_RoomsWindow::savedRoomsReachExamsAndMainGrid() {
    f->seed(QString::fromLatin1(school));
    ExamTableBuilder(*f->school, f->ui).populatePapersTable();
    FairDistributor(*f->school, f->ui).distributeFairly(7);
    // A rebuild made while the mapping is open behind the window's back.
    f->school->database().exec(QStringLiteral("INSERT INTO Fixed_Room_Mapping (ClassName) VALUES "
                                              "('Z')"));
    RoomsWindow form(*f->school, f->ui);
    QVERIFY(showActive(form));
    // Level A's two sections, B's one section and the 'Z' row inserted above make 2 + 1 + 1 = 4
    // rows.
    DataGrid& rooms = grid(form);
    QCOMPARE(rooms.model()->rowCount(), 4); // read afresh on opening
    QCOMPARE(cellText(rooms, 0, 0), QStringLiteral("A -  1"));

    // Row 0 gets 12 through its editor. Down moves to row 1, where the room is typed and committed
    // with Return. Row 2, section B, gets 7, which is still in its editor; saving must commit it.
    typeIntoCell(rooms, 0, 1, QStringLiteral("12"));
    pressKey(Qt::Key_Down);
    typeText(QStringLiteral("ب 3"));
    pressKey(Qt::Key_Return);
    typeIntoCell(rooms, 2, 1, QStringLiteral("7")); // left in its editor when Save is clicked
    // Typing alone writes nothing to the exam rows; only saving does.
    QCOMPARE(f->rows("SELECT count(*) FROM Papers WHERE sal_n IS NOT NULL"), QStringLiteral("0"));
    click(form, "saveButton");

    QVERIFY(f->ui.messages.size() == 1); // the rebuild's own message, none from saving
    // Each section's exam row holds the room typed on its row. 'Z' has no exam row, so it does not
    // appear.
    QCOMPARE(f->rows("SELECT ClassName, sal_n FROM Papers ORDER BY ClassName"),
             QStringLiteral("A -  1,12;A -  2,ب 3;B,7"));
    Dataset& assignments = *f->school->assignments;
    // Collects the room of every assignment row and sorts them. Digits sort before Arabic letters,
    // so the three rooms come out as "12", "7", "ب 3". That shows the dataset was read again after
    // saving.
    QStringList shownRooms;
    for (int row = 0; row < assignments.recordCount(); ++row)
        shownRooms
            << assignments.value(row, assignments.fieldIndex(QStringLiteral("sal_n"))).toString();
    shownRooms.sort();
    QCOMPARE(shownRooms.join(QLatin1Char(',')), QStringLiteral("12,7,ب 3"));
    // Saving closes the window with the Accepted result.
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
}

// With no exams the mapping has nothing to show. Saving must insert no empty row, show no message,
// and still close the window.
void tst_RoomsWindow::saveWithEmptyMappingStoresNoBlankRow() {
    RoomsWindow form(*f->school, f->ui);
    QVERIFY(showActive(form));
    click(form, "saveButton");
    QCOMPARE(f->rows("SELECT count(*) FROM Fixed_Room_Mapping"), QStringLiteral("0"));
    QVERIFY(f->ui.messages.isEmpty());
    QVERIFY(!form.isVisible());
}

void tst_RoomsWindow::closingByFrameStoresAndCopiesTheRooms() {
    f->seed(QString::fromLatin1(school));
    ExamTableBuilder(*f->school, f->ui).populatePapersTable();
    QWidget owner;
    // showModal blocks until the window closes, so a zero-delay timer runs the user's steps once
    // its event loop is running. Down commits the typed 12 before the window is closed by its
    // frame, not saved.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<RoomsWindow*>(QApplication::activeModalWidget());
        QVERIFY(form && showActive(*form));
        typeIntoCell(grid(*form), 0, 1, QStringLiteral("12"));
        pressKey(Qt::Key_Down);
        form->close();
    });
    RoomsWindow::showModal(*f->school, f->ui, &owner);
    // The window was made a child of the owner. None is left, so it was deleted after closing.
    QVERIFY(owner.findChildren<RoomsWindow*>().isEmpty());
    QCOMPARE(f->rows("SELECT RoomID FROM Fixed_Room_Mapping WHERE ClassName = 'A -  1'"),
             QStringLiteral("12"));
    // What the grid showed is what the exam rows hold, as after saving.
    QCOMPARE(f->rows("SELECT DISTINCT ClassName, sal_n FROM Papers WHERE sal_n IS NOT NULL"),
             QStringLiteral("A -  1,12"));
}

// The first Escape cancels the 12 being typed. The next two meet no open editor, and even so the
// window must not close the way a dialog's Escape would.
void tst_RoomsWindow::escapeGivesUpTheCellButKeepsTheWindow() {
    f->seed(QString::fromLatin1(school));
    ExamTableBuilder(*f->school, f->ui).populatePapersTable();
    RoomsWindow form(*f->school, f->ui);
    QVERIFY(showActive(form));
    typeIntoCell(grid(form), 0, 1, QStringLiteral("12"));
    pressKey(Qt::Key_Escape); // gives up the cell
    pressKey(Qt::Key_Escape); // and again, with nothing left to give up
    pressKey(Qt::Key_Escape);
    QVERIFY(form.isVisible());
    // No room was stored, so the cancelled 12 never reached the mapping.
    QCOMPARE(f->rows("SELECT count(*) FROM Fixed_Room_Mapping WHERE RoomID IS NOT NULL"),
             QStringLiteral("0"));
}

// Checks exact pixel sizes. The grid is as wide as the window, and 602 - 537 leaves 65 pixels of
// height for the 59-pixel save button at the top left.
void tst_RoomsWindow::layoutAndTexts() {
    RoomsWindow form(*f->school, f->ui);
    QVERIFY(showActive(form));
    QCOMPARE(form.windowTitle(), QStringLiteral("تخصيص الحجرات"));
    QCOMPARE(form.size(), QSize(645, 602));
    auto* save = form.findChild<QToolButton*>("saveButton");
    QCOMPARE(save->text(), QStringLiteral("حفظ البيانات"));
    QCOMPARE(save->size(), QSize(195, 59));
    QVERIFY(save->x() < 10); // top left
    QVERIFY(save->y() < 10);
    DataGrid& rooms = grid(form);
    QCOMPARE(rooms.size(), QSize(645, 537));
    QCOMPARE(rooms.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("القسم"));
    QCOMPARE(rooms.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("الحجرة"));
    QCOMPARE(rooms.columnWidth(0), 300);
    QCOMPARE(rooms.columnWidth(1), 181);
}

// Sections of one level differ only in their number, at the end of the name.
void tst_RoomsWindow::sectionNamesShowWhole() {
    // A long level name makes the widest section text a real test of the first column's width.
    const QString level = QStringLiteral("أولى جذع مشترك علوم وتكنولوجيا");
    f->seed(QStringLiteral("INSERT INTO Classes (ClassName, NumberOfSections) VALUES ('%1', 5);"
                           "INSERT INTO Papers_Schedule_Template (id_classe, ClassName, "
                           "SubjectName, ExamDate, TimeSlot, RequiredProctors) VALUES (1, '%1', "
                           "'رياضيات', '2025-06-10', '08:00', 1)")
                .arg(level));
    ExamTableBuilder(*f->school, f->ui).populatePapersTable();
    RoomsWindow form(*f->school, f->ui);
    QVERIFY(showActive(form));
    // Row 4 is the fifth section, so its name must end in 5.
    const QString widest = grid(form).model()->index(4, 0).data().toString();
    QVERIFY2(widest.startsWith(level) && widest.endsWith(u'5'), qPrintable(widest));
    // The text is measured in the font GridCellDelegate::textFont derives from the grid's font.
    // The column must be strictly wider than that advance.
    const QFontMetrics drawn(GridCellDelegate::textFont(grid(form).font()));
    QVERIFY(grid(form).columnWidth(0) > drawn.horizontalAdvance(widest));
}

// A new user types a small school in through the three windows, then distributes.
void tst_RoomsWindow::smallSchoolFromAnEmptyDatabase() {
    // The levels window is given this callback to rebuild the exam rows from the levels and their
    // timetables.
    auto rebuild = [this] { ExamTableBuilder(*f->school, f->ui).populatePapersTable(); };
    {
        LevelsWindow levels(*f->school, f->ui, rebuild);
        QVERIFY(showActive(levels));
        const QList<std::pair<QString, QString>> levelRows{{QStringLiteral("الأولى"), "2"},
                                                           {QStringLiteral("الثانية"), "1"}};
        // For each level: add a row, type its name, Tab, type its section count, then add
        // timetable rows. Each exam fills subject, date, time and guard count, with Tab moving
        // from cell to cell.
        for (const auto& [name, sections] : levelRows) {
            click(levels, "addLevelButton");
            typeText(name);
            pressKey(Qt::Key_Tab);
            typeText(sections);
            click(levels, "addTimetableRowButton");
            const QList<std::pair<QString, int>> exams{{QStringLiteral("رياضيات"), 10},
                                                       {QStringLiteral("عربية"), 11}};
            for (const auto& [subject, day] : exams) {
                typeText(subject);
                pressKey(Qt::Key_Tab);
                // The date is typed in the program's own short format, so the window reads it back
                // the same way.
                typeText(values::formatShortDate(QDate(2025, 6, day)));
                pressKey(Qt::Key_Tab);
                typeText(QStringLiteral("08:00"));
                pressKey(Qt::Key_Tab);
                typeText(QStringLiteral("1"));
                pressKey(Qt::Key_Tab);
            }
        }
        click(levels, "confirmButton");
        // Two levels with 2 and 1 sections, each with two exams, give 3 × 2 = 6 exam rows. The
        // single message must carry that number.
        QCOMPARE(f->ui.messages.size(), 1);
        QVERIFY2(f->ui.messages[0].contains(QStringLiteral(" 6 ")), qPrintable(f->ui.messages[0]));
    }
    {
        RoomsWindow rooms(*f->school, f->ui);
        QVERIFY(showActive(rooms));
        // Starting at row 0's room cell, typing a room and pressing Down for each section gives
        // the three sections rooms 1, 2 and 3.
        clickCell(grid(rooms), 0, 1);
        for (const QString& room :
             {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
            typeText(room);
            pressKey(Qt::Key_Down);
        }
        click(rooms, "saveButton");
    }
    {
        TeachersWindow teachers(*f->school, f->ui);
        QVERIFY(showActive(teachers));
        auto* subject = teachers.findChild<QComboBox*>("specialtyBox");
        auto* day = teachers.findChild<QComboBox*>("dayOffBox");
        // Every teacher gets day-off index 5. The specialty alternates between indexes 0 and 1, so
        // the six teachers split three and three.
        day->setCurrentIndex(5);
        for (int i = 0; i < 6; ++i) {
            subject->setCurrentIndex(i % 2);
            teachers.findChild<QLineEdit*>("nameEdit")->setText(QStringLiteral("أستاذ %1").arg(i));
            click(teachers, "addButton");
        }
    }
    // Still only the levels window's message: neither saving rooms nor adding teachers showed one.
    QCOMPARE(f->ui.messages.size(), 1);
    FairDistributor(*f->school, f->ui).distributeFairly(1);
    f->school->assignments->refresh();
    QCOMPARE(f->school->assignments->recordCount(), 6); // a guard per exam; no reserves asked
    // The three rooms typed earlier are all used by exam rows.
    QCOMPARE(f->rows("SELECT count(DISTINCT sal_n) FROM Papers"), QStringLiteral("3"));
    QCOMPARE(f->rows("SELECT count(*) FROM Teachers"), QStringLiteral("6"));
    QCOMPARE(f->ui.messages.size(), 1); // no shortage
}

QTEST_MAIN(tst_RoomsWindow)
#include "tst_roomswindow.moc"
