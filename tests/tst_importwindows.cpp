// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ExchangeTexts.h"
#include "support/ListFiles.h"
#include "support/WindowFixture.h"
#include "windows/ImportDialog.h"
#include "windows/LevelsWindow.h"
#include "windows/ListExchange.h"
#include "windows/TeachersWindow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace hirasa;
using namespace hirasa::test;

namespace {

// Seed data loaded by init() before every test here: one level with two sections, two timetable
// rows under it, and one teacher. Later counts build on it, so 118 imported teachers give 119 and
// a cancelled import leaves 1.
const char* school = "INSERT INTO Classes (ClassName, NumberOfSections) VALUES ('الأولى', 2);"
                     "INSERT INTO Papers_Schedule_Template (id_classe, ClassName, SubjectName, "
                     "ExamDate, TimeSlot, RequiredProctors) VALUES (1, 'الأولى', 'رياضيات', "
                     "'2025-06-10', '08:00', 2), (1, 'الأولى', 'علوم طبيعية', '2025-06-11', "
                     "'08:00', 2);"
                     "INSERT INTO Teachers (FullName, Specialty, DayOff) VALUES "
                     "('عمر', 'رياضيات', 'الأحد');";

// 120 teachers under headers as a person types them, rows 11, 21 and 31 faulty.
QList<QStringList> teacherList() {
    // Five days, picked by i % 5, so the teachers' days cycle through the list.
    const QStringList days{QStringLiteral("الأحد"), QStringLiteral("الاثنين"),
                           QStringLiteral("الثلاثاء"), QStringLiteral("الأربعاء"),
                           QStringLiteral("الخميس")};
    // The header row takes index 0, so rows[i] is teacher i and lies on line i + 1 of the file.
    QList<QStringList> rows{
        {QStringLiteral("اللقب والاسم"), QStringLiteral("التخصص"), QStringLiteral("يوم الراحة")}};
    // Odd i gets the first specialty. Even i gets the second, written with an extra elongation
    // mark, and the preview must show it without that mark. Of the 60 even teachers, i = 10, 20
    // and 30 are altered below, which leaves the 57 that the count query at the end expects.
    for (int i = 1; i <= 120; ++i)
        rows << QStringList{QStringLiteral("أستاذ رقم %1").arg(i),
                            i % 2 ? QStringLiteral("رياضيات") : QStringLiteral("علوم طبيعيـة"),
                            days.at(i % days.size())};
    rows[10][0].clear();
    rows[20][2] = QStringLiteral("كل يوم");
    rows[30][1] = QStringLiteral("فلسفة");
    return rows;
}

// Writes the same 121 rows as either a semicolon-separated CSV or a workbook, and returns the
// file's path inside the shared temporary folder.
QString writeTeacherList(const QTemporaryDir& dir, bool csv) {
    const QString path =
        dir.filePath(csv ? QStringLiteral("teachers.csv") : QStringLiteral("teachers.xlsx"));
    if (csv) {
        // The semicolon used here is the separator the dialog is expected to detect in the CSV
        // case.
        test::writeFile(path, test::csvBytes(teacherList(), u';', true));
    } else {
        // The workbook writer takes variant cells, so each string row is copied into a
        // QVariantList.
        QList<QVariantList> cells;
        for (const QStringList& row : teacherList())
            cells << QVariantList(row.begin(), row.end());
        test::writeXlsx(path, cells);
    }
    return path;
}

// Looks a widget up by object name and warns with that name when nothing is found, so a failed
// lookup points at the name. It still returns null, and several callers dereference the result
// directly.
template <typename T> T* child(QWidget* parent, const QString& name) {
    T* found = parent->findChild<T*>(name);
    if (!found)
        qWarning("no child named %s", qPrintable(name));
    return found;
}

// Selects the item whose data equals `data` and then emits activated by hand. setCurrentIndex
// alone does not emit activated, so a dialog that listens to that signal would not react. An
// absent value gives index -1.
void choose(QComboBox* box, const QVariant& data) {
    const int index = box->findData(data);
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Saves what a person would see when HIRASA_GRAB_DIR names a folder, to look at by eye.
void keepPicture(QWidget* widget, const QString& name) {
    // With the variable unset or empty, nothing is written.
    const QString folder = qEnvironmentVariable("HIRASA_GRAB_DIR");
    if (!folder.isEmpty())
        widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

// GUI tests that drive the teachers and levels windows through their import and export buttons.
// They check the import preview, the summary message and what ends up in the database.
class tst_ImportWindows : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void teachersListThroughTheWindow_data();
    void teachersListThroughTheWindow();
    void columnsAndSeparatorChangedByHand();
    void cancelStoresNothing();
    void unreadableFileIsNamed();
    void levelsWindowImportsTheTimetableAndExportsLevels();
    void dialogLayout();
    void buttonsInTheWindows();

private:
    // Opens the import preview through `exchange` with `path` as the chosen file; `inDialog`
    // runs while the preview is shown.
    void importThrough(ListExchange& exchange, const std::function<void()>& start,
                       const QString& path, const std::function<void(ImportDialog&)>& inDialog);

    // Rebuilt and seeded by init() and dropped by cleanup(), so no test sees another test's rows
    // or messages.
    std::unique_ptr<WindowFixture> f;
    // One temporary folder for the whole run. Tests reuse file names in it and overwrite each
    // other's files.
    QTemporaryDir m_dir;
    // Set inside the timer slot of importThrough. It stays false when no import dialog became the
    // active modal widget.
    bool m_dialogShown = false;
};

// The flag is reset here because tests assert on it after importThrough.
void tst_ImportWindows::init() {
    f = std::make_unique<WindowFixture>();
    f->seed(QString::fromUtf8(school));
    m_dialogShown = false;
}

void tst_ImportWindows::cleanup() {
    f.reset();
}

void tst_ImportWindows::importThrough(ListExchange& exchange, const std::function<void()>& start,
                                      const QString& path,
                                      const std::function<void(ImportDialog&)>& inDialog) {
    // The same chooser answers both the open and the save dialogs and ignores its arguments, so
    // every file request receives `path`.
    const auto chooser = [path](QWidget*, const QString&, const QString&) { return path; };
    exchange.setFileDialogs(chooser, chooser);
    QTimer answer; // dies with this function, so it never fires in a later test
    answer.setSingleShot(true);
    // The slot runs at the first pass of an event loop. When start() opens the preview modally,
    // that is inside the dialog's own loop, so the dialog is the active modal widget. If start()
    // returns without running any loop, the timer is destroyed unfired and m_dialogShown keeps its
    // earlier value.
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<ImportDialog*>(QApplication::activeModalWidget());
        m_dialogShown = dialog != nullptr;
        if (!dialog)
            return;
        inDialog(*dialog);
        // Rejecting a dialog that inDialog left open ends its loop, so start() can return instead
        // of blocking the test.
        if (dialog->isVisible())
            dialog->reject();
    });
    // A zero interval fires as soon as control reaches an event loop, which here is the modal loop
    // entered by start().
    answer.start(0);
    start();
}

// The same list is run once as a workbook and once as a CSV.
void tst_ImportWindows::teachersListThroughTheWindow_data() {
    QTest::addColumn<bool>("csv");
    QTest::newRow("xlsx") << false;
    QTest::newRow("csv in windows-1256") << true;
}

void tst_ImportWindows::teachersListThroughTheWindow() {
    QFETCH(bool, csv);
    const QString path = writeTeacherList(m_dir, csv);
    TeachersWindow window(*f->school, f->ui);
    auto* exchange = child<ListExchange>(&window, QStringLiteral("listExchange"));
    QVERIFY(exchange);
    importThrough(
        *exchange,
        [&] { QTest::mouseClick(child<QToolButton>(&window, "importButton"), Qt::LeftButton); },
        path,
        [&](ImportDialog& dialog) {
            // The encoding and separator controls share a parent row, and that row shows only for
            // CSV files.
            auto* formatRow = child<QComboBox>(&dialog, "encodingBox")->parentWidget();
            QCOMPARE(formatRow->isVisibleTo(&dialog), csv);
            if (csv) {
                QCOMPARE(child<QComboBox>(&dialog, "encodingBox")->currentText(),
                         QStringLiteral("Windows-1256"));
                QCOMPARE(child<QComboBox>(&dialog, "separatorBox")->currentData().toChar(), u';');
            }
            // 118 new and 2 refused, out of the 120 data rows.
            QCOMPARE(child<QLabel>(&dialog, "countsLabel")->text(),
                     QStringLiteral("جديد: 118      موجود: 0      مرفوض: 2"));
            const QAbstractItemModel* preview = child<QTableView>(&dialog, "previewTable")->model();
            // Refused rows stay in the preview: all 120 data rows appear.
            QCOMPARE(preview->rowCount(), 120);
            QCOMPARE(preview->index(19, 0).data().toInt(), 21);
            QCOMPARE(preview->index(19, 1).data().toString(), QStringLiteral("مرفوض"));
            QCOMPARE(preview->index(19, 5).data().toString(),
                     exchange::texts::notWeekday(QStringLiteral("كل يوم")));
            // Preview row 1 is teacher 2, so an even specialty, shown without the elongation mark.
            QCOMPARE(preview->index(1, 3).data().toString(), QStringLiteral("علوم طبيعية"));
            keepPicture(&dialog,
                        csv ? QStringLiteral("import-csv") : QStringLiteral("import-xlsx"));
            // The import button must close the dialog itself. The reject in importThrough only
            // runs when it did not.
            QTest::mouseClick(child<QPushButton>(&dialog, "importButton"), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        });
    QVERIFY(m_dialogShown);
    keepPicture(&window, QStringLiteral("teachers-window"));
    QCOMPARE(f->ui.messages, QStringList{QStringLiteral("تم الاستيراد\nأضيف: 118\nحدث: 0\nترك "
                                                        "كما هو: 0\nرفض: 2")});
    // 1 seeded teacher plus 118 imported.
    QCOMPARE(f->school->teachers->recordCount(), 119);
    QCOMPARE(child<QLabel>(&window, "teacherCount")->text(), QStringLiteral("119"));
    // Only the mark-free spelling is counted, so this also shows the specialty was stored
    // normalized.
    QCOMPARE(f->rows(QStringLiteral("SELECT count(*) FROM Teachers WHERE Specialty = 'علوم "
                                    "طبيعية'")),
             QStringLiteral("57"));
}

void tst_ImportWindows::columnsAndSeparatorChangedByHand() {
    // Headers nobody would guess, separated by commas but with semicolons inside the first row.
    const QString path = m_dir.filePath(QStringLiteral("odd.csv"));
    // The headers match none the dialog knows, and the first cell holds semicolons while the real
    // separator is a comma. The dialog cannot map the columns by itself.
    test::writeFile(
        path, test::csvBytes(
                  {{QStringLiteral("x;1;2"), QStringLiteral("y"), QStringLiteral("z")},
                   {QStringLiteral("سعاد"), QStringLiteral("رياضيات"), QStringLiteral("الخميس")},
                   {QStringLiteral("عمر"), QStringLiteral("رياضيات"), QStringLiteral("السبت")}},
                  u',', false));
    TeachersWindow window(*f->school, f->ui);
    importThrough(
        *child<ListExchange>(&window, QStringLiteral("listExchange")),
        [&] { QTest::mouseClick(child<QToolButton>(&window, "importButton"), Qt::LeftButton); },
        path,
        [&](ImportDialog& dialog) {
            auto* problem = child<QLabel>(&dialog, "problemLabel");
            auto* importButton = child<QPushButton>(&dialog, "importButton");
            // Until all three columns are assigned, the problem label stays and import stays
            // disabled.
            QVERIFY(problem->isVisibleTo(&dialog));
            QVERIFY(!importButton->isEnabled());

            // Switch to the comma separator first, then assign the columns by their index in the
            // file.
            choose(child<QComboBox>(&dialog, "separatorBox"), QChar(u','));
            choose(child<QComboBox>(&dialog, "columnBox_FullName"), 0);
            choose(child<QComboBox>(&dialog, "columnBox_Specialty"), 1);
            // Two of three columns assigned are not enough for the problem to clear.
            QVERIFY(problem->isVisibleTo(&dialog));
            choose(child<QComboBox>(&dialog, "columnBox_DayOff"), 2);
            QVERIFY(!problem->isVisibleTo(&dialog));
            // One new teacher and one already present, the seeded teacher matched by name.
            QCOMPARE(child<QLabel>(&dialog, "countsLabel")->text(),
                     QStringLiteral("جديد: 1      موجود: 1      مرفوض: 0"));
            // Updating present rows turns the match into an update, giving 1 added and 1 updated.
            child<QRadioButton>(&dialog, "updatePresentButton")->setChecked(true);
            QTest::mouseClick(importButton, Qt::LeftButton);
        });
    QCOMPARE(f->ui.messages, QStringList{QStringLiteral("تم الاستيراد\nأضيف: 1\nحدث: 1\nترك كما "
                                                        "هو: 0\nرفض: 0")});
    // The seeded teacher keeps the first id with the day from the file, and the new teacher
    // follows.
    QCOMPARE(f->rows(QStringLiteral("SELECT FullName, DayOff FROM Teachers ORDER BY TeacherID")),
             QStringLiteral("عمر,السبت;سعاد,الخميس"));
}

void tst_ImportWindows::cancelStoresNothing() {
    const QString path = writeTeacherList(m_dir, false);
    TeachersWindow window(*f->school, f->ui);
    importThrough(
        *child<ListExchange>(&window, QStringLiteral("listExchange")),
        [&] { QTest::mouseClick(child<QToolButton>(&window, "importButton"), Qt::LeftButton); },
        path,
        [&](ImportDialog& dialog) {
            QTest::mouseClick(child<QPushButton>(&dialog, "cancelButton"), Qt::LeftButton);
        });
    QVERIFY(m_dialogShown);
    QCOMPARE(f->ui.messages, QStringList());
    // Only the seeded teacher remains.
    QCOMPARE(f->rows(QStringLiteral("SELECT count(*) FROM Teachers")), QStringLiteral("1"));
}

void tst_ImportWindows::unreadableFileIsNamed() {
    const QString path = m_dir.filePath(QStringLiteral("list.xlsx"));
    // A file with the workbook extension but plain text inside.
    test::writeFile(path, "not a workbook");
    TeachersWindow window(*f->school, f->ui);
    importThrough(
        *child<ListExchange>(&window, QStringLiteral("listExchange")),
        [&] { QTest::mouseClick(child<QToolButton>(&window, "importButton"), Qt::LeftButton); },
        path, [](ImportDialog&) {});
    // No preview opens. The error goes to the fixture's message list, naming the problem.
    QVERIFY(!m_dialogShown);
    QCOMPARE(f->ui.messages, QStringList{exchange::texts::notAWorkbook()});
}

void tst_ImportWindows::levelsWindowImportsTheTimetableAndExportsLevels() {
    const QString path = m_dir.filePath(QStringLiteral("timetable.xlsx"));
    // Headers in another language. The first data row matches the seeded level and subject,
    // differs in proctors (3) and has no sections cell. The second row brings a new level with 4
    // sections and gives its time as a QTime.
    test::writeXlsx(path, {{QStringLiteral("Niveau"), QStringLiteral("Matière"),
                            QStringLiteral("Date"), QStringLiteral("Horaire"),
                            QStringLiteral("Surveillants"), QStringLiteral("Sections")},
                           {QStringLiteral("الأولى"), QStringLiteral("رياضيات"), QDate(2025, 6, 10),
                            QStringLiteral("08:00"), 3},
                           {QStringLiteral("الثانية"), QStringLiteral("فيزياء"), QDate(2025, 6, 12),
                            QTime(10, 0), 1, 4}});
    // The rebuild callback does nothing here, so only the timetable and levels tables change.
    LevelsWindow window(*f->school, f->ui, [] {});
    auto* importButton = child<QToolButton>(&window, "importButton");
    // The import button holds a menu. Each list is reached through a named action in it rather
    // than through the button.
    QAction* importTimetable = importButton->menu()->findChild<QAction*>("importTimetableAction");
    QVERIFY(importTimetable);
    QVERIFY(importButton->menu()->findChild<QAction*>("importLevelsAction"));
    importThrough(
        *child<ListExchange>(&window, QStringLiteral("listExchange")),
        [&] { importTimetable->trigger(); }, path,
        [&](ImportDialog& dialog) {
            // A workbook has no encoding, so that control is hidden.
            QCOMPARE(dialog.windowTitle(), QStringLiteral("استيراد جدول الاختبارات"));
            QVERIFY(!child<QComboBox>(&dialog, "encodingBox")->isVisibleTo(&dialog));
            child<QRadioButton>(&dialog, "updatePresentButton")->setChecked(true);
            QTest::mouseClick(child<QPushButton>(&dialog, "importButton"), Qt::LeftButton);
        });
    // 1 added (the new subject), 1 updated (the seeded subject's proctors) and one new level
    // reported.
    QCOMPARE(f->ui.messages, QStringList{QStringLiteral("تم الاستيراد\nأضيف: 1\nحدث: 1\nترك كما "
                                                        "هو: 0\nرفض: 0\nأقسام جديدة: 1")});
    QCOMPARE(f->school->levels->recordCount(), 2);
    keepPicture(&window, QStringLiteral("levels-window"));
    // The second seeded row, not in the file, is left unchanged. The QTime cell is stored as
    // 10:00.
    QCOMPARE(f->rows(QStringLiteral("SELECT ClassName, SubjectName, ExamDate, TimeSlot, "
                                    "RequiredProctors FROM Papers_Schedule_Template ORDER BY "
                                    "TemplateID")),
             QStringLiteral("الأولى,رياضيات,2025-06-10,08:00,3;الأولى,علوم طبيعية,2025-06-11,08:"
                            "00,2;الثانية,فيزياء,2025-06-12,10:00,1"));

    // Given without an extension. The export must add .xlsx itself, as the message and file checks
    // show.
    const QString exported = m_dir.filePath(QStringLiteral("levels"));
    f->ui.messages.clear();
    child<ListExchange>(&window, QStringLiteral("listExchange"))
        ->setFileDialogs({}, [&](QWidget*, const QString&, const QString&) { return exported; });
    child<QToolButton>(&window, "exportButton")
        ->menu()
        ->findChild<QAction*>("exportLevelsAction")
        ->trigger();
    // Two rows, one for each level now stored.
    QCOMPARE(f->ui.messages, QStringList{QStringLiteral("تم حفظ 2 سطرا في الملف levels.xlsx")});
    QVERIFY(QFileInfo(exported + QStringLiteral(".xlsx")).size() > 0);
}

// The timetable import is opened on the teacher CSV, so its columns do not fit the timetable. The
// dialog is shown in that state to check its layout.
void tst_ImportWindows::dialogLayout() {
    const QString path = writeTeacherList(m_dir, true);
    ImportDialog dialog(*f->school, exchange::ListKind::Timetable, path, f->ui);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.layoutDirection(), Qt::RightToLeft);
    keepPicture(&dialog, QStringLiteral("import-timetable-missing-columns"));

    // Nothing is cut: every visible control lies inside the dialog and shows its whole text.
    const QRect inside = dialog.rect();
    // Only direct children are tested. Nested widgets are covered by the label and button loops
    // below.
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->parentWidget() != &dialog)
            continue;
        const QRect box(w->mapTo(&dialog, QPoint()), w->size());
        QVERIFY2(inside.contains(box), qPrintable(w->objectName()));
    }
    // A label that does not wrap must be at least as wide as its size hint, or its text would be
    // cut.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->isVisible() && !label->wordWrap())
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
    }
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->isVisible())
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
    }
    // Right to left: the line number is the rightmost column, the reasons the leftmost.
    QHeaderView* header = child<QTableView>(&dialog, "previewTable")->horizontalHeader();
    QVERIFY(header->sectionViewportPosition(0) > header->sectionViewportPosition(1));
    QVERIFY(header->sectionViewportPosition(1) >
            header->sectionViewportPosition(header->count() - 1));
}

void tst_ImportWindows::buttonsInTheWindows() {
    // Teachers: two picture buttons at the left end of the hint bar, clear of the hint's text.
    TeachersWindow teachers(*f->school, f->ui);
    teachers.show();
    QVERIFY(QTest::qWaitForWindowExposed(&teachers));
    auto* hint = child<QLabel>(&teachers, "specialtyHint");
    // Left edge of the hint's text in this right-to-left label, taken as the width less the indent
    // and the text's advance. The buttons must end before it.
    const int textLeft =
        hint->width() - hint->indent() - hint->fontMetrics().horizontalAdvance(hint->text());
    for (const char* name : {"importButton", "exportButton"}) {
        auto* button = child<QToolButton>(&teachers, name);
        QCOMPARE(button->parentWidget(), hint);
        QVERIFY2(button->geometry().right() < textLeft, name);
        QVERIFY(!button->toolTip().isEmpty());
    }
    // In right-to-left order, import comes before export, so it sits further right.
    QVERIFY(child<QToolButton>(&teachers, "importButton")->x() >
            child<QToolButton>(&teachers, "exportButton")->x());
    keepPicture(&teachers, QStringLiteral("teachers-window-empty"));

    // Levels: after the timetable's own buttons, each with a menu of the two lists.
    LevelsWindow levels(*f->school, f->ui, [] {});
    levels.show();
    QVERIFY(QTest::qWaitForWindowExposed(&levels));
    // Horizontal position of a named button, used to check the right-to-left order of the levels
    // window's buttons.
    auto x = [&](const char* name) { return child<QToolButton>(&levels, name)->x(); };
    QVERIFY(x("deleteTimetableRowButton") > x("importButton"));
    QVERIFY(x("importButton") > x("exportButton"));
    QVERIFY(x("exportButton") >= 0);
    for (const char* name : {"importButton", "exportButton"}) {
        auto* button = child<QToolButton>(&levels, name);
        QVERIFY2(button->width() >= button->sizeHint().width(), name);
        // Each menu offers the two lists, the timetable and the levels.
        QCOMPARE(button->menu()->actions().size(), 2);
    }
}

QTEST_MAIN(tst_ImportWindows)
#include "tst_importwindows.moc"
