#pragma once

#include "exchange/Sheet.h"

#include <QString>

namespace hirasa::exchange {

// Reads the first sheet of an .xlsx workbook without any spreadsheet program: shared and
// inline strings, numbers, booleans, and dates and times where the cell's number format says
// so. Throws ExchangeError when the file is no workbook, is damaged, or exceeds `limits`.
Sheet readXlsx(const QString& path, const ReadLimits& limits = {});

} // namespace hirasa::exchange
