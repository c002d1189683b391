// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/PreparedReport.h"

namespace hirasa::reports {

// A sheet as the layout fills it: its size as it lies, its orientation and its margins (mm).
struct PageFrame {
    QSizeF size{210.0, 297.0};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10.0, 10.0, 10.0, 10.0};

    double usableHeight() const { return size.height() - margins.top() - margins.bottom(); }
    // The middle of the space between the side margins, from the sheet's left edge.
    double middle() const { return (margins.left() + size.width() - margins.right()) / 2.0; }
};

PageFrame frameOf(const PreparedPage& page);

// One printed band before it is given a page: its boxes and lines with x as laid out on a sheet
// of `frame` and y from the band's top.
struct BandContent {
    PageFrame frame;
    double height = 0.0;
    bool startNewPage = false;
    int keepTogether = 0; // 0, or this band and the next ones to be begun on one page
    QString outline;      // the block it opens, for the outline; empty for other bands
    QList<TextBox> texts;
    QList<Line> lines;
};

// Puts bands on pages as a banded report does: a band that starts a new page does so unless
// nothing is on the current one yet; one that keeps a group together goes to a fresh page when
// the group does not fit in the space left; a band that does not fit goes to the next page (at
// the top of a page it is placed anyway). Every page gets `margins` and the size of the band
// that opens it; bands keep their place relative to the middle between the side margins, as the
// templates centre their tables and titles there. Without bands the report is one blank page
// of `blank`'s size.
PreparedReport paginate(QList<BandContent> bands, const QMarginsF& margins, const PageFrame& blank);

// The report laid out again on pages with `margins`: every band moves with its boxes and lines,
// to the next page where it no longer fits, so nothing falls off a page. Reports saved without
// their bands (files of the first version) are cut into bands between rows of boxes, each of
// their pages starting a new one.
PreparedReport withMargins(const PreparedReport& report, const QMarginsF& margins);

} // namespace hirasa::reports
