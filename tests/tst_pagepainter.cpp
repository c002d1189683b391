// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TimeSlots.h"
#include "reports/LayoutEngine.h"
#include "reports/PagePainter.h"
#include "reports/PdfFinishing.h"
#include "reports/Templates.h"
#include "support/ReportRows.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace hirasa;
using namespace hirasa::reports;
using hirasa::test::ReportRows;

using GlyphTexts = QList<QPair<int, QString>>; // a glyph and the text it stands for

class tst_PagePainter : public QObject {
    Q_OBJECT

private slots:
    void inkFollowsAbsoluteAlignment_data();
    void inkFollowsAbsoluteAlignment();
    void arabicTextStartingWithDigitReadsRightToLeft();
    void textTooLongForItsBoxStartsAtItsBeginning();
    void arabicLettersStandWholeInTheirBox_data();
    void arabicLettersStandWholeInTheirBox();
    void pdfHasEmbeddedFontsAndReadableText();
    void pdfHasTitleAndBookmarks();
    void textLayerMapsFormsToLetters_data();
    void textLayerMapsFormsToLetters();

private:
    static QImage paintedCell(const QString& text, bool rightToLeft);
    static QString run(const QString& program, const QStringList& arguments);
};

void tst_PagePainter::inkFollowsAbsoluteAlignment_data() {
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("inkOnTheRight");

    QTest::newRow("right-to-left, right") << true << int(Qt::AlignRight) << true;
    QTest::newRow("left-to-right, right") << false << int(Qt::AlignRight) << true;
    QTest::newRow("right-to-left, left") << true << int(Qt::AlignLeft) << false;
}

void tst_PagePainter::inkFollowsAbsoluteAlignment() {
    QFETCH(bool, rightToLeft);
    QFETCH(int, alignment);
    QFETCH(bool, inkOnTheRight);

    PreparedPage page;
    page.size = QSizeF(80.0, 20.0);
    TextBox cell;
    cell.rect = QRectF(5.0, 5.0, 70.0, 10.0);
    cell.text = QStringLiteral("الحارس 12");
    cell.fontSize = 12.0;
    cell.alignment = Qt::Alignment(alignment) | Qt::AlignVCenter;
    cell.rightToLeft = rightToLeft;
    page.texts = {cell};

    const double dpi = 300.0;
    const double pixelsPerMm = dpi / 25.4;
    QImage image(QSize(qRound(80 * pixelsPerMm), qRound(20 * pixelsPerMm)), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PagePainter::paint(painter, page, pixelsPerMm);
    }

    int inkLeft = image.width(), inkRight = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
        }
    }
    QVERIFY2(inkRight >= 0, "nothing was drawn");
    const double left = inkLeft / pixelsPerMm, right = (inkRight + 1) / pixelsPerMm;
    const QString where = QStringLiteral("ink from %1 to %2 mm").arg(left).arg(right);
    if (inkOnTheRight) {
        QVERIFY2(right > 75.0 - 1.5 && right <= 75.0, qPrintable(where));
        QVERIFY2(left > 5.0 + 30.0, qPrintable(where));
    } else {
        QVERIFY2(left < 5.0 + 1.5 && left >= 5.0, qPrintable(where));
        QVERIFY2(right < 75.0 - 30.0, qPrintable(where));
    }
}

QImage tst_PagePainter::paintedCell(const QString& text, bool rightToLeft) {
    PreparedPage page;
    page.size = QSizeF(80.0, 20.0);
    TextBox cell;
    cell.rect = QRectF(5.0, 5.0, 70.0, 10.0);
    cell.text = text;
    cell.fontSize = 12.0;
    cell.rightToLeft = rightToLeft;
    page.texts = {cell};
    const double pixelsPerMm = 150.0 / 25.4;
    QImage image(QSize(qRound(80 * pixelsPerMm), qRound(20 * pixelsPerMm)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PagePainter::paint(painter, page, pixelsPerMm);
    return image;
}

// A cell of the default reading order that holds an Arabic section name beginning with a
// digit must not put the digit on the left.
void tst_PagePainter::arabicTextStartingWithDigitReadsRightToLeft() {
    const QString name = QStringLiteral("1 ج م ع ت - 2");
    QCOMPARE(paintedCell(name, false), paintedCell(name, true));
    const QString latin = QStringLiteral("10:00 - 12:00");
    QVERIFY(paintedCell(latin, false) != paintedCell(latin, true));
    // In the one form the reports give it, the range reads from its start in a right-to-left
    // cell as in a left-to-right one.
    const QString shown = timeslots::leftToRight(latin);
    QCOMPARE(paintedCell(shown, true), paintedCell(shown, false));
}

// A text too long for the class schedules' 99 x 6 mm institution box even at the smallest size
// (the 150 characters of the field fit there at 40 %; these are twice as many): it starts with
// its first words at the top of the box, only whole lines are drawn, no ink leaves the box.
void tst_PagePainter::textTooLongForItsBoxStartsAtItsBeginning() {
    const auto painted = [](const QString& text) {
        PreparedPage page;
        page.size = QSizeF(120.0, 30.0);
        TextBox box;
        box.rect = QRectF(10.0, 10.0, 99.0, 6.0);
        box.text = text;
        box.fontSize = 14.0;
        box.alignment = Qt::AlignRight | Qt::AlignVCenter;
        page.texts = {box};
        const double pixelsPerMm = 300.0 / 25.4;
        QImage image(QSize(qRound(120 * pixelsPerMm), qRound(30 * pixelsPerMm)),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PagePainter::paint(painter, page, pixelsPerMm);
        return image;
    };
    const QString name = QStringLiteral(
        "ثانوية الشهيد محمد بن عبد الرحمن المتعددة الاختصاصات للتعليم الثانوي العام والتكنولوجي "
        "بالمقاطعة الإدارية الثانية لولاية الجزائر العاصمة ");
    const QString start = name + name;
    const QImage image = painted(start + QStringLiteral("حي النصر الجديد البليدة الكبرى الشرقية"));
    // Another ending changes nothing drawn: the lines drawn are the first ones.
    QCOMPARE(painted(start + QStringLiteral("شارع الاستقلال الكبير المدية الوسطى الغربية")), image);

    const double pixelsPerMm = 300.0 / 25.4;
    const QRect box =
        QRectF(10.0 * pixelsPerMm, 10.0 * pixelsPerMm, 99.0 * pixelsPerMm, 6.0 * pixelsPerMm)
            .toAlignedRect();
    int inkTop = image.height(), inkBottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 200) {
                QVERIFY2(box.contains(x, y),
                         qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
        }
    }
    // The first line stands at the top, whole; no line is cut at either edge of the box.
    QVERIFY2(inkTop < box.top() + 1.5 * pixelsPerMm, "the text starts at the top of its box");
    QVERIFY2(inkTop > box.top() + 0.1 * pixelsPerMm, "a line is cut at the top of the box");
    QVERIFY2(inkBottom < box.bottom() - 0.1 * pixelsPerMm, "a line is cut at the bottom");
}

void tst_PagePainter::arabicLettersStandWholeInTheirBox_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("height"); // mm, of a box for 14-point text
    for (const char* text : {"بن علي", "يحي", "متوسطة بن علي يحي - البليدة"}) {
        for (const double height : {4.5, 5.0, 6.0})
            QTest::addRow("%s in %.1f mm", text, height) << QString::fromUtf8(text) << height;
    }
}

// A final yeh whose dots the box's edge cut off reads as alef maqsura: "علي" became "على". The
// ink drawn in a tight box has the shape of the ink drawn with room to spare (a smaller text
// is allowed; a cut one is not), and no ink leaves the box.
void tst_PagePainter::arabicLettersStandWholeInTheirBox() {
    QFETCH(QString, text);
    QFETCH(double, height);
    const double pixelsPerMm = 600.0 / 25.4;
    const auto inkIn = [&](double boxHeight) {
        PreparedPage page;
        page.size = QSizeF(100.0, 60.0);
        TextBox box;
        box.rect = QRectF(5.0, 5.0, 90.0, boxHeight);
        box.text = text;
        box.fontSize = 14.0;
        box.alignment = Qt::AlignRight | Qt::AlignVCenter;
        box.rightToLeft = true;
        page.texts = {box};
        QImage image(QSize(qRound(100 * pixelsPerMm), qRound(60 * pixelsPerMm)),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PagePainter::paint(painter, page, pixelsPerMm);
        painter.end();
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(line[x]) < 160)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        const QRectF boxPixels(box.rect.topLeft() * pixelsPerMm, box.rect.size() * pixelsPerMm);
        return std::pair{ink, boxPixels.toAlignedRect().contains(ink)};
    };
    const auto [tight, inside] = inkIn(height);
    const auto [spare, spareInside] = inkIn(40.0);
    QVERIFY(!spare.isEmpty() && spareInside);
    QVERIFY(inside);
    const double tightShape = double(tight.height()) / tight.width();
    const double spareShape = double(spare.height()) / spare.width();
    QVERIFY2(qAbs(tightShape - spareShape) < 0.04 * spareShape,
             qPrintable(QStringLiteral("ink %1x%2 in the box, %3x%4 with room to spare")
                            .arg(tight.width())
                            .arg(tight.height())
                            .arg(spare.width())
                            .arg(spare.height())));
}

QString tst_PagePainter::run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

void tst_PagePainter::pdfHasEmbeddedFontsAndReadableText() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
        QSKIP("poppler-utils is not installed");

    ReportRows rows;
    rows.setProfile();
    rows.addAssignment(QDate(2024, 6, 2), QStringLiteral("08:00 - 10:00"), {}, QStringLiteral("ح1"),
                       QStringLiteral("ليلى الأمين"));
    rows.addAssignment(QDate(2024, 6, 3), QStringLiteral("08:00 - 10:00"), {}, QStringLiteral("ح1"),
                       QStringLiteral("عبد الإله بلقاسم"));
    const Template t = generalScheduleTemplate();
    const PreparedReport report = LayoutEngine(t, rows.data).prepare();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("general.pdf"));
    QList<int> progress;
    writePdf(report, file, [&](int done, int total) { progress << done * 10 + total; });
    QCOMPARE(progress, (QList<int>{12, 22}));

    const QString info = run(QStringLiteral("pdfinfo"), {file});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    QVERIFY2(
        info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts \\(A4\\)"))),
        qPrintable(info));

    const QString fonts = run(QStringLiteral("pdffonts"), {file});
    const QStringList fontLines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY2(!fontLines.isEmpty(), qPrintable(fonts));
    for (const QString& line : fontLines) {
        // name type encoding emb sub uni object ID: the fourth column from the end is "emb".
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(columns.size() >= 7 && columns[columns.size() - 5] == QLatin1String("yes"),
                 qPrintable(line));
    }

    // The text layer holds the letters as stored: found without any normalisation, the
    // ligatures ("الأمل", "الإله", "ليلى") included.
    const QString text = run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    for (const QString& expected :
         {QStringLiteral("الجدول الإجمالي للحراسة"), QStringLiteral("ثانوية الأمل الجزائر"),
          QStringLiteral("الحارس"), QStringLiteral("رياضيات"), QStringLiteral("ليلى الأمين"),
          QStringLiteral("عبد الإله بلقاسم")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n") + text));
    // A range stored with blanks is printed in the one form, which reads from its start.
    QVERIFY2(text.contains(QStringLiteral("08:00-10:00")), qPrintable(text));
}

// The document says what it is, and the outline (a date a page here) becomes bookmarks that
// open each date's page at its heading.
void tst_PagePainter::pdfHasTitleAndBookmarks() {
    if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("qpdf or poppler-utils is not installed");
    ReportRows rows;
    rows.setProfile();
    for (int day = 0; day < 3; ++day)
        rows.addAssignment(QDate(2024, 6, 2 + day), QStringLiteral("08:00 - 10:00"));
    const Template t = generalScheduleTemplate();
    const PreparedReport report = LayoutEngine(t, rows.data).prepare();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("general.pdf"));
    writePdf(report, file);

    const QString info = run(QStringLiteral("pdfinfo"), {file});
    QVERIFY2(info.contains(QStringLiteral("Title:           الجدول العام - ثانوية الأمل\n")),
             qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Subject:         ") + documentSubject()),
             qPrintable(info));

    const QJsonArray outlines =
        QJsonDocument::fromJson(
            run(QStringLiteral("qpdf"),
                {QStringLiteral("--json=2"), QStringLiteral("--json-key=outlines"), file})
                .toUtf8())
            .object()[QStringLiteral("outlines")]
            .toArray();
    QCOMPARE(outlines.size(), 3);
    for (int day = 0; day < 3; ++day) {
        const QJsonObject bookmark = outlines[day].toObject();
        QCOMPARE(bookmark[QStringLiteral("title")].toString(), report.outline()[day].text);
        QCOMPARE(bookmark[QStringLiteral("destpageposfrom1")].toInt(), day + 1);
        // At the top margin: 210 mm - 10 mm from the bottom of the landscape page, in points.
        QCOMPARE(qRound(bookmark[QStringLiteral("dest")].toArray()[3].toDouble()),
                 qRound(200.0 * 72.0 / 25.4));
    }
}

void tst_PagePainter::textLayerMapsFormsToLetters_data() {
    QTest::addColumn<QByteArray>("entries");  // bfchar and bfrange blocks of a ToUnicode map
    QTest::addColumn<GlyphTexts>("expected"); // after rewriting

    using Map = GlyphTexts;
    // Lam final (FEDE), alef final (FE8E), lam-alef isolated (FEFB), lam with alef maksura
    // (FC86), a space and a digit.
    QTest::newRow("a list of forms")
        << QByteArray("1 beginbfrange\n<0001> <0006> [<FEDE> <FE8E> <FEFB> <FC86> <0020> "
                      "<0031>]\nendbfrange\n")
        << Map{{1, QStringLiteral("ل")},  {2, QStringLiteral("ا")}, {3, QStringLiteral("ال")},
               {4, QStringLiteral("ىل")}, {5, QStringLiteral(" ")}, {6, QStringLiteral("1")}};
    QTest::newRow("a range of consecutive forms")
        << QByteArray("1 beginbfrange\n<0010> <0012> <FE8D>\nendbfrange\n")
        << Map{{16, QStringLiteral("ا")}, {17, QStringLiteral("ا")}, {18, QStringLiteral("ب")}};
    QTest::newRow("single entries")
        << QByteArray("2 beginbfchar\n<0003> <FEE3>\n<0004> <0041>\nendbfchar\n")
        << Map{{3, QStringLiteral("م")}, {4, QStringLiteral("A")}};
}

void tst_PagePainter::textLayerMapsFormsToLetters() {
    QFETCH(QByteArray, entries);
    QFETCH(GlyphTexts, expected);
    const QByteArray head = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                            "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    const QByteArray tail = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

    const QByteArray rewritten = toUnicodeWithLetters(head + entries + tail);

    QVERIFY(rewritten.startsWith(head));
    QVERIFY(rewritten.endsWith(tail));
    const QString body = QString::fromLatin1(rewritten.mid(head.size()));
    for (const auto& [glyph, text] : expected) {
        QString hex;
        for (const QChar c : text)
            hex += QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        const QString entry =
            QStringLiteral("<%1> <%2>").arg(glyph, 4, 16, QLatin1Char('0')).arg(hex);
        QVERIFY2(body.contains(entry, Qt::CaseInsensitive), qPrintable(entry + "\n" + body));
    }
    // A map without presentation forms stays as it is.
    const QByteArray latin = head + "1 beginbfrange\n<0001> <0002> <0041>\nendbfrange\n" + tail;
    QCOMPARE(toUnicodeWithLetters(latin), latin);
}

QTEST_MAIN(tst_PagePainter)
#include "tst_pagepainter.moc"
