// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Template.h"

#include "reports/ReportData.h"

namespace hirasa::reports {

// Sums the cell widths; a row with no cells has width 0.
double TableRow::width() const {
    double w = 0.0;
    for (const TableCell& c : cells)
        w += c.width;
    return w;
}

QList<QRectF> TableRow::cellRects(double bandWidth) const {
    QList<QRectF> rects;
    // The right edge of the centred row. Cells are then placed leftward, so the first cell is
    // rightmost. Example: band 200 and row 198.2 give right = 199.1, and a first cell of 11.3
    // starts at x = 187.8.
    double right = (bandWidth + width()) / 2.0;
    for (const TableCell& c : cells) {
        rects.append(QRectF(right - c.width, top, c.width, height));
        right -= c.width;
    }
    return rects;
}

// Looks the dataset up by its user name in the report data, then reads the field at its current
// row.
QVariant BeforePrint::value(const QString& dataset, const QString& field) const {
    return m_data.dataset(dataset).value(field);
}

} // namespace hirasa::reports
