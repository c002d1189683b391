// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/MemoryDataset.h"

#include "reports/ReportError.h"

namespace hirasa::reports {

void MemoryDataset::addRow(const QVariantList& values) {
    // Each row must hold one value per field, in field order. Adding a row drops the cached
    // visible rows.
    Q_ASSERT(values.size() == fields().size());
    m_rows.append(values);
    m_visibleValid = false;
}

void MemoryDataset::setMaster(const ReportDataset* master, const QString& masterField,
                              const QString& detailField) {
    m_master = master;
    m_masterField = masterField;
    m_detailColumn = -1;
    // `detailField` must name a field. If several fields share that name, the last one wins.
    for (int i = 0; i < fields().size(); ++i) {
        if (fields()[i].name == detailField)
            m_detailColumn = i;
    }
    Q_ASSERT(m_detailColumn >= 0);
    m_visibleValid = false;
}

const QVector<int>& MemoryDataset::visibleRows() const {
    // The visible rows are cached per master key. They are rebuilt only when the master's current
    // value of `m_masterField` differs from the last key, for example when the master moves from
    // section 3 to section 4. Without a master, every row is visible.
    const QVariant key = m_master ? m_master->value(m_masterField) : QVariant();
    if (m_visibleValid && key == m_visibleKey)
        return m_visible;
    m_visible.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!m_master || m_rows[i][m_detailColumn] == key)
            m_visible.append(i);
    }
    m_visibleKey = key;
    m_visibleValid = true;
    return m_visible;
}

int MemoryDataset::rowCount() const {
    return int(visibleRows().size());
}

void MemoryDataset::moveTo(int row) {
    // The row is not range-checked here. `value` returns an empty `QVariant` for a row outside the
    // visible rows.
    m_current = row;
}

QVariant MemoryDataset::value(const QString& field) const {
    const QVector<int>& rows = visibleRows();
    if (m_current < 0 || m_current >= rows.size())
        return {};
    for (int i = 0; i < fields().size(); ++i) {
        if (fields()[i].name == field)
            return m_rows[rows[m_current]][i];
    }
    // An unknown field throws only when a valid row is current; otherwise the empty result above
    // comes first.
    throw ReportError(QStringLiteral("الحقل %1 غير موجود في %2").arg(field, userName()));
}

} // namespace hirasa::reports
