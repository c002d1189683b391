// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduling/Weekdays.h"
#include "support/WidgetTyping.h"
#include "support/WindowFixture.h"
#include "widgets/BoundLookupComboBox.h"
#include "windows/TeachersWindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace hirasa;
using namespace hirasa::test;

namespace {

// Three exam rows name two distinct subjects, one of them twice, and two teachers are stored; the
// second teacher's row is the one later tests edit.
const char* timetable =
    "INSERT INTO Papers_Schedule_Template (id_classe, ClassName, SubjectName) VALUES "
    "(1, 'A', 'رياضيات'), (1, 'A', 'فيزياء'), (2, 'B', 'رياضيات');"
    "INSERT INTO Teachers (FullName, Specialty, UsageCount, DayOff) VALUES "
    "('أحمد', 'رياضيات', 0, 'الأحد'), ('سعاد', 'فيزياء', 0, 'السبت');";

// A third teacher so the grid has rows 0 to 2 to move between.
const char* thirdTeacher = "INSERT INTO Teachers (FullName, Specialty, UsageCount, DayOff) VALUES "
                           "('كريم', 'رياضيات', 0, 'الخميس');";

// Ordered by TeacherID, so comparing the result before and after a step catches any stored value
// that changed.
const char* storedTeachers = "SELECT FullName, Specialty, DayOff FROM Teachers ORDER BY TeacherID";

// The wheel turned one notch towards the user over `widget`.
void turnWheelDown(QWidget* widget) {
    // The event is placed at the widget's centre, in local and in global coordinates.
    const QPointF centre = QRectF(widget->rect()).center();
    // An angle delta of -120 on the vertical axis is one notch turned towards the user.
    QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

QStringList items(const QComboBox& box) {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

} // namespace

class tst_TeachersWindow : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a fresh fixture, so seeded rows and recorded messages never carry over.
    void init() { f = std::make_unique<WindowFixture>(); }
    // The window goes before the fixture, since it was built on the fixture's school and ui.
    void cleanup();

    void openingListsSubjectsAndDays();
    void reopeningListsNewSubjectsOnce();
    void entryChecksInOrder_data();
    void entryChecksInOrder();
    void addKeepsSpecialtyAndDay();
    void duplicateNameRefused();
    void deleteTeacher_data();
    void deleteTeacher();
    void layoutAndTexts();
    void showModalClosesTheSubjectQuery();
    void pickListKeysLeaveTheValue_data();
    void pickListKeysLeaveTheValue();
    void pickListOpensOnTheValueAndTakesAPick();
    void closingByFrameStoresTheDayOff_data();
    void closingByFrameStoresTheDayOff();
    void closingOverARefusedNameAsks_data();
    void closingOverARefusedNameAsks();
    void returnInTheEntryStripAddsTheTeacher();

private:
    void open();
    // Finds a child of the window by object name; the result is null when no such child exists.
    template <typename T> T* child(const char* name) { return form->findChild<T*>(name); }
    void click(const char* button) {
        QTest::mouseClick(child<QToolButton>(button), Qt::LeftButton);
    }
    QString counter() { return child<QLabel>("teacherCount")->text(); }
    // A text that is not in the list makes findText return -1, which leaves the box without a
    // selection.
    void choose(QComboBox* box, const QString& text) { box->setCurrentIndex(box->findText(text)); }

    std::unique_ptr<WindowFixture> f;
    std::unique_ptr<TeachersWindow> form;
};

void tst_TeachersWindow::cleanup() {
    form.reset();
    f.reset();
}

void tst_TeachersWindow::open() {
    form = std::make_unique<TeachersWindow>(*f->school, f->ui);
    // QVERIFY inside this helper only returns from open(); the calling test goes on.
    QVERIFY(showActive(*form));
}

void tst_TeachersWindow::openingListsSubjectsAndDays() {
    f->seed(QString::fromUtf8(timetable));
    open();
    const QStringList subjects{QStringLiteral("رياضيات"), QStringLiteral("فيزياء")};
    auto* lookup = child<BoundLookupComboBox>("specialtyBox");
    // The specialty list holds each subject once, in the order the exams first name it, and starts
    // with no text.
    QCOMPARE(items(*lookup), subjects);
    QCOMPARE(lookup->text(), QString());
    auto* days = child<QComboBox>("dayOffBox");
    QCOMPARE(items(*days), weekdayNames());
    // The day-off box starts with nothing chosen and cannot be typed into.
    QCOMPARE(days->currentIndex(), -1);
    QVERIFY(!days->isEditable());
    QCOMPARE(days->maxVisibleItems(), 10);
    auto& grid = *child<DataGrid>("teachersGrid");
    // The grid's pick lists for specialty and day off are the same lists the entry boxes offer.
    QCOMPARE(grid.datasetModel()->column(1).pickList, subjects);
    QCOMPARE(grid.datasetModel()->column(2).pickList, weekdayNames());
    QCOMPARE(counter(), QStringLiteral("2"));
    // Row 1 is the second teacher, whose stored day off shows in column 2.
    QCOMPARE(cellText(grid, 1, 2), QStringLiteral("السبت"));
}

void tst_TeachersWindow::reopeningListsNewSubjectsOnce() {
    f->seed(QString::fromUtf8(timetable));
    open();
    // The window is destroyed before the new rows go in, so reopening runs the subject query
    // afresh.
    form.reset();
    f->school->database().exec(QStringLiteral(
        "INSERT INTO Papers_Schedule_Template (SubjectName) VALUES ('علوم');"
        "INSERT INTO Teachers (FullName, Specialty, DayOff) VALUES ('مراد', 'التربية البدنية', "
        "'الأحد'), ('نادية', 'التربية البدنية', 'الاثنين');"));
    // The query runs afresh: the new subject, every subject once, then a specialty that
    // teachers have and no exam has.
    open();
    const QStringList subjects{QStringLiteral("رياضيات"), QStringLiteral("فيزياء"),
                               QStringLiteral("علوم"), QStringLiteral("التربية البدنية")};
    QCOMPARE(items(*child<BoundLookupComboBox>("specialtyBox")), subjects);
    QCOMPARE(child<DataGrid>("teachersGrid")->datasetModel()->column(1).pickList, subjects);
}

void tst_TeachersWindow::entryChecksInOrder_data() {
    QTest::addColumn<bool>("subject");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("day");
    QTest::addColumn<QString>("message");
    // The checks run in this order, subject, name, then day, and only the first one that fails is
    // reported.
    const QString needSubject = QStringLiteral("حدد المادة اولا");
    const QString needName = QStringLiteral("اكتب اسم الاستاذ");
    const QString needDay = QStringLiteral("حدد يوما لا يحرس فيه الاستاذ");
    QTest::newRow("nothing") << false << QString() << false << needSubject;
    // A name and a day without a subject still yield the subject message, since that check comes
    // first.
    QTest::newRow("name and day only") << false << QStringLiteral("x") << true << needSubject;
    QTest::newRow("subject only") << true << QString() << false << needName;
    QTest::newRow("subject and day") << true << QString() << true << needName;
    QTest::newRow("subject and name") << true << QStringLiteral("x") << false << needDay;
}

void tst_TeachersWindow::entryChecksInOrder() {
    QFETCH(bool, subject);
    QFETCH(QString, name);
    QFETCH(bool, day);
    QFETCH(QString, message);
    f->seed(QString::fromUtf8(timetable));
    open();
    if (subject)
        choose(child<QComboBox>("specialtyBox"), QStringLiteral("فيزياء"));
    child<QLineEdit>("nameEdit")->setText(name);
    if (day)
        choose(child<QComboBox>("dayOffBox"), QStringLiteral("الخميس"));
    click("addButton");
    // Exactly one message, and neither the table nor the counter gains a row.
    QCOMPARE(f->ui.messages, QStringList{message});
    QCOMPARE(f->rows("SELECT count(*) FROM Teachers"), QStringLiteral("2"));
    QCOMPARE(counter(), QStringLiteral("2"));
}

void tst_TeachersWindow::addKeepsSpecialtyAndDay() {
    f->seed(QString::fromUtf8(timetable));
    open();
    choose(child<QComboBox>("specialtyBox"), QStringLiteral("فيزياء"));
    choose(child<QComboBox>("dayOffBox"), QStringLiteral("الخميس"));
    auto* name = child<QLineEdit>("nameEdit");
    // After each add the name is cleared while specialty and day stay chosen, so the second
    // teacher reuses them.
    for (const QString& typed : {QStringLiteral("كريم بن علي"), QStringLiteral("ليلى")}) {
        name->setFocus();
        // typeText types into the focused widget, hence the focus set just before.
        typeText(typed);
        click("addButton");
        QCOMPARE(name->text(), QString());
    }
    QCOMPARE(child<BoundLookupComboBox>("specialtyBox")->text(), QStringLiteral("فيزياء"));
    QCOMPARE(child<QComboBox>("dayOffBox")->currentText(), QStringLiteral("الخميس"));
    QCOMPARE(counter(), QStringLiteral("4"));
    // The fixture's row text joins fields with commas and rows with semicolons; IDs above 2 are
    // the rows added here.
    QCOMPARE(f->rows("SELECT FullName, Specialty, DayOff FROM Teachers WHERE TeacherID > 2"),
             QStringLiteral("كريم بن علي,فيزياء,الخميس;ليلى,فيزياء,الخميس"));
    QVERIFY(f->ui.messages.isEmpty());
}

void tst_TeachersWindow::duplicateNameRefused() {
    f->seed(QString::fromUtf8(timetable));
    open();
    choose(child<QComboBox>("specialtyBox"), QStringLiteral("رياضيات"));
    choose(child<QComboBox>("dayOffBox"), QStringLiteral("الأحد"));
    auto* name = child<QLineEdit>("nameEdit");
    // The same name as a teacher already stored.
    name->setText(QStringLiteral("سعاد"));
    click("addButton");
    QCOMPARE(f->ui.messages.size(), 1);
    const QString& message = f->ui.messages[0];
    // The name and the field's title, in Arabic, without the engine's text.
    QVERIFY2(message.contains(QStringLiteral("سعاد")) &&
                 message.contains(QStringLiteral("اللقب و الاسم")) &&
                 !message.contains(QLatin1String("UNIQUE")),
             qPrintable(message));
    // The refused name stays in the edit so it can be corrected.
    QCOMPARE(name->text(), QStringLiteral("سعاد"));
    QCOMPARE(counter(), QStringLiteral("2"));
    QCOMPARE(f->rows("SELECT count(*) FROM Teachers"), QStringLiteral("2"));

    // Nothing refused stays behind: the corrected name goes in at the next click.
    QCOMPARE(child<DataGrid>("teachersGrid")->model()->rowCount(), 2);
    name->setText(QStringLiteral("سعاد 2"));
    click("addButton");
    // The message count stays at one: the successful add shows nothing.
    QCOMPARE(f->ui.messages.size(), 1);
    QCOMPARE(counter(), QStringLiteral("3"));
}

void tst_TeachersWindow::deleteTeacher_data() {
    addRowDeletionCases(QStringLiteral("أحمد"), QStringLiteral("أحمد;سعاد"));
}

void tst_TeachersWindow::deleteTeacher() {
    QFETCH(bool, seeded);
    QFETCH(bool, answer);
    QFETCH(QString, left);
    QFETCH(QStringList, messages);
    if (seeded)
        f->seed(QString::fromUtf8(timetable));
    open();
    if (seeded)
        clickCell(*child<DataGrid>("teachersGrid"), 1, 0);
    // The answer is queued before the click because the question is answered from the queue during
    // it.
    f->ui.answers.enqueue(answer);
    click("deleteButton");
    f->verifyDeletionAsked(seeded ? QStringLiteral("حذف الأستاذ «سعاد»؟") : QString(), messages);
    QCOMPARE(f->rows("SELECT FullName FROM Teachers ORDER BY TeacherID"), left);
    // The counter equals the number of names left: semicolons plus one, or 0 when none remain.
    QCOMPARE(counter(), QString::number(left.isEmpty() ? 0 : left.count(';') + 1));
}

void tst_TeachersWindow::layoutAndTexts() {
    open();
    QCOMPARE(form->windowTitle(), QStringLiteral("الأساتذة"));
    QCOMPARE(form->size(), QSize(807, 674));
    QCOMPARE(child<QLabel>("nameLabel")->text(), QStringLiteral("اسم الاستاذ"));
    QCOMPARE(child<QLabel>("specialtyLabel")->text(), QStringLiteral("التخصص"));
    QCOMPARE(child<QLabel>("dayOffLabel")->text(), QStringLiteral("يوم الراحة"));
    QCOMPARE(child<QLabel>("nameLabel")->font().pixelSize(), 21);
    QCOMPARE(child<QLineEdit>("nameEdit")->width(), 234);
    QCOMPARE(child<QLineEdit>("nameEdit")->maxLength(), 100);
    QCOMPARE(child<QComboBox>("specialtyBox")->width(), 231);
    QCOMPARE(child<QComboBox>("dayOffBox")->width(), 143);
    QCOMPARE(child<QLabel>("teacherCount")->width(), 91);
    QCOMPARE(child<QToolButton>("addButton")->size(), QSize(44, 40));
    QCOMPARE(child<QToolButton>("deleteButton")->size(), QSize(44, 40));

    auto& grid = *child<DataGrid>("teachersGrid");
    QCOMPARE(grid.size(), QSize(807, 553));
    QCOMPARE(grid.verticalHeader()->defaultSectionSize(), 26);
    QCOMPARE(grid.columnWidth(0), 319);
    QCOMPARE(grid.columnWidth(1), 238);
    QCOMPARE(grid.columnWidth(2), 149);
    QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("اللقب و الاسم"));
    auto* hint = child<QLabel>("specialtyHint");
    QCOMPARE(hint->height(), 41);
    // QRect's bottom() is height minus one, so this puts the hint flush with the window's lower
    // edge.
    QCOMPARE(hint->geometry().bottom(), form->height() - 1);
    QCOMPARE(hint->text(),
             QStringLiteral("اذا لم يظهر تخصص الاستاذ اختر اي تخصص ثم عدله يدويا في الجدول"));
    QVERIFY(hint->font().bold());

    // Right to left: name first at the right, the buttons after the day-off choice.
    auto x = [this](QWidget* w) { return w->mapTo(form.get(), QPoint()).x(); };
    QVERIFY(x(child<QLineEdit>("nameEdit")) > x(child<QComboBox>("specialtyBox")));
    QVERIFY(x(child<QComboBox>("specialtyBox")) > x(child<QComboBox>("dayOffBox")));
    QVERIFY(x(child<QComboBox>("dayOffBox")) > x(child<QToolButton>("addButton")));
    QVERIFY(x(child<QToolButton>("addButton")) > x(child<QToolButton>("deleteButton")));
}

void tst_TeachersWindow::showModalClosesTheSubjectQuery() {
    QWidget owner;
    QString shown;
    // A zero-delay timer fires once showModal's event loop runs, records which modal widget is
    // active and closes it so showModal returns.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        shown = modal ? modal->objectName() : QString();
        if (modal)
            modal->close();
    });
    TeachersWindow::showModal(*f->school, f->ui, &owner);
    QCOMPARE(shown, QStringLiteral("teachersWindow"));
    // After showModal returns, no teachers window is left under the owner and the subject query is
    // closed.
    QVERIFY(owner.findChildren<TeachersWindow*>().isEmpty());
    QVERIFY(!f->school->subjects->isOpen());
}

void tst_TeachersWindow::pickListKeysLeaveTheValue_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("endRow");
    const QStringList twiceDown{QStringLiteral("Down"), QStringLiteral("Down")};
    // Each start row's value is where the key would have moved it in the list.
    QTest::newRow("specialty, Down twice") << 1 << 0 << twiceDown << 2;
    QTest::newRow("day off, Down twice") << 2 << 0 << twiceDown << 2;
    QTest::newRow("specialty, Up") << 1 << 1 << QStringList{QStringLiteral("Up")} << 0;
    QTest::newRow("day off, Up") << 2 << 1 << QStringList{QStringLiteral("Up")} << 0;
    QTest::newRow("specialty, Page Down") << 1 << 0 << QStringList{QStringLiteral("PageDown")} << 2;
    QTest::newRow("day off, Page Up") << 2 << 1 << QStringList{QStringLiteral("PageUp")} << 0;
    // The wheel over the closed editor changes nothing: the row stays 0 and no value is stored.
    QTest::newRow("specialty, wheel") << 1 << 0 << QStringList{QStringLiteral("Wheel")} << 0;
    QTest::newRow("day off, wheel") << 2 << 0 << QStringList{QStringLiteral("Wheel")} << 0;
}

void tst_TeachersWindow::pickListKeysLeaveTheValue() {
    QFETCH(int, column);
    QFETCH(int, startRow);
    QFETCH(QStringList, keys);
    QFETCH(int, endRow);
    f->seed(QString::fromUtf8(timetable) + QString::fromUtf8(thirdTeacher));
    const QString before = f->rows(storedTeachers);
    open();
    DataGrid& grid = *child<DataGrid>("teachersGrid");
    clickCell(grid, startRow, column);
    QTest::keyClick(&grid, Qt::Key_F2); // the closed pick-list editor, as a double click opens it
    // F2 must have put focus on a combo box editor.
    QVERIFY(qobject_cast<QComboBox*>(QApplication::focusWidget()));

    for (const QString& key : keys) {
        if (key == QLatin1String("Wheel"))
            turnWheelDown(QApplication::focusWidget());
        else
            pressKey(key == QLatin1String("Down")       ? Qt::Key_Down
                     : key == QLatin1String("Up")       ? Qt::Key_Up
                     : key == QLatin1String("PageDown") ? Qt::Key_PageDown
                                                        : Qt::Key_PageUp);
    }
    // Return ends the editor; the data set must be back in Browse with every stored value as
    // before.
    pressKey(Qt::Key_Return);

    QCOMPARE(grid.currentIndex().row(), endRow); // the keys moved between rows, if anywhere
    QCOMPARE(f->school->teachers->state(), Dataset::State::Browse);
    QCOMPARE(f->rows(storedTeachers), before);
    QVERIFY(f->ui.messages.isEmpty());
}

void tst_TeachersWindow::pickListOpensOnTheValueAndTakesAPick() {
    f->seed(QString::fromUtf8(timetable));
    open();
    DataGrid& grid = *child<DataGrid>("teachersGrid");
    clickCell(grid, 1, 2);
    QTest::keyClick(&grid, Qt::Key_F2);
    auto* editor = qobject_cast<QComboBox*>(QApplication::focusWidget());
    QVERIFY(editor);
    // Alt+Down opens the list; QTRY_VERIFY waits for the popup to show.
    pressKey(Qt::Key_Down, Qt::AltModifier); // opens the list
    QAbstractItemView* list = editor->view();
    QTRY_VERIFY(list->isVisible());
    // The open list's current entry is the cell's stored day, not the first entry.
    QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("السبت")); // the cell's day

    // Every entry stands whole in its row, with room between the rows, and the last one too.
    for (int row = 0; row < editor->count(); ++row) {
        const QString text = editor->itemText(row);
        // Each row must be at least 4 pixels taller than its text's bounding height.
        QVERIFY2(list->visualRect(list->model()->index(row, 0)).height() >=
                     QFontMetrics(editor->font()).boundingRect(text).height() + 4,
                 qPrintable(text));
    }
    const QModelIndex last = list->model()->index(editor->count() - 1, 0);
    list->scrollTo(last);
    // Scrolled to the end, the last entry lies wholly inside the viewport.
    QVERIFY(list->viewport()->rect().contains(list->visualRect(last)));

    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return); // picks الجمعة from the open list
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(editor->currentText(), QStringLiteral("الجمعة"));
    // Return ends the editor and clicking another row posts the edit, so the file holds the new
    // day.
    pressKey(Qt::Key_Return);
    clickCell(grid, 0, 0);
    QCOMPARE(f->rows("SELECT DayOff FROM Teachers WHERE FullName = 'سعاد'"),
             QStringLiteral("الجمعة"));
}

void tst_TeachersWindow::closingByFrameStoresTheDayOff_data() {
    QTest::addColumn<bool>("pickListOpen");
    QTest::newRow("the pick list still open") << true;
    QTest::newRow("the row still in edit") << false;
}

// A day off changed in the grid and the window closed at once by its frame: the file holds it.
void tst_TeachersWindow::closingByFrameStoresTheDayOff() {
    QFETCH(bool, pickListOpen);
    f->seed(QString::fromUtf8(timetable));
    open();
    DataGrid& grid = *child<DataGrid>("teachersGrid");
    clickCell(grid, 1, 2);
    QTest::keyClick(&grid, Qt::Key_F2);
    auto* editor = qobject_cast<QComboBox*>(QApplication::focusWidget());
    QVERIFY(editor);
    // The value is set while the editor stays open; without the list open, Return is pressed next
    // and leaves the data set in Edit.
    editor->setCurrentIndex(editor->findText(QStringLiteral("الخميس")));
    if (!pickListOpen) {
        pressKey(Qt::Key_Return);
        QCOMPARE(f->school->teachers->state(), Dataset::State::Edit);
    }
    // close() must succeed, post the pending day and ask no question.
    QVERIFY(form->close());
    QVERIFY(!form->isVisible());
    QCOMPARE(f->rows("SELECT DayOff FROM Teachers WHERE FullName = 'سعاد'"),
             QStringLiteral("الخميس"));
    QCOMPARE(f->school->teachers->state(), Dataset::State::Browse);
    QVERIFY(f->ui.questions.isEmpty());
}

void tst_TeachersWindow::closingOverARefusedNameAsks_data() {
    QTest::addColumn<bool>("discard");
    QTest::newRow("no: stays open with the refused name") << false;
    QTest::newRow("yes: the edit is dropped") << true;
}

void tst_TeachersWindow::closingOverARefusedNameAsks() {
    QFETCH(bool, discard);
    f->seed(QString::fromUtf8(timetable));
    const QString before = f->rows(storedTeachers);
    open();
    DataGrid& grid = *child<DataGrid>("teachersGrid");
    // Giving row 1 the other teacher's name makes the post on closing fail.
    typeIntoCell(grid, 1, 0, QStringLiteral("أحمد")); // the other teacher's name
    // true drops the edit and lets the window close; false keeps it open.
    f->ui.answers.enqueue(discard);
    form->close();
    QCOMPARE(f->ui.messages.size(), 1); // the refusal, naming the name
    QVERIFY(f->ui.messages[0].contains(QStringLiteral("أحمد")));
    QCOMPARE(f->ui.questions.size(), 1);
    // The question names the window's title between guillemets.
    QVERIFY2(f->ui.questions[0].contains(QStringLiteral("«الأساتذة»")),
             qPrintable(f->ui.questions[0]));
    QCOMPARE(form->isVisible(), !discard);
    // Either way the file keeps the names stored before.
    QCOMPARE(f->rows(storedTeachers), before);
    if (!discard) { // the refused name stays in its row, to be corrected
        QCOMPARE(f->school->teachers->state(), Dataset::State::Edit);
        QCOMPARE(f->school->teachers->textValue(QStringLiteral("FullName")),
                 QStringLiteral("أحمد"));
        return;
    }
    QCOMPARE(f->school->teachers->state(), Dataset::State::Browse);
    // Dropping the edit restores the row's stored name in the data set.
    QCOMPARE(f->school->teachers->textValue(QStringLiteral("FullName")), QStringLiteral("سعاد"));
}

void tst_TeachersWindow::returnInTheEntryStripAddsTheTeacher() {
    f->seed(QString::fromUtf8(timetable));
    open();
    choose(child<QComboBox>("specialtyBox"), QStringLiteral("فيزياء"));
    choose(child<QComboBox>("dayOffBox"), QStringLiteral("الخميس"));
    child<QLineEdit>("nameEdit")->setFocus();
    typeText(QStringLiteral("بن علي يحي"));
    pressKey(Qt::Key_Return);
    // Return on the day box adds too; here the keypad Enter key is used after moving focus.
    child<QComboBox>("dayOffBox")->setFocus(); // Return on the day adds too
    child<QLineEdit>("nameEdit")->setText(QStringLiteral("ليلى"));
    pressKey(Qt::Key_Enter);
    QCOMPARE(f->rows("SELECT FullName, Specialty, DayOff FROM Teachers WHERE TeacherID > 2"),
             QStringLiteral("بن علي يحي,فيزياء,الخميس;ليلى,فيزياء,الخميس"));
    // Adding by Return does not close the window.
    QVERIFY(form->isVisible());
}

QTEST_MAIN(tst_TeachersWindow)
#include "tst_teacherswindow.moc"
