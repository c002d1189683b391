// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/CsvReader.h"
#include "exchange/Sheet.h"

#include <optional>

namespace hirasa::exchange {

// A list file as read: its sheets (one for a CSV file), and for a CSV file the encoding and
// separator used.
struct SheetFile {
    QList<Sheet> sheets;
    std::optional<CsvFormat> csv; // none for a workbook
};

// Reads `path` as an .xlsx workbook or an OpenDocument spreadsheet when it is a zip archive,
// else as CSV in `csvFormat` or, without one, in the format detected. Throws ExchangeError with
// a message for the user when the file cannot be read (saying why it cannot be opened), is an
// old .xls workbook, or holds no row at all.
SheetFile readSheetFile(const QString& path, std::optional<CsvFormat> csvFormat = std::nullopt,
                        const ReadLimits& limits = {});

} // namespace hirasa::exchange
