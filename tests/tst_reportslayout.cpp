// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Values.h"
#include "reports/LayoutEngine.h"
#include "reports/Pagination.h"
#include "reports/Templates.h"
#include "support/ReportRows.h"

#include <QtTest>

using namespace hirasa;
using namespace hirasa::reports;
using hirasa::test::boxesNamed;
using hirasa::test::ReportRows;

// What the four reports keep beside their pages: their bands, laid out again on new margins,
// the outline of their blocks, and their title.
class tst_ReportsLayout : public QObject {
    Q_OBJECT

private slots:
    void sameMarginsGiveTheSameReport_data();
    void sameMarginsGiveTheSameReport();
    void newTopMarginMovesRowsToTheNextPage();
    void sideMarginsKeepTheTableCentred();
    void reportsSavedWithoutBandsAreCutBetweenRows();
    void outlineAndTitle_data();
    void outlineAndTitle();
    void pageRangeKeepsItsOutline();
};

namespace {

enum class Kind { Teachers, Classes, General, Signatures };

Template templateOf(Kind kind) {
    switch (kind) {
    case Kind::Teachers:
        return teachersScheduleTemplate();
    case Kind::Classes:
        return classSchedulesTemplate();
    case Kind::General:
        return generalScheduleTemplate();
    case Kind::Signatures:
        break;
    }
    return signatureSheetTemplate();
}

// Teachers with the given numbers of duties, in name order.
void addTeachers(ReportRows& rows, const QList<int>& duties) {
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

// Sections of the room mapping with the given numbers of exam rows.
void addSections(ReportRows& rows, const QList<int>& exams) {
    for (int s = 0; s < exams.size(); ++s) {
        const QString name = QStringLiteral("قسم %1").arg(s + 1);
        rows.dataset("frxDBDataset3").addRow({name, QStringLiteral("ح%1").arg(s + 1)});
        for (int i = 0; i < exams[s]; ++i)
            rows.dataset("frxDBDataset4")
                .addRow({i + 1, name, QStringLiteral("مادة %1").arg(i + 1), QDate(2024, 6, 2 + i),
                         QStringLiteral("08:00"), 1, QStringLiteral("ح1")});
    }
}

// Assignments on consecutive dates, two time slots a date.
void addDates(ReportRows& rows, const QList<int>& assignments) {
    for (int d = 0; d < assignments.size(); ++d) {
        for (int i = 0; i < assignments[d]; ++i)
            rows.addAssignment(QDate(2024, 6, 2 + d),
                               i % 2 ? QStringLiteral("10:00") : QStringLiteral("08:00"));
    }
}

void fill(ReportRows& rows, Kind kind) {
    rows.setProfile();
    switch (kind) {
    case Kind::Teachers:
        addTeachers(rows, {20, 20, 3, 45, 7});
        break;
    case Kind::Classes:
        addSections(rows, {10, 50, 3, 40});
        break;
    case Kind::General:
        addDates(rows, {30, 5, 70});
        break;
    case Kind::Signatures:
        addDates(rows, {20, 5, 40});
        break;
    }
}

PreparedReport prepare(const ReportRows& rows, Kind kind) {
    const Template t = templateOf(kind);
    return LayoutEngine(t, rows.data).prepare();
}

// Every box and line of every page lies between its top and bottom margins.
bool insideTheMargins(const PreparedReport& report) {
    for (const PreparedPage& page : report.pages) {
        const double top = page.margins.top() - 1e-6;
        const double bottom = page.size.height() - page.margins.bottom() + 1e-6;
        for (const TextBox& b : page.texts) {
            if (b.rect.top() < top || b.rect.bottom() > bottom)
                return false;
        }
        for (const Line& l : page.lines) {
            if (l.from.y() < top || l.from.y() > bottom)
                return false;
        }
    }
    return true;
}

QStringList allTexts(const PreparedReport& report, const QString& object) {
    QStringList texts;
    for (const PreparedPage& page : report.pages) {
        for (const TextBox& b : boxesNamed(page, object))
            texts << b.text;
    }
    return texts;
}

} // namespace

void tst_ReportsLayout::sameMarginsGiveTheSameReport_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("teachers") << int(Kind::Teachers);
    QTest::newRow("classes") << int(Kind::Classes);
    QTest::newRow("general") << int(Kind::General);
    QTest::newRow("signatures") << int(Kind::Signatures);
}

void tst_ReportsLayout::sameMarginsGiveTheSameReport() {
    QFETCH(int, kind);
    ReportRows rows;
    fill(rows, Kind(kind));
    const PreparedReport report = prepare(rows, Kind(kind));
    QVERIFY(report.pages.size() > 2);
    QCOMPARE(withMargins(report, templateOf(Kind(kind)).margins), report);
}

// Teachers' blocks are 36.2 + 6.4 per duty + 6.0 mm high. With a top margin of 10 mm the first
// page holds the blocks of 10 and 16 duties (250.8 of 277 mm), the second those of 5 and 10.
// With 40 mm the block of 16 no longer fits under the first (247 mm are left) and moves,
// whole, to the second page; the last block then needs a third.
void tst_ReportsLayout::newTopMarginMovesRowsToTheNextPage() {
    ReportRows rows;
    rows.setProfile();
    addTeachers(rows, {10, 16, 5, 10});
    const PreparedReport report = prepare(rows, Kind::Teachers);
    const auto perPage = [](const PreparedReport& r, const char* object) {
        QList<int> counts;
        for (const PreparedPage& page : r.pages)
            counts << int(boxesNamed(page, QLatin1String(object)).size());
        return counts;
    };
    QCOMPARE(perPage(report, "teacherName"), (QList<int>{2, 2}));

    const QMarginsF margins(5.0, 40.0, 5.0, 10.0);
    const PreparedReport moved = withMargins(report, margins);

    QCOMPARE(perPage(moved, "teacherName"), (QList<int>{1, 2, 1}));
    QCOMPARE(perPage(moved, "numberCell"), (QList<int>{10, 21, 10}));
    int rules = 0;
    for (const PreparedPage& page : moved.pages)
        rules += int(page.lines.size());
    QCOMPARE(rules, 4);
    QCOMPARE(allTexts(moved, QStringLiteral("numberCell")),
             allTexts(report, QStringLiteral("numberCell")));
    QVERIFY(insideTheMargins(moved));
    for (const PreparedPage& page : moved.pages)
        QCOMPARE(page.margins, margins);
    // The first block starts 30 mm lower than before, the moved one at the top of its page.
    const TextBox firstName = boxesNamed(moved.pages[0], QStringLiteral("teacherName")).front();
    QCOMPARE(firstName.rect.top(),
             boxesNamed(report.pages[0], QStringLiteral("teacherName")).front().rect.top() + 30.0);
    QCOMPARE(boxesNamed(moved.pages[1], QStringLiteral("teacherName")).front().rect.top(),
             40.0 + 10.5);
    QCOMPARE(moved.outline().size(), 4);
    QCOMPARE(moved.outline()[1].page, 1);
    QCOMPARE(moved.outline()[1].top, 40.0);

    // Back to the template's margins: the report as it was prepared.
    QCOMPARE(withMargins(moved, QMarginsF(5.0, 10.0, 5.0, 10.0)), report);
}

// Side margins move the contents by as much as the middle between them moves.
void tst_ReportsLayout::sideMarginsKeepTheTableCentred() {
    ReportRows rows;
    fill(rows, Kind::General);
    const PreparedReport report = prepare(rows, Kind::General);
    const PreparedReport moved = withMargins(report, QMarginsF(20.0, 10.0, 10.0, 10.0));
    QCOMPARE(moved.pages.size(), report.pages.size());
    for (int p = 0; p < report.pages.size(); ++p) {
        QCOMPARE(moved.pages[p].texts.size(), report.pages[p].texts.size());
        for (int i = 0; i < report.pages[p].texts.size(); ++i)
            QCOMPARE(moved.pages[p].texts[i].rect,
                     report.pages[p].texts[i].rect.translated(5.0, 0.0));
    }
}

// A report saved by the first version of the file has no bands: it is cut between rows of
// boxes, each old page starting a new one, so new margins lose nothing there either.
void tst_ReportsLayout::reportsSavedWithoutBandsAreCutBetweenRows() {
    ReportRows rows;
    rows.setProfile();
    addTeachers(rows, {10, 16, 5, 10});
    PreparedReport older = prepare(rows, Kind::Teachers);
    older.bands.clear();

    const PreparedReport moved = withMargins(older, QMarginsF(5.0, 40.0, 5.0, 10.0));

    QVERIFY(insideTheMargins(moved));
    QCOMPARE(moved.pages.size(), 3); // the first page's last rows spill onto a page of their own
    QCOMPARE(allTexts(moved, QStringLiteral("numberCell")),
             allTexts(older, QStringLiteral("numberCell")));
    QCOMPARE(allTexts(moved, QStringLiteral("teacherName")),
             allTexts(older, QStringLiteral("teacherName")));
    // Unchanged margins give the pages as they were.
    QCOMPARE(withMargins(older, QMarginsF(5.0, 10.0, 5.0, 10.0)).pages, older.pages);
}

void tst_ReportsLayout::outlineAndTitle_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("withProfile");
    QTest::addColumn<QString>("headingObject"); // the heading box that carries the entry
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("title");

    const QString school = QStringLiteral(" - ثانوية الأمل");
    const QStringList dates{values::formatShortDate(QDate(2024, 6, 2)),
                            values::formatShortDate(QDate(2024, 6, 3))};
    QTest::newRow("teachers: one entry a teacher")
        << int(Kind::Teachers) << true << "teacherName"
        << QStringList{QStringLiteral("أستاذ 1"), QStringLiteral("أستاذ 2")}
        << QStringLiteral("جدول الأساتذة") + school;
    QTest::newRow("classes: one entry a section")
        << int(Kind::Classes) << true << "sectionName"
        << QStringList{QStringLiteral("قسم 1"), QStringLiteral("قسم 2")}
        << QStringLiteral("جداول الأقسام") + school;
    QTest::newRow("general: one entry a date") << int(Kind::General) << true << "dateCell" << dates
                                               << QStringLiteral("الجدول العام") + school;
    QTest::newRow("signatures: one entry a date")
        << int(Kind::Signatures) << true << "dateCell" << dates
        << QStringLiteral("جدول الإمضاءات") + school;
    QTest::newRow("no profile row: the report's name alone")
        << int(Kind::General) << false << "dateCell" << dates << QStringLiteral("الجدول العام");
}

void tst_ReportsLayout::outlineAndTitle() {
    QFETCH(int, kind);
    QFETCH(bool, withProfile);
    QFETCH(QString, headingObject);
    QFETCH(QStringList, entries);
    QFETCH(QString, title);

    ReportRows rows;
    if (withProfile)
        rows.setProfile();
    addTeachers(rows, {2, 3});
    addSections(rows, {2, 3});
    addDates(rows, {2, 3});
    const PreparedReport report = prepare(rows, Kind(kind));

    QCOMPARE(report.title, title);
    QStringList texts;
    for (const OutlineEntry& entry : report.outline()) {
        texts << entry.text;
        // The entry points at its block: the block's first box holding its text lies just
        // below the entry's place on the entry's page.
        const QList<TextBox> boxes = boxesNamed(report.pages[entry.page], headingObject);
        QVERIFY(std::any_of(boxes.begin(), boxes.end(), [&](const TextBox& b) {
            return b.text.contains(entry.text) && b.rect.top() >= entry.top &&
                   b.rect.top() < entry.top + 40.0;
        }));
    }
    QCOMPARE(texts, entries);
}

// Printing some pages only: their outline entries point at the pages as printed.
void tst_ReportsLayout::pageRangeKeepsItsOutline() {
    ReportRows rows;
    rows.setProfile();
    addTeachers(rows, {10, 16, 5, 10, 30});
    const PreparedReport report = prepare(rows, Kind::Teachers);
    QCOMPARE(report.pages.size(), 3);

    const PreparedReport range = report.pageRange(1, 2);

    QCOMPARE(range.pages, report.pages.mid(1, 2));
    QStringList texts;
    for (const OutlineEntry& entry : range.outline()) {
        texts << entry.text;
        QVERIFY(entry.page == 0 || entry.page == 1);
    }
    QCOMPARE(texts, (QStringList{QStringLiteral("أستاذ 3"), QStringLiteral("أستاذ 4"),
                                 QStringLiteral("أستاذ 5")}));
    QCOMPARE(withMargins(range, range.pages[0].margins).pages, range.pages);
}

QTEST_GUILESS_MAIN(tst_ReportsLayout)
#include "tst_reportslayout.moc"
