// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/LayoutEngine.h"
#include "reports/Templates.h"
#include "reports/XlsxExport.h"
#include "reports/XlsxGrid.h"
#include "support/ReportRows.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace hirasa;
using namespace hirasa::reports;
using hirasa::test::ReportRows;

class tst_XlsxExport : public QObject {
    Q_OBJECT

private slots:
    void gridRangesNeverOverlap_data();
    void gridRangesNeverOverlap();
    void workbookLaidOutLikeThePages();
    void longTextFitsItsRow();

private:
    static QString unzipped(const QString& file, const QString& member);
};

namespace {

// Gives every box the same one-letter text, so that only the geometry differs between rows.
TextBox box(double left, double top, double width, double height) {
    TextBox b;
    b.rect = QRectF(left, top, width, height);
    b.text = QStringLiteral("x");
    return b;
}

} // namespace

void tst_XlsxExport::gridRangesNeverOverlap_data() {
    QTest::addColumn<QList<TextBox>>("boxes");
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<int>("placedTexts");
    QTest::addColumn<int>("placedRules");

    QTest::newRow("cells side by side")
        << QList<TextBox>{box(10, 10, 30, 6), box(40, 10, 20, 6), box(60, 10, 25, 6)}
        << QList<Line>{} << 3 << 0;
    QTest::newRow("boxes that overlap")
        << QList<TextBox>{box(10, 10, 50, 10), box(35, 15, 50, 10)} << QList<Line>{} << 2 << 0;
    QTest::newRow("a box inside another")
        << QList<TextBox>{box(10, 10, 80, 20), box(30, 15, 10, 5)} << QList<Line>{} << 1 << 0;
    QTest::newRow("edges a sliver apart")
        << QList<TextBox>{box(10, 10, 30, 6), box(40.2, 10.1, 20, 6), box(10, 16.3, 50.2, 6)}
        << QList<Line>{} << 3 << 0;
    QTest::newRow("a box narrower than the snap")
        << QList<TextBox>{box(10, 10, 30, 6), box(40, 10, 0.2, 6)} << QList<Line>{} << 1 << 0;
    QTest::newRow("a rule between rows and one across a box")
        << QList<TextBox>{box(10, 10, 80, 6), box(10, 20, 80, 6)}
        << QList<Line>{Line{QStringLiteral("dashedRule"), QPointF(12, 17), QPointF(88, 17)},
                       Line{QStringLiteral("crossingRule"), QPointF(12, 22), QPointF(88, 22)}}
        << 2 << 1;
}

void tst_XlsxExport::gridRangesNeverOverlap() {
    QFETCH(QList<TextBox>, boxes);
    QFETCH(QList<Line>, lines);
    QFETCH(int, placedTexts);
    QFETCH(int, placedRules);

    PreparedReport report;
    PreparedPage page;
    page.texts = boxes;
    page.lines = lines;
    // The page is repeated, so the expected counts double, and no range on the second page may
    // share a cell with one on the first.
    report.pages = {page, page}; // the second page's ranges must not meet the first's either
    const XlsxGrid grid(report);

    QList<XlsxGrid::Range> ranges;
    for (const XlsxGrid::Placed& p : grid.texts())
        ranges << p.range;
    for (const XlsxGrid::Rule& r : grid.rules())
        ranges << r.range;
    QCOMPARE(grid.texts().size(), 2 * placedTexts);
    QCOMPARE(grid.rules().size(), 2 * placedRules);
    // Every range must be well formed and lie inside the grid's row and column lists. It must also
    // not intersect any other range, whether text or rule; pairs are compared once each.
    for (int i = 0; i < ranges.size(); ++i) {
        const XlsxGrid::Range& r = ranges[i];
        QVERIFY(r.firstRow <= r.lastRow && r.firstColumn <= r.lastColumn);
        QVERIFY(r.lastRow < grid.rowHeights().size());
        QVERIFY(r.lastColumn < grid.columnWidths().size());
        for (int j = i + 1; j < ranges.size(); ++j)
            QVERIFY2(!r.intersects(ranges[j]),
                     qPrintable(QStringLiteral("ranges %1 and %2").arg(i).arg(j)));
    }
    // No column may shrink below half a unit, even where the snapped edges fall close together.
    for (double w : grid.columnWidths())
        QVERIFY(w >= 0.5);
    // Column 0 is the rightmost: the box furthest right starts there.
    double furthestRight = 0;
    for (const TextBox& b : boxes)
        furthestRight = std::max(furthestRight, b.rect.right());
    // The grid runs right to left: the text placed at column 0 must be the one whose right edge is
    // furthest right, to within half a unit.
    const auto first =
        std::find_if(grid.texts().begin(), grid.texts().end(),
                     [](const XlsxGrid::Placed& p) { return p.range.firstColumn == 0; });
    QVERIFY(first != grid.texts().end());
    QVERIFY(qAbs(first->box->rect.right() - furthestRight) < 0.5);
}

// "unzip -p" prints one archive member to standard output. A timeout after 30 seconds, a missing
// member or a failed start all give an empty string, which callers treat as failure.
QString tst_XlsxExport::unzipped(const QString& file, const QString& member) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

void tst_XlsxExport::workbookLaidOutLikeThePages() {
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("unzip is not installed");

    ReportRows rows;
    rows.setProfile();
    const QDate day(2024, 6, 2);
    // Two assignments on consecutive days. The progress callback's last call must report 2 done of
    // 2, and the sheet must hold exactly one row break.
    rows.addAssignment(day, QStringLiteral("08:00"), QStringLiteral("احتياط"));
    rows.addAssignment(day.addDays(1), QStringLiteral("08:00"));
    const Template t = generalScheduleTemplate();
    const PreparedReport report = LayoutEngine(t, rows.data).prepare();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("general.xlsx"));
    int lastDone = 0, lastTotal = 0;
    writeXlsx(report, file, [&](int done, int total) {
        lastDone = done;
        lastTotal = total;
    });
    QCOMPARE(lastDone, 2);
    QCOMPARE(lastTotal, 2);

    const QString sheet = unzipped(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString strings = unzipped(file, QStringLiteral("xl/sharedStrings.xml"));
    QVERIFY2(!sheet.isEmpty() && !strings.isEmpty(), "not a workbook");
    QVERIFY(sheet.contains(QStringLiteral("rightToLeft=\"1\"")));
    QVERIFY(sheet.contains(QStringLiteral("paperSize=\"9\"")));
    QVERIFY(sheet.contains(QStringLiteral("orientation=\"landscape\"")));
    // fitToPage together with fitToHeight="0" fits the width to one page while letting the height
    // run over as many pages as needed.
    QVERIFY(sheet.contains(QStringLiteral("<rowBreaks count=\"1\"")));
    // Printed as the PDF: every column on the page's width, the sheet named by the report.
    QVERIFY2(sheet.contains(QStringLiteral("<pageSetUpPr fitToPage=\"1\"/>")), qPrintable(sheet));
    QVERIFY(sheet.contains(QStringLiteral("fitToHeight=\"0\"")));
    const QString workbook = unzipped(file, QStringLiteral("xl/workbook.xml"));
    QVERIFY2(workbook.contains(QStringLiteral("<sheet name=\"الجدول العام\"")),
             qPrintable(workbook));

    // The shared strings are collected in table order, so a string's position in this list is the
    // index that cells refer to. The pattern only matches entries holding a single plain <t>
    // element.
    QStringList shared;
    auto items =
        QRegularExpression(QStringLiteral("<si><t[^>]*>(.*?)</t></si>")).globalMatch(strings);
    while (items.hasNext())
        shared << items.next().captured(1);
    // Finds a text's index in the shared table, then the reference of the first cell typed "s"
    // whose value is that index. It returns empty when the text is absent or no cell uses it.
    const auto cellOf = [&](const QString& text) {
        const int index = int(shared.indexOf(text));
        const QRegularExpression cell(
            QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"[^>]*t=\"s\"[^>]*><v>%1</v></c>").arg(index));
        return index < 0 ? QString() : cell.match(sheet).captured(1);
    };

    // The title is merged over the columns its box spans, from its top-left cell.
    const QString titleCell =
        cellOf(QStringLiteral("الجدول الإجمالي للحراسة - الفصل الثالث - 2023/2024"));
    QVERIFY2(!titleCell.isEmpty(), qPrintable(strings));
    // The title must begin a merged range at its own top-left cell.
    QVERIFY2(sheet.contains(QRegularExpression(
                 QStringLiteral("<mergeCell ref=\"%1:[A-Z]+[0-9]+\"/>").arg(titleCell))),
             qPrintable(sheet));
    QVERIFY(!cellOf(QStringLiteral("احتياط")).isEmpty());
    // No merged range of one cell.
    auto merges = QRegularExpression(QStringLiteral("<mergeCell ref=\"([A-Z0-9]+):([A-Z0-9]+)\"/>"))
                      .globalMatch(sheet);
    int mergeCount = 0;
    while (merges.hasNext()) {
        const QRegularExpressionMatch m = merges.next();
        QVERIFY(m.captured(1) != m.captured(2));
        ++mergeCount;
    }
    QVERIFY(mergeCount > 0);
    // The workbook says what it is and that Hirasa wrote it.
    const QString core = unzipped(file, QStringLiteral("docProps/core.xml"));
    QVERIFY2(core.contains(QStringLiteral("<dc:title>الجدول العام - ثانوية الأمل</dc:title>")),
             qPrintable(core));
    QVERIFY2(core.contains(QStringLiteral("<dc:subject>%1</dc:subject>").arg(documentSubject())),
             qPrintable(core));
    const QString app = unzipped(file, QStringLiteral("docProps/app.xml"));
    QVERIFY2(app.contains(QStringLiteral("<Application>Hirasa</Application>")), qPrintable(app));
    QVERIFY2(!app.contains(QStringLiteral("Excel")), qPrintable(app));
    // The date is a typed value (Excel's day number) in a date format.
    const QString serial = QString::number(QDate(1899, 12, 30).daysTo(day));
    QVERIFY2(sheet.contains(QRegularExpression(
                 QStringLiteral("<c r=\"[A-Z]+[0-9]+\" s=\"[0-9]+\"><v>%1</v></c>").arg(serial))),
             qPrintable(sheet));
}

// A level name too long for its cell is given the size at which it fits the row's height, as
// the PDF draws it, instead of running over the rows below in a spreadsheet program.
void tst_XlsxExport::longTextFitsItsRow() {
    // This test needs the unzip tool too, since it reads the styles, sheet and workbook parts
    // back.
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("unzip is not installed");
    PreparedReport report;
    report.title = QStringLiteral("جدول: الأساتذة/الحراس - ثانوية");
    PreparedPage page;
    page.size = QSizeF(297, 420); // A3, as the PDF's paper
    // Both boxes are 6 high. The short 10-point text in a 40-wide box needs no change, while the
    // long 11-point text in a 30-wide box does.
    TextBox shortText = box(10, 10, 40, 6);
    shortText.text = QStringLiteral("رياضيات");
    shortText.fontSize = 10;
    TextBox longText = box(50, 10, 30, 6);
    longText.text = QStringLiteral("أولى جذع مشترك علوم وتكنولوجيا - 1 أولى جذع مشترك آداب");
    longText.fontSize = 11;
    page.texts << shortText << longText;
    report.pages << page;

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("long.xlsx"));
    writeXlsx(report, file);
    const QString styles = unzipped(file, QStringLiteral("xl/styles.xml"));
    QStringList sizes;
    auto found = QRegularExpression(QStringLiteral("<sz val=\"([0-9.]+)\"/>")).globalMatch(styles);
    while (found.hasNext())
        sizes << found.next().captured(1);
    // Size 10 must survive, and some size must fall below 9.9, that is, at least ten percent under
    // the long text's 11 points.
    QVERIFY2(sizes.contains(QStringLiteral("10")), qPrintable(sizes.join(u',')));
    QVERIFY2(std::any_of(sizes.cbegin(), sizes.cend(),
                         [](const QString& size) { return size.toDouble() < 11 * 0.9; }),
             qPrintable(sizes.join(u',')));
    // The page size of 297 by 420 is expected to give paperSize 8 instead of the 9 written for the
    // general schedule.
    QVERIFY(unzipped(file, QStringLiteral("xl/worksheets/sheet1.xml"))
                .contains(QStringLiteral("paperSize=\"8\"")));
    // A sheet name holds none of : / and at most 31 letters.
    QVERIFY(unzipped(file, QStringLiteral("xl/workbook.xml"))
                .contains(QStringLiteral("<sheet name=\"جدول الأساتذةالحراس\"")));
}

QTEST_MAIN(tst_XlsxExport)
#include "tst_xlsxexport.moc"
