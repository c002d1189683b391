// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/Sheet.h"

#include <QString>

namespace hirasa::exchange {

// True when the zip archive at `path` is an OpenDocument spreadsheet (.ods).
bool isOdsArchive(const QString& path);

// Reads the sheets of an OpenDocument spreadsheet from its content.xml, with the bounds of an
// .xlsx workbook: repeated rows and cells, covered (merged) cells, float, date, time and
// boolean values, text in paragraphs and spans; hidden and filtered rows are marked. Throws
// ExchangeError when the file is damaged or exceeds `limits`.
QList<Sheet> readOds(const QString& path, const ReadLimits& limits = {});

} // namespace hirasa::exchange
