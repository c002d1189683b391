#include "reports/PagePainter.h"

#include "reports/ReportError.h"
#include "reports/SaveFile.h"

#include <QHash>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>

namespace hirasa::reports {

namespace {

// Space between a box's edges and its text, as report engines leave it.
constexpr double textInsetX = 0.5;  // mm
constexpr double textInsetY = 0.25; // mm

const QColor silver(192, 192, 192);

class BoxPainter {
public:
    BoxPainter(QPainter& painter, double pixelsPerMm, const QPointF& topLeft)
        : m_painter(painter)
        , m_pixelsPerMm(pixelsPerMm)
        , m_topLeft(topLeft)
        , m_pointScale(pixelsPerMm * 25.4 / painter.device()->logicalDpiY()) {}

    void paint(const TextBox& box) {
        const QRectF r = PagePainter::deviceRect(box.rect, m_pixelsPerMm, m_topLeft);
        if (box.fill == Fill::SilverGradient)
            fillGradient(r);
        if (!box.text.isEmpty())
            paintText(box, r);
        if (box.frameSides != NoSides)
            paintFrame(box, r);
    }

    void paint(const Line& line) {
        QPen pen(Qt::black, line.width * m_pixelsPerMm,
                 line.style == LineStyle::DashDotDot ? Qt::DashDotDotLine : Qt::SolidLine,
                 Qt::FlatCap);
        m_painter.setPen(pen);
        m_painter.drawLine(point(line.from), point(line.to));
    }

private:
    QPointF point(const QPointF& mm) const { return m_topLeft + mm * m_pixelsPerMm; }

    void fillGradient(const QRectF& r) {
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setColorAt(0.0, silver);
        gradient.setColorAt(0.5, Qt::white);
        gradient.setColorAt(1.0, silver);
        m_painter.fillRect(r, gradient);
    }

    // Lines are spaced and placed by the report font's own metrics (Arial, or Liberation Sans
    // with the same metrics), not by the taller ones of the Arabic fallback, so a line of
    // Arabic sits in its box as it would in Arial. What does not fit in the box is cut off.
    void paintText(const TextBox& box, const QRectF& r) {
        const QFont& f = font(box.fontSize, box.bold);
        const QRectF inner = r.adjusted(textInsetX * m_pixelsPerMm, textInsetY * m_pixelsPerMm,
                                        -textInsetX * m_pixelsPerMm, -textInsetY * m_pixelsPerMm);
        QTextLayout layout(box.text, f, m_painter.device());
        QTextOption option((box.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignAbsolute);
        option.setTextDirection(box.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<QTextLine> lines;
        bool tooWide = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(inner.width());
            tooWide = tooWide || line.naturalTextWidth() > inner.width();
            lines.append(line);
        }
        layout.endLayout();

        const QFontMetricsF metrics(f, m_painter.device());
        const double height = lines.size() * metrics.height();
        double top = 0.0;
        if (box.alignment & Qt::AlignBottom)
            top = inner.height() - height;
        else if (!(box.alignment & Qt::AlignTop))
            top = (inner.height() - height) / 2.0;
        for (int i = 0; i < lines.size(); ++i) {
            const double baseline = top + i * metrics.height() + metrics.ascent();
            lines[i].setPosition(QPointF(0.0, baseline - lines[i].ascent()));
        }

        const bool clip = tooWide || top < 0.0 || top + height > inner.height();
        if (clip) {
            m_painter.save();
            m_painter.setClipRect(r, Qt::IntersectClip);
        }
        m_painter.setPen(Qt::black);
        layout.draw(&m_painter, inner.topLeft());
        if (clip)
            m_painter.restore();
    }

    void paintFrame(const TextBox& box, const QRectF& r) {
        m_painter.setPen(
            QPen(Qt::black, box.frameWidth * m_pixelsPerMm, Qt::SolidLine, Qt::SquareCap));
        if (box.frameSides & TopSide)
            m_painter.drawLine(r.topLeft(), r.topRight());
        if (box.frameSides & BottomSide)
            m_painter.drawLine(r.bottomLeft(), r.bottomRight());
        if (box.frameSides & LeftSide)
            m_painter.drawLine(r.topLeft(), r.bottomLeft());
        if (box.frameSides & RightSide)
            m_painter.drawLine(r.topRight(), r.bottomRight());
    }

    const QFont& font(double pointSize, bool bold) {
        const auto key = qMakePair(pointSize, bold);
        auto it = m_fonts.find(key);
        if (it == m_fonts.end())
            it = m_fonts.insert(key, reportFont(pointSize * m_pointScale, bold));
        return *it;
    }

    QPainter& m_painter;
    double m_pixelsPerMm;
    QPointF m_topLeft;
    double m_pointScale;
    QHash<QPair<double, bool>, QFont> m_fonts;
};

// Paints every page on a paged device, setting each page's own size first.
void paintPages(const PreparedReport& report, QPagedPaintDevice& device, QPainter& painter,
                const Progress& progress) {
    const double pixelsPerMm = device.logicalDpiX() / 25.4;
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(pageLayoutFor(report.pages[i]));
            device.newPage();
        }
        PagePainter::paint(painter, report.pages[i], pixelsPerMm);
        if (progress)
            progress(i + 1, int(report.pages.size()));
    }
}

QPageLayout firstPageLayout(const PreparedReport& report) {
    return report.pages.isEmpty()
               ? QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())
               : pageLayoutFor(report.pages.front());
}

} // namespace

QFont reportFont(double pointSize, bool bold) {
    QFont f;
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("Noto Sans Arabic")});
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

QRectF PagePainter::deviceRect(const QRectF& mm, double pixelsPerMm, const QPointF& topLeft) {
    return QRectF(topLeft + mm.topLeft() * pixelsPerMm, mm.size() * pixelsPerMm);
}

void PagePainter::paint(QPainter& painter, const PreparedPage& page, double pixelsPerMm,
                        const QPointF& topLeft) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    BoxPainter boxes(painter, pixelsPerMm, topLeft);
    for (const TextBox& box : page.texts)
        boxes.paint(box);
    for (const Line& line : page.lines)
        boxes.paint(line);
    painter.restore();
}

QPageLayout pageLayoutFor(const PreparedPage& page) {
    const QSizeF portrait(std::min(page.size.width(), page.size.height()),
                          std::max(page.size.width(), page.size.height()));
    const QPageSize a4(QPageSize::A4);
    const QSizeF difference = portrait - a4.size(QPageSize::Millimeter);
    const bool isA4 = qAbs(difference.width()) < 0.5 && qAbs(difference.height()) < 0.5;
    const QPageSize size = isA4 ? a4 : QPageSize(portrait, QPageSize::Millimeter);
    return QPageLayout(size, page.orientation, QMarginsF(), QPageLayout::Millimeter);
}

void printReport(const PreparedReport& report, QPrinter& printer, const Progress& progress) {
    printer.setFullPage(true);
    printer.setPageLayout(firstPageLayout(report));
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(
            QStringLiteral("تعذرت الطباعة على الطابعة %1").arg(printer.printerName()));
    paintPages(report, printer, painter, progress);
    painter.end();
}

void writePdf(const PreparedReport& report, const QString& fileName, const Progress& progress) {
    writeFileSafely(fileName, [&](QIODevice& file) {
        QPdfWriter pdf(&file);
        pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        pdf.setResolution(600);
        pdf.setCreator(QStringLiteral("Hirasa"));
        pdf.setTitle(report.name);
        pdf.setPageLayout(firstPageLayout(report));
        QPainter painter;
        if (!painter.begin(&pdf))
            throw ReportError(QStringLiteral("تعذر إنشاء ملف PDF"));
        paintPages(report, pdf, painter, progress);
        painter.end();
    });
}

} // namespace hirasa::reports
