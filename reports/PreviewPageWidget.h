#pragma once

#include "reports/PreparedReport.h"

#include <QWidget>

#include <optional>

namespace hirasa::reports {

// One page of the preview, drawn at the preview's zoom, with the box of a found text marked.
class PreviewPageWidget : public QWidget {
    Q_OBJECT
public:
    // Shows report.pages[pageIndex]; the report must outlive the widget.
    PreviewPageWidget(const PreparedReport& report, int pageIndex, QWidget* parent = nullptr);

    int pageIndex() const { return m_pageIndex; }
    // 1.0 draws the page at its real size on the screen.
    void setZoom(double zoom);
    // The box in mm to mark, or nothing.
    void setHighlight(std::optional<QRectF> mm);
    std::optional<QRectF> highlight() const { return m_highlight; }
    // Where a box in mm lies on this widget.
    QRect widgetRect(const QRectF& mm) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PreparedPage& page() const { return m_report.pages[m_pageIndex]; }
    double pixelsPerMm() const;

    const PreparedReport& m_report;
    const int m_pageIndex;
    double m_zoom = 1.0;
    std::optional<QRectF> m_highlight;
};

} // namespace hirasa::reports
