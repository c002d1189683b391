// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PreviewPagesView.h"

#include "reports/PagePainter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace hirasa::reports {

PreviewPagesView::PreviewPagesView(QWidget* parent)
    : QAbstractScrollArea(parent) {
    // The dark role fills the gaps around the pages, which sets the white pages apart.
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void PreviewPagesView::setReport(const PreparedReport* report) {
    m_report = report;
    // A mark names a page of the previous report, so it is dropped whenever the report changes.
    m_highlight.reset();
    measure();
}

void PreviewPagesView::setZoom(double zoom) {
    m_zoom = zoom;
    measure();
}

double PreviewPagesView::pixelsPerMm() const {
    return viewport()->logicalDpiX() / 25.4 * m_zoom;
}

QSize PreviewPagesView::pageSize(int page) const {
    // This dereferences m_report. measure() only calls it for page indexes below the report's page
    // count, and that count is 0 when no report is set.
    const QRectF mm(QPointF(), m_report->pages[page].size);
    return PagePainter::deviceRect(mm, pixelsPerMm()).toAlignedRect().size();
}

// Each page's top and the strip's size, added up once per report or zoom.
void PreviewPagesView::measure() {
    const int pages = m_report ? int(m_report->pages.size()) : 0;
    // The first top is the gap above page 0, and each page adds its height plus a gap. For
    // example, pages 1000 and 800 px high give {16, 1032, 1848}, where the last value is the
    // strip's height.
    m_tops.assign(1, gap);
    m_tops.reserve(pages + 1);
    int widest = 0;
    for (int i = 0; i < pages; ++i) {
        const QSize size = pageSize(i);
        widest = std::max(widest, size.width());
        m_tops.push_back(m_tops.back() + size.height() + gap);
    }
    // The strip is the widest page plus a gap on each side. Narrower pages are centred within it
    // by pageRect.
    m_stripWidth = widest + 2 * gap;
    updateScrollBars();
    viewport()->update();
}

void PreviewPagesView::updateScrollBars() {
    const QSize view = viewport()->size();
    // The range ends where the strip's bottom meets the view's bottom. It is 0 when the whole
    // strip fits.
    verticalScrollBar()->setRange(0, std::max(0, m_tops.back() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setRange(0, std::max(0, m_stripWidth - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
}

QRect PreviewPagesView::pageRect(int page) const {
    const QSize size = pageSize(page);
    // Each page is centred across the strip, so a narrower page is indented by half the difference
    // in width.
    return QRect(QPoint((m_stripWidth - size.width()) / 2, m_tops[page]), size);
}

QRect PreviewPagesView::boxRect(int page, const QRectF& mm) const {
    return PagePainter::deviceRect(mm, pixelsPerMm())
        .toAlignedRect()
        .translated(pageRect(page).topLeft());
}

// A strip narrower than the view stands in its middle; a wider one scrolls, and in a
// right-to-left view the horizontal bar counts from the strip's right edge.
QPoint PreviewPagesView::origin() const {
    const int viewWidth = viewport()->width();
    const QScrollBar* horizontal = horizontalScrollBar();
    // When the strip is narrower than the view, x comes out negative. With a 1000 px view and an
    // 826 px strip, x is -87, which moves the strip 87 px to the right.
    int x = -(viewWidth - m_stripWidth) / 2;
    // In a right-to-left view, a bar maximum of 300 at value 0 gives x = 300, so the strip's
    // rightmost part is shown first.
    if (m_stripWidth > viewWidth)
        x = isRightToLeft() ? horizontal->maximum() - horizontal->value() : horizontal->value();
    return {x, verticalScrollBar()->value()};
}

QRect PreviewPagesView::toViewport(const QRect& strip) const {
    return strip.translated(-origin());
}

int PreviewPagesView::pageAt(int y) const {
    const auto last = m_tops.end() - 1; // the strip's height
    // The search runs over the page tops without the strip's height. Tracing {16, 1032, 1848}: y =
    // 1020 finds 1032 first, giving page 0, so a gap under a page counts as that page. Any y above
    // 16 also gives page 0. With no pages the range is empty and the result is still 0.
    const auto above = std::upper_bound(m_tops.begin(), last, y);
    return std::max(0, int(above - m_tops.begin()) - 1);
}

void PreviewPagesView::scrollToShow(const QRect& strip) {
    const QSize view = viewport()->size();
    QScrollBar* vertical = verticalScrollBar();
    // The view scrolls vertically only when part of the rect is out of view, and it then centres
    // the rect. QScrollBar clamps the value to its range near the ends.
    if (strip.top() < vertical->value() || strip.bottom() > vertical->value() + view.height())
        vertical->setValue(strip.center().y() - view.height() / 2);
    QScrollBar* horizontal = horizontalScrollBar();
    // flip turns a strip x into a bar value in a right-to-left view. It is the inverse of what
    // origin() does.
    const auto flip = [&](int x) { return isRightToLeft() ? horizontal->maximum() - x : x; };
    const int left = origin().x();
    // The view only scrolls sideways when the strip is wider than the view. Otherwise the strip
    // stays centred and the bar has no range.
    if (m_stripWidth > view.width() && (strip.left() < left || strip.right() > left + view.width()))
        horizontal->setValue(flip(strip.center().x() - view.width() / 2));
}

void PreviewPagesView::setHighlight(std::optional<std::pair<int, QRectF>> box) {
    m_highlight = box;
    viewport()->update();
}

void PreviewPagesView::paintEvent(QPaintEvent* event) {
    if (!m_report)
        return;
    QPainter painter(viewport());
    // The damaged area comes in viewport coordinates and is moved into strip coordinates to choose
    // the pages to draw.
    const QRect shown = event->rect().translated(origin());
    const double perMm = pixelsPerMm();
    // Drawing starts at the page under the top of the damaged area and stops at the first page
    // whose top lies below it. Pages out of view cost nothing.
    for (int page = pageAt(shown.top()); page < pageCount() && m_tops[page] <= shown.bottom();
         ++page) {
        const QRect area = toViewport(pageRect(page));
        painter.fillRect(area, Qt::white);
        // PagePainter draws the page at its viewport position, at the same scale used to size
        // pageRect.
        PagePainter::paint(painter, m_report->pages[page], perMm, area.topLeft());
        if (m_highlight && m_highlight->first == page) {
            const QRect box = toViewport(boxRect(page, m_highlight->second)).adjusted(-2, -2, 2, 2);
            painter.fillRect(box, QColor(255, 220, 0, 90));
            painter.setPen(QPen(QColor(230, 120, 0), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
        }
        painter.setPen(QColor(90, 90, 90));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }
}

void PreviewPagesView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Page sizes depend only on the zoom, not on the view's size. A resize therefore changes only
    // the scroll ranges and page steps, and measure() is not needed.
    updateScrollBars();
}

} // namespace hirasa::reports
