// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/ReportDataset.h"

#include <QVector>

namespace hirasa::reports {

// Rows held in memory, in the order given; values are listed in the order of the fields.
// Feeds layouts without a database. As a detail it shows the rows whose `detailField` equals
// the master's current `masterField`.
class MemoryDataset : public ReportDataset {
public:
    using ReportDataset::ReportDataset;

    void addRow(const QVariantList& values);
    void setMaster(const ReportDataset* master, const QString& masterField,
                   const QString& detailField);

    int rowCount() const override;
    void moveTo(int row) override;
    QVariant value(const QString& field) const override;

private:
    const QVector<int>& visibleRows() const;

    QVector<QVariantList> m_rows;
    const ReportDataset* m_master = nullptr;
    QString m_masterField;
    int m_detailColumn = -1;
    int m_current = 0;
    mutable QVector<int> m_visible;
    mutable QVariant m_visibleKey;
    mutable bool m_visibleValid = false;
};

} // namespace hirasa::reports
