// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/PreparedReport.h"

#include <QList>

namespace hirasa::reports {

// The cell grid of a prepared report laid out on one right-to-left worksheet: every text box
// becomes a cell or a merged range at the place it has on its page, pages follow one another
// down the sheet. Column 0 is the rightmost, as the sheet reads. No two ranges overlap and no
// range is a single cell marked as merged: a box that would overlap one placed before it
// shrinks to its first free cell, or is left out when none is free.
class XlsxGrid {
public:
    struct Range {
        int firstRow = 0;
        int firstColumn = 0;
        int lastRow = 0;
        int lastColumn = 0;
        bool isSingleCell() const { return firstRow == lastRow && firstColumn == lastColumn; }
        bool intersects(const Range& o) const;
    };
    struct Placed {
        const TextBox* box = nullptr;
        Range range;
    };
    struct Rule { // a line, as the top border of the cells it spans
        const Line* line = nullptr;
        Range range;
    };

    explicit XlsxGrid(const PreparedReport& report);

    const QList<double>& columnWidths() const { return m_columnWidths; } // mm, column 0 first
    const QList<double>& rowHeights() const { return m_rowHeights; }     // mm
    const QList<int>& pageFirstRows() const { return m_pageFirstRows; }
    const QList<Placed>& texts() const { return m_texts; }
    const QList<Rule>& rules() const { return m_rules; }

private:
    void placePage(const PreparedPage& page);

    QList<double> m_columnEdges; // mm from the page's left edge, ascending
    QList<double> m_columnWidths;
    QList<double> m_rowHeights;
    QList<int> m_pageFirstRows;
    QList<Placed> m_texts;
    QList<Rule> m_rules;
};

} // namespace hirasa::reports
