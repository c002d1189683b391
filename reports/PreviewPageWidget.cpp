/*
 * Draws one page of a prepared report at a zoom, sized to fit that page exactly, with an optional
 * marked box. The fixed size is the page's size in mm converted at the screen's logical DPI times
 * the zoom, and it is recomputed on every zoom change. paintEvent fills white, then draws the page
 * through PagePainter, then the mark, then a grey border.
 */
#include "reports/PreviewPageWidget.h"

#include "reports/PagePainter.h"

#include <QPaintEvent>
#include <QPainter>

namespace hirasa::reports {

PreviewPageWidget::PreviewPageWidget(const PreparedReport& report, int pageIndex, QWidget* parent)
    : QWidget(parent)
    , m_report(report)
    , m_pageIndex(pageIndex) {
    setFixedSize(sizeHint());
}

void PreviewPageWidget::setZoom(double zoom) {
    m_zoom = zoom;
    setFixedSize(sizeHint());
    update();
}

void PreviewPageWidget::setHighlight(std::optional<QRectF> mm) {
    m_highlight = mm;
    update();
}

double PreviewPageWidget::pixelsPerMm() const {
    // There are 25.4 mm to the inch. At 96 dpi and zoom 1.0 this gives about 3.78 px per mm, so a
    // 210 mm wide page is about 794 px wide.
    return logicalDpiX() / 25.4 * m_zoom;
}

QRect PreviewPageWidget::widgetRect(const QRectF& mm) const {
    return PagePainter::deviceRect(mm, pixelsPerMm()).toAlignedRect();
}

QSize PreviewPageWidget::sizeHint() const {
    return widgetRect(QRectF(QPointF(), page().size)).size();
}

void PreviewPageWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(event->rect(), Qt::white);
    PagePainter::paint(painter, page(), pixelsPerMm());
    if (m_highlight) {
        // The box is grown by 2 px on each side, so the 2 px outline sits around the found text
        // instead of over it.
        const QRect box = widgetRect(*m_highlight).adjusted(-2, -2, 2, 2);
        painter.fillRect(box, QColor(255, 220, 0, 90));
        painter.setPen(QPen(QColor(230, 120, 0), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
    painter.setPen(QColor(90, 90, 90));
    // The rect is shrunk by one pixel so the right and bottom lines fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace hirasa::reports
