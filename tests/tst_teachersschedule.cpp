// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/LayoutEngine.h"
#include "reports/Templates.h"
#include "support/ReportRows.h"

#include <QtTest>

using namespace hirasa;
using namespace hirasa::reports;
using hirasa::test::boxesNamed;
using hirasa::test::ReportRows;

// Checks the teachers' schedule template: how teacher blocks fill and split pages, which cells
// follow the profile's flags, and the exact place of the heading and the closing rule.
class tst_TeachersSchedule : public QObject {
    Q_OBJECT

private slots:
    void blocksAndPages_data();
    void blocksAndPages();
    void roomAndRoleFollowTheProfile_data();
    void roomAndRoleFollowTheProfile();
    void headingAndRule();

private:
    // Teachers with the given numbers of duties, in name order.
    static void addTeachers(ReportRows& rows, const QList<int>& duties);
    // The template is kept in a local so the engine reads a live object through prepare().
    static PreparedReport prepare(const ReportRows& rows) {
        const Template t = teachersScheduleTemplate();
        return LayoutEngine(t, rows.data).prepare();
    }
};

// Teacher t is named with number t + 1; duty d falls on day 2 + d / 2 and alternates 08:00 and
// 10:00, e.g. d = 0 is 2 June 08:00, d = 1 is 2 June 10:00, d = 2 is 3 June 08:00.
void tst_TeachersSchedule::addTeachers(ReportRows& rows, const QList<int>& duties) {
    for (int t = 0; t < duties.size(); ++t) {
        for (int d = 0; d < duties[t]; ++d) {
            rows.dataset("frxDBDataset5")
                .addRow({QStringLiteral("أستاذ %1").arg(t + 1), t + 1, QDate(2024, 6, 2 + d / 2),
                         d % 2 ? QStringLiteral("10:00") : QStringLiteral("08:00"),
                         QStringLiteral("أولى - 1"), QStringLiteral("ح1"),
                         QStringLiteral("رياضيات"), QStringLiteral("حارس")});
        }
    }
}

void tst_TeachersSchedule::blocksAndPages_data() {
    QTest::addColumn<QList<int>>("duties"); // per teacher
    QTest::addColumn<QList<int>>("headingsPerPage");
    QTest::addColumn<QList<int>>("rowsPerPage");
    QTest::addColumn<QStringList>("numbers"); // the row numbers, in print order

    // A block is 36.2 + 6.4 per duty + 6.0 mm high; a page holds 277 mm.
    QTest::newRow("no duties: one blank page")
        << QList<int>{} << QList<int>{0} << QList<int>{0} << QStringList{};
    // Heights 36.2 + 3 × 6.4 + 6 = 61.4 mm and 36.2 + 2 × 6.4 + 6 = 55 mm add to 116.4 mm, well
    // within one page.
    QTest::newRow("two blocks one after the other")
        << QList<int>{3, 2} << QList<int>{2} << QList<int>{5}
        << QStringList{"1", "2", "3", "1", "2"};
    // Each block is 36.2 + 20 × 6.4 + 6 = 170.2 mm; two need 340.4 mm, more than 277, so the
    // second starts a page of its own.
    QTest::newRow("a block that does not fit moves to the next page")
        << QList<int>{20, 20} << QList<int>{1, 1} << QList<int>{20, 20} << QStringList{};
    // 40 duties need 298.2 mm; the heading and 37 rows take 36.2 + 236.8 = 273 mm, a 38th would
    // reach 279.4 mm, so 3 rows go to the next page without a heading.
    QTest::newRow("a block taller than a page splits without heading")
        << QList<int>{40} << QList<int>{1, 0} << QList<int>{37, 3} << QStringList{};
    // The 55 mm block stays on the first page; the tall block starts a fresh page and splits from
    // there instead of after the short one.
    QTest::newRow("a tall block after a short one starts a page, then splits")
        << QList<int>{2, 40} << QList<int>{1, 1, 0} << QList<int>{2, 37, 3} << QStringList{};
}

void tst_TeachersSchedule::blocksAndPages() {
    QFETCH(QList<int>, duties);
    QFETCH(QList<int>, headingsPerPage);
    QFETCH(QList<int>, rowsPerPage);
    QFETCH(QStringList, numbers);

    ReportRows rows;
    rows.setProfile();
    addTeachers(rows, duties);
    const PreparedReport report = prepare(rows);

    QList<int> headings, rowCounts;
    QStringList printedNumbers;
    int rules = 0;
    for (const PreparedPage& page : report.pages) {
        // Every page is A4 portrait, 210 × 297 mm.
        QCOMPARE(page.size, QSizeF(210.0, 297.0));
        headings << int(boxesNamed(page, QStringLiteral("teacherName")).size());
        const QList<TextBox> numberCells = boxesNamed(page, QStringLiteral("numberCell"));
        rowCounts << int(numberCells.size());
        for (const TextBox& b : numberCells) {
            printedNumbers << b.text;
            // No row may pass 287 mm, the 10 mm top margin plus the 277 mm the page holds.
            QVERIFY(b.rect.bottom() <= 287.0 + 1e-6);
        }
        rules += int(page.lines.size());
    }
    QCOMPARE(headings, headingsPerPage);
    QCOMPARE(rowCounts, rowsPerPage);
    // A split block still draws one rule, so the rule count equals the number of teachers, zero
    // when there are none.
    QCOMPARE(rules, int(duties.size())); // each block closed by its rule
    if (!numbers.isEmpty())
        QCOMPARE(printedNumbers, numbers);
    // Numbers run on through a split block: 1..n for each teacher.
    int expected = 0, teacher = 0;
    for (const QString& n : printedNumbers) {
        if (++expected > duties[teacher]) {
            expected = 1;
            ++teacher;
        }
        QCOMPARE(n, QString::number(expected));
    }
}

void tst_TeachersSchedule::roomAndRoleFollowTheProfile_data() {
    QTest::addColumn<bool>("withProfile");
    QTest::addColumn<QVariant>("showRoom");
    QTest::addColumn<QVariant>("showRole");
    QTest::addColumn<QVariant>("room");
    QTest::addColumn<QString>("roomText");
    QTest::addColumn<QString>("roleText");

    // "X" is the text a hidden room or role cell is expected to print.
    const QString room = QStringLiteral("ح1"), role = QStringLiteral("احتياط"), x = "X";
    QTest::newRow("both shown") << true << QVariant(true) << QVariant(true) << QVariant(room)
                                << room << role;
    QTest::newRow("room hidden") << true << QVariant(false) << QVariant(true) << QVariant(room) << x
                                 << role;
    QTest::newRow("role hidden") << true << QVariant(true) << QVariant(false) << QVariant(room)
                                 << room << x;
    // A profile whose flags are null hides both columns, the same as having no profile row.
    QTest::newRow("null flags hide both")
        << true << QVariant() << QVariant() << QVariant(room) << x << x;
    QTest::newRow("no profile row hides both")
        << false << QVariant() << QVariant() << QVariant(room) << x << x;
    // A null room with both flags on prints an empty room cell, not "X".
    QTest::newRow("no room yet") << true << QVariant(true) << QVariant(true) << QVariant()
                                 << QString() << role;
}

void tst_TeachersSchedule::roomAndRoleFollowTheProfile() {
    QFETCH(bool, withProfile);
    QFETCH(QVariant, showRoom);
    QFETCH(QVariant, showRole);
    QFETCH(QVariant, room);
    QFETCH(QString, roomText);
    QFETCH(QString, roleText);

    ReportRows rows;
    if (withProfile)
        rows.setProfile(showRoom, showRole);
    // Two duties give two rows, so each cell check runs twice.
    for (int i = 0; i < 2; ++i)
        rows.dataset("frxDBDataset5")
            .addRow({QStringLiteral("أستاذ"), 1, QDate(2024, 6, 2 + i), QStringLiteral("08:00"),
                     QStringLiteral("أولى - 1"), room, QStringLiteral("رياضيات"),
                     QStringLiteral("احتياط")});
    const PreparedPage page = prepare(rows).pages.front();

    for (const TextBox& b : boxesNamed(page, QStringLiteral("roomCell")))
        QCOMPARE(b.text, roomText);
    for (const TextBox& b : boxesNamed(page, QStringLiteral("roleCell")))
        QCOMPARE(b.text, roleText);
    // Role cells are printed even when hidden; only their text changes.
    QCOMPARE(boxesNamed(page, QStringLiteral("roleCell")).size(), 2);
    // The column headings stay whatever the flags say.
    QStringList headings;
    for (const TextBox& b : page.texts) {
        if (b.fill == Fill::SilverGradient)
            headings << b.text;
    }
    QVERIFY(headings.contains(QStringLiteral("الحجرة")));
    QVERIFY(headings.contains(QStringLiteral("ملاحظة")));
}

void tst_TeachersSchedule::headingAndRule() {
    ReportRows rows;
    rows.setProfile();
    addTeachers(rows, {2});
    const PreparedPage page = prepare(rows).pages.front();

    // Band origin: left margin 5, top margin 10.
    const TextBox name = boxesNamed(page, QStringLiteral("teacherName")).front();
    // With the band origin at (5, 10), the name box starts 80 mm in and 10.5 mm down: 85 and 20.5,
    // 105 mm wide and 7 mm high.
    QCOMPARE(name.rect, QRectF(85.0, 20.5, 105.0, 7.0));
    QCOMPARE(name.frameSides, quint8(AllSides));
    QCOMPARE(name.frameWidth, 0.4);
    QVERIFY(name.text.endsWith(QStringLiteral("أستاذ 1")));
    QCOMPARE(boxesNamed(page, QStringLiteral("schoolYear")).front().text,
             QStringLiteral("2023/2024"));
    QCOMPARE(boxesNamed(page, QStringLiteral("institution")).front().text,
             QStringLiteral("ثانوية الأمل - الجزائر"));
    const TextBox title = boxesNamed(page, QStringLiteral("title")).front();
    // The title is centred on the page: 210 / 2 = 105 mm.
    QCOMPARE(title.rect.center().x(), 105.0);

    // The number column is the rightmost; the columns are centred in the 200 mm band.
    const TextBox number = boxesNamed(page, QStringLiteral("numberCell")).front();
    // Columns totalling 198.2 mm centred in the 200 mm band leave 0.9 mm on each side, so the
    // rightmost ends at 5 + 199.1 = 204.1 mm.
    QVERIFY(qAbs(number.rect.right() - (5.0 + (200.0 + 198.2) / 2.0)) < 1e-6);
    // The first row starts right under the 36.2 mm heading: 10 + 36.2 = 46.2 mm.
    QCOMPARE(number.rect.top(), 10.0 + 36.2);
    QCOMPARE(number.rect.height(), 6.4);

    // The rule 3.5 mm into the footer band that follows the last row.
    QCOMPARE(page.lines.size(), 1);
    const Line rule = page.lines.front();
    QCOMPARE(rule.style, LineStyle::DashDotDot);
    QCOMPARE(rule.width, 0.53);
    // With two rows the rule lies at 10 + 36.2 + 12.8 + 3.5 = 62.5 mm.
    QVERIFY(qAbs(rule.from.y() - (10.0 + 36.2 + 2 * 6.4 + 3.5)) < 1e-6);
    QCOMPARE(rule.from.x(), 9.0);
    QCOMPARE(rule.to.x(), 193.0);
}

QTEST_GUILESS_MAIN(tst_TeachersSchedule)
#include "tst_teachersschedule.moc"
