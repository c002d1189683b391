// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PagePainter.h"

#include "data/OutputTarget.h"
#include "data/SaveFile.h"
#include "reports/PdfFinishing.h"
#include "reports/ReportError.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QHash>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QTextLayout>

#include <QTextOption>
#include <algorithm>
#include <memory>
#include <unordered_map>

namespace hirasa::reports {

namespace {

// Space between a box's edges and its text, as report engines leave it.
constexpr double textInsetX = 0.5;  // mm
constexpr double textInsetY = 0.25; // mm
// The smallest a text too long for its box is drawn, in percent of its size.
constexpr int smallestPercent = 40;

const QColor silver(192, 192, 192);

class BoxPainter {
public:
    BoxPainter(QPainter& painter, double pixelsPerMm, const QPointF& topLeft)
        : m_painter(painter)
        , m_pixelsPerMm(pixelsPerMm)
        , m_topLeft(topLeft)
        , m_pointScale(pixelsPerMm * 25.4 / painter.device()->logicalDpiY()) {}

    void paintPage(const PreparedPage& page) {
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
        for (const TextBox& box : page.texts)
            paint(box);
        for (const Line& line : page.lines)
            paint(line);
        m_painter.restore();
    }

private:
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

    QPointF point(const QPointF& mm) const { return m_topLeft + mm * m_pixelsPerMm; }

    void fillGradient(const QRectF& r) {
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setColorAt(0.0, silver);
        gradient.setColorAt(0.5, Qt::white);
        gradient.setColorAt(1.0, silver);
        m_painter.fillRect(r, gradient);
    }

    // A text laid out in lines for a width. A line is placed by the report font's own
    // metrics (Arial, or Liberation Sans with the same metrics), not by the taller ones of the
    // Arabic fallback, so a line of Arabic sits in its box as it would in Arial; but its box is
    // as tall as the ink it carries, in whichever face drew each letter, so that the dots below
    // a final yeh or the tail of a noon are never cut off ("بن علي" must not print "بن على").
    struct Lines {
        std::unique_ptr<QTextLayout> layout;
        QList<QTextLine> lines;
        double ascent = 0.0;   // from the top of the block to the first baseline
        double spacing = 0.0;  // from baseline to baseline
        double descent = 0.0;  // below the last baseline
        double inkAbove = 0.0; // how far the ink of any line reaches above its baseline
        double inkBelow = 0.0; // and below it
        bool tooWide = false;
        bool clip = false;   // drawn clipped to the box
        qsizetype drawn = 0; // the first lines, all unless the text is too long for its box

        double height(qsizetype count) const { return ascent + (count - 1) * spacing + descent; }
        double height() const { return height(lines.size()); }
    };

    // How far the ink of a laid-out line reaches above and below its baseline.
    static std::pair<double, double> inkAboveAndBelow(const QTextLine& line) {
        double above = 0.0;
        double below = 0.0;
        const double baseline = line.y() + line.ascent();
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                const QRectF ink = font.boundingRect(glyphs[i]).translated(positions[i]);
                if (ink.isEmpty())
                    continue;
                above = std::max(above, baseline - ink.top());
                below = std::max(below, ink.bottom() - baseline);
            }
        }
        return {above, below};
    }

    Lines layOut(const TextBox& box, double pointSize, double width) {
        const QFont& f = font(pointSize, box.bold);
        Lines result;
        result.layout = std::make_unique<QTextLayout>(box.text, f, m_painter.device());
        QTextOption option((box.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignAbsolute);
        // A cell without its own reading order takes it from its first letter, so an Arabic
        // section name that starts with a digit ("1 ج م ع ت") still reads right to left.
        option.setTextDirection(box.rightToLeft ? Qt::RightToLeft : Qt::LayoutDirectionAuto);
        option.setWrapMode(QTextOption::WordWrap);
        result.layout->setTextOption(option);
        result.layout->beginLayout();
        for (QTextLine line = result.layout->createLine(); line.isValid();
             line = result.layout->createLine()) {
            line.setLineWidth(width);
            result.tooWide = result.tooWide || line.naturalTextWidth() > width;
            result.lines.append(line);
        }
        result.layout->endLayout();

        const QFontMetricsF metrics(f, m_painter.device());
        result.ascent = metrics.ascent();
        result.descent = metrics.descent();
        for (const QTextLine& line : result.lines) {
            const auto [above, below] = inkAboveAndBelow(line);
            result.inkAbove = std::max(result.inkAbove, above);
            result.inkBelow = std::max(result.inkBelow, below);
        }
        if (result.lines.size() > 1) { // lines spaced by their ink, so marks never touch
            result.ascent = std::max(result.ascent, result.inkAbove);
            result.descent = std::max(result.descent, result.inkBelow);
        }
        result.spacing = std::max(metrics.height(), result.ascent + result.descent);
        result.drawn = result.lines.size();
        return result;
    }

    // A text that does not fit its box at its size is drawn smaller, down to 40 % of the size,
    // rather than cut in the middle of its lines. What still does not fit starts at the top of
    // the box with its first words, and only the lines that fit whole are drawn.
    void paintText(const TextBox& box, const QRectF& r) {
        const QRectF inner = r.adjusted(textInsetX * m_pixelsPerMm, textInsetY * m_pixelsPerMm,
                                        -textInsetX * m_pixelsPerMm, -textInsetY * m_pixelsPerMm);
        const Lines& text = fitted(box, r, inner);
        if (text.clip) {
            m_painter.save();
            m_painter.setClipRect(r, Qt::IntersectClip);
        }
        m_painter.setPen(Qt::black);
        for (qsizetype i = 0; i < text.drawn; ++i)
            text.lines[i].draw(&m_painter, inner.topLeft());
        if (text.clip)
            m_painter.restore();
    }

    // The text laid out and placed in its box; the same text in a box of the same size is
    // laid out once (tables repeat dates, periods and roles on every page).
    const Lines& fitted(const TextBox& box, const QRectF& r, const QRectF& inner) {
        const QString key =
            box.text + QChar(0x1f) + QString::number(box.fontSize) + QChar(0x1f) +
            QString::number(r.width()) + QChar(0x1f) + QString::number(r.height()) + QChar(0x1f) +
            QString::number(box.alignment.toInt() | box.bold << 16 | box.rightToLeft << 17);
        const auto known = m_layouts.find(key);
        if (known != m_layouts.end())
            return known->second;

        // One line stands where the report font's metrics put it, moved only as far as its ink
        // needs to stay in the box (the insets included); more lines keep inside the insets.
        const double insetY = inner.top() - r.top();
        const auto fits = [&](const Lines& text) {
            if (text.tooWide)
                return false;
            return text.lines.size() == 1 ? text.inkAbove + text.inkBelow <= r.height()
                                          : text.height() <= inner.height();
        };
        Lines text = layOut(box, box.fontSize, inner.width());
        for (int percent = 95; !fits(text) && percent >= smallestPercent; percent -= 5)
            text = layOut(box, box.fontSize * percent / 100.0, inner.width());

        const bool fitting = fits(text);
        double top = 0.0;
        if (!fitting) {
            while (text.drawn > 1 && text.height(text.drawn) > inner.height())
                --text.drawn;
        } else if (box.alignment & Qt::AlignBottom) {
            top = inner.height() - text.height();
        } else if (!(box.alignment & Qt::AlignTop)) {
            top = (inner.height() - text.height()) / 2.0;
        }
        if (fitting && text.lines.size() == 1) {
            const double baseline = std::clamp(top + text.ascent, text.inkAbove - insetY,
                                               inner.height() + insetY - text.inkBelow);
            top = baseline - text.ascent;
        }
        const double height = text.height(text.drawn);
        for (int i = 0; i < text.lines.size(); ++i) {
            const double baseline = top + text.ascent + i * text.spacing;
            text.lines[i].setPosition(QPointF(0.0, baseline - text.lines[i].ascent()));
        }
        text.clip =
            !fitting || (text.lines.size() > 1 && (top < 0.0 || top + height > inner.height()));
        return m_layouts.emplace(key, std::move(text)).first->second;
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
    std::unordered_map<QString, Lines> m_layouts;
};

// Paints every page on a paged device, setting each page's own size first.
void paintPages(const PreparedReport& report, QPagedPaintDevice& device, QPainter& painter,
                const Progress& progress) {
    BoxPainter boxes(painter, device.logicalDpiX() / 25.4, QPointF());
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(pageLayoutFor(report.pages[i]));
            device.newPage();
        }
        boxes.paintPage(report.pages[i]);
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
    BoxPainter(painter, pixelsPerMm, topLeft).paintPage(page);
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
    checkOutputTarget(fileName); // before the work of drawing the pages
    QByteArray drawn;
    {
        QBuffer buffer(&drawn);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        pdf.setResolution(600);
        pdf.setCreator(QStringLiteral("Hirasa"));
        pdf.setTitle(report.documentTitle());
        pdf.setPageLayout(firstPageLayout(report));
        QPainter painter;
        if (!painter.begin(&pdf))
            throw ReportError(QStringLiteral("تعذر إنشاء ملف PDF"));
        paintPages(report, pdf, painter, progress);
        painter.end();
    }
    writeFileSafely(fileName, finishPdf(drawn, report));
}

} // namespace hirasa::reports
