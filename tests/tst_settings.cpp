#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/Tconn.h"
#include "support/QueryText.h"
#include "support/RecordingInteraction.h"
#include "support/TestDatabase.h"
#include "windows/DBLabel.h"
#include "windows/DatabaseBackup.h"
#include "windows/TF_info.h"
#include "windows/TForm4.h"
#include "windows/TabPager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace hirasa;

namespace {

const QString deletionTitle = QStringLiteral("تنبيه للحذف");
const QString teachersQuestion = QStringLiteral("سيتم تفريغ جدول الاساتذة و الحراسة المنجزة");
const QString subjectsQuestion = QStringLiteral("سيتم تفريغ جدول المواد المسجلة");
const QString levelsQuestion = QStringLiteral("هل تريد مسح جدول الاقسام ايضا");
const QString cancelled = QStringLiteral("تم الغاء عملية الحذف");
const QString backupMessage = QStringLiteral("تم حفظ نسخة من قاعدة البيانات قبل التفريغ في:\n%1");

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

QString storedProfile(Tconn& conn) {
    return test::queryText(
        conn.database(),
        QStringLiteral("SELECT nom_ecol, wilaya, mawsim, fasl, resrv, show_sal, show_jop "
                       "FROM profil"));
}

struct School {
    test::TestDatabase db;
    Tconn conn{db.settings};
    test::RecordingInteraction ui;

    explicit School(bool withPeriod = true) {
        if (withPeriod) {
            conn.database().exec(QString::fromUtf8(sampleSchool));
            for (Dataset* d :
                 {conn.tblClasses, conn.tblSubject, conn.Teachers, conn.ABSQuery1, conn.Tabsal})
                d->refresh();
        }
    }
};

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
    QTest::keyClicks(edit, text);
}

// As a mouse click: a button that takes the focus on a click takes it first.
void click(QWidget& window, const QString& buttonName) {
    auto* button = child<QAbstractButton>(window, buttonName);
    if (button->focusPolicy() & Qt::ClickFocus)
        button->setFocus(Qt::MouseFocusReason);
    button->click();
}

} // namespace

class tst_Settings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setLayoutDirection(Qt::RightToLeft); }

    void layoutAndTexts();
    void saveStoresTheOneProfileRow_data();
    void saveStoresTheOneProfileRow();
    void reservesRefuseText();
    void closingByFrameDropsUnsavedEdits();
    void guideOpensOverPendingEdits();
    void clearing_data();
    void clearing();
    void failedClearingChangesNothing_data();
    void failedClearingChangesNothing();
    void backupKeepsTheNewestCopies();

    void guideOpensOnLanguagePageAtStepOne();
    void guideStepShowsItsPictureAndCaptions_data();
    void guideStepShowsItsPictureAndCaptions();
    void guidePagesRememberTheirStep();
    void guideButtonsOpenRegionSettings();
};

void tst_Settings::layoutAndTexts() {
    School school;
    TForm4 form(school.conn, school.ui);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.objectName(), QStringLiteral("Form4"));
    QCOMPARE(form.windowTitle(), QStringLiteral("البيانات"));
    QCOMPARE(form.size(), QSize(841, 319));
    QCOMPARE(form.minimumSize(), form.maximumSize());

    const QList<std::pair<QString, int>> edits{{QStringLiteral("cxDBTextEdit1"), 433},
                                               {QStringLiteral("cxDBTextEdit2"), 138},
                                               {QStringLiteral("cxDBTextEdit3"), 138},
                                               {QStringLiteral("cxDBTextEdit4"), 73}};
    for (const auto& [name, width] : edits)
        QCOMPARE(child<QLineEdit>(form, name)->width(), width);
    QCOMPARE(child<QAbstractButton>(form, QStringLiteral("DBCheckBox1"))->text(),
             QStringLiteral("طباعة رقم القاعة في الجدول الفردي"));
    QCOMPARE(child<QAbstractButton>(form, QStringLiteral("DBCheckBox2"))->text(),
             QStringLiteral("طباعة رقم وضعية الحراسة في الجدول الفردي"));
    auto* save = child<QAbstractButton>(form, QStringLiteral("SpeedButton5"));
    QCOMPARE(save->text(), QStringLiteral("حفظ البيانات"));
    QCOMPARE(save->size(), QSize(289, 62));

    // The maintenance column, from the top, at the left edge.
    const QStringList column{QStringLiteral("SpeedButton2"), QStringLiteral("SpeedButton1"),
                             QStringLiteral("SpeedButton3")};
    const QStringList captions{QStringLiteral("تفريغ المواد المحجوزة"),
                               QStringLiteral("تفريغ جدول الأساتذة"),
                               QStringLiteral("حل مشكل اللغة")};
    int top = -1;
    for (int i = 0; i < column.size(); ++i) {
        auto* button = child<QAbstractButton>(form, column[i]);
        QCOMPARE(button->text(), captions[i]);
        QCOMPARE(button->size(), QSize(211, 60));
        QVERIFY(button->y() > top);
        QVERIFY(button->geometry().right() < save->x());
        top = button->y();
    }
}

void tst_Settings::saveStoresTheOneProfileRow_data() {
    QTest::addColumn<bool>("emptyTable");
    QTest::addColumn<QStringList>("typed"); // school, place, year, reserves; null: leave alone
    QTest::addColumn<bool>("clickFirstBox");
    QTest::addColumn<QString>("stored");

    const QStringList typed = {QStringLiteral("Lycee Ibn Sina"), QStringLiteral("Oran"),
                               QStringLiteral("2024/2025"), QStringLiteral("3")};
    QTest::newRow("filled table") << false << typed << true
                                  << "Lycee Ibn Sina,Oran,2024/2025,,3,0,1";
    // The boxes show an empty table's options unticked, and that is what is stored.
    QTest::newRow("empty table") << true << typed << true
                                 << "Lycee Ibn Sina,Oran,2024/2025,~,3,1,0";
    QTest::newRow("empty table, nothing typed")
        << true << QStringList() << false << "~,~,~,~,~,0,0";
}

void tst_Settings::saveStoresTheOneProfileRow() {
    QFETCH(bool, emptyTable);
    QFETCH(QStringList, typed);
    QFETCH(bool, clickFirstBox);
    QFETCH(QString, stored);

    School school(false);
    if (emptyTable) {
        school.conn.database().exec(QStringLiteral("DELETE FROM profil"));
        school.conn.Tabprofil->refresh();
    }
    DBLabel header; // as the main window's header shows the school
    header.bind(*school.conn.Tabprofil, QStringLiteral("nom_ecol"));
    {
        TForm4 form(school.conn, school.ui);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QStringList edits = {QStringLiteral("cxDBTextEdit1"), QStringLiteral("cxDBTextEdit2"),
                                   QStringLiteral("cxDBTextEdit3"),
                                   QStringLiteral("cxDBTextEdit4")};
        for (int i = 0; i < typed.size(); ++i)
            retype(form, edits[i], typed[i]);
        if (clickFirstBox)
            click(form, QStringLiteral("DBCheckBox1"));
        click(form, QStringLiteral("SpeedButton5"));
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }
    QCOMPARE(school.ui.messages, QStringList());
    QCOMPARE(storedProfile(school.conn), stored);
    QCOMPARE(school.conn.Tabprofil->state(), Dataset::State::Browse);
    QCOMPARE(header.text(), typed.value(0));

    // Saving again updates the same row.
    TForm4 again(school.conn, school.ui);
    retype(again, QStringLiteral("cxDBTextEdit1"), QStringLiteral("Lycee Dib"));
    click(again, QStringLiteral("SpeedButton5"));
    QCOMPARE(again.result(), int(QDialog::Accepted));
    QCOMPARE(storedProfile(school.conn),
             QStringLiteral("Lycee Dib") + stored.mid(stored.indexOf(u',')));
    QCOMPARE(header.text(), QStringLiteral("Lycee Dib"));
}

void tst_Settings::reservesRefuseText() {
    School school(false);
    TForm4 form(school.conn, school.ui);
    form.show();
    retype(form, QStringLiteral("cxDBTextEdit4"), QStringLiteral("abc"));
    click(form, QStringLiteral("SpeedButton5"));

    QCOMPARE(school.ui.messages.size(), 1);
    QVERIFY2(school.ui.messages[0].contains(QStringLiteral("abc")),
             qPrintable(school.ui.messages[0]));
    QVERIFY(form.isVisible());
    QCOMPARE(storedProfile(school.conn), QStringLiteral(",,,,0,1,1"));

    retype(form, QStringLiteral("cxDBTextEdit4"), QStringLiteral("4"));
    click(form, QStringLiteral("SpeedButton5"));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(storedProfile(school.conn), QStringLiteral(",,,,4,1,1"));
}

void tst_Settings::closingByFrameDropsUnsavedEdits() {
    School school(false);
    TForm4 form(school.conn, school.ui);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    retype(form, QStringLiteral("cxDBTextEdit1"), QStringLiteral("Lycee"));
    QTest::keyClick(child<QLineEdit>(form, QStringLiteral("cxDBTextEdit1")), Qt::Key_Return);
    click(form, QStringLiteral("DBCheckBox2"));
    auto* place = child<QLineEdit>(form, QStringLiteral("cxDBTextEdit2"));
    place->setFocus();
    QTest::keyClicks(place, QStringLiteral("Oran")); // still being typed
    QCOMPARE(school.conn.Tabprofil->state(), Dataset::State::Edit);

    form.close();
    QCoreApplication::processEvents();

    QCOMPARE(school.conn.Tabprofil->state(), Dataset::State::Browse);
    QCOMPARE(school.conn.Tabprofil->textValue(QStringLiteral("nom_ecol")), QString());
    QCOMPARE(school.conn.Tabprofil->textValue(QStringLiteral("wilaya")), QString());
    QVERIFY(school.conn.Tabprofil->boolValue(QStringLiteral("show_jop")));
    QCOMPARE(storedProfile(school.conn), QStringLiteral(",,,,0,1,1"));
}

void tst_Settings::guideOpensOverPendingEdits() {
    School school(false);
    TForm4 form(school.conn, school.ui);
    form.show();
    retype(form, QStringLiteral("cxDBTextEdit1"), QStringLiteral("Lycee"));
    QTest::keyClick(child<QLineEdit>(form, QStringLiteral("cxDBTextEdit1")), Qt::Key_Return);

    bool guideShownModally = false;
    QTimer::singleShot(0, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        guideShownModally = qobject_cast<TF_info*>(modal) && modal->parent() == &form;
        if (modal)
            modal->close();
    });
    click(form, QStringLiteral("SpeedButton3"));

    QVERIFY(guideShownModally);
    QVERIFY(form.findChildren<TF_info*>().isEmpty()); // destroyed when it closed
    QCOMPARE(school.conn.Tabprofil->state(), Dataset::State::Edit);
    QCOMPARE(school.conn.Tabprofil->textValue(QStringLiteral("nom_ecol")), QStringLiteral("Lycee"));
}

void tst_Settings::clearing_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("counts"); // after the action
    QTest::addColumn<int>("assignmentsShown");

    const QString untouched = QStringLiteral("Classes=2 Papers_Schedule_Template=3 Papers=2 "
                                             "Fixed_Room_Mapping=2 Teachers=3 Schedule=2");
    QTest::newRow("teachers, Yes")
        << "SpeedButton1" << QList<bool>{true} << QStringList{teachersQuestion}
        << "Classes=2 Papers_Schedule_Template=3 Papers=2 Fixed_Room_Mapping=2 Teachers=0 "
           "Schedule=0"
        << 0;
    QTest::newRow("teachers, No") << "SpeedButton1" << QList<bool>{false}
                                  << QStringList{teachersQuestion} << untouched << 2;
    // The assignments stay stored, but their exam rows are gone, so none is shown.
    QTest::newRow("subjects, Yes, levels too") << "SpeedButton2" << QList<bool>{true, true}
                                               << QStringList{subjectsQuestion, levelsQuestion}
                                               << "Classes=0 Papers_Schedule_Template=0 Papers=0 "
                                                  "Fixed_Room_Mapping=0 Teachers=3 Schedule=2"
                                               << 0;
    QTest::newRow("subjects, Yes, levels kept") << "SpeedButton2" << QList<bool>{true, false}
                                                << QStringList{subjectsQuestion, levelsQuestion}
                                                << "Classes=2 Papers_Schedule_Template=0 Papers=0 "
                                                   "Fixed_Room_Mapping=0 Teachers=3 Schedule=2"
                                                << 0;
    QTest::newRow("subjects, No") << "SpeedButton2" << QList<bool>{false}
                                  << QStringList{subjectsQuestion} << untouched << 2;
}

void tst_Settings::clearing() {
    QFETCH(QString, button);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, questions);
    QFETCH(QString, counts);
    QFETCH(int, assignmentsShown);

    School school;
    const QString before = tableCounts(school.conn.database());
    for (bool answer : answers)
        school.ui.answers.enqueue(answer);
    TForm4 form(school.conn, school.ui);
    click(form, button);

    QCOMPARE(school.ui.questions, questions);
    QCOMPARE(school.ui.lastTitle, deletionTitle);
    QCOMPARE(tableCounts(school.conn.database()), counts);
    // The datasets behind the windows and the main grid were read again.
    Tconn& conn = school.conn;
    QCOMPARE(conn.ABSQuery1->recordCount(), assignmentsShown);
    QCOMPARE(QStringLiteral("Classes=%1").arg(conn.tblClasses->recordCount()),
             counts.section(u' ', 0, 0));
    QCOMPARE(QStringLiteral("Fixed_Room_Mapping=%1").arg(conn.Tabsal->recordCount()),
             counts.section(u' ', 3, 3));
    QCOMPARE(QStringLiteral("Teachers=%1").arg(conn.Teachers->recordCount()),
             counts.section(u' ', 4, 4));
    if (counts.contains(QStringLiteral("Papers_Schedule_Template=0")))
        QCOMPARE(conn.tblSubject->recordCount(), 0);

    const QDir backups(backup::folderFor(school.db.path()));
    if (!answers.first()) {
        QCOMPARE(school.ui.messages, QStringList{cancelled});
        QVERIFY(!backups.exists());
        return;
    }
    // A copy taken before anything was emptied, encrypted with the same password.
    const QStringList copies = backups.entryList(QDir::Files);
    QCOMPARE(copies.size(), 1);
    const QString copy = backups.filePath(copies[0]);
    QCOMPARE(school.ui.messages, QStringList{backupMessage.arg(QDir::toNativeSeparators(copy))});
    Connection reopened;
    reopened.open(copy, school.db.settings.key);
    QCOMPARE(tableCounts(reopened), before);
    reopened.close();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, reopened.open(copy, QStringLiteral("0000")));
}

void tst_Settings::failedClearingChangesNothing_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("blockedTable"); // emptied last by that action

    QTest::newRow("teachers") << "SpeedButton1"
                              << "Schedule";
    QTest::newRow("subjects") << "SpeedButton2"
                              << "Fixed_Room_Mapping";
}

void tst_Settings::failedClearingChangesNothing() {
    QFETCH(QString, button);
    QFETCH(QString, blockedTable);

    School school;
    school.conn.database().exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON %1 "
                                               "BEGIN SELECT RAISE(ABORT, 'blocked'); END")
                                    .arg(blockedTable));
    const QString before = tableCounts(school.conn.database());
    school.ui.answers << true << true;
    TForm4 form(school.conn, school.ui);
    click(form, button);

    QCOMPARE(school.ui.questions.size(), 1);
    QCOMPARE(school.ui.messages, QStringList{QStringLiteral("blocked")});
    QCOMPARE(tableCounts(school.conn.database()), before);
    QCOMPARE(school.conn.ABSQuery1->recordCount(), 2);
}

void tst_Settings::backupKeepsTheNewestCopies() {
    School school(false);
    QStringList made;
    for (int i = 0; i < backup::keptCopies + 2; ++i)
        made << backup::keepCopy(school.conn.database());

    const QDir backups(backup::folderFor(school.db.path()));
    QStringList kept;
    for (const QString& name : backups.entryList(QDir::Files, QDir::Name))
        kept << backups.filePath(name);
    QCOMPARE(kept, made.mid(2));
}

void tst_Settings::guideOpensOnLanguagePageAtStepOne() {
    TF_info guide(nullptr, [] {});
    QCOMPARE(guide.objectName(), QStringLiteral("F_info"));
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
    QCOMPARE(shown, (QStringList{"Image1", "Image4", "Image6"}));
    for (const char* name : {"RadioButton1", "RadioButton4", "RadioButton6"})
        QVERIFY(child<QRadioButton>(guide, QString::fromLatin1(name))->isChecked());
}

void tst_Settings::guideStepShowsItsPictureAndCaptions_data() {
    QTest::addColumn<QStringList>("clicked");
    QTest::addColumn<QStringList>("shown"); // of the page of the last radio button clicked

    QTest::newRow("language 02") << QStringList{"RadioButton2"} << QStringList{"Image2", "Label1"};
    QTest::newRow("language 03") << QStringList{"RadioButton3"} << QStringList{"Image3", "Label2"};
    QTest::newRow("language 02 then 01")
        << QStringList{"RadioButton2", "RadioButton1"} << QStringList{"Image1"};
    QTest::newRow("decimal 02") << QStringList{"RadioButton5"} << QStringList{"Image5", "Label3"};
    QTest::newRow("date 02") << QStringList{"RadioButton7"}
                             << QStringList{"Image7", "Label4", "Label5"};
    QTest::newRow("date 02 then 01")
        << QStringList{"RadioButton7", "RadioButton6"} << QStringList{"Image6"};
}

void tst_Settings::guideStepShowsItsPictureAndCaptions() {
    QFETCH(QStringList, clicked);
    QFETCH(QStringList, shown);

    TF_info guide(nullptr, [] {});
    for (const QString& name : clicked)
        click(guide, name);

    QWidget* page = child<QRadioButton>(guide, clicked.last())->parentWidget();
    QStringList actual;
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        if (!label->isHidden())
            actual << label->objectName();
    }
    actual.sort();
    QCOMPARE(actual, shown);
}

void tst_Settings::guidePagesRememberTheirStep() {
    TF_info guide(nullptr, [] {});
    guide.show();
    auto* pager = child<TabPager>(guide, QStringLiteral("pager"));
    click(guide, QStringLiteral("RadioButton2"));
    pager->setCurrentIndex(0);
    click(guide, QStringLiteral("RadioButton7"));
    pager->setCurrentIndex(1);
    pager->setCurrentIndex(2);

    QVERIFY(child<QRadioButton>(guide, QStringLiteral("RadioButton2"))->isChecked());
    QVERIFY(child<QLabel>(guide, QStringLiteral("Image2"))->isVisible());
    QVERIFY(child<QLabel>(guide, QStringLiteral("Label1"))->isVisible());
    QVERIFY(child<QRadioButton>(guide, QStringLiteral("RadioButton7"))->isChecked());
    QVERIFY(child<QLabel>(guide, QStringLiteral("Image6"))->isHidden());
    QVERIFY(!child<QLabel>(guide, QStringLiteral("Image7"))->isHidden());
    QVERIFY(child<QRadioButton>(guide, QStringLiteral("RadioButton4"))->isChecked());
}

void tst_Settings::guideButtonsOpenRegionSettings() {
    int opened = 0;
    TF_info guide(nullptr, [&opened] { ++opened; });
    for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton1"}) {
        const int before = opened;
        auto* button = child<QAbstractButton>(guide, QString::fromLatin1(name));
        QCOMPARE(button->text(), QStringLiteral("فتح الاعدادات"));
        button->click();
        QCOMPARE(opened, before + 1);
    }
}

QTEST_MAIN(tst_Settings)
#include "tst_settings.moc"
