// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/Sheet.h"

#include <QString>

namespace hirasa::exchange {

// Reads the sheets of an .xlsx workbook, in the order of their tabs, without any spreadsheet
// program: shared and inline strings, numbers, booleans, and dates and times where the cell's
// number format says so; hidden rows are marked. Throws ExchangeError when the file is no
// workbook, is damaged, or exceeds `limits`.
QList<Sheet> readXlsx(const QString& path, const ReadLimits& limits = {});

} // namespace hirasa::exchange
