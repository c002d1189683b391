// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/ImportPlan.h"

#include <QAbstractTableModel>

namespace hirasa {

// The rows of an import plan as a table: the row's line in the file, its verdict, the value
// of each field and the reasons a row is refused; rows shaded by verdict.
class ImportPlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setPlan(const exchange::ImportPlan& plan);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    exchange::ImportPlan m_plan;
};

} // namespace hirasa
