// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/XlsxGrid.h"

#include <QVector>

#include <algorithm>

namespace hirasa::reports {

namespace {

// Edges closer than this fall together, so that no sliver of a row or column appears.
constexpr double snap = 0.5; // mm
// A line becomes the top border of a row of this height.
constexpr double ruleRowHeight = 1.0; // mm

// Sorted, snapped edges.
QList<double> snappedEdges(QList<double> edges) {
    // Each edge is compared with the last one kept, not with the one before it, so a run such as
    // 10.0, 10.3, 10.6 keeps 10.0 and 10.6: 10.3 lies 0.3 mm from 10.0 and falls, 10.6 lies 0.6 mm
    // from it and stays.
    std::sort(edges.begin(), edges.end());
    QList<double> kept;
    for (double e : edges) {
        if (kept.isEmpty() || e - kept.last() >= snap)
            kept.append(e);
    }
    return kept;
}

// The index of the kept edge that `value` snapped to.
int edgeIndex(const QList<double>& edges, double value) {
    // Finds the last kept edge at or below value + 0.25 mm: with edges 10.0 and 10.6, value 10.3
    // looks up 10.55 and gets index 0. A value left of every edge gives 0 rather than -1.
    const auto it = std::upper_bound(edges.begin(), edges.end(), value + snap / 2.0);
    return std::max(0, int(it - edges.begin()) - 1);
}

// n edges give n - 1 sizes, left to right; fewer than two edges give none.
QList<double> gaps(const QList<double>& edges) {
    QList<double> sizes;
    for (int i = 1; i < edges.size(); ++i)
        sizes.append(edges[i] - edges[i - 1]);
    return sizes;
}

// Which cells of one page are taken.
class Occupancy {
public:
    // Holds one flag per cell, row by row; any range passed to isFree or take must lie inside rows
    // by columns.
    Occupancy(int rows, int columns)
        : m_columns(columns)
        , m_taken(rows * columns, false) {}

    bool isFree(const XlsxGrid::Range& r) const {
        for (int row = r.firstRow; row <= r.lastRow; ++row) {
            for (int c = r.firstColumn; c <= r.lastColumn; ++c) {
                if (m_taken[row * m_columns + c])
                    return false;
            }
        }
        return true;
    }

    void take(const XlsxGrid::Range& r) {
        for (int row = r.firstRow; row <= r.lastRow; ++row) {
            for (int c = r.firstColumn; c <= r.lastColumn; ++c)
                m_taken[row * m_columns + c] = true;
        }
    }

private:
    int m_columns;
    QVector<bool> m_taken;
};

} // namespace

// Bounds are inclusive on both axes: ranges that share even one cell intersect, ranges that only
// border each other do not.
bool XlsxGrid::Range::intersects(const Range& o) const {
    return firstRow <= o.lastRow && o.firstRow <= lastRow && firstColumn <= o.lastColumn &&
           o.firstColumn <= lastColumn;
}

// Column edges come from every page together, so all pages share one set of columns. The widths
// are reversed so that width 0 is the rightmost gap, as on the right-to-left sheet, while
// m_columnEdges stays ascending from the left.
XlsxGrid::XlsxGrid(const PreparedReport& report) {
    QList<double> xs;
    for (const PreparedPage& page : report.pages) {
        for (const TextBox& t : page.texts)
            xs << t.rect.left() << t.rect.right();
        for (const Line& l : page.lines)
            xs << std::min(l.from.x(), l.to.x()) << std::max(l.from.x(), l.to.x());
    }
    m_columnEdges = snappedEdges(xs);
    m_columnWidths = gaps(m_columnEdges);
    std::reverse(m_columnWidths.begin(), m_columnWidths.end());
    for (const PreparedPage& page : report.pages)
        placePage(page);
}

void XlsxGrid::placePage(const PreparedPage& page) {
    // The top margin is an edge, so the first row starts there; each line adds its y and an edge 1
    // mm below it, giving it a row for its border.
    QList<double> ys{page.margins.top()};
    for (const TextBox& t : page.texts)
        ys << t.rect.top() << t.rect.bottom();
    for (const Line& l : page.lines)
        ys << l.from.y() << l.from.y() + ruleRowHeight;
    const QList<double> rowEdges = snappedEdges(ys);
    const int firstRow = int(m_rowHeights.size());
    // A page with fewer than two edges still takes one row of 1 mm, so every page has a first row
    // to begin at.
    const int rows = std::max(1, int(rowEdges.size()) - 1);
    m_pageFirstRows.append(firstRow);
    m_rowHeights.append(rowEdges.size() > 1 ? gaps(rowEdges) : QList<double>{1.0});

    const int columns = int(m_columnWidths.size());
    Occupancy taken(rows, std::max(1, columns));
    // Columns count from the right: a span [left, right) in mm becomes [first, last] here.
    const auto columnSpan = [&](double left, double right, Range& r) {
        const int l = edgeIndex(m_columnEdges, left);
        const int rt = edgeIndex(m_columnEdges, right);
        // Gap i from the left is column columns - 1 - i. With 4 edges (3 columns) and a span from
        // edge 0 to edge 2: firstColumn = 3 - 2 = 1, lastColumn = 3 - 1 - 0 = 2. Both ends on one
        // edge returns false.
        r.firstColumn = columns - rt;
        r.lastColumn = columns - 1 - l;
        return rt > l;
    };

    for (const TextBox& t : page.texts) {
        Range r;
        r.firstRow = edgeIndex(rowEdges, t.rect.top());
        // Rows lie between edges, so the bottom edge's index minus one is the last row.
        r.lastRow = edgeIndex(rowEdges, t.rect.bottom()) - 1;
        if (!columnSpan(t.rect.left(), t.rect.right(), r) || r.lastRow < r.firstRow)
            continue; // narrower than a column: nothing of it would show
        if (!taken.isFree(r))
            r = Range{r.firstRow, r.firstColumn, r.firstRow, r.firstColumn};
        if (!taken.isFree(r))
            continue;
        taken.take(r);
        // Page rows turn into sheet rows by the page's offset; columns are the same on every page.
        m_texts.append(
            {&t, {r.firstRow + firstRow, r.firstColumn, r.lastRow + firstRow, r.lastColumn}});
    }
    for (const Line& l : page.lines) {
        Range r;
        // Lines are placed after all texts, so a line whose cells already hold text is dropped,
        // not shrunk. An index equal to rows is the bottom edge, which starts no row.
        r.firstRow = r.lastRow = edgeIndex(rowEdges, l.from.y());
        if (r.firstRow >= rows ||
            !columnSpan(std::min(l.from.x(), l.to.x()), std::max(l.from.x(), l.to.x()), r) ||
            !taken.isFree(r))
            continue;
        taken.take(r);
        m_rules.append(
            {&l, {r.firstRow + firstRow, r.firstColumn, r.lastRow + firstRow, r.lastColumn}});
    }
}

} // namespace hirasa::reports
