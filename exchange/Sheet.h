// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace hirasa::exchange {

// One row of a sheet that holds something. Cells are QString, double, bool, QDate, QTime or
// QDateTime, an invalid QVariant where the cell is empty.
struct SheetRow {
    int line = 0; // the row's number in the file, 1 for the first
    QList<QVariant> cells;
    bool hidden = false; // hidden in the workbook (a filtered or folded row)
};

// The rows of a sheet or CSV file that hold something, in file order.
struct Sheet {
    QString name; // the sheet's tab; empty for a CSV file
    QList<SheetRow> rows;
};

// What reading a file may take at most, so that a hostile file is refused in bounded memory
// and time. Cells beyond the last column are left out.
struct ReadLimits {
    qint64 maxPartBytes = 32 * 1024 * 1024; // one part of a workbook, or a CSV file
    int maxRows = 50000;
    int maxColumns = 256;
    int maxSharedStrings = 1000000;
    int maxSheets = 64;
    // The cells kept from one file: four times the file, at least 64 MiB (a list of 50,000
    // short rows takes some 20 MiB), at most 128 MiB, so that with the file itself and its
    // decoded text a reading stays well within 256 MiB.
    qint64 minCellBytes = 64 * 1024 * 1024;
    qint64 maxCellBytes = 128 * 1024 * 1024;
    // A row number past the last one a spreadsheet program has.
    int maxRowNumber = 1048576;

    qint64 cellBytesFor(qint64 fileBytes) const;
};

// Counts what the cells kept from a file take in memory and refuses the file once they pass
// their bound, so that a wide file is refused before it fills the memory.
class CellBudget {
public:
    explicit CellBudget(qint64 maxBytes)
        : m_left(maxBytes) {}
    // Throws ExchangeError when keeping the text of `cell`, or a row of `cells` cells, passes
    // the bound.
    void charge(const QVariant& cell);
    void chargeRow(qsizetype cells);

private:
    void spend(qint64 bytes);
    qint64 m_left;
};

// The row of `sheet` holding something at `line`, kept when it holds anything: the one place
// where rows are added, so that the row bound and the cell budget hold for every reader.
void keepRow(Sheet& sheet, SheetRow&& row, const ReadLimits& limits, CellBudget& budget);

} // namespace hirasa::exchange
