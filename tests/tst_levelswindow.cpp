// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TimeSlots.h"
#include "data/Values.h"
#include "scheduling/ExamTableBuilder.h"
#include "support/WidgetTyping.h"
#include "support/WindowFixture.h"
#include "windows/FormStyle.h"
#include "windows/LevelsWindow.h"

#include <QHeaderView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace hirasa;
using namespace hirasa::test;

namespace {

// Two levels, A with two sections and B with one, and a timetable for each; one row of A was
// added under the level's former name.
const char* twoLevels =
    "INSERT INTO Classes (ClassName, NumberOfSections) VALUES ('A', 2), ('B', 1);"
    "INSERT INTO Papers_Schedule_Template (id_classe, ClassName, SubjectName, ExamDate, "
    "TimeSlot, RequiredProctors) VALUES (1, 'A', 'Math', '2025-06-10', '08:00', 2),"
    "(1, 'A', 'Arabic', '2025-06-11', '08:00', 1), (2, 'B', 'Math', '2025-06-10', '10:00', 1),"
    "(1, 'Old', 'History', '2025-06-12', '08:00', 1);";

// Dates are typed in the application's own short format, so the typed text matches what the grid's
// editor expects.
QString shortDate(int year, int month, int day) {
    return values::formatShortDate(QDate(year, month, day));
}

} // namespace

// GUI tests for the levels window. Data is typed into its two grids and the test checks what
// reaches the Classes and Papers_Schedule_Template tables, which questions and messages appear,
// and when the exam rows in Papers are rebuilt.
class tst_LevelsWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void levelsAndTimetableTypedIn();
    void deleteLevel_data();
    void deleteLevel();
    void ctrlDeleteLeavesTheTimetable();
    void deleteTimetableRow_data();
    void deleteTimetableRow();
    void confirmStoresTypingAndRebuilds();
    void confirmWithNoLevelsStoresNoBlankLevel();
    void confirmStopsAtRefusedTyping();
    void layoutAndTexts();
    void shownModallyAndDestroyed();
    void timetableRowStartsUnderItsLevel_data();
    void timetableRowStartsUnderItsLevel();
    void rowsWithoutLevelOfferedAtConfirm_data();
    void rowsWithoutLevelOfferedAtConfirm();
    void deleteAsksNothingOverARefusedCell_data();
    void deleteAsksNothingOverARefusedCell();
    void countsOutsideTheirRangeRefused_data();
    void countsOutsideTheirRangeRefused();
    void closingByFrameStoresTheNumber();
    void buttonsAnswerTheKeyboardInReadingOrder();
    void closingOverARefusedCountAsks();
    void closingAfterAChangeOffersTheRebuild_data();
    void closingAfterAChangeOffersTheRebuild();
    void slotsTypedAreReadOrRefused_data();
    void slotsTypedAreReadOrRefused();
    void slotRewriteOfferedAtConfirm_data();
    void slotRewriteOfferedAtConfirm();

private:
    // Tests seed the fixture first when they need data, because the window reads the tables as it
    // opens.
    void open(); // after seeding
    // Looks the button up by object name with no null check, so a wrong name dereferences null.
    void click(const char* button) {
        QTest::mouseClick(form->findChild<QToolButton*>(button), Qt::LeftButton);
    }
    // Both grids are found by object name on each call, with no null check.
    DataGrid& levels() { return *form->findChild<DataGrid*>(QStringLiteral("levelsGrid")); }
    DataGrid& timetable() { return *form->findChild<DataGrid*>(QStringLiteral("timetableGrid")); }

    std::unique_ptr<WindowFixture> f;
    std::unique_ptr<LevelsWindow> form;
    // Counts calls to the rebuild callback passed in open(), so tests can tell whether confirming
    // or closing rebuilt the exam rows.
    int rebuilds = 0;
};

// Nothing is seeded here. Each test seeds its own rows, or none.
void tst_LevelsWindow::init() {
    f = std::make_unique<WindowFixture>();
    rebuilds = 0;
}

// The window was built on the fixture's school and ui, so it is destroyed before them.
void tst_LevelsWindow::cleanup() {
    form.reset();
    f.reset();
}

void tst_LevelsWindow::open() {
    // The callback really rebuilds Papers through ExamTableBuilder, so tests can query the exam
    // rows that a confirm or close produced.
    form = std::make_unique<LevelsWindow>(*f->school, f->ui, [this] {
        ++rebuilds;
        ExamTableBuilder(*f->school, f->ui).populatePapersTable();
    });
    QVERIFY(showActive(*form));
}

void tst_LevelsWindow::levelsAndTimetableTypedIn() {
    open();
    click("addLevelButton");
    typeText(QStringLiteral("الأولى"));
    pressKey(Qt::Key_Tab);
    typeText(QStringLiteral("2"));
    pressKey(Qt::Key_Return);
    click("addTimetableRowButton"); // the level is stored first, so the row carries its identity
    typeText(QStringLiteral("رياضيات"));
    pressKey(Qt::Key_Tab);
    typeText(shortDate(2025, 6, 10));
    pressKey(Qt::Key_Tab);
    typeText(QStringLiteral("08:00"));
    pressKey(Qt::Key_Tab);
    typeText(QStringLiteral("2"));
    pressKey(Qt::Key_Tab); // past the last cell a new row starts
    typeText(QStringLiteral("فيزياء"));
    pressKey(Qt::Key_Tab);
    typeText(shortDate(2025, 6, 11));
    pressKey(Qt::Key_Return);

    click("addLevelButton"); // the pending timetable row is stored before the level changes
    typeText(QStringLiteral("الثانية"));
    pressKey(Qt::Key_Tab);
    typeText(QStringLiteral("1"));
    pressKey(Qt::Key_Return);
    click("addTimetableRowButton");
    typeText(QStringLiteral("علوم"));
    pressKey(Qt::Key_Return);
    // Clicking another cell posts the row still being typed, so the last subject is stored before
    // the queries.
    clickCell(levels(), 0, 0);

    QCOMPARE(f->rows("SELECT ClassID, ClassName, NumberOfSections FROM Classes"),
             QStringLiteral("1,الأولى,2;2,الثانية,1"));
    // The untyped date, slot and count come back as ~. Each row carries its level's ClassID in
    // id_classe.
    QCOMPARE(f->rows("SELECT id_classe, ClassName, SubjectName, ExamDate, TimeSlot, "
                     "RequiredProctors FROM Papers_Schedule_Template ORDER BY TemplateID"),
             QStringLiteral("1,الأولى,رياضيات,2025-06-10,08:00,2;1,الأولى,فيزياء,2025-06-11,~,~;"
                            "2,الثانية,علوم,~,~,~"));
    QCOMPARE(timetable().model()->rowCount(), 2); // only the current level's rows
    QCOMPARE(cellText(timetable(), 0, 1), shortDate(2025, 6, 10));
    // Selecting the second level switches the timetable grid to its single row.
    clickCell(levels(), 1, 1);
    QCOMPARE(timetable().model()->rowCount(), 1);
    QCOMPARE(cellText(timetable(), 0, 0), QStringLiteral("علوم"));
    QVERIFY(f->ui.messages.isEmpty());
}

void tst_LevelsWindow::deleteLevel_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("levelsLeft");
    QTest::addColumn<QString>("timetableLeft");
    // The Old row shares A's id_classe, so deleting A removes it as well. Rows are matched by
    // identity, not by name.
    QTest::newRow("yes: the level and all its rows, the renamed one too")
        << true << QStringLiteral("B") << QStringLiteral("B");
    QTest::newRow("no: nothing") << false << QStringLiteral("A;B") << QStringLiteral("A;A;B;Old");
}

void tst_LevelsWindow::deleteLevel() {
    QFETCH(bool, answer);
    QFETCH(QString, levelsLeft);
    QFETCH(QString, timetableLeft);
    f->seed(QString::fromLatin1(twoLevels));
    open();
    QCOMPARE(timetable().model()->rowCount(), 2); // the renamed level's row is not shown
    // The queued answer replies to the confirmation question that the delete button asks.
    f->ui.answers.enqueue(answer);
    click("deleteLevelButton");
    f->verifyDeletionAsked(QStringLiteral("حذف المستوى «A» مع مواده؟"), {});
    QCOMPARE(f->rows("SELECT ClassName FROM Classes ORDER BY ClassID"), levelsLeft);
    QCOMPARE(f->rows("SELECT ClassName FROM Papers_Schedule_Template ORDER BY ClassName"),
             timetableLeft);
    // The grids show the level now current and its timetable.
    QCOMPARE(levels().currentIndex().row(), f->school->levels->currentRow());
    // The first cell shows the first level left: B after a delete, A otherwise.
    QCOMPARE(cellText(levels(), 0, 0), QStringLiteral("%1").arg(levelsLeft.left(1)));
    // After a delete, B's single row is shown. Otherwise A's two rows are shown, the Old row being
    // hidden.
    QCOMPARE(timetable().model()->rowCount(), answer ? 1 : 2);
}

void tst_LevelsWindow::ctrlDeleteLeavesTheTimetable() {
    f->seed(QString::fromLatin1(twoLevels));
    open();
    clickCell(levels(), 0, 0);
    f->ui.answers.enqueue(true);
    // Ctrl+Delete on the levels grid removes the level and leaves all four timetable rows,
    // including A's.
    pressKey(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f->rows("SELECT ClassName FROM Classes"), QStringLiteral("B"));
    QCOMPARE(f->rows("SELECT count(*) FROM Papers_Schedule_Template"), QStringLiteral("4"));
}

void tst_LevelsWindow::deleteTimetableRow_data() {
    // Shared cases from the test support: the first string is what remains after deleting Arabic,
    // the second is all four seeded subjects.
    addRowDeletionCases(QStringLiteral("Math;Math;History"),
                        QStringLiteral("Math;Arabic;Math;History"));
}

void tst_LevelsWindow::deleteTimetableRow() {
    QFETCH(bool, seeded);
    QFETCH(bool, answer);
    QFETCH(QString, left);
    QFETCH(QStringList, messages);
    if (seeded)
        f->seed(QString::fromLatin1(twoLevels));
    open();
    // Row 1 of A's timetable is Arabic, the subject named in the question.
    if (seeded)
        clickCell(timetable(), 1, 0);
    f->ui.answers.enqueue(answer);
    click("deleteTimetableRowButton");
    // With no data, no question is expected, only the messages that come with each case.
    f->verifyDeletionAsked(
        seeded ? QStringLiteral("حذف المادة «Arabic» من جدول المستوى «A»؟") : QString(), messages);
    QCOMPARE(f->rows("SELECT SubjectName FROM Papers_Schedule_Template ORDER BY TemplateID"), left);

    f->ui.answers.enqueue(true); // deleting a level from an empty list fails the same way
    if (!seeded) {
        click("deleteLevelButton");
        // Two identical failure messages: one from the row delete on the empty timetable and one
        // from this level delete.
        QCOMPARE(f->ui.messages, QStringList(2, QStringLiteral("لم تتم العملية")));
    }
}

void tst_LevelsWindow::confirmStoresTypingAndRebuilds() {
    f->seed(QString::fromLatin1(twoLevels));
    open();
    typeIntoCell(timetable(), 0, 3, QStringLiteral("3")); // still in the cell's editor
    // Confirming first stores the value still in the editor, then calls the rebuild once.
    click("confirmButton");
    QCOMPARE(rebuilds, 1);
    QCOMPARE(f->rows("SELECT RequiredProctors FROM Papers_Schedule_Template WHERE TemplateID = 1"),
             QStringLiteral("3"));
    // A: 2 rows x 2 sections, B: 1 row x 1 section; the renamed row's name has no level.
    QCOMPARE(f->ui.messages.size(), 1);
    // The single message must carry both counts, surrounded by spaces.
    QVERIFY2(f->ui.messages[0].contains(QStringLiteral(" 6 ")) &&
                 f->ui.messages[0].contains(QStringLiteral(" 4 ")),
             qPrintable(f->ui.messages[0]));
    // Each section of A gets its own exam rows, named after the level and the section number, and
    // they carry the 3 typed before confirming.
    QCOMPARE(f->rows("SELECT ClassName, Subject, RequiredProctors FROM Papers "
                     "WHERE ClassName LIKE 'A%' ORDER BY ClassName, Subject"),
             QStringLiteral("A -  1,Arabic,1;A -  1,Math,3;A -  2,Arabic,1;A -  2,Math,3"));
    // Confirming keeps the window open.
    QVERIFY(form->isVisible()); // the window stays open
}

void tst_LevelsWindow::confirmWithNoLevelsStoresNoBlankLevel() {
    open();
    // Confirming an empty window still rebuilds, but must not store an empty level row.
    click("confirmButton");
    QCOMPARE(rebuilds, 1);
    QCOMPARE(f->rows("SELECT count(*) FROM Classes"), QStringLiteral("0"));
    QCOMPARE(f->rows("SELECT count(*) FROM Papers"), QStringLiteral("0"));
}

void tst_LevelsWindow::confirmStopsAtRefusedTyping() {
    f->seed(QString::fromLatin1(twoLevels));
    open();
    // Text in the numeric sections column, left in the open editor.
    typeIntoCell(levels(), 1, 1, QStringLiteral("two"));
    click("confirmButton");
    // The refused value stops the confirm before the rebuild: no rebuild, one message naming the
    // text, the editor still open and no exam rows.
    QCOMPARE(rebuilds, 0);
    QCOMPARE(f->ui.messages.size(), 1);
    QVERIFY(f->ui.messages[0].contains(QStringLiteral("two")));
    QCOMPARE(openEditorText(levels()), QStringLiteral("two"));
    QCOMPARE(f->rows("SELECT count(*) FROM Papers"), QStringLiteral("0"));
}

void tst_LevelsWindow::layoutAndTexts() {
    open();
    QCOMPARE(form->windowTitle(), QStringLiteral("المستويات"));
    // Equal minimum and maximum sizes give a window of fixed size.
    QCOMPARE(form->size(), QSize(1104, 644));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QCOMPARE(form->palette().color(QPalette::Window), style::skyBlue());
    QCOMPARE(levels().size(), QSize(356, 515));
    QCOMPARE(timetable().size(), QSize(730, 515));

    // Right to left: levels on the right, each grid's add button at its right end, confirm
    // at the bottom left.
    auto x = [this](QWidget& w) { return w.mapTo(form.get(), QPoint()).x(); };
    auto button = [this](const char* name) { return form->findChild<QToolButton*>(name); };
    QVERIFY(x(levels()) > x(timetable()));
    QVERIFY(x(*button("addLevelButton")) > x(*button("deleteLevelButton")));
    // The level buttons lie wholly to the right of the timetable grid, that is, over the levels
    // grid.
    QVERIFY(x(*button("deleteLevelButton")) > x(timetable()) + timetable().width());
    QVERIFY(x(*button("addTimetableRowButton")) > x(*button("deleteTimetableRowButton")));
    // The timetable's add button, 110 wide, ends inside the grid's right edge.
    QVERIFY(x(*button("addTimetableRowButton")) + 110 <= x(timetable()) + timetable().width());
    QCOMPARE(button("confirmButton")->size(), QSize(209, 66));
    QVERIFY(x(*button("confirmButton")) < 20);
    QVERIFY(button("confirmButton")->geometry().bottom() > 620);
    for (const char* name : {"addLevelButton", "deleteLevelButton", "addTimetableRowButton",
                             "deleteTimetableRowButton"}) {
        QCOMPARE(button(name)->size(), QSize(110, 46));
        QCOMPARE(button(name)->cursor().shape(), Qt::PointingHandCursor);
    }
    QCOMPARE(button("addLevelButton")->text(), QStringLiteral("اضافة"));
    QCOMPARE(button("deleteTimetableRowButton")->text(), QStringLiteral("حذف"));
    QCOMPARE(button("confirmButton")->text(), QStringLiteral("اعتماد البيانات"));

    QStringList titles;
    QList<int> widths;
    // The levels grid gives two titles and widths, the timetable four, in column order.
    for (DataGrid* grid : {&levels(), &timetable()}) {
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
            widths << grid->columnWidth(c);
        }
        QCOMPARE(grid->verticalHeader()->defaultSectionSize(), 24);
    }
    QCOMPARE(titles, (QStringList{QStringLiteral("القسم"), QStringLiteral("افواج فرعية"),
                                  QStringLiteral("المادة"), QStringLiteral("التاريخ"),
                                  QStringLiteral("التوقيت"), QStringLiteral("عدد الحراس")}));
    QCOMPARE(widths, (QList<int>{215, 101, 255, 133, 191, 103}));
}

void tst_LevelsWindow::shownModallyAndDestroyed() {
    QWidget owner;
    QString shown;
    // The zero timer fires inside the loop of showModal, records which widget is modal and closes
    // it, so showModal can return.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        shown = modal ? modal->objectName() : QString();
        if (modal)
            modal->close();
    });
    LevelsWindow::showModal(
        *f->school, f->ui, [] {}, &owner);
    QCOMPARE(shown, QStringLiteral("levelsWindow"));
    // After closing, no LevelsWindow is left as a child of the owner.
    QVERIFY(owner.findChildren<LevelsWindow*>().isEmpty());
}

void tst_LevelsWindow::timetableRowStartsUnderItsLevel_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("levelTyped");
    // Five ways to start a timetable row, each with a level half typed and with no level: ten
    // rows. The typing way presses no key and types straight into the clicked grid.
    for (const char* way : {"button", "Insert", "Down", "Tab", "typing"}) {
        QTest::addRow("%s, level being typed", way) << QString::fromLatin1(way) << true;
        QTest::addRow("%s, no level", way) << QString::fromLatin1(way) << false;
    }
}

void tst_LevelsWindow::timetableRowStartsUnderItsLevel() {
    QFETCH(QString, way);
    QFETCH(bool, levelTyped);
    open();
    if (levelTyped) {
        click("addLevelButton");
        typeText(QStringLiteral("الأولى"));
        pressKey(Qt::Key_Tab);
        typeText(QStringLiteral("2")); // the count's editor is still open
    }
    // Into the empty timetable grid, as a person clicks it.
    QTest::mouseClick(timetable().viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    if (way == QLatin1String("button"))
        click("addTimetableRowButton");
    else if (way == QLatin1String("Insert"))
        pressKey(Qt::Key_Insert);
    else if (way == QLatin1String("Down"))
        pressKey(Qt::Key_Down);
    else if (way == QLatin1String("Tab"))
        pressKey(Qt::Key_Tab);
    typeText(QStringLiteral("رياضيات"));
    pressKey(Qt::Key_Return);
    click("confirmButton");

    // With no level, the first message asks for one first, and no timetable row is stored even
    // after confirming.
    if (!levelTyped) {
        QCOMPARE(f->ui.messages.first(), QStringLiteral("أضف القسم أولا"));
        QCOMPARE(f->rows("SELECT count(*) FROM Papers_Schedule_Template"), QStringLiteral("0"));
        return;
    }
    // The level was stored first, so the row carries its identity and becomes its exams.
    QCOMPARE(f->rows("SELECT ClassID, ClassName, NumberOfSections FROM Classes"),
             QStringLiteral("1,الأولى,2"));
    QCOMPARE(f->rows("SELECT id_classe, ClassName, SubjectName FROM Papers_Schedule_Template"),
             QStringLiteral("1,الأولى,رياضيات"));
    // One exam row for each of the level's two sections.
    QCOMPARE(f->rows("SELECT ClassName FROM Papers ORDER BY ClassName"),
             QStringLiteral("الأولى -  1;الأولى -  2"));
    QCOMPARE(f->ui.messages.size(), 1); // the rebuild's count only
    QVERIFY(f->ui.questions.isEmpty());
}

void tst_LevelsWindow::rowsWithoutLevelOfferedAtConfirm_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("timetableLeft");
    QTest::addColumn<QString>("examSubjects");
    QTest::newRow("yes: deleted, no exams from them")
        << true << QStringLiteral("Arabic;History;Math;Math")
        << QStringLiteral("Arabic;Arabic;History;Math;Math;Math");
    QTest::newRow("no: kept and rebuilt, the user was told")
        << false << QStringLiteral("Arabic;Chemistry;History;Math;Math;Physics")
        << QStringLiteral("Arabic;Arabic;Chemistry;History;Math;Math;Math;Physics");
}

void tst_LevelsWindow::rowsWithoutLevelOfferedAtConfirm() {
    QFETCH(bool, answer);
    QFETCH(QString, timetableLeft);
    QFETCH(QString, examSubjects);
    // A row stored without its level's identity, and one of a level deleted alone.
    f->seed(QString::fromLatin1(twoLevels) +
            QStringLiteral("INSERT INTO Papers_Schedule_Template (id_classe, ClassName, "
                           "SubjectName, ExamDate) VALUES (NULL, 'C', 'Physics', '2025-06-13'),"
                           "(9, 'Gone', 'Chemistry', NULL);"));
    open();
    f->ui.answers.enqueue(answer);
    click("confirmButton");

    QCOMPARE(f->ui.questions.size(), 1);
    QCOMPARE(f->ui.lastTitle, QStringLiteral("تنبيه للحذف"));
    const QString& question = f->ui.questions.first();
    // The question names each row by subject and level, and shows its date when it has one.
    for (const char* named : {"Physics", "«C»", "Chemistry", "«Gone»"})
        QVERIFY2(question.contains(QString::fromUtf8(named)), qPrintable(question));
    QVERIFY2(question.contains(shortDate(2025, 6, 13)), qPrintable(question));
    // Rows whose level exists are not listed.
    QVERIFY2(!question.contains(QStringLiteral("Math")), qPrintable(question));
    // The rebuild runs whichever answer was given.
    QCOMPARE(rebuilds, 1);
    QCOMPARE(f->rows("SELECT SubjectName FROM Papers_Schedule_Template ORDER BY SubjectName"),
             timetableLeft);
    QCOMPARE(f->rows("SELECT Subject FROM Papers ORDER BY Subject"), examSubjects);

    f->ui.questions.clear(); // asked again only while such rows are left
    click("confirmButton");
    QCOMPARE(f->ui.questions.size(), answer ? 0 : 1);
}

void tst_LevelsWindow::deleteAsksNothingOverARefusedCell_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("delete level") << "deleteLevelButton";
    QTest::newRow("delete timetable row") << "deleteTimetableRowButton";
}

void tst_LevelsWindow::deleteAsksNothingOverARefusedCell() {
    QFETCH(QString, button);
    f->seed(QString::fromLatin1(twoLevels));
    open();
    // 31 February is not a date, so the cell is refused while its editor is still open.
    typeIntoCell(timetable(), 0, 1, QStringLiteral("31/02/2025"));
    // A yes is queued. Were a question asked, it would delete, so the unchanged counts below also
    // show no question was asked.
    f->ui.answers.enqueue(true);
    click(qPrintable(button));
    QCOMPARE(f->ui.messages.size(), 1); // the refusal, and no question over it
    QVERIFY(f->ui.messages.first().startsWith(QStringLiteral("التاريخ: ")));
    QVERIFY(f->ui.questions.isEmpty());
    // The refused text stays in the editor for correction.
    QCOMPARE(openEditorText(timetable()), QStringLiteral("31/02/2025"));
    QCOMPARE(f->rows("SELECT count(*) FROM Classes"), QStringLiteral("2"));
    QCOMPARE(f->rows("SELECT count(*) FROM Papers_Schedule_Template"), QStringLiteral("4"));
}

void tst_LevelsWindow::countsOutsideTheirRangeRefused_data() {
    QTest::addColumn<bool>("sections"); // else the timetable's invigilators
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // what the table holds afterwards
    // Sections must lie in 1 to 99. A refused value leaves A's seeded 2.
    QTest::newRow("no sections") << true << "0"
                                 << "2";
    QTest::newRow("negative sections") << true << "-3"
                                       << "2";
    QTest::newRow("100 sections") << true << "100"
                                  << "2";
    QTest::newRow("99 sections") << true << "99"
                                 << "99";
    // Invigilators must lie in 0 to 20, so 0 is taken. Refusal leaves the seeded 2 of TemplateID
    // 1.
    QTest::newRow("negative invigilators") << false << "-1"
                                           << "2";
    QTest::newRow("21 invigilators") << false << "21"
                                     << "2";
    QTest::newRow("no invigilators") << false << "0"
                                     << "0";
}

void tst_LevelsWindow::countsOutsideTheirRangeRefused() {
    QFETCH(bool, sections);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    f->seed(QString::fromLatin1(twoLevels));
    open();
    DataGrid& grid = sections ? levels() : timetable();
    typeIntoCell(grid, 0, sections ? 1 : 3, typed);
    pressKey(Qt::Key_Return);
    // The cases are built so a refused value leaves the seeded 2 and an accepted one is stored as
    // typed, so comparing the two tells which is expected.
    const bool refused = stored != typed;
    QCOMPARE(f->ui.messages.size(), refused ? 1 : 0);
    if (refused) {
        // The column by its title and the range it keeps.
        const QString& message = f->ui.messages.first();
        QVERIFY2(message.startsWith(sections ? QStringLiteral("افواج فرعية: ")
                                             : QStringLiteral("عدد الحراس: ")) &&
                     message.contains(sections ? QStringLiteral("من 1 إلى 99")
                                               : QStringLiteral("من 0 إلى 20")),
                 qPrintable(message));
        // Escape drops the refused edit, so moving to another row does not post it again.
        pressKey(Qt::Key_Escape);
    }
    // Moving to another row posts an accepted edit before the query.
    clickCell(grid, 1, 0);
    QCOMPARE(f->rows(sections ? "SELECT NumberOfSections FROM Classes WHERE ClassID = 1"
                              : "SELECT RequiredProctors FROM Papers_Schedule_Template "
                                "WHERE TemplateID = 1"),
             stored);
}

void tst_LevelsWindow::buttonsAnswerTheKeyboardInReadingOrder() {
    f->seed(QString::fromLatin1(twoLevels));
    open();
    const QStringList order{"addLevelButton",
                            "deleteLevelButton",
                            "addTimetableRowButton",
                            "deleteTimetableRowButton",
                            "importButton",
                            "exportButton",
                            "levelsGrid",
                            "timetableGrid",
                            "confirmButton"};
    QStringList visited;
    QWidget* widget = form->findChild<QWidget*>(order.first());
    // Walks the focus chain from the first widget and records each listed name the first time it
    // is met with tab focus. The 400-step cap ends the walk if the chain loops without reaching
    // all nine.
    for (int step = 0; step < 400 && visited.size() < order.size(); ++step) {
        if (order.contains(widget->objectName()) && (widget->focusPolicy() & Qt::TabFocus) &&
            !visited.contains(widget->objectName()))
            visited << widget->objectName();
        widget = widget->nextInFocusChain();
    }
    QCOMPARE(visited, order);
    // A click gives a button no focus (an open cell stays open); each shows its key.
    for (QToolButton* button : form->findChildren<QToolButton*>()) {
        // Without click focus, clicking a button leaves an open cell editor open.
        QVERIFY2(!(button->focusPolicy() & Qt::ClickFocus), qPrintable(button->objectName()));
        QVERIFY2(
            !button->shortcut().isEmpty() &&
                button->toolTip().contains(button->shortcut().toString(QKeySequence::NativeText)),
            qPrintable(button->objectName()));
    }
    levels().setFocus();
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier); // confirm
    // QTRY_COMPARE waits, so the confirm is allowed to run after the key press returns.
    QTRY_COMPARE(rebuilds, 1);
}

// A number of invigilators typed and the window closed at once by its frame: the file holds it.
void tst_LevelsWindow::closingByFrameStoresTheNumber() {
    f->seed(QString::fromLatin1(twoLevels));
    open();
    typeIntoCell(timetable(), 0, 3, QStringLiteral("3")); // still in the cell's editor
    // close() returns true only when the window accepted the close.
    QVERIFY(form->close());
    QCOMPARE(f->rows("SELECT RequiredProctors FROM Papers_Schedule_Template WHERE TemplateID = 1"),
             QStringLiteral("3"));
    // Browse means the edit was posted rather than left pending.
    QCOMPARE(f->school->levelTimetable->state(), Dataset::State::Browse);
    QVERIFY(f->ui.messages.isEmpty());
    QCOMPARE(rebuilds, 0); // offered (the exam rows were never built) and declined
    // The one question is the rebuild offer. No answer is queued, so it is declined.
    QCOMPARE(f->ui.questions.size(), 1);
}

void tst_LevelsWindow::closingOverARefusedCountAsks() {
    f->seed(QString::fromLatin1(twoLevels));
    // Exam rows are built first, so a later change can leave them out of step with the levels.
    ExamTableBuilder(*f->school, f->ui).populatePapersTable();
    f->ui.messages.clear();
    open();
    typeIntoCell(levels(), 1, 1, QStringLiteral("two"));
    form->close(); // no answer given: No, the default
    // Refused input keeps the window open. The first question was asked over it.
    QVERIFY(form->isVisible());
    QCOMPARE(f->ui.messages.size(), 1);
    QVERIFY(f->ui.messages[0].contains(QStringLiteral("two")));
    QCOMPARE(openEditorText(levels()), QStringLiteral("two"));

    // Corrected, the window closes and stores it; then the exam rows no longer match.
    typeIntoCell(levels(), 1, 1, QStringLiteral("2"));
    // The second close asks whether to rebuild, and this false declines.
    f->ui.answers.enqueue(false);
    QVERIFY(form->close());
    // The corrected count is stored by the close itself.
    QCOMPARE(f->rows("SELECT NumberOfSections FROM Classes WHERE ClassName = 'B'"),
             QStringLiteral("2"));
    QCOMPARE(f->ui.questions.size(), 2);
    // B now has two sections but the rebuild was declined, so the exam rows no longer match.
    QVERIFY(!ExamTableBuilder(*f->school, f->ui).examRowsMatchTimetable());
}

void tst_LevelsWindow::closingAfterAChangeOffersTheRebuild_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("examLevels");
    // No change means no question and no rebuild. B, with one section, has one exam level with no
    // section suffix.
    QTest::newRow("nothing changed: no question") << "" << true << 0 << "A -  1;A -  2;B;Old";
    // A delete asks twice, once to confirm the deletion and once to offer the rebuild. Declining
    // leaves the old exam levels.
    QTest::newRow("level deleted, rebuild declined")
        << "delete" << false << 2 << "A -  1;A -  2;B;Old";
    // Rebuilt after deleting A: its Old row went with it, since they share the level's id, so only
    // B is left.
    QTest::newRow("level deleted, rebuilt") << "delete" << true << 2 << "B";
    // One question, the rebuild offer. B's two sections now give two exam levels.
    QTest::newRow("sections changed, rebuilt")
        << "sections" << true << 1 << "A -  1;A -  2;B -  1;B -  2;Old";
}

// The exam rows built, then the levels changed and the window closed without confirming.
void tst_LevelsWindow::closingAfterAChangeOffersTheRebuild() {
    QFETCH(QString, change);
    QFETCH(bool, answer);
    QFETCH(int, questions);
    QFETCH(QString, examLevels);
    f->seed(QString::fromLatin1(twoLevels));
    ExamTableBuilder(*f->school, f->ui).populatePapersTable();
    open();
    if (change == QLatin1String("delete")) {
        f->ui.answers.enqueue(true);
        click("deleteLevelButton");
    } else if (change == QLatin1String("sections")) {
        typeIntoCell(levels(), 1, 1, QStringLiteral("2"));
    }
    f->ui.answers.enqueue(answer);
    QVERIFY(form->close());
    QCOMPARE(f->ui.questions.size(), questions);
    if (questions > 0)
        QVERIFY2(f->ui.questions.last().contains(QStringLiteral("إعادة إنشاء جدول الامتحانات")),
                 qPrintable(f->ui.questions.last()));
    // A rebuild happens only when it was offered and the answer was yes.
    QCOMPARE(rebuilds, questions > 0 && answer ? 1 : 0);
    QCOMPARE(f->rows("SELECT DISTINCT ClassName FROM Papers ORDER BY ClassName"), examLevels);
    // The exam rows match when nothing was offered or the rebuild was accepted.
    QCOMPARE(ExamTableBuilder(*f->school, f->ui).examRowsMatchTimetable(),
             questions == 0 || answer);
}

void tst_LevelsWindow::slotsTypedAreReadOrRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("why"); // empty when taken

    // Accepted spellings are stored in one form, HH:MM or HH:MM-HH:MM. Refused ones leave the
    // seeded 08:00 and produce a message with the given reason.
    QTest::newRow("blanks around the dash") << "8:00 - 10:00"
                                            << "08:00-10:00"
                                            << "";
    QTest::newRow("hours written with h") << "08h00-10h00"
                                          << "08:00-10:00"
                                          << "";
    QTest::newRow("words and Arabic-Indic digits") << "من ٨ إلى ١٠"
                                                   << "08:00-10:00"
                                                   << "";
    QTest::newRow("a start alone") << "9h"
                                   << "09:00"
                                   << "";
    QTest::newRow("an hour past 23:59") << "25:00"
                                        << "08:00"
                                        << "ساعة بعد 23:59";
    QTest::newRow("an end before its start") << "10:00-08:00"
                                             << "08:00"
                                             << "نهاية الامتحان قبل بدايته";
    QTest::newRow("text that is no time") << "صباحاً"
                                          << "08:00"
                                          << "توقيت غير مفهوم";
}

void tst_LevelsWindow::slotsTypedAreReadOrRefused() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, why);
    f->seed(QString::fromLatin1(twoLevels));
    open();
    // Column 2 of the timetable holds the time slot.
    typeIntoCell(timetable(), 0, 2, typed);
    pressKey(Qt::Key_Return);
    QCOMPARE(f->ui.messages.size(), why.isEmpty() ? 0 : 1);
    if (!why.isEmpty()) {
        // As dates are refused: the column by its title, what was typed, why, and an example.
        const QString& message = f->ui.messages.first();
        // The message names the column, repeats the typed text, gives the reason and ends with an
        // example in the stored form.
        QVERIFY2(message.startsWith(QStringLiteral("التوقيت: ")) && message.contains(typed) &&
                     message.contains(why) && message.contains(QStringLiteral("مثال")) &&
                     message.contains(QStringLiteral("08:00-10:00")),
                 qPrintable(message));
        pressKey(Qt::Key_Escape);
    }
    clickCell(timetable(), 1, 0);
    QCOMPARE(f->rows("SELECT TimeSlot FROM Papers_Schedule_Template WHERE TemplateID = 1"), stored);
}

void tst_LevelsWindow::slotRewriteOfferedAtConfirm_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("timetableSlots");
    // Yes rewrites the two readable slots in the stored form. The slot that does not read is left
    // as typed either way.
    QTest::newRow("yes: rewritten in the one form")
        << true << QStringLiteral("08:00-10:00;08:00;10:00;بعد الظهر");
    QTest::newRow("no: left as typed")
        << false << QStringLiteral("8:00 - 10:00;08:00;10h;بعد الظهر");
}

void tst_LevelsWindow::slotRewriteOfferedAtConfirm() {
    QFETCH(bool, answer);
    QFETCH(QString, timetableSlots);
    // Two slots in other spellings, one already in the one form, one that does not read; the
    // row of the renamed level is left out.
    f->seed(QString::fromLatin1(twoLevels) +
            QStringLiteral("UPDATE Papers_Schedule_Template SET TimeSlot = '8:00 - 10:00' WHERE "
                           "TemplateID = 1; UPDATE Papers_Schedule_Template SET TimeSlot = '10h' "
                           "WHERE TemplateID = 3; DELETE FROM Papers_Schedule_Template WHERE "
                           "TemplateID = 4; UPDATE Papers_Schedule_Template SET ClassName = 'B',"
                           "id_classe = 2 WHERE TemplateID = 3; INSERT INTO "
                           "Papers_Schedule_Template (id_classe, ClassName, SubjectName, "
                           "ExamDate, TimeSlot, RequiredProctors) VALUES (2, 'B', 'Physics', "
                           "'2025-06-12', 'بعد الظهر', 1);"));
    open();
    f->ui.answers.enqueue(answer);
    click("confirmButton");

    QCOMPARE(f->ui.questions.size(), 1);
    QCOMPARE(f->ui.lastTitle, QStringLiteral("توحيد التوقيتات"));
    // The question counts the two rows that would be rewritten.
    QVERIFY2(f->ui.questions.first().contains(QStringLiteral("سيتغير 2 سطراً")),
             qPrintable(f->ui.questions.first()));
    QCOMPARE(rebuilds, 1);
    QCOMPARE(f->rows("SELECT TimeSlot FROM Papers_Schedule_Template ORDER BY TemplateID"),
             timetableSlots);
    // The grid shows the stored slot passed through leftToRight, not the raw text.
    QCOMPARE(cellText(timetable(), 0, 2),
             timeslots::leftToRight(timetableSlots.section(u';', 0, 0)));
    // The exam rows are in the one form either way.
    QCOMPARE(f->rows("SELECT DISTINCT TimeSlot FROM Papers ORDER BY TimeSlot"),
             QStringLiteral("08:00;08:00-10:00;10:00;بعد الظهر"));

    f->ui.questions.clear(); // asked again only while such slots are left
    click("confirmButton");
    QCOMPARE(f->ui.questions.size(), answer ? 0 : 1);
}

QTEST_MAIN(tst_LevelsWindow)
#include "tst_levelswindow.moc"
