#include "reports/LayoutEngine.h"
#include "reports/PagePainter.h"
#include "reports/Templates.h"
#include "support/ReportRows.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace hirasa;
using namespace hirasa::reports;
using hirasa::test::ReportRows;

class tst_PagePainter : public QObject {
    Q_OBJECT

private slots:
    void inkFollowsAbsoluteAlignment_data();
    void inkFollowsAbsoluteAlignment();
    void arabicTextStartingWithDigitReadsRightToLeft();
    void pdfHasEmbeddedFontsAndReadableText();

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
    rows.addAssignment(QDate(2024, 6, 2), QStringLiteral("08:00 - 10:00"));
    rows.addAssignment(QDate(2024, 6, 3), QStringLiteral("08:00 - 10:00"));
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

    const QString text = run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")})
                             .normalized(QString::NormalizationForm_KC);
    QVERIFY2(text.contains(QStringLiteral("الجدول الإجمالي للحراسة")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("الحارس")), qPrintable(text));
}

QTEST_MAIN(tst_PagePainter)
#include "tst_pagepainter.moc"
