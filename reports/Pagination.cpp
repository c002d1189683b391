// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Pagination.h"

#include <algorithm>
#include <vector>

namespace hirasa::reports {

namespace {

// Rounding slack for comparisons of summed heights, here in fits() and also in stripsOf(), where
// an item whose top lies within it of a strip's bottom begins a new strip.
constexpr double tolerance = 1e-6; // mm; heights add up in floating point

// The pages being filled.
class Pager {
public:
    // Every page gets these margins, whatever margins the frame given to newPage() carries. A page
    // must be opened with newPage() before place(), because place() writes to the last page.
    explicit Pager(const QMarginsF& margins)
        : m_margins(margins) {}

    // Counts bands, not height, so a page holding only a zero-height band is no longer at its top.
    bool atTop() const { return m_bandsOnPage == 0; }
    // Example: on A4 with 10 mm top and bottom margins the usable height is 277 mm; with 270 mm
    // used, a 7 mm band fits and a 7.1 mm band does not.
    bool fits(double height) const {
        return m_used + height <= m_frame.usableHeight() + tolerance;
    }

    void newPage(const PageFrame& frame) {
        PreparedPage page;
        page.size = frame.size;
        page.orientation = frame.orientation;
        page.margins = m_margins;
        m_report.pages.append(page);
        m_frame = frame;
        m_frame.margins = m_margins;
        m_used = 0.0;
        m_bandsOnPage = 0;
    }

    // Moves a band below what the page already holds. Its x shifts by the difference between the
    // middles of the two frames: a band from 210 mm wide, 10/10 side margins (middle 105) put on a
    // page with 20/10 margins (middle 110) moves 5 mm right.
    void place(BandContent&& band) {
        const double top = m_margins.top() + m_used;
        const QPointF shift(m_frame.middle() - band.frame.middle(), top);
        PreparedPage& page = m_report.pages.last();
        for (TextBox& box : band.texts) {
            box.rect.translate(shift);
            page.texts.append(std::move(box));
        }
        for (Line& line : band.lines) {
            line.from += shift;
            line.to += shift;
            page.lines.append(std::move(line));
        }
        // Moving boxes and lines out leaves the lists' sizes unchanged, so the counts recorded
        // here are the band's own. placedBands() later cuts a page's boxes back into bands with
        // these counts.
        m_report.bands.append({int(m_report.pages.size()) - 1, top, band.height,
                               int(band.texts.size()), int(band.lines.size()), band.startNewPage,
                               band.keepTogether, band.outline});
        m_used += band.height;
        ++m_bandsOnPage;
    }

    // Moves the report out; the Pager holds nothing afterwards.
    PreparedReport take() { return std::move(m_report); }

private:
    QMarginsF m_margins;
    PageFrame m_frame;
    double m_used = 0.0;
    int m_bandsOnPage = 0;
    PreparedReport m_report;
};

// The bands of a report as it was laid out, taken back off their pages.
QList<BandContent> placedBands(const PreparedReport& report) {
    // Relies on place() having appended each page's boxes and lines in band order. nextText and
    // nextLine keep, for each page, how many of its boxes and lines earlier bands have taken.
    QList<BandContent> bands;
    bands.reserve(report.bands.size());
    std::vector<qsizetype> nextText(report.pages.size()), nextLine(report.pages.size());
    for (const PlacedBand& placed : report.bands) {
        const PreparedPage& page = report.pages[placed.page];
        // The band keeps the frame, margins included, of the page it was on, so its x positions
        // stay relative to that page's middle, and paginate() centres it again for the new
        // margins.
        BandContent band{frameOf(page),
                         placed.height,
                         placed.startNewPage,
                         placed.keepTogether,
                         placed.outline,
                         page.texts.mid(nextText[placed.page], placed.texts),
                         page.lines.mid(nextLine[placed.page], placed.lines)};
        nextText[placed.page] += placed.texts;
        nextLine[placed.page] += placed.lines;
        for (TextBox& box : band.texts)
            box.rect.translate(0.0, -placed.top);
        for (Line& line : band.lines) {
            line.from.ry() -= placed.top;
            line.to.ry() -= placed.top;
        }
        bands.append(std::move(band));
    }
    return bands;
}

// One box's or line's vertical reach; index points into page.texts when isText, else into
// page.lines.
struct Extent {
    double top = 0.0;
    double bottom = 0.0;
    bool isText = true;
    qsizetype index = 0;
};

// Boxes and lines that reach into one another, from the top of the first to the lowest bottom.
struct Strip {
    double top = 0.0;
    double bottom = 0.0;
    std::vector<Extent> items;
};

std::vector<Strip> stripsOf(const PreparedPage& page) {
    std::vector<Extent> extents;
    for (qsizetype i = 0; i < page.texts.size(); ++i)
        extents.push_back({page.texts[i].rect.top(), page.texts[i].rect.bottom(), true, i});
    for (qsizetype i = 0; i < page.lines.size(); ++i) {
        const Line& l = page.lines[i];
        // A line is stroked to half its width on each side of its path.
        const double half = l.width / 2.0;
        extents.push_back({std::min(l.from.y(), l.to.y()) - half,
                           std::max(l.from.y(), l.to.y()) + half, false, i});
    }
    // Stable, so at equal tops boxes stay before lines and each keeps its page order. Example:
    // boxes at 10–20, 15–30 and 30–40 make strips 10–30 and 30–40, since a box starting at a
    // strip's bottom begins a new one.
    std::stable_sort(extents.begin(), extents.end(),
                     [](const Extent& a, const Extent& b) { return a.top < b.top; });
    std::vector<Strip> strips;
    for (const Extent& e : extents) {
        if (strips.empty() || e.top >= strips.back().bottom - tolerance)
            strips.push_back({e.top, e.bottom, {}});
        strips.back().bottom = std::max(strips.back().bottom, e.bottom);
        strips.back().items.push_back(e);
    }
    return strips;
}

// The bands of one page saved without them: its strips, each reaching down to the next one so
// that the space between them is kept; the first starts a new page.
QList<BandContent> bandsOfPage(const PreparedPage& page) {
    const PageFrame frame = frameOf(page);
    const std::vector<Strip> strips = stripsOf(page);
    if (strips.empty())
        return {BandContent{frame, 0.0, true, 0, {}, {}, {}}}; // a blank page stays one
    QList<BandContent> bands;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        // The first band reaches up to the top margin, so the space above the first strip is kept.
        // Example: margin 10 mm, first strip at 25 mm gives a band from 10 mm, its boxes at y 15.
        const double top = i == 0 ? std::min(strips[0].top, frame.margins.top()) : strips[i].top;
        // The last band ends at its own lowest item; space below it is not kept.
        const double bottom = i + 1 < strips.size() ? strips[i + 1].top : strips[i].bottom;
        BandContent band{frame, bottom - top, i == 0, 0, {}, {}, {}};
        for (const Extent& e : strips[i].items) {
            if (e.isText) {
                band.texts.append(page.texts[e.index]);
                band.texts.last().rect.translate(0.0, -top);
            } else {
                band.lines.append(page.lines[e.index]);
                band.lines.last().from.ry() -= top;
                band.lines.last().to.ry() -= top;
            }
        }
        bands.append(std::move(band));
    }
    return bands;
}

} // namespace

PageFrame frameOf(const PreparedPage& page) {
    return {page.size, page.orientation, page.margins};
}

PreparedReport paginate(QList<BandContent> bands, const QMarginsF& margins,
                        const PageFrame& blank) {
    Pager pager(margins);
    pager.newPage(bands.isEmpty() ? blank : bands.front().frame);
    // heightsBefore[k] is the total height of the first k bands. Example: heights 5, 10, 20 and a
    // keepTogether of 2 on the first band give a group height of heightsBefore[2] -
    // heightsBefore[0] = 15.
    std::vector<double> heightsBefore(bands.size() + 1, 0.0); // for the groups kept together
    for (qsizetype i = 0; i < bands.size(); ++i)
        heightsBefore[i + 1] = heightsBefore[i] + bands[i].height;

    for (qsizetype i = 0; i < bands.size(); ++i) {
        BandContent& band = bands[i];
        // A keepTogether of 0 makes a group of one band; the group is cut short at the last band.
        const qsizetype groupEnd = std::min(i + std::max(band.keepTogether, 1), bands.size());
        if (band.startNewPage && !pager.atTop())
            pager.newPage(band.frame);
        if (band.keepTogether > 0 && !pager.atTop() &&
            !pager.fits(heightsBefore[groupEnd] - heightsBefore[i]))
            pager.newPage(band.frame);
        // A band taller than a whole page is still placed, alone, at the top of a page.
        if (!pager.fits(band.height) && !pager.atTop())
            pager.newPage(band.frame);
        pager.place(std::move(band));
    }
    return pager.take();
}

PreparedReport withMargins(const PreparedReport& report, const QMarginsF& margins) {
    QList<BandContent> bands;
    if (!report.bands.isEmpty()) {
        bands = placedBands(report);
    } else {
        for (const PreparedPage& page : report.pages)
            bands.append(bandsOfPage(page));
    }
    // A report without pages gives its blank page PageFrame's A4 defaults.
    const PageFrame blank = report.pages.isEmpty() ? PageFrame{} : frameOf(report.pages.front());
    PreparedReport laidOut = paginate(std::move(bands), margins, blank);
    // Only name and title are carried over from the old report.
    laidOut.name = report.name;
    laidOut.title = report.title;
    return laidOut;
}

} // namespace hirasa::reports
