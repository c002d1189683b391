// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/PreparedReport.h"

#include <QByteArray>

namespace hirasa::reports {

// A ToUnicode map (the text layer of an embedded font) with every Arabic presentation form
// (U+FB50 to U+FDFF, U+FE70 to U+FEFF) replaced by the letters it is a form of: the final
// form of lam by lam, lam-alef by lam and alef. QPdfWriter maps each shaped glyph to the
// first code point that reaches it in the font, which for Arabic is a presentation form, so
// that a search for a name as it is stored finds nothing. A map without presentation forms is
// returned as it is.
QByteArray toUnicodeWithLetters(const QByteArray& cmap);

// Finishes a PDF that QPdfWriter wrote for `report`, leaving its pages as they are: the text
// layer holds the letters as stored, the report's outline becomes bookmarks that open at each
// block, and the document's subject is set. ReportError when the PDF cannot be read.
QByteArray finishPdf(const QByteArray& pdf, const PreparedReport& report);

} // namespace hirasa::reports
