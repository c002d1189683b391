// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/LayoutEngine.h"
#include "reports/Templates.h"
#include "support/ReportRows.h"

#include <QtTest>

using namespace hirasa;
using namespace hirasa::reports;
using hirasa::test::boxesNamed;
using hirasa::test::ReportRows;

// Lays out the class schedules report from hand-made datasets, then checks how section headings
// and exam rows spread over pages and the geometry of one section's band.
class tst_ClassSchedules : public QObject {
    Q_OBJECT

private slots:
    void blocksAndPages_data();
    void blocksAndPages();
    void sectionHeading();

private:
    // Builds the template and lays out the given rows with it. The template is a local that lives
    // for the whole call.
    static PreparedReport prepare(const ReportRows& rows) {
        const Template t = classSchedulesTemplate();
        return LayoutEngine(t, rows.data).prepare();
    }
};

namespace {

// A section of the room mapping with `exams` exam rows.
void addSection(ReportRows& rows, const QString& name, int exams,
                const QVariant& room = QStringLiteral("ح1")) {
    // frxDBDataset3 holds the room mapping as (section, room). frxDBDataset4 holds the exam rows,
    // whose second column names the section they belong to and whose last column repeats the room.
    rows.dataset("frxDBDataset3").addRow({name, room});
    // Exam rows are numbered from 1 within the section, with one subject each and one day later
    // per row.
    for (int i = 0; i < exams; ++i)
        rows.dataset("frxDBDataset4")
            .addRow({i + 1, name, QStringLiteral("مادة %1").arg(i + 1), QDate(2024, 6, 2 + i),
                     QStringLiteral("08:00"), 1, room});
}

} // namespace

void tst_ClassSchedules::blocksAndPages_data() {
    QTest::addColumn<QList<int>>("exams"); // per section of the mapping
    QTest::addColumn<QList<int>>("headingsPerPage");
    QTest::addColumn<QList<int>>("rowsPerPage");

    // A section's band is 38.6 mm, each exam row 6 mm; a page holds 287 mm.
    QTest::newRow("empty room mapping: one blank page")
        << QList<int>{} << QList<int>{0} << QList<int>{0};
    // 2 × 38.6 + 20 × 6 = 197.2 mm, well inside one page.
    QTest::newRow("two sections of 10 exams on one page")
        << QList<int>{10, 10} << QList<int>{2} << QList<int>{20};
    // The empty middle section prints neither a heading nor rows, which leaves 2 headings and 2 +
    // 3 rows.
    QTest::newRow("a section without exams is left out")
        << QList<int>{2, 0, 3} << QList<int>{2} << QList<int>{5};
    // 38.6 + 41 × 6 = 284.6 mm fits, while a 42nd row would end at 290.6 mm. So 41 rows print on
    // the first page and the other 9 follow on the next page with no heading.
    QTest::newRow("rows that overflow continue without heading")
        << QList<int>{50} << QList<int>{1, 0} << QList<int>{41, 9};
    // The first section uses 38.6 + 40 × 6 = 278.6 mm. The second section's band would then end at
    // 317.2 mm, so it moves whole to page two together with its 5 rows.
    QTest::newRow("a section band that does not fit goes to the next page")
        << QList<int>{40, 5} << QList<int>{1, 1} << QList<int>{40, 5};
}

void tst_ClassSchedules::blocksAndPages() {
    QFETCH(QList<int>, exams);
    QFETCH(QList<int>, headingsPerPage);
    QFETCH(QList<int>, rowsPerPage);

    ReportRows rows;
    rows.setProfile();
    for (int s = 0; s < exams.size(); ++s)
        addSection(rows, QStringLiteral("قسم %1").arg(s + 1), exams[s]);
    // Exam rows of a section that is not in the mapping never print.
    rows.dataset("frxDBDataset4")
        .addRow({99, QStringLiteral("قسم آخر"), QStringLiteral("مادة"), QDate(2024, 6, 2),
                 QStringLiteral("08:00"), 1, QVariant()});
    // The extra row of an unmapped section, numbered 99, must appear nowhere, which the number
    // comparison below confirms.
    const PreparedReport report = prepare(rows);

    QList<int> headings, rowCounts;
    QStringList numbers;
    for (const PreparedPage& page : report.pages) {
        headings << int(boxesNamed(page, QStringLiteral("sectionName")).size());
        rowCounts << int(boxesNamed(page, QStringLiteral("numberCell")).size());
        for (const TextBox& b : boxesNamed(page, QStringLiteral("numberCell"))) {
            numbers << b.text;
            // 292 mm is the 287 mm printable height plus the 5 mm top margin, so no row may end
            // below the page's printable area.
            QVERIFY(b.rect.bottom() <= 292.0 + 1e-6);
        }
    }
    QCOMPARE(headings, headingsPerPage);
    QCOMPARE(rowCounts, rowsPerPage);
    // Numbers are collected in page order. The expected list runs 1..n for each section in mapping
    // order, so an empty section adds nothing and an overflow continues the same count.
    QStringList expected; // numbered from 1 in each section
    for (int n : exams) {
        for (int i = 1; i <= n; ++i)
            expected << QString::number(i);
    }
    QCOMPARE(numbers, expected);
}

// One exam row per section, one section with room ح7 and one with no room. The check covers the
// room text, the alignment of the profile lines and the column edges.
void tst_ClassSchedules::sectionHeading() {
    ReportRows rows;
    rows.setProfile();
    addSection(rows, QStringLiteral("أولى - 1"), 1, QStringLiteral("ح7"));
    addSection(rows, QStringLiteral("أولى - 2"), 1, QVariant());
    const PreparedPage page = prepare(rows).pages.front();

    const QList<TextBox> rooms = boxesNamed(page, QStringLiteral("room"));
    QCOMPARE(rooms.size(), 2);
    QCOMPARE(rooms[0].text, QStringLiteral("رقم الحجرة : ح7"));
    QCOMPARE(rooms[1].text, QStringLiteral("رقم الحجرة : ")); // a section without a room
    // The room box starts 17.2 mm from the left and 18.8 mm from the top of the page.
    QCOMPARE(rooms[0].rect, QRectF(17.2, 18.8, 74.0, 8.0));   // margins: left 10, top 5

    // The three profile lines right-aligned on one edge at 182.8 mm in the band.
    for (const char* name : {"institution", "place", "schoolYear"}) {
        const TextBox b = boxesNamed(page, QLatin1String(name)).front();
        // 192.8 mm is the band's 182.8 mm edge plus the 10 mm left margin.
        QVERIFY2(qAbs(b.rect.right() - 192.8) < 1e-6, name);
        QCOMPARE(b.alignment, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Columns right to left: number, subject, date, time slot; 175.5 mm centred in 190 mm.
    double right = 10.0 + 190.0 - 7.25;
    // The starting right edge is 10 + 190 − 7.25 = 192.75 mm. 7.25 mm is half of 190 − 175.5 =
    // 14.5 mm, so the table is centred. Each cell's right edge must equal the left edge of the
    // cell before it.
    for (const char* cell : {"numberCell", "subjectCell", "dateCell", "timeSlotCell"}) {
        const TextBox b = boxesNamed(page, QLatin1String(cell)).front();
        QVERIFY2(qAbs(b.rect.right() - right) < 1e-6, cell);
        // Only the time slot cell is laid out right-to-left.
        QCOMPARE(b.rightToLeft, QByteArray(cell) == "timeSlotCell");
        QCOMPARE(b.fontSize, 12.0);
        right -= b.rect.width();
    }
    // After all four widths are subtracted, the left edge is at 10 + 7.25 = 17.25 mm, which shows
    // that the four widths add up to 175.5 mm.
    QVERIFY(qAbs(right - 17.25) < 1e-6);
    QCOMPARE(boxesNamed(page, QStringLiteral("subjectCell")).front().text,
             QStringLiteral("مادة 1"));
}

QTEST_GUILESS_MAIN(tst_ClassSchedules)
#include "tst_classschedules.moc"
