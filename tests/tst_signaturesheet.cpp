// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/LayoutEngine.h"
#include "reports/Templates.h"
#include "support/ReportRows.h"

#include <QtTest>

using namespace hirasa;
using namespace hirasa::reports;
using hirasa::test::boxesNamed;
using hirasa::test::ReportRows;

// Checks the signature sheet template end to end: how dates and periods split into headings,
// rules, rows and pages, and where the first page's rule, cells and title land in millimetres.
class tst_SignatureSheet : public QObject {
    Q_OBJECT

private slots:
    void datesAndPeriods_data();
    void datesAndPeriods();
    void rowsAndRules();
};

namespace {

// What a page shows from top to bottom: "H" for the heading, "-" for a rule, "r" for a row.
QString sequence(const PreparedPage& page) {
    // Each item pairs a vertical position with a marker, so sorting brings headings, rules and
    // rows into the order they stand on the page.
    QList<QPair<double, QChar>> items;
    for (const TextBox& b : boxesNamed(page, QStringLiteral("title")))
        items << qMakePair(b.rect.top(), QChar('H'));
    for (const TextBox& b : boxesNamed(page, QStringLiteral("dateCell")))
        items << qMakePair(b.rect.top(), QChar('r'));
    for (const Line& l : page.lines)
        items << qMakePair(l.from.y(), QChar('-'));
    // QPair sorts by top first and by marker second, so two items at the same height keep a fixed
    // order instead of depending on the order they were gathered.
    std::sort(items.begin(), items.end());
    QString s;
    for (const auto& item : items)
        s += item.second;
    return s;
}

} // namespace

void tst_SignatureSheet::datesAndPeriods_data() {
    // Each entry reads as day of June 2024, time slot text and number of assignments, e.g. "2
    // 08:00 3" is three assignments on 2 June at 08:00.
    QTest::addColumn<QStringList>("periods"); // "date slot count", in the query's order
    QTest::addColumn<QStringList>("pages");   // sequence() of each page

    // No assignments still gives one page, and that page has no heading, rule or row, so its
    // sequence is empty.
    QTest::newRow("empty schedule: one blank page") << QStringList{} << QStringList{""};
    QTest::newRow("one date, two periods of three")
        << QStringList{"2 08:00 3", "2 10:00 3"} << QStringList{"H-rrr-rrr"};
    QTest::newRow("two dates: a page each, each period ruled")
        << QStringList{"2 08:00 2", "3 10:00 2"} << QStringList{"H-rr", "H-rr"};
    QTest::newRow("two dates sharing a time slot text")
        << QStringList{"2 08:00 1", "3 08:00 1"} << QStringList{"H-r", "H-r"};
    // Seventeen rows are the most that fit below the heading and its rule on one page.
    QTest::newRow("17 rows of one period fit under the heading")
        << QStringList{"2 08:00 17"} << QStringList{"H-" + QString(17, 'r')};
    // The continuation page carries only the overflowing row: no new heading and no rule above it.
    QTest::newRow("the 18th row continues on the next page")
        << QStringList{"2 08:00 18"} << QStringList{"H-" + QString(17, 'r'), "r"};
    // The rule of a period has no keep-together of its own: it may end a page.
    QTest::newRow("a long date continues on the next page")
        << QStringList{"2 08:00 17", "2 10:00 2"}
        << QStringList{"H-" + QString(17, 'r') + "-", "rr"};
}

void tst_SignatureSheet::datesAndPeriods() {
    QFETCH(QStringList, periods);
    QFETCH(QStringList, pages);

    ReportRows rows;
    rows.setProfile();
    for (const QString& period : periods) {
        const QStringList p = period.split(' ');
        // p[2] is the count, p[0] the day and p[1] the slot; the same slot text is added once per
        // assignment, so repeated rows share one date and period.
        for (int i = 0; i < p[2].toInt(); ++i)
            rows.addAssignment(QDate(2024, 6, p[0].toInt()), p[1]);
    }
    const Template t = signatureSheetTemplate();
    // The template is kept in a named local so the engine is built on an object that outlives the
    // call to prepare().
    const PreparedReport report = LayoutEngine(t, rows.data).prepare();

    QStringList printed;
    for (const PreparedPage& page : report.pages)
        printed << sequence(page);
    QCOMPARE(printed, pages);
}

void tst_SignatureSheet::rowsAndRules() {
    ReportRows rows;
    rows.setProfile();
    rows.addAssignment(QDate(2024, 6, 2), QStringLiteral("08:00 - 10:00"));
    const Template t = signatureSheetTemplate();
    const PreparedPage page = LayoutEngine(t, rows.data).prepare().pages.front();

    const Line rule = page.lines.front();
    QCOMPARE(rule.name, QStringLiteral("dashedRule"));
    QCOMPARE(rule.style, LineStyle::DashDotDot);
    QCOMPARE(rule.width, 0.53);
    // The rule sits 1 mm below the 28.2 mm heading, which starts at the 10 mm top margin: 10 +
    // 28.2 + 1 = 39.2 mm, running from x 13 to x 284.
    QCOMPARE(rule.from, QPointF(13.0, 10.0 + 28.2 + 1.0));
    QCOMPARE(rule.to, QPointF(284.0, 10.0 + 28.2 + 1.0));

    // Eight columns right to left; the signature column, leftmost, stays empty.
    const char* cells[] = {"dateCell",        "timeSlotCell", "sectionCell", "subjectCell",
                           "invigilatorCell", "roomCell",     "roleCell",    "signatureCell"};
    // The walk starts at the band's right edge, 10 mm margin plus 277 mm width, minus 2.55 mm;
    // subtracting each box's width makes every next column begin exactly where the one before it
    // ended.
    double right = 10.0 + 277.0 - 2.55; // the columns add up to 271.9 mm
    for (const char* name : cells) {
        const TextBox b = boxesNamed(page, QLatin1String(name)).front();
        QVERIFY2(qAbs(b.rect.right() - right) < 1e-6, name);
        // Every cell of the first row has the same top, 1 mm under the rule: 10 + 28.2 + 2 = 40.2
        // mm.
        QCOMPARE(b.rect.top(), 10.0 + 28.2 + 2.0);
        QCOMPARE(b.rect.height(), 9.0);
        QCOMPARE(b.fontSize, 12.0);
        QVERIFY(!b.rightToLeft); // the time slot too uses the default order here
        right -= b.rect.width();
    }
    // The signature cell has a box of its own but carries no text.
    QCOMPARE(boxesNamed(page, QStringLiteral("signatureCell")).front().text, QString());
    // In the one form the range reads from its start whatever the cell's order.
    QCOMPARE(boxesNamed(page, QStringLiteral("timeSlotCell")).front().text,
             QStringLiteral("08:00-10:00"));

    QStringList headings;
    for (const TextBox& b : page.texts) {
        // Column headings are told apart from other text by their silver gradient fill; their
        // count must match the eight cells walked above.
        if (b.fill == Fill::SilverGradient)
            headings << b.text;
    }
    QCOMPARE(headings.size(), 8);
    // The last gradient-filled box in page.texts order holds the signature column's heading.
    QCOMPARE(headings.last(), QStringLiteral("التوقيع"));
    const TextBox title = boxesNamed(page, QStringLiteral("title")).front();
    QCOMPARE(title.text,
             QStringLiteral("جدول الإمضاءات اليومي لامتحانات  - الفصل الثالث - 2023/2024"));
    // The title is 239 mm wide from x 29 and 9 mm high from y 22.
    QCOMPARE(title.rect, QRectF(29.0, 22.0, 239.0, 9.0));
}

QTEST_GUILESS_MAIN(tst_SignatureSheet)
#include "tst_signaturesheet.moc"
