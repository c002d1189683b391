// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/ReportDataset.h"

#include <QHash>
#include <memory>

namespace hirasa::reports {

// The report datasets a template can refer to, by user name. Owns them.
class ReportData {
public:
    ReportDataset& add(std::unique_ptr<ReportDataset> dataset);
    ReportDataset& dataset(const QString& userName) const; // ReportError when unknown

private:
    QHash<QString, std::shared_ptr<ReportDataset>> m_datasets;
};

} // namespace hirasa::reports
