// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Values.h"
#include "reports/LayoutEngine.h"
#include "reports/Templates.h"
#include "support/ReportRows.h"

#include <QtTest>

using namespace hirasa;
using namespace hirasa::reports;
using hirasa::test::boxesNamed;
using hirasa::test::ReportRows;

class tst_GeneralSchedule : public QObject {
    Q_OBJECT

private slots:
    void pagesPerDate_data();
    void pagesPerDate();
    void columnsReadRightToLeft();
    void rowValues();
    void headingFromProfile_data();
    void headingFromProfile();

private:
    // Builds the general schedule template fresh on every call and lays out the rows' data with
    // it, so each test checks the same template against its own rows.
    static PreparedReport prepare(const ReportRows& rows) {
        const Template t = generalScheduleTemplate();
        return LayoutEngine(t, rows.data).prepare();
    }
};

// Each data row gives the number of assignments on each date, the expected dateCell count on each
// page in order, and whether each page carries the heading. For example, {26 + 31 + 1, 2} puts 58
// rows on the first date: 26 fit under the heading, a continuation page takes 31 and another takes
// 1, and then the second date opens a new headed page with its 2 rows.
void tst_GeneralSchedule::pagesPerDate_data() {
    QTest::addColumn<QList<int>>("rowsPerDate");
    QTest::addColumn<QList<int>>("rowsPerPage");
    QTest::addColumn<QList<bool>>("headingPerPage");

    // Even with no assignments the report keeps one page, with no rows and no heading.
    QTest::newRow("empty schedule: one blank page")
        << QList<int>{} << QList<int>{0} << QList<bool>{false};
    QTest::newRow("three dates: a page each")
        << QList<int>{3, 2, 4} << QList<int>{3, 2, 4} << QList<bool>{true, true, true};
    QTest::newRow("26 rows fit under the heading")
        << QList<int>{26} << QList<int>{26} << QList<bool>{true};
    QTest::newRow("the 27th row continues")
        << QList<int>{27} << QList<int>{26, 1} << QList<bool>{true, false};
    QTest::newRow("31 rows on a continuation page")
        << QList<int>{26 + 31 + 1, 2} << QList<int>{26, 31, 1, 2}
        << QList<bool>{true, false, false, true};
}

void tst_GeneralSchedule::pagesPerDate() {
    QFETCH(QList<int>, rowsPerDate);
    QFETCH(QList<int>, rowsPerPage);
    QFETCH(QList<bool>, headingPerPage);

    // The profile is set before any row is added so that the heading has its texts. Index d gives
    // the date 2024-06-02 plus d days, so each entry of rowsPerDate is a date of its own.
    ReportRows rows;
    rows.setProfile();
    for (int d = 0; d < rowsPerDate.size(); ++d) {
        for (int i = 0; i < rowsPerDate[d]; ++i)
            rows.addAssignment(QDate(2024, 6, 2 + d), QStringLiteral("08:00 - 10:00"));
    }
    const PreparedReport report = prepare(rows);

    QCOMPARE(report.name, QStringLiteral("GeneralSchedule"));
    QList<int> rowCounts;
    QList<bool> headings;
    for (const PreparedPage& page : report.pages) {
        // Every page, including continuation pages, is A4 in landscape, measured in millimetres.
        QCOMPARE(page.size, QSizeF(297.0, 210.0));
        QCOMPARE(page.orientation, QPageLayout::Landscape);
        rowCounts << int(boxesNamed(page, QStringLiteral("dateCell")).size());
        const bool hasTitle = !boxesNamed(page, QStringLiteral("title")).isEmpty();
        const bool hasLine = !boxesNamed(page, QStringLiteral("institution")).isEmpty();
        const bool hasColumnHeadings =
            std::any_of(page.texts.begin(), page.texts.end(),
                        [](const TextBox& b) { return b.fill == Fill::SilverGradient; });
        // The title, the institution line and the silver-gradient column headings appear together
        // or not at all, so the title alone is enough to tell a headed page.
        QCOMPARE(hasLine, hasTitle);
        QCOMPARE(hasColumnHeadings, hasTitle);
        headings << hasTitle;
        // The 200 mm limit is the 210 mm page height less the 10 mm margin that the other tests
        // add to every position. The 1e-6 allows for floating-point rounding.
        for (const TextBox& b : page.texts)
            QVERIFY2(b.rect.bottom() <= 200.0 + 1e-6, qPrintable(b.name)); // inside the margins
    }
    QCOMPARE(rowCounts, rowsPerPage);
    QCOMPARE(headings, headingPerPage);

    // Every date's pages carry only that date.
    for (const PreparedPage& page : report.pages) {
        const QList<TextBox> dates = boxesNamed(page, QStringLiteral("dateCell"));
        for (const TextBox& b : dates)
            QCOMPARE(b.text, dates.front().text);
    }
}

// The worked numbers run as follows. The first edge is 10 + 277 - 2.65 = 284.35, so the date cell
// spans 249.75 to 284.35. Each column's width is then subtracted to give the next right edge, and
// after all seven columns 284.35 - 271.7 = 12.65, the left edge checked at the end.
void tst_GeneralSchedule::columnsReadRightToLeft() {
    ReportRows rows;
    rows.setProfile();
    rows.addAssignment(QDate(2024, 6, 2), QStringLiteral("08:00 - 10:00"));
    const PreparedPage page = prepare(rows).pages.front();

    // The table is centred in the 277 mm band, which starts at 10 mm. Its columns add up to
    // 271.7 mm, which leaves 2.65 mm on each side.
    struct Column {
        const char* cell;
        double width;
        const char* heading;
    };
    const Column columns[] = {
        {"dateCell", 34.6, "اليوم"},         {"timeSlotCell", 38.5, "التوقيت"},
        {"sectionCell", 36.1, "القسم"},      {"subjectCell", 41.7, "المادة"},
        {"invigilatorCell", 46.7, "الحارس"}, {"roomCell", 36.9, "الحجرة"},
        {"roleCell", 37.2, "ملاحظة"},
    };
    double right = 10.0 + 277.0 - 2.65;
    for (const Column& c : columns) {
        const QList<TextBox> cells = boxesNamed(page, QLatin1String(c.cell));
        QCOMPARE(cells.size(), 1);
        const TextBox& cell = cells.front();
        QVERIFY2(qAbs(cell.rect.right() - right) < 1e-6, c.cell);
        QVERIFY2(qAbs(cell.rect.width() - c.width) < 1e-6, c.cell);
        // Rows begin 29.3 mm below the top margin. The headings are checked 6 mm higher, at 23.3
        // mm, which is exactly one cell height, so they sit directly on the first row.
        QVERIFY2(qAbs(cell.rect.top() - (10.0 + 29.3)) < 1e-6, c.cell);
        QCOMPARE(cell.rect.height(), 6.0);
        QCOMPARE(cell.frameSides, quint8(AllSides));
        QCOMPARE(cell.fontSize, 11.0);
        // Only the time slot cell is laid out right to left; every other cell is expected not to
        // be.
        QCOMPARE(cell.rightToLeft, QByteArray(c.cell) == "timeSlotCell");

        // A heading is found by its silver fill and by sharing its column's right edge, not by
        // name, so this also checks that each heading lines up with its column.
        const auto heading =
            std::find_if(page.texts.begin(), page.texts.end(), [&](const TextBox& b) {
                return b.fill == Fill::SilverGradient && qAbs(b.rect.right() - right) < 1e-6;
            });
        QVERIFY(heading != page.texts.end());
        QCOMPARE(heading->text, QString::fromUtf8(c.heading));
        QVERIFY(qAbs(heading->rect.top() - (10.0 + 23.3)) < 1e-6);
        right -= c.width;
    }
    QVERIFY(qAbs(right - (10.0 + 2.65)) < 1e-6);

    const TextBox title = boxesNamed(page, QStringLiteral("title")).front();
    // The title starts 33 mm inside the left margin, 22 mm from the top edge, and is framed on its
    // bottom side only.
    QVERIFY(qAbs(title.rect.left() - (10.0 + 33.0)) < 1e-6);
    QCOMPARE(title.rect.top(), 10.0 + 12.0);
    QCOMPARE(title.frameSides, quint8(BottomSide));
    QCOMPARE(title.alignment, Qt::AlignHCenter | Qt::AlignTop);
    const TextBox line = boxesNamed(page, QStringLiteral("institution")).front();
    // The institution line has a fixed rectangle whose right edge is at 280.8 mm. Its top is 12 mm
    // with no margin added, unlike the title's 10 + 12.
    QCOMPARE(line.rect, QRectF(89.8, 12.0, 191.0, 6.0));
    QCOMPARE(line.alignment, Qt::AlignRight | Qt::AlignTop);
    QCOMPARE(line.fontSize, 16.0);
}

// The first assignment gives a role, a room and an invigilator. The second leaves the role empty
// and passes a null room, so the checks below cover how each blank comes out.
void tst_GeneralSchedule::rowValues() {
    ReportRows rows;
    rows.setProfile();
    const QDate day(2024, 6, 2);
    rows.addAssignment(day, QStringLiteral("صباحا 08:00"), QStringLiteral("احتياط"),
                       QStringLiteral("ح7"), QStringLiteral("أحمد"));
    rows.addAssignment(day, QStringLiteral("صباحا 08:00"), {}, QVariant(), QStringLiteral("علي"));
    const PreparedPage page = prepare(rows).pages.front();

    const auto column = [&](const char* cell) {
        QStringList texts;
        for (const TextBox& b : boxesNamed(page, QLatin1String(cell)))
            texts << b.text;
        return texts;
    };
    // A reserve keeps the section, subject and room of the exam row it is attached to.
    QCOMPARE(column("roleCell"), (QStringList{QStringLiteral("احتياط"), QStringLiteral("حارس")}));
    // An empty role comes out as a fixed default text, while a null room stays an empty string.
    QCOMPARE(column("roomCell"), (QStringList{QStringLiteral("ح7"), QString()})); // no room
    QCOMPARE(column("invigilatorCell"),
             (QStringList{QStringLiteral("أحمد"), QStringLiteral("علي")}));
    // The expected section text is compared exactly, including its two spaces.
    QCOMPARE(column("sectionCell").first(), QStringLiteral("أولى -  1"));
    QCOMPARE(column("timeSlotCell").first(), QStringLiteral("صباحا 08:00"));
    // The date in the short date format, in every row, typed as a date for spreadsheets.
    const QList<TextBox> dates = boxesNamed(page, QStringLiteral("dateCell"));
    QCOMPARE(dates.size(), 2);
    for (const TextBox& b : dates) {
        QCOMPARE(b.text, values::formatShortDate(day));
        QCOMPARE(b.value, QVariant(day));
    }
    // The second row starts exactly where the first ends, so the rows are stacked with no gap.
    QVERIFY(qAbs(dates[1].rect.top() - dates[0].rect.bottom()) < 1e-6);
}

// With a profile, the title is its fixed prefix followed by the term, " - " and the year. Without
// one, the term and year are blank, which leaves the prefix plus " - ", and the institution is a
// single space.
void tst_GeneralSchedule::headingFromProfile_data() {
    QTest::addColumn<bool>("withProfile");
    QTest::addColumn<QString>("institution");
    QTest::addColumn<QString>("title");

    const QString title = QStringLiteral("الجدول الإجمالي للحراسة - ");
    QTest::newRow("profile row") << true << QStringLiteral("ثانوية الأمل الجزائر")
                                 << title + QStringLiteral("الفصل الثالث - 2023/2024");
    QTest::newRow("no profile row: empty texts")
        << false << QStringLiteral(" ") << title + QStringLiteral(" - ");
}

void tst_GeneralSchedule::headingFromProfile() {
    QFETCH(bool, withProfile);
    QFETCH(QString, institution);
    QFETCH(QString, title);

    ReportRows rows;
    // setProfile is skipped in the second data row so that the heading falls back to its blank
    // texts.
    if (withProfile)
        rows.setProfile();
    rows.addAssignment(QDate(2024, 6, 2), QStringLiteral("08:00"));
    const PreparedPage page = prepare(rows).pages.front();
    QCOMPARE(boxesNamed(page, QStringLiteral("institution")).front().text, institution);
    QCOMPARE(boxesNamed(page, QStringLiteral("title")).front().text, title);
}

QTEST_GUILESS_MAIN(tst_GeneralSchedule)
#include "tst_generalschedule.moc"
