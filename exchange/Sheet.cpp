// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/Sheet.h"

#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTexts.h"

namespace hirasa::exchange {

// A 10 MiB file gives 64 MiB (raised from 40); a 40 MiB file gives 128 MiB (cut from 160).
qint64 ReadLimits::cellBytesFor(qint64 fileBytes) const {
    return qBound(minCellBytes, fileBytes * 4, maxCellBytes);
}

// The charge is taken first, so reaching exactly zero passes and the next byte throws.
void CellBudget::spend(qint64 bytes) {
    m_left -= bytes;
    if (m_left < 0)
        throw ExchangeError(texts::partTooLarge());
}

void CellBudget::charge(const QVariant& cell) {
    if (cell.typeId() == QMetaType::QString)
        spend(48 + 2 * qint64(cell.toString().size())); // the text's own block, as allocated
}

void CellBudget::chargeRow(qsizetype cells) {
    spend(qint64(sizeof(SheetRow)) + qint64(cells) * qint64(sizeof(QVariant)));
}

// Empty rows go uncharged. Capacity is charged because resize may allocate more slots than it
// fills.
void keepRow(Sheet& sheet, SheetRow&& row, const ReadLimits& limits, CellBudget& budget) {
    if (row.cells.isEmpty())
        return;
    if (sheet.rows.size() >= limits.maxRows)
        throw ExchangeError(texts::tooManyRows(limits.maxRows));
    budget.chargeRow(row.cells.capacity());
    sheet.rows << std::move(row);
}

} // namespace hirasa::exchange
