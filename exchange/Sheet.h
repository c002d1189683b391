#pragma once

#include <QList>
#include <QVariant>

namespace hirasa::exchange {

// One row of a sheet that holds something. Cells are QString, double, bool, QDate, QTime or
// QDateTime, an invalid QVariant where the cell is empty.
struct SheetRow {
    int line = 0; // the row's number in the file, 1 for the first
    QList<QVariant> cells;
};

// The rows of a sheet or CSV file that hold something, in file order; the first is the header.
struct Sheet {
    QList<SheetRow> rows;
};

// What reading a file may take at most, so that a hostile file is refused in bounded memory
// and time. Cells beyond the last column are left out.
struct ReadLimits {
    qint64 maxPartBytes = 32 * 1024 * 1024; // one part of a workbook, or a CSV file
    int maxRows = 50000;
    int maxColumns = 256;
    int maxSharedStrings = 1000000;
};

} // namespace hirasa::exchange
