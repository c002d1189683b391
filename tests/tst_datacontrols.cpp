// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Values.h"
#include "support/WidgetTyping.h"
#include "support/WindowFixture.h"
#include "widgets/BoundCheckBox.h"
#include "widgets/BoundEdit.h"
#include "widgets/BoundLabel.h"
#include "widgets/BoundLookupComboBox.h"

#include <QVBoxLayout>
#include <QtTest>

using namespace hirasa;
using namespace hirasa::test;

// Drives the bound edit, check box, label and lookup combo against datasets of a WindowFixture.
// The fixture's ui collects the messages the controls raise, so each test checks them as a list
// instead of a dialog.
class tst_DataControls : public QObject {
    Q_OBJECT

private slots:
    // A fresh fixture for each test, so seeded rows and dataset states never carry over. cleanup
    // destroys it after each test.
    void init() { f = std::make_unique<WindowFixture>(); }
    void cleanup() { f.reset(); }

    void editShowsWritesAndCapsText();
    void editRefusesWhatTheFieldCannotHold();
    void checkBoxWritesItsField();
    void typingSurvivesAnotherControlStartingTheEdit();
    void labelFollowsTheCursor();
    void lookupListsTheQueryRows();

private:
    std::unique_ptr<WindowFixture> f;
};

void tst_DataControls::editShowsWritesAndCapsText() {
    f->seed(QStringLiteral("UPDATE profil SET nom_ecol = 'Old', resrv = 2"));
    QWidget window;
    auto* name = new BoundEdit(&window);
    auto* reserves = new BoundEdit(&window);
    // A layout made with the window as parent installs itself, which is why window.layout() finds
    // it.
    new QVBoxLayout(&window);
    window.layout()->addWidget(name);
    window.layout()->addWidget(reserves);
    name->bind(*f->school->profile, QStringLiteral("nom_ecol"), f->ui);
    reserves->bind(*f->school->profile, QStringLiteral("resrv"), f->ui);
    // Focus changes and typed keys only reach the edits once the window is shown and active.
    QVERIFY(showActive(window));
    QCOMPARE(name->text(), QStringLiteral("Old"));
    QCOMPARE(reserves->text(), QStringLiteral("2"));
    // The limit comes from the bound field, so typing beyond 150 characters in nom_ecol is cut
    // off.
    QCOMPARE(name->maxLength(), 150);

    name->setFocus();
    name->selectAll();
    typeText(QStringLiteral("ثانوية"));
    reserves->setFocus(); // leaving the edit writes the field
    QCOMPARE(f->school->profile->textValue(QStringLiteral("nom_ecol")), QStringLiteral("ثانوية"));
    reserves->selectAll();
    // The leading space is accepted for the number field: the stored value and the shown text are
    // both "3".
    typeText(QStringLiteral(" 3"));
    QVERIFY(reserves->commit()); // what a Save button does before posting
    f->school->profile->post();
    QCOMPARE(f->rows("SELECT nom_ecol, resrv FROM profil"), QStringLiteral("ثانوية,3"));
    QCOMPARE(reserves->text(), QStringLiteral("3"));

    f->school->profile->edit(); // a change made elsewhere shows, a cancel shows the stored value
    f->school->profile->setFieldValue(QStringLiteral("nom_ecol"), QStringLiteral("X"));
    QCOMPARE(name->text(), QStringLiteral("X"));
    f->school->profile->cancel();
    QCOMPARE(name->text(), QStringLiteral("ثانوية"));
    // None of the steps above raised a message.
    QVERIFY(f->ui.messages.isEmpty());
}

// Text a number field cannot hold is refused when the edit loses focus. Exactly one message names
// the text, the text stays, the focus is pulled back, commit fails, and the row never leaves
// Browse.
void tst_DataControls::editRefusesWhatTheFieldCannotHold() {
    QWidget window;
    auto* reserves = new BoundEdit(&window);
    auto* other = new QLineEdit(&window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(reserves);
    window.layout()->addWidget(other);
    reserves->bind(*f->school->profile, QStringLiteral("resrv"), f->ui);
    QVERIFY(showActive(window));

    reserves->setFocus();
    reserves->selectAll();
    typeText(QStringLiteral("ab"));
    // Moving the focus to a plain line edit is what triggers the check.
    other->setFocus();
    QCOMPARE(f->ui.messages.size(), 1);
    QVERIFY(f->ui.messages[0].contains(QStringLiteral("ab")));
    QCOMPARE(reserves->text(), QStringLiteral("ab")); // kept for correction, with the focus
    QCOMPARE(QApplication::focusWidget(), reserves);
    QVERIFY(!reserves->commit());
    // Nothing was written, so the dataset was never put into edit.
    QCOMPARE(f->school->profile->state(), Dataset::State::Browse);
}

// A click writes the new value to the row at once, without any focus change, and post stores it as
// 1.
void tst_DataControls::checkBoxWritesItsField() {
    f->seed(QStringLiteral("UPDATE profil SET show_sal = 0"));
    QWidget window;
    auto* box = new BoundCheckBox(&window);
    box->bind(*f->school->profile, QStringLiteral("show_sal"), f->ui);
    QVERIFY(showActive(window));
    QVERIFY(!box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QVERIFY(f->school->profile->boolValue(QStringLiteral("show_sal")));
    f->school->profile->post();
    QCOMPARE(f->rows("SELECT show_sal FROM profil"), QStringLiteral("1"));
}

// Ticking a box puts the profile row into edit mode; a name still being typed in an edit of
// the same row must survive that and be stored with it.
void tst_DataControls::typingSurvivesAnotherControlStartingTheEdit() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new BoundEdit(&window);
    auto* box = new BoundCheckBox(&window);
    layout->addWidget(edit);
    layout->addWidget(box);
    edit->bind(*f->school->profile, QStringLiteral("nom_ecol"), f->ui);
    box->bind(*f->school->profile, QStringLiteral("show_sal"), f->ui);
    QVERIFY(showActive(window));
    // setText clears QLineEdit's modified flag, so setModified marks the text as typed and not yet
    // written to the row.
    edit->setText(QStringLiteral("School"));
    edit->setModified(true);
    // Changing another field of the same row starts the edit and refreshes the bound controls. The
    // next check shows the edit kept its typing instead of reloading "School" from the stored row.
    f->school->profile->setFieldValue(QStringLiteral("show_sal"), false);
    QCOMPARE(edit->text(), QStringLiteral("School"));
    // Only this commit puts the typed name into the row, so it is stored by the post alongside
    // show_sal = 0.
    QVERIFY(edit->commit());
    f->school->profile->post();
    QCOMPARE(f->rows("SELECT nom_ecol, show_sal FROM profil"), QStringLiteral("School,0"));
}

// Two timetable rows for id_classe 1 and one Classes row are seeded. The labels show the current
// row's fields and change as the cursor moves or a field is set, with no post needed.
void tst_DataControls::labelFollowsTheCursor() {
    f->seed(QStringLiteral("INSERT INTO Papers_Schedule_Template (id_classe, ClassName, "
                           "SubjectName, ExamDate) VALUES (1, 'A', 'Math', '2025-06-10'), "
                           "(1, 'A', 'Arabic', NULL);"
                           "INSERT INTO Classes (ClassName) VALUES ('A')"));
    BoundLabel subject;
    BoundLabel date;
    subject.bind(*f->school->levelTimetable, QStringLiteral("SubjectName"));
    date.bind(*f->school->levelTimetable, QStringLiteral("ExamDate"));
    QCOMPARE(subject.text(), QStringLiteral("Math"));
    // Dates show in the system's short date format through values::formatShortDate.
    QCOMPARE(date.text(), values::formatShortDate(QDate(2025, 6, 10)));
    f->school->levelTimetable->next();
    QCOMPARE(subject.text(), QStringLiteral("Arabic"));
    // A NULL ExamDate shows as an empty label.
    QCOMPARE(date.text(), QString());
    f->school->levelTimetable->setFieldValue(QStringLiteral("SubjectName"),
                                             QStringLiteral("Physics"));
    QCOMPARE(subject.text(), QStringLiteral("Physics"));
}

// The combo lists the query's rows, re-reads them when the data changes, keeps the user's choice
// across a new reading, and empties when the query closes.
void tst_DataControls::lookupListsTheQueryRows() {
    f->seed(QStringLiteral("INSERT INTO Papers_Schedule_Template (SubjectName) VALUES "
                           "('Math'), ('Arabic'), ('Math')"));
    BoundLookupComboBox lookup;
    lookup.bind(*f->school->subjects, QStringLiteral("Subject"));
    // Three seeded rows give two entries: the repeated 'Math' is listed once.
    QCOMPARE(lookup.count(), 2);
    QCOMPARE(lookup.text(), QString()); // nothing chosen until the user chooses
    QCOMPARE(lookup.maxVisibleItems(), 20);
    lookup.setCurrentIndex(lookup.findText(QStringLiteral("Arabic")));

    f->seed(
        QStringLiteral("INSERT INTO Papers_Schedule_Template (SubjectName) VALUES ('Physics')"));
    // The new subject makes three entries, so the combo followed the query's new reading.
    QCOMPARE(lookup.count(), 3);
    QCOMPARE(lookup.text(), QStringLiteral("Arabic")); // the choice survives a new reading
    f->school->subjects->close();
    QCOMPARE(lookup.count(), 0);
}

// Widgets need a QApplication, which QTEST_MAIN creates.
QTEST_MAIN(tst_DataControls)
#include "tst_datacontrols.moc"
