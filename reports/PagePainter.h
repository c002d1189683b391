// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/PreparedReport.h"

#include <QFont>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace hirasa::reports {

// The report font: Arial where installed, else Liberation Sans (Arial's metrics) for Latin
// and Noto Sans Arabic for Arabic.
QFont reportFont(double pointSize, bool bold = true);

// Draws prepared pages with QPainter. Positions are turned into device pixels as
// mm * pixelsPerMm (for a printer or PDF, its resolution / 25.4; for a preview, times the
// zoom); fonts keep their point sizes scaled to match, so text and boxes grow together.
class PagePainter {
public:
    static void paint(QPainter& painter, const PreparedPage& page, double pixelsPerMm,
                      const QPointF& topLeft = {});
    // The pixel rectangle of a box drawn by paint() (for highlighting a found text).
    static QRectF deviceRect(const QRectF& mm, double pixelsPerMm, const QPointF& topLeft = {});
};

// The page size and orientation of a prepared page, without margins (the layout has them).
QPageLayout pageLayoutFor(const PreparedPage& page);

// Prints every page on its own sheet at its own size; the printer is set up by the caller
// (print dialog) and is switched to full-page mode here.
void printReport(const PreparedReport& report, QPrinter& printer, const Progress& progress = {});

// Writes a PDF through QSaveFile. QPdfWriter always embeds (subsets) the fonts; the text layer
// is then given the letters as stored and the outline becomes bookmarks (finishPdf).
void writePdf(const PreparedReport& report, const QString& fileName, const Progress& progress = {});

} // namespace hirasa::reports
