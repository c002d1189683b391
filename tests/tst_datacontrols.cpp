#include "data/Values.h"
#include "support/WidgetTyping.h"
#include "support/WindowFixture.h"
#include "windows/DBCheckBox.h"
#include "windows/DBEdit.h"
#include "windows/DBLabel.h"
#include "windows/DBLookupComboBox.h"

#include <QVBoxLayout>
#include <QtTest>

using namespace hirasa;
using namespace hirasa::test;

class tst_DataControls : public QObject {
    Q_OBJECT

private slots:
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
    auto* name = new DBEdit(&window);
    auto* reserves = new DBEdit(&window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(name);
    window.layout()->addWidget(reserves);
    name->bind(*f->conn->Tabprofil, QStringLiteral("nom_ecol"), f->ui);
    reserves->bind(*f->conn->Tabprofil, QStringLiteral("resrv"), f->ui);
    QVERIFY(showActive(window));
    QCOMPARE(name->text(), QStringLiteral("Old"));
    QCOMPARE(reserves->text(), QStringLiteral("2"));
    QCOMPARE(name->maxLength(), 150);

    name->setFocus();
    name->selectAll();
    typeText(QStringLiteral("ثانوية"));
    reserves->setFocus(); // leaving the edit writes the field
    QCOMPARE(f->conn->Tabprofil->textValue(QStringLiteral("nom_ecol")), QStringLiteral("ثانوية"));
    reserves->selectAll();
    typeText(QStringLiteral(" 3"));
    QVERIFY(reserves->commit()); // what a Save button does before posting
    f->conn->Tabprofil->post();
    QCOMPARE(f->rows("SELECT nom_ecol, resrv FROM profil"), QStringLiteral("ثانوية,3"));
    QCOMPARE(reserves->text(), QStringLiteral("3"));

    f->conn->Tabprofil->edit(); // a change made elsewhere shows, a cancel shows the stored value
    f->conn->Tabprofil->setFieldValue(QStringLiteral("nom_ecol"), QStringLiteral("X"));
    QCOMPARE(name->text(), QStringLiteral("X"));
    f->conn->Tabprofil->cancel();
    QCOMPARE(name->text(), QStringLiteral("ثانوية"));
    QVERIFY(f->ui.messages.isEmpty());
}

void tst_DataControls::editRefusesWhatTheFieldCannotHold() {
    QWidget window;
    auto* reserves = new DBEdit(&window);
    auto* other = new QLineEdit(&window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(reserves);
    window.layout()->addWidget(other);
    reserves->bind(*f->conn->Tabprofil, QStringLiteral("resrv"), f->ui);
    QVERIFY(showActive(window));

    reserves->setFocus();
    reserves->selectAll();
    typeText(QStringLiteral("ab"));
    other->setFocus();
    QCOMPARE(f->ui.messages.size(), 1);
    QVERIFY(f->ui.messages[0].contains(QStringLiteral("ab")));
    QCOMPARE(reserves->text(), QStringLiteral("ab")); // kept for correction, with the focus
    QCOMPARE(QApplication::focusWidget(), reserves);
    QVERIFY(!reserves->commit());
    QCOMPARE(f->conn->Tabprofil->state(), Dataset::State::Browse);
}

void tst_DataControls::checkBoxWritesItsField() {
    f->seed(QStringLiteral("UPDATE profil SET show_sal = 0"));
    QWidget window;
    auto* box = new DBCheckBox(&window);
    box->bind(*f->conn->Tabprofil, QStringLiteral("show_sal"), f->ui);
    QVERIFY(showActive(window));
    QVERIFY(!box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QVERIFY(f->conn->Tabprofil->boolValue(QStringLiteral("show_sal")));
    f->conn->Tabprofil->post();
    QCOMPARE(f->rows("SELECT show_sal FROM profil"), QStringLiteral("1"));
}

// Ticking a box puts the profile row into edit mode; a name still being typed in an edit of
// the same row must survive that and be stored with it.
void tst_DataControls::typingSurvivesAnotherControlStartingTheEdit() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new DBEdit(&window);
    auto* box = new DBCheckBox(&window);
    layout->addWidget(edit);
    layout->addWidget(box);
    edit->bind(*f->conn->Tabprofil, QStringLiteral("nom_ecol"), f->ui);
    box->bind(*f->conn->Tabprofil, QStringLiteral("show_sal"), f->ui);
    QVERIFY(showActive(window));
    edit->setText(QStringLiteral("School"));
    edit->setModified(true);
    f->conn->Tabprofil->setFieldValue(QStringLiteral("show_sal"), false);
    QCOMPARE(edit->text(), QStringLiteral("School"));
    QVERIFY(edit->commit());
    f->conn->Tabprofil->post();
    QCOMPARE(f->rows("SELECT nom_ecol, show_sal FROM profil"), QStringLiteral("School,0"));
}

void tst_DataControls::labelFollowsTheCursor() {
    f->seed(QStringLiteral("INSERT INTO Papers_Schedule_Template (id_classe, ClassName, "
                           "SubjectName, ExamDate) VALUES (1, 'A', 'Math', '2025-06-10'), "
                           "(1, 'A', 'Arabic', NULL);"
                           "INSERT INTO Classes (ClassName) VALUES ('A')"));
    DBLabel subject;
    DBLabel date;
    subject.bind(*f->conn->tblSubject, QStringLiteral("SubjectName"));
    date.bind(*f->conn->tblSubject, QStringLiteral("ExamDate"));
    QCOMPARE(subject.text(), QStringLiteral("Math"));
    QCOMPARE(date.text(), values::formatShortDate(QDate(2025, 6, 10)));
    f->conn->tblSubject->next();
    QCOMPARE(subject.text(), QStringLiteral("Arabic"));
    QCOMPARE(date.text(), QString());
    f->conn->tblSubject->setFieldValue(QStringLiteral("SubjectName"), QStringLiteral("Physics"));
    QCOMPARE(subject.text(), QStringLiteral("Physics"));
}

void tst_DataControls::lookupListsTheQueryRows() {
    f->seed(QStringLiteral("INSERT INTO Papers_Schedule_Template (SubjectName) VALUES "
                           "('Math'), ('Arabic'), ('Math')"));
    DBLookupComboBox lookup;
    lookup.bind(*f->conn->QSubject, QStringLiteral("Subject"));
    QCOMPARE(lookup.count(), 2);
    QCOMPARE(lookup.text(), QString()); // nothing chosen until the user chooses
    QCOMPARE(lookup.maxVisibleItems(), 20);
    lookup.setCurrentIndex(lookup.findText(QStringLiteral("Arabic")));

    f->seed(
        QStringLiteral("INSERT INTO Papers_Schedule_Template (SubjectName) VALUES ('Physics')"));
    QCOMPARE(lookup.count(), 3);
    QCOMPARE(lookup.text(), QStringLiteral("Arabic")); // the choice survives a new reading
    f->conn->QSubject->close();
    QCOMPARE(lookup.count(), 0);
}

QTEST_MAIN(tst_DataControls)
#include "tst_datacontrols.moc"
