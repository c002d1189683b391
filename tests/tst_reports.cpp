// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Dataset.h"
#include "data/SchoolData.h"
#include "reports/Reports.h"
#include "support/ReportRows.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace hirasa;
using namespace hirasa::reports;
using hirasa::test::boxesNamed;

// Checks what prepareReport lays out from a seeded SchoolData. It also checks that the report
// queries leave the main grid's query on its last row and leave their own tables closed.
class tst_Reports : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void generalScheduleWalksTheMainQuery();
    void teachersScheduleRunsItsQueryAfresh();
    void classSchedulesOpenAndCloseTheirTables();
    void namesOnTheCommandLine();

private:
    static QStringList texts(const PreparedReport& report, const QString& object);

    // Each test gets a fresh database, and cleanup resets the SchoolData before the database it
    // was built on.
    std::unique_ptr<test::TestDatabase> m_db;
    std::unique_ptr<SchoolData> m_school;
};

// Two sections with exams (one without a room), a section without exams, three teachers,
// four assignments over two dates.
void tst_Reports::init() {
    m_db = std::make_unique<test::TestDatabase>();
    m_school = std::make_unique<SchoolData>(m_db->settings);
    m_school->database().exec(QStringLiteral(R"sql(
        UPDATE profil SET nom_ecol = 'ثانوية الأمل', wilaya = 'الجزائر', mawsim = '2023/2024',
                          fasl = 'الفصل الثالث';
        INSERT INTO Teachers (FullName, Specialty, DayOff) VALUES
            ('بشير', 'فيزياء', 'الجمعة'), ('أمينة', 'رياضيات', 'الجمعة'), ('كريم', 'علوم', 'السبت');
        INSERT INTO Papers (ClassName, Subject, ExamDate, TimeSlot, RequiredProctors, sal_n) VALUES
            ('أولى - 1', 'رياضيات', '2024-06-03', '08:00', 1, 'ح1'),
            ('أولى - 1', 'فيزياء', '2024-06-02', '08:00', 1, 'ح1'),
            ('أولى - 2', 'رياضيات', '2024-06-03', '08:00', 1, NULL);
        INSERT INTO Fixed_Room_Mapping (ClassName, RoomID) VALUES
            ('ثانية', 'ح3'), ('أولى - 1', 'ح1'), ('أولى - 2', NULL);
        INSERT INTO Schedule (ExamID, TeacherID, RoomID, Role) VALUES
            (1, 3, NULL, 'حارس'), (2, 2, NULL, 'حارس'), (3, 1, NULL, 'حارس'), (2, 3, NULL, 'احتياط');
    )sql"));
    // The rows were written with raw SQL, so the models are refreshed to see them.
    m_school->assignments->refresh();
    m_school->profile->refresh();
}

void tst_Reports::cleanup() {
    m_school.reset();
    m_db.reset();
}

// Gathers the text of every box with the given object name, page after page, in layout order.
QStringList tst_Reports::texts(const PreparedReport& report, const QString& object) {
    QStringList found;
    for (const PreparedPage& page : report.pages) {
        for (const TextBox& b : boxesNamed(page, object))
            found << b.text;
    }
    return found;
}

void tst_Reports::generalScheduleWalksTheMainQuery() {
    QList<int> progress;
    const PreparedReport report =
        prepareReport(*m_school, ReportKind::General,
                      [&](int done, int total) { progress << done * 10 + total; });
    QCOMPARE(report.name, QStringLiteral("GeneralSchedule"));
    // The four assignments fall on 2024-06-02 and 2024-06-03.
    QCOMPARE(report.pages.size(), 2); // one date per page
    // Rows of one period come in no fixed order: compare each date's invigilators sorted.
    const auto invigilatorsOn = [&](int page) {
        // Wraps a single page in a report so that texts can read it alone.
        PreparedReport one;
        one.pages = {report.pages[page]};
        return texts(one, QStringLiteral("invigilatorCell"));
    };
    QStringList first = invigilatorsOn(0);
    QStringList second = invigilatorsOn(1);
    first.sort();
    second.sort();
    // On 2024-06-02 only the physics exam runs, kept by أمينة as guard and كريم as reserve. On
    // 2024-06-03 the two mathematics exams are kept by كريم and بشير.
    QCOMPARE(first, (QStringList{QStringLiteral("أمينة"), QStringLiteral("كريم")}));
    QCOMPARE(second, (QStringList{QStringLiteral("بشير"), QStringLiteral("كريم")}));
    QCOMPARE(progress, (QList<int>{14, 24, 34, 44}));
    // The main grid's query stands on its last row afterwards.
    QCOMPARE(m_school->assignments->currentRow(), m_school->assignments->recordCount() - 1);
}

void tst_Reports::teachersScheduleRunsItsQueryAfresh() {
    // The query is closed before the call and again after it, so prepareReport must open it and
    // close it itself.
    QVERIFY(!m_school->reportAssignments->isOpen());
    PreparedReport report = prepareReport(*m_school, ReportKind::Teachers);
    QVERIFY(!m_school->reportAssignments->isOpen());
    // A block per teacher, by full name.
    QCOMPARE(texts(report, QStringLiteral("teacherName")),
             (QStringList{QStringLiteral("الأستاذ : أمينة"), QStringLiteral("الأستاذ : بشير"),
                          QStringLiteral("الأستاذ : كريم")}));

    // The new duty is added without any refresh, so the second report can only show it if the
    // query runs again.
    m_school->database().exec(
        QStringLiteral("INSERT INTO Schedule (ExamID, TeacherID, Role) VALUES (3, 2, 'حارس')"));
    report = prepareReport(*m_school, ReportKind::Teachers);
    // The numbers restart for each teacher: أمينة 1, 2, then بشير 1, then كريم 1, 2.
    QCOMPARE(texts(report, QStringLiteral("numberCell")),
             (QStringList{"1", "2", "1", "1", "2"})); // أمينة now has two duties
}

void tst_Reports::classSchedulesOpenAndCloseTheirTables() {
    const PreparedReport report = prepareReport(*m_school, ReportKind::Classes);
    QVERIFY(!m_school->reportSections->isOpen());
    QVERIFY(!m_school->reportSectionExams->isOpen());
    // The section without exams is left out; the others in the mapping's order.
    QCOMPARE(texts(report, QStringLiteral("sectionName")),
             (QStringList{QStringLiteral("أولى - 1"), QStringLiteral("أولى - 2")}));
    // The room comes from the mapping, and the NULL room of أولى - 2 leaves only the label.
    QCOMPARE(texts(report, QStringLiteral("room")),
             (QStringList{QStringLiteral("رقم الحجرة : ح1"), QStringLiteral("رقم الحجرة : ")}));
    // Exams of a section by date, numbered from 1 in each section.
    QCOMPARE(texts(report, QStringLiteral("subjectCell")),
             (QStringList{QStringLiteral("فيزياء"), QStringLiteral("رياضيات"),
                          QStringLiteral("رياضيات")}));
    QCOMPARE(texts(report, QStringLiteral("numberCell")), (QStringList{"1", "2", "1"}));
}

void tst_Reports::namesOnTheCommandLine() {
    for (const ReportKind kind :
         {ReportKind::Teachers, ReportKind::Classes, ReportKind::General, ReportKind::Signatures}) {
        // Each kind's name must read back as the same kind.
        QCOMPARE(reportKindFromName(reportName(kind)), std::optional<ReportKind>(kind));
    }
    // "all" names no report, so the command line cannot take it as one.
    QCOMPARE(reportKindFromName(QStringLiteral("all")), std::nullopt);
}

QTEST_GUILESS_MAIN(tst_Reports)
#include "tst_reports.moc"
