// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportData.h"

#include "reports/ReportError.h"

namespace hirasa::reports {

// Takes the reference before the move, because `dataset` is empty afterwards; a second dataset
// with the same user name replaces the first one in the hash.
ReportDataset& ReportData::add(std::unique_ptr<ReportDataset> dataset) {
    ReportDataset& added = *dataset;
    m_datasets.insert(added.userName(), std::move(dataset));
    return added;
}

// The lookup uses constFind, so an unknown name never adds an empty entry and throws instead.
ReportDataset& ReportData::dataset(const QString& userName) const {
    const auto it = m_datasets.constFind(userName);
    if (it == m_datasets.constEnd())
        throw ReportError(QStringLiteral("مجموعة البيانات %1 غير معروفة للتقرير").arg(userName));
    return **it;
}

} // namespace hirasa::reports
