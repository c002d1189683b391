// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Values.h"
#include "support/WidgetTyping.h"
#include "support/WindowFixture.h"
#include "widgets/DataGrid.h"

#include "widgets/ColumnWidths.h"
#include "widgets/GridCellDelegate.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QToolTip>
#include <QtTest>

using namespace hirasa;
using namespace hirasa::test;

namespace {

// A window holding one grid and an edit to move the focus to.
struct GridWindow {
    // The grid and the edit are children of the window and are deleted with it.
    QWidget window;
    DataGrid* grid = new DataGrid(&window);
    QLineEdit* elsewhere = new QLineEdit(&window);

    // Lays the two out, binds the grid, gives the window a fixed 700x400 size so cell geometry is
    // the same on every run, shows it active, and gives the grid the focus so pressed keys reach
    // it.
    GridWindow(Dataset& dataset, const QList<GridColumn>& columns, Interaction& ui) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(elsewhere);
        grid->bind(dataset, columns, ui);
        window.resize(700, 400);
        // QVERIFY cannot be used in a constructor, so an inactive window ends the whole run rather
        // than letting key-driven tests fail in confusing ways.
        if (!showActive(window))
            qFatal("the test window did not become active");
        grid->setFocus();
    }
};

// Each column gives a field, a title, a width and, optionally, an alignment. The appearance test
// checks the widths 215 and 101.
QList<GridColumn> levelColumns() {
    return {
        {QStringLiteral("ClassName"), QStringLiteral("القسم"), 215},
        {QStringLiteral("NumberOfSections"), QStringLiteral("افواج فرعية"), 101, Qt::AlignCenter}};
}

// Tests refer to these by index: 1 is ExamDate, 2 TimeSlot and 3 RequiredProctors.
QList<GridColumn> timetableColumns() {
    return {
        {QStringLiteral("SubjectName"), QStringLiteral("المادة"), 255},
        {QStringLiteral("ExamDate"), QStringLiteral("التاريخ"), 133, Qt::AlignCenter},
        {QStringLiteral("TimeSlot"), QStringLiteral("التوقيت"), 191},
        {QStringLiteral("RequiredProctors"), QStringLiteral("عدد الحراس"), 103, Qt::AlignCenter}};
}

// Seeds three Classes rows, A, B and C, which the tests expect as ClassIDs 1 to 3, and one
// timetable row for id_classe 1.
const char* twoLevels = "INSERT INTO Classes (ClassName, NumberOfSections) VALUES ('A', 2), "
                        "('B', 1), ('C', 3);"
                        "INSERT INTO Papers_Schedule_Template (id_classe, ClassName, SubjectName, "
                        "ExamDate, TimeSlot, RequiredProctors) VALUES "
                        "(1, 'A', 'Math', '2025-06-10', '08:00', 2);";

// The rows and columns of a cell's picture that hold ink (pixels far darker than the cell).
QRect inkOf(const QImage& cell) {
    // Samples the background at x = 1, half way down, and joins every pixel more than 80 grey
    // levels darker into one rectangle. For example, on a background of 255 a pixel of grey 100
    // differs by 155 and counts. A cell with no dark pixels gives an empty rectangle.
    QRect ink;
    const int background = qGray(cell.pixel(1, cell.height() / 2));
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            if (background - qGray(cell.pixel(x, y)) > 80)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

class tst_DataGrid : public QObject {
    Q_OBJECT

private slots:
    // A fresh fixture for each test. cleanup destroys it after each.
    void init() { f = std::make_unique<WindowFixture>(); }
    void cleanup() { f.reset(); }

    void modelPassesTheTester();
    void cellsShowTitlesTextsAndAlignment();
    void typedRowIsStoredWhenLeftForAnother();
    void tabMovesFromCellToCell();
    void invalidInputIsRefused_data();
    void invalidInputIsRefused();
    void editorsCapTextAtFieldSize();
    void untouchedNewRowDroppedOnLeavingGrid();
    void ctrlDeleteAsksFirst_data();
    void ctrlDeleteAsksFirst();
    void pickListOffersValuesAndTakesTypedText();
    void gridAndCursorFollowEachOther();
    void refusedPostKeepsTheRow();
    void readOnlyGridNeitherEditsNorDeletes();
    void appearance();
    void shortenedTextDrawnWholeAndCentred_data();
    void shortenedTextDrawnWholeAndCentred();
    void arabicDotsBelowStayInTheCell();
    void shortenedTextShowsWholeInATip_data();
    void shortenedTextShowsWholeInATip();
    void everyRowWithinReach();
    void rowStartCheckDecides();
    void columnsFitTheirTextAndKeepWidthsSetByHand();

private:
    std::unique_ptr<WindowFixture> f;
};

// Both models are checked by QAbstractItemModelTester, which reports through QtTest any
// inconsistent signal or count while the datasets go through the steps below.
void tst_DataGrid::modelPassesTheTester() {
    f->seed(QString::fromLatin1(twoLevels));
    Dataset& levels = *f->school->levels;
    Dataset& timetable = *f->school->levelTimetable;
    DatasetModel levelModel(levels, levelColumns());
    DatasetModel timetableModel(timetable, timetableColumns());
    QAbstractItemModelTester levelTester(&levelModel,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester timetableTester(
        &timetableModel, QAbstractItemModelTester::FailureReportingMode::QtTest);

    timetable.append(); // a new row, typed and posted
    timetable.setFieldValue(QStringLiteral("SubjectName"), QStringLiteral("Physics"));
    timetable.post();
    timetable.append(); // an untouched new row, dropped when the master moves
    // Level B has no timetable rows, and the untouched new row is dropped by the move, so the
    // detail model shows 0.
    levels.moveTo(1);
    QCOMPARE(timetableModel.rowCount(), 0);
    levels.append();
    levels.setFieldValue(QStringLiteral("ClassName"), QStringLiteral("D"));
    levels.cancel();
    levels.moveTo(0);
    // Back on level A: the seeded row plus the posted Physics row.
    QCOMPARE(timetableModel.rowCount(), 2);
    // Writes 4 into RequiredProctors of row 1. setData reports success by returning true.
    QVERIFY(timetableModel.setData(timetableModel.index(1, 3), QStringLiteral("4")));
    timetable.deleteCurrent();
    levels.refresh();
    timetable.close();
    QCOMPARE(timetableModel.rowCount(), 0);
    timetable.open();
    // After one row was deleted and the dataset reopened, one row remains.
    QCOMPARE(timetableModel.rowCount(), 1);
}

// Headers show titles, dates use the system's short format, NULL dates and numbers show empty, and
// cells are editable.
void tst_DataGrid::cellsShowTitlesTextsAndAlignment() {
    f->seed(QString::fromLatin1(twoLevels) +
            QStringLiteral("INSERT INTO Papers_Schedule_Template (id_classe, ClassName, "
                           "SubjectName) VALUES (1, 'A', 'Empty');"));
    DatasetModel model(*f->school->levelTimetable, timetableColumns());
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("التاريخ"));
    QCOMPARE(model.index(0, 1).data().toString(),
             values::formatShortDate(QDate(2025, 6, 10))); // the system's short date format
    QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("2"));
    QCOMPARE(model.index(1, 1).data().toString(), QString()); // no date: an empty cell, not 1899
    QCOMPARE(model.index(1, 3).data().toString(), QString());
    // Qt::AlignCenter already contains AlignVCenter, so this expects plain AlignCenter.
    QCOMPARE(Qt::Alignment(model.index(0, 1).data(Qt::TextAlignmentRole).toInt()),
             Qt::AlignCenter | Qt::AlignVCenter);
    // A column given no alignment is left-aligned and still centred vertically.
    QCOMPARE(Qt::Alignment(model.index(0, 0).data(Qt::TextAlignmentRole).toInt()),
             Qt::AlignLeft | Qt::AlignVCenter);
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

// Typing edits the row without storing it. Moving to another row posts it, and Down past the last
// row starts a new one.
void tst_DataGrid::typedRowIsStoredWhenLeftForAnother() {
    f->seed(QString::fromLatin1(twoLevels));
    GridWindow w(*f->school->levels, levelColumns(), f->ui);
    DataGrid& grid = *w.grid;

    typeIntoCell(grid, 1, 0, QStringLiteral("الثانية"));
    // Tab moves to column 1 of the same row, which stays in Edit while the table still holds B.
    pressKey(Qt::Key_Tab); // stored in the row, not yet in the table
    QCOMPARE(f->school->levels->state(), Dataset::State::Edit);
    QCOMPARE(f->rows("SELECT ClassName FROM Classes WHERE ClassID = 2"), QStringLiteral("B"));
    QCOMPARE(grid.currentIndex().column(), 1);

    // Taking another row posts the edited one, and the cursor follows the click to row 0.
    clickCell(grid, 0, 0); // another row: the edited one is posted
    QCOMPARE(f->rows("SELECT ClassName FROM Classes WHERE ClassID = 2"), QStringLiteral("الثانية"));
    QCOMPARE(f->school->levels->currentRow(), 0);

    // Down past the last row starts a new one, typed cell by cell and stored on leaving it.
    clickCell(grid, 2, 1);
    pressKey(Qt::Key_Down);
    QCOMPARE(f->school->levels->state(), Dataset::State::Insert);
    QCOMPARE(grid.currentIndex().row(), 3);
    typeText(QStringLiteral("D"));
    pressKey(Qt::Key_Tab);
    typeText(QStringLiteral("4"));
    // Return closes the second cell's editor, and Up leaves the new row, which posts it as ClassID
    // 4 with the values "D,4".
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Up);
    QCOMPARE(f->rows("SELECT ClassName, NumberOfSections FROM Classes WHERE ClassID = 4"),
             QStringLiteral("D,4"));
    QVERIFY(f->ui.messages.isEmpty());
}

// Tab walks columns 0, 1, 2, 3 in turn, and Backtab goes back from 3 to 2.
void tst_DataGrid::tabMovesFromCellToCell() {
    f->seed(QString::fromLatin1(twoLevels));
    GridWindow w(*f->school->levelTimetable, timetableColumns(), f->ui);
    clickCell(*w.grid, 0, 0);
    for (int column = 1; column < 4; ++column) {
        pressKey(Qt::Key_Tab);
        QCOMPARE(w.grid->currentIndex().column(), column);
    }
    pressKey(Qt::Key_Backtab);
    QCOMPARE(w.grid->currentIndex().column(), 2);
}

// Each row gives the column, the typed text, and the value the table must still hold afterwards:
// 31 February is no date, letters are no date, "2a" is no number.
void tst_DataGrid::invalidInputIsRefused_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("not a date") << 1 << QStringLiteral("31/02/2025")
                                << QStringLiteral("2025-06-10");
    QTest::newRow("letters in a date")
        << 1 << QStringLiteral("غدا") << QStringLiteral("2025-06-10");
    QTest::newRow("text in a number") << 3 << QStringLiteral("2a") << QStringLiteral("2");
}

// Each way of leaving the cell is refused alike. One message starts with the column's title and
// names the text, the editor stays open with the text on the same cell, and the row stays in
// Browse.
void tst_DataGrid::invalidInputIsRefused() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    f->seed(QString::fromLatin1(twoLevels));
    GridWindow w(*f->school->levelTimetable, timetableColumns(), f->ui);
    DataGrid& grid = *w.grid;
    // Reads back the column under test: ExamDate for column 1, otherwise RequiredProctors.
    const QString sql = QStringLiteral("SELECT %1 FROM Papers_Schedule_Template")
                            .arg(column == 1 ? "ExamDate" : "RequiredProctors");

    for (Qt::Key leaveBy : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Down}) {
        // Cleared on each pass so each key's single message is counted alone.
        f->ui.messages.clear();
        typeIntoCell(grid, 0, column, typed);
        pressKey(leaveBy);
        QCOMPARE(f->ui.messages.size(), 1);
        QVERIFY2(f->ui.messages[0].contains(typed), qPrintable(f->ui.messages[0]));
        QVERIFY(f->ui.messages[0].startsWith(timetableColumns()[column].title));
        QCOMPARE(openEditorText(grid), typed); // the cell keeps its editor and the text
        QCOMPARE(grid.currentIndex(), grid.model()->index(0, column));
        QCOMPARE(f->school->levelTimetable->state(), Dataset::State::Browse);
        // Escape gives up the typing, so no editor is left open when the next key is tried.
        pressKey(Qt::Key_Escape); // gives up the typing
        QCOMPARE(openEditorText(grid), QString());
    }

    // Leaving the cell with the mouse, for another row or another control, is refused alike.
    typeIntoCell(grid, 0, column, typed);
    f->ui.messages.clear();
    w.elsewhere->setFocus();
    QCOMPARE(f->ui.messages.size(), 1);
    QCOMPARE(openEditorText(grid), typed);
    // The refused text cannot be committed, and the table keeps its seeded value.
    QVERIFY(!grid.commitEditor());
    QCOMPARE(f->rows(sql), stored);
}

// An editor's length limit follows its field. The 25 characters typed into TimeSlot are cut to 20,
// and the 60 typed into SubjectName are cut to 50, which post stores at length 50.
void tst_DataGrid::editorsCapTextAtFieldSize() {
    f->seed(QString::fromLatin1(twoLevels));
    GridWindow w(*f->school->levelTimetable, timetableColumns(), f->ui);
    typeIntoCell(*w.grid, 0, 2, QString(25, QLatin1Char('9'))); // TimeSlot holds 20
    QCOMPARE(openEditorText(*w.grid).size(), 20);
    pressKey(Qt::Key_Escape); // twenty nines are no time slot: given up
    typeIntoCell(*w.grid, 0, 0, QString(60, QChar(0x0645))); // SubjectName holds 50
    QCOMPARE(openEditorText(*w.grid).size(), 50);
    pressKey(Qt::Key_Return);
    QVERIFY(w.grid->commitEditor());
    f->school->levelTimetable->post();
    QCOMPARE(f->rows("SELECT length(SubjectName) FROM Papers_Schedule_Template"),
             QStringLiteral("50"));
}

// A new row nobody typed into is dropped when the focus leaves the grid, while a typed one stays
// in Insert without being stored.
void tst_DataGrid::untouchedNewRowDroppedOnLeavingGrid() {
    f->seed(QString::fromLatin1(twoLevels));
    GridWindow w(*f->school->levels, levelColumns(), f->ui);
    Dataset& levels = *f->school->levels;

    clickCell(*w.grid, 0, 0);
    // Insert adds row index 3, so the count goes from 3 to 4 and the cursor moves onto it.
    pressKey(Qt::Key_Insert);
    QCOMPARE(w.grid->model()->rowCount(), 4);
    QCOMPARE(w.grid->currentIndex().row(), 3);
    QTest::keyClick(w.grid, Qt::Key_F2); // an editor opened and left empty is still untouched
    w.elsewhere->setFocus();
    QCOMPARE(w.grid->model()->rowCount(), 3);
    QCOMPARE(levels.state(), Dataset::State::Browse);

    w.grid->setFocus();
    pressKey(Qt::Key_Insert);
    typeText(QStringLiteral("E"));
    w.elsewhere->setFocus(); // a typed row stays, waiting to be stored
    QCOMPARE(levels.state(), Dataset::State::Insert);
    QCOMPARE(w.grid->model()->rowCount(), 4);
    // The typed row is still waiting: the table holds only the three seeded classes.
    QCOMPARE(f->rows("SELECT count(*) FROM Classes"), QStringLiteral("3"));
    QVERIFY(f->ui.messages.isEmpty());
}

// Each row gives the answer to the question and the class names left, read in ClassID order.
// f->rows joins rows with ";" and columns with ",".
void tst_DataGrid::ctrlDeleteAsksFirst_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("left");
    QTest::newRow("yes") << true << QStringLiteral("A;C");
    QTest::newRow("no") << false << QStringLiteral("A;B;C");
}

// Ctrl+Delete on row B asks exactly once. A yes deletes B, a no keeps all three, and either way
// the grid's row stays on the dataset's current row.
void tst_DataGrid::ctrlDeleteAsksFirst() {
    QFETCH(bool, answer);
    QFETCH(QString, left);
    f->seed(QString::fromLatin1(twoLevels));
    GridWindow w(*f->school->levels, levelColumns(), f->ui);
    clickCell(*w.grid, 1, 1);
    f->ui.answers.enqueue(answer);
    pressKey(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f->ui.questions.size(), 1);
    QCOMPARE(f->rows("SELECT ClassName FROM Classes ORDER BY ClassID"), left);
    QCOMPARE(w.grid->currentIndex().row(), f->school->levels->currentRow());
    QVERIFY(f->ui.messages.isEmpty());
}

// A column given a list of values edits through an editable combo box. It holds the list and
// starts on the cell's value, and text outside the list is taken as typed.
void tst_DataGrid::pickListOffersValuesAndTakesTypedText() {
    f->seed(QStringLiteral("INSERT INTO Teachers (FullName, Specialty, DayOff) "
                           "VALUES ('T1', 'Math', 'x')"));
    const QStringList subjects{QStringLiteral("Math"), QStringLiteral("Physics")};
    GridWindow w(
        *f->school->teachers,
        {{QStringLiteral("FullName"), QStringLiteral("name"), 200},
         {QStringLiteral("Specialty"), QStringLiteral("subject"), 150, Qt::AlignLeft, subjects}},
        f->ui);
    clickCell(*w.grid, 0, 1);
    QTest::keyClick(w.grid, Qt::Key_F2);
    // After F2 the open editor is the focus widget.
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    QVERIFY(combo);
    QVERIFY(combo->isEditable());
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(1), QStringLiteral("Physics"));
    QCOMPARE(combo->currentText(), QStringLiteral("Math"));
    combo->lineEdit()->selectAll();
    typeText(QStringLiteral("Chemistry")); // not in the list, taken as typed
    pressKey(Qt::Key_Return);
    QVERIFY(w.grid->commitEditor());
    f->school->teachers->post();
    QCOMPARE(f->rows("SELECT Specialty FROM Teachers"), QStringLiteral("Chemistry"));
}

// Moving the dataset moves the grid, and clicks and arrow keys move the dataset. The vertical
// header marks the current row with ">" and leaves the others empty.
void tst_DataGrid::gridAndCursorFollowEachOther() {
    f->seed(QString::fromLatin1(twoLevels));
    GridWindow w(*f->school->levels, levelColumns(), f->ui);
    Dataset& levels = *f->school->levels;
    QCOMPARE(w.grid->currentIndex().row(), 0);
    levels.moveTo(2);
    QCOMPARE(w.grid->currentIndex().row(), 2);
    clickCell(*w.grid, 1, 1);
    QCOMPARE(levels.currentRow(), 1);
    pressKey(Qt::Key_Up);
    QCOMPARE(levels.currentRow(), 0);
    QCOMPARE(w.grid->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral(">"));
    QCOMPARE(w.grid->model()->headerData(1, Qt::Vertical).toString(), QString());
}

// Row 1 is renamed to "T1", which repeats row 0's name, so posting is refused when Up tries to
// leave the row.
void tst_DataGrid::refusedPostKeepsTheRow() {
    f->seed(QStringLiteral("INSERT INTO Teachers (FullName, Specialty, DayOff) VALUES "
                           "('T1', 'Math', 'x'), ('T2', 'Math', 'x')"));
    GridWindow w(*f->school->teachers, {{QStringLiteral("FullName"), QStringLiteral("name"), 200}},
                 f->ui);
    typeIntoCell(*w.grid, 1, 0, QStringLiteral("T1"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Up); // posting the row would repeat a name
    QCOMPARE(f->ui.messages.size(), 1);
    QVERIFY(f->ui.messages[0].contains(QStringLiteral("T1")));
    // After the refusal the grid and the dataset stay on row 1, still in Edit, with the table
    // unchanged.
    QCOMPARE(w.grid->currentIndex().row(), 1);
    QCOMPARE(f->school->teachers->currentRow(), 1);
    QCOMPARE(f->school->teachers->state(), Dataset::State::Edit);
    QCOMPARE(f->rows("SELECT FullName FROM Teachers ORDER BY TeacherID"), QStringLiteral("T1;T2"));
}

// A read-only grid still moves the cursor, but F2 opens no editor, Ctrl+Delete asks nothing and
// Insert starts no row.
void tst_DataGrid::readOnlyGridNeitherEditsNorDeletes() {
    f->seed(QString::fromLatin1(twoLevels));
    GridWindow w(*f->school->levels, levelColumns(), f->ui);
    w.grid->setReadOnly(true);
    clickCell(*w.grid, 1, 0);
    QCOMPARE(f->school->levels->currentRow(), 1);
    QTest::keyClick(w.grid, Qt::Key_F2);
    typeText(QStringLiteral("x"));
    QCOMPARE(openEditorText(*w.grid), QString());
    // A yes is queued so that any question asked would delete. An empty questions list proves none
    // was asked.
    f->ui.answers.enqueue(true);
    pressKey(Qt::Key_Delete, Qt::ControlModifier);
    pressKey(Qt::Key_Insert);
    QVERIFY(f->ui.questions.isEmpty());
    QCOMPARE(f->rows("SELECT ClassName FROM Classes ORDER BY ClassID"), QStringLiteral("A;B;C"));
    QCOMPARE(f->school->levels->state(), Dataset::State::Browse);
}

// Checks the grid's look: right-to-left layout, column widths as given, a 24-pixel row height,
// user-resizable columns, a visible row header and lines, a scroll bar as needed, and the fonts.
void tst_DataGrid::appearance() {
    f->seed(QString::fromLatin1(twoLevels));
    GridWindow w(*f->school->levels, levelColumns(), f->ui);
    DataGrid& grid = *w.grid;
    QCOMPARE(grid.layoutDirection(), Qt::RightToLeft);
    QCOMPARE(grid.columnWidth(0), 215);
    QCOMPARE(grid.columnWidth(1), 101);
    QCOMPARE(grid.rowHeight(0), 24);
    QCOMPARE(grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    QVERIFY(grid.verticalHeader()->isVisible());
    QVERIFY(grid.showGrid());
    QCOMPARE(grid.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(grid.font().pixelSize(), 19);
    QVERIFY(grid.font().families().startsWith(QStringLiteral("Arial")));
    QVERIFY(grid.horizontalHeader()->font().families().startsWith(QStringLiteral("Tahoma")));
    // The new height applies to every row, so row 2 checks it too.
    grid.setRowHeight(26);
    QCOMPARE(grid.rowHeight(2), 26);
}

// Each row gives a time-slot text and a column width. Widths 90 and 60 are too narrow for the
// text, while 240 fits it whole.
void tst_DataGrid::shortenedTextDrawnWholeAndCentred_data() {
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("width");
    QTest::newRow("digits and Arabic, shortened") << "08:00 - 10:00 صباحا" << 90;
    QTest::newRow("digits and Arabic, whole") << "08:00 - 10:00 صباحا" << 240;
    QTest::newRow("digits, shortened") << "08:00 - 10:00" << 60;
}

// Text shortened to fit a cell keeps the same vertical place as plain digits and stays inside the
// column.
void tst_DataGrid::shortenedTextDrawnWholeAndCentred() {
    QFETCH(QString, slot);
    QFETCH(int, width);
    f->seed(QString::fromLatin1(twoLevels));
    // The change goes straight to the table, so the dataset has to be refreshed to read it.
    f->school->database().exec(
        QStringLiteral("UPDATE Papers_Schedule_Template SET TimeSlot = '%1'").arg(slot));
    f->school->levelTimetable->refresh();
    GridWindow w(*f->school->levelTimetable, timetableColumns(), f->ui);
    w.grid->setColumnWidth(2, width);
    w.grid->setCurrentIndex(w.grid->model()->index(0, 0)); // the cells below are not highlighted
    auto inkOfCell = [&](int column) {
        // Grabs just the cell's part of the viewport and measures its ink.
        const QRect rect = w.grid->visualRect(w.grid->model()->index(0, column));
        return inkOf(w.grid->viewport()->grab(rect).toImage());
    };
    const QRect slotInk = inkOfCell(2);
    const QRect dateInk = inkOfCell(1); // digits alone, as every text should stand
    QVERIFY(!slotInk.isEmpty() && !dateInk.isEmpty());
    // The digits stand where the date's stand: not pushed up, nothing cut off at the top.
    QVERIFY2(
        slotInk.top() > 0 && qAbs(slotInk.top() - dateInk.top()) <= 2,
        qPrintable(
            QStringLiteral("slot from %1, date from %2").arg(slotInk.top()).arg(dateInk.top())));
    // Ink narrower than the column shows the text was shortened or fitted, not drawn past the
    // cell.
    QVERIFY(slotInk.width() < width);
}

// A final yeh whose dots the cell's edge cut off reads as alef maqsura: "علي" became "على".
void tst_DataGrid::arabicDotsBelowStayInTheCell() {
    f->seed(QStringLiteral("INSERT INTO Teachers (FullName, Specialty, DayOff) VALUES "
                           "('بن علي', 'الإعلام الآلي', 'x')"));
    GridWindow w(*f->school->teachers,
                 {{QStringLiteral("FullName"), QStringLiteral("name"), 200},
                  {QStringLiteral("Specialty"), QStringLiteral("specialty"), 200}},
                 f->ui);
    w.grid->setCurrentIndex(w.grid->model()->index(0, 0));
    const auto inkOfCell = [&] {
        const QRect rect = w.grid->visualRect(w.grid->model()->index(0, 1));
        return inkOf(w.grid->viewport()->grab(rect).toImage());
    };
    const QRect ink = inkOfCell();
    // The ink is measured at the normal height and again at 60. Equal sizes mean nothing was
    // clipped at 24, whereas dots cut at the bottom would make the first rectangle shorter.
    w.grid->setRowHeight(60); // room to spare: nothing can be cut
    const QRect whole = inkOfCell();
    QVERIFY(!whole.isEmpty());
    QCOMPARE(ink.size(), whole.size());
}

// At 120 pixels the name is shortened, so its tip shows it whole. At 400 it fits, and no tip
// shows.
void tst_DataGrid::shortenedTextShowsWholeInATip_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("tip");
    const QString name = QStringLiteral("أولى جذع مشترك علوم وتكنولوجيا - 1");
    QTest::newRow("shortened") << 120 << name;
    QTest::newRow("whole") << 400 << QString();
}

void tst_DataGrid::shortenedTextShowsWholeInATip() {
    QFETCH(int, width);
    QFETCH(QString, tip);
    f->seed(QStringLiteral("INSERT INTO Classes (ClassName, NumberOfSections) VALUES "
                           "('أولى جذع مشترك علوم وتكنولوجيا - 1', 2)"));
    GridWindow w(*f->school->levels, levelColumns(), f->ui);
    w.grid->setColumnWidth(0, width);
    // Hides any tip left from an earlier row, which would otherwise be read back as this row's.
    QToolTip::hideText();
    const QRect cell = w.grid->visualRect(w.grid->model()->index(0, 0));
    // A tooltip event at the cell's centre, sent straight to the viewport as a hover would send
    // it.
    QHelpEvent ask(QEvent::ToolTip, cell.center(), w.grid->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(w.grid->viewport(), &ask);
    QCOMPARE(QToolTip::text(), tip);
}

// With 120 rows the scroll bar is needed. Dragged to its end, it must bring the last row, index
// 119, wholly into view.
void tst_DataGrid::everyRowWithinReach() {
    QString teachers = QStringLiteral("INSERT INTO Teachers (FullName, Specialty, DayOff) VALUES ");
    for (int i = 1; i <= 120; ++i)
        teachers += QStringLiteral("%1('T%2', 'Math', 'x')").arg(i > 1 ? "," : "").arg(i);
    f->seed(teachers);
    GridWindow w(*f->school->teachers, {{QStringLiteral("FullName"), QStringLiteral("name"), 200}},
                 f->ui);
    QScrollBar* bar = w.grid->verticalScrollBar();
    QVERIFY(bar->isVisible());
    bar->setValue(bar->maximum()); // as the mouse drags it to the end
    const QModelIndex last = w.grid->model()->index(119, 0);
    // QRect::contains with a rectangle requires the whole row inside the viewport, not just part
    // of it.
    QVERIFY(w.grid->viewport()->rect().contains(w.grid->visualRect(last)));
}

// No rows are seeded, so every way of starting a row goes through the check.
void tst_DataGrid::rowStartCheckDecides() {
    GridWindow w(*f->school->levels, levelColumns(), f->ui);
    bool allowed = false;
    int asked = 0;
    w.grid->setRowStartCheck([&] {
        ++asked;
        return allowed;
    });
    w.grid->setFocus(); // an empty grid taking the focus starts nothing by itself
    QCOMPARE(w.grid->model()->rowCount(), 0);
    for (Qt::Key key : {Qt::Key_Insert, Qt::Key_Down, Qt::Key_Tab})
        pressKey(key);
    typeText(QStringLiteral("A"));
    // Insert, Down, Tab and the typed key each asked once, four times in all, and each refusal
    // left the grid empty.
    QCOMPARE(asked, 4);
    QCOMPARE(w.grid->model()->rowCount(), 0);

    allowed = true;
    typeText(QStringLiteral("A")); // typing into the empty grid starts a row with the key in it
    QCOMPARE(f->school->levels->state(), Dataset::State::Insert);
    QCOMPARE(openEditorText(*w.grid), QStringLiteral("A"));
}

// Column widths grow to fit the widest text, shrink back to the given width when the text
// shortens, and keep a width set by hand, both across refreshes and in a new grid.
void tst_DataGrid::columnsFitTheirTextAndKeepWidthsSetByHand() {
    QTemporaryDir settingsHome;
    // User-scope ini settings go to a fresh temporary folder, so remembered widths start empty and
    // stay out of the user's own settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome.path());
    // Section names differ only at their end, so the whole name must show.
    const QString longName = QStringLiteral("أولى جذع مشترك علوم وتكنولوجيا - 12");
    f->seed(QString::fromLatin1(twoLevels) +
            QStringLiteral("UPDATE Classes SET ClassName = '%1' WHERE ClassID = 2;").arg(longName));
    {
        // This window is destroyed when the block ends, so the second grid below starts from
        // nothing but what was remembered.
        GridWindow w(*f->school->levels, levelColumns(), f->ui);
        // Columns 0 and 1 are handled under the name "levels", which the second grid reuses to
        // find the remembered widths.
        new ColumnWidths(*w.grid, {0, 1}, QStringLiteral("levels"));
        // As wide as the text is drawn, in the cells' own font.
        const int textWidth =
            QFontMetrics(GridCellDelegate::textFont(w.grid->font())).horizontalAdvance(longName);
        QVERIFY(w.grid->columnWidth(0) > textWidth);
        QCOMPARE(w.grid->columnWidth(1), 101); // never narrower than given

        f->school->database().exec(QStringLiteral("UPDATE Classes SET ClassName = 'B'"));
        f->school->levels->refresh(); // the rows read again: the column follows them
        // With only short names left, column 0 returns to its given 215, never narrower than that.
        QCOMPARE(w.grid->columnWidth(0), 215);

        // Resizing the section imitates the user dragging its edge. That width then outlasts the
        // refresh that follows.
        w.grid->horizontalHeader()->resizeSection(1, 150); // as the user drags the edge
        f->school->levels->refresh();
        QCOMPARE(w.grid->columnWidth(1), 150);
    }
    GridWindow again(*f->school->levels, levelColumns(), f->ui);
    new ColumnWidths(*again.grid, {0, 1}, QStringLiteral("levels"));
    // Column 1 keeps the 150 set by hand in the first grid, while column 0, sized from its text,
    // is back at 215.
    QCOMPARE(again.grid->columnWidth(1), 150); // remembered from the run before
    QCOMPARE(again.grid->columnWidth(0), 215);
}

// Widgets need a QApplication, which QTEST_MAIN creates.
QTEST_MAIN(tst_DataGrid)
#include "tst_datagrid.moc"
