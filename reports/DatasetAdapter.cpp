// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/DatasetAdapter.h"

#include "data/Dataset.h"

namespace hirasa::reports {

namespace {

// Looks each requested name up through `dataset.field`, keeping the order of `names`.
QList<FieldDef> fieldDefs(const Dataset& dataset, const QStringList& names) {
    QList<FieldDef> defs;
    for (const QString& name : names)
        defs.append(dataset.field(name));
    return defs;
}

} // namespace

DatasetAdapter::DatasetAdapter(const QString& userName, Dataset& dataset, const QStringList& fields)
    : ReportDataset(userName, fieldDefs(dataset, fields))
    , m_dataset(dataset) {}

int DatasetAdapter::rowCount() const {
    // A closed dataset reports no rows, so a report over it prints no band for it.
    return m_dataset.isOpen() ? m_dataset.recordCount() : 0;
}

void DatasetAdapter::moveTo(int row) {
    m_dataset.moveTo(row);
}

QVariant DatasetAdapter::value(const QString& field) const {
    if (!m_dataset.isOpen() || m_dataset.currentRow() < 0)
        return {};
    const QVariant v = m_dataset.fieldValue(field);
    // A null value comes back as an empty `QVariant`, the same as when no row is current.
    return v.isNull() ? QVariant() : v;
}

} // namespace hirasa::reports
