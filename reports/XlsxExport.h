// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/PreparedReport.h"

namespace hirasa::reports {

// Writes the prepared pages as an .xlsx workbook laid out like the pages: one right-to-left
// worksheet, A4, landscape when the pages are, the pages' margins, a page break before every
// page, merged cells at the boxes' places with their font, alignment, frame and fill (the
// silver gradient as solid silver), numbers and dates as typed values, the lines as dash-dot-dot
// borders. The file is written through QSaveFile.
void writeXlsx(const PreparedReport& report, const QString& fileName,
               const Progress& progress = {});

} // namespace hirasa::reports
