// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/ListFields.h"

namespace hirasa {
class Connection;
}

namespace hirasa::exchange {

// Writes a list to an .xlsx workbook, right to left, with the columns and titles the import
// reads back: texts as text, counts as numbers, dates as date cells. The file is replaced only
// once the new one is complete. Returns the number of rows written; throws ExchangeError.
int exportList(Connection& database, ListKind kind, const QString& path);

} // namespace hirasa::exchange
