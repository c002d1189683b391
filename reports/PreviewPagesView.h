// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/PreparedReport.h"

#include <QAbstractScrollArea>

#include <optional>
#include <vector>

namespace hirasa::reports {

// The pages of a report one under the other at a zoom, centred, with a gap around each. Only
// the pages in view are drawn, so a report of any length opens at once and costs no more
// memory than its pages' data.
//
// Places are given on the strip of all pages, in pixels from its top-left corner.
class PreviewPagesView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int gap = 16; // px between the pages and around them

    explicit PreviewPagesView(QWidget* parent = nullptr);

    // The report must outlive the view; set it again whenever its pages change.
    void setReport(const PreparedReport* report);
    // 1.0 draws the pages at their real size on the screen.
    void setZoom(double zoom);

    int pageCount() const { return int(m_tops.size()) - 1; }
    QRect pageRect(int page) const;
    // Where a box in mm of `page` lies on the strip.
    QRect boxRect(int page, const QRectF& mm) const;
    // A place on the strip as the viewport shows it now.
    QRect toViewport(const QRect& strip) const;
    // The page at height `y` of the strip (the one below when `y` falls in a gap).
    int pageAt(int y) const;

    // Scrolls the least needed to bring `strip` into view.
    void scrollToShow(const QRect& strip);

    // The box in mm of a page to mark (a found text), or nothing.
    void setHighlight(std::optional<std::pair<int, QRectF>> box);
    std::optional<std::pair<int, QRectF>> highlight() const { return m_highlight; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double pixelsPerMm() const;
    QSize pageSize(int page) const;
    void measure();
    void updateScrollBars();
    QPoint origin() const; // the strip's point at the viewport's top-left corner

    const PreparedReport* m_report = nullptr;
    double m_zoom = 1.0;
    std::vector<int> m_tops{gap}; // each page's top, then the strip's height
    int m_stripWidth = 0;
    std::optional<std::pair<int, QRectF>> m_highlight;
};

} // namespace hirasa::reports
