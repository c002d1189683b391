// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/ReportDataset.h"

namespace hirasa {
class Dataset;
}

namespace hirasa::reports {

// A report dataset over one of the data module's datasets, exposing `fields` of it. It moves
// the dataset's cursor but never opens or closes it; a master-detail link of the data module
// narrows a detail dataset by itself.
class DatasetAdapter : public ReportDataset {
public:
    DatasetAdapter(const QString& userName, Dataset& dataset, const QStringList& fields);

    int rowCount() const override;
    void moveTo(int row) override;
    QVariant value(const QString& field) const override;

private:
    Dataset& m_dataset;
};

} // namespace hirasa::reports
