// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Bounds.h"
#include "data/Schema.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <optional>
#include <utility>

namespace hirasa {

class Dataset;

// One column of a grid: the field it shows, its title, width in pixels, the alignment of its
// cells (Qt::AlignLeft is the reading side, so the right in a right-to-left grid), the values
// its cell offers in a drop-down while still accepting typed text, and for a number the range
// a typed value must keep.
struct GridColumn {
    GridColumn(QString field, QString title, int width, Qt::Alignment alignment = Qt::AlignLeft,
               QStringList pickList = {}, std::optional<bounds::Range> range = std::nullopt)
        : field(std::move(field))
        , title(std::move(title))
        , width(width)
        , alignment(alignment)
        , pickList(std::move(pickList))
        , range(range) {}

    QString field;
    QString title;
    int width;
    Qt::Alignment alignment;
    QStringList pickList;
    std::optional<bounds::Range> range;
};

// A table model over a dataset: one row per dataset row (the row being inserted included),
// one column per GridColumn. Cells show and take text: dates in the format values::
// formatShortDate() shows (typed as values::parseShortDate() reads them), numbers in decimal.
// Writing a cell writes the dataset's field; what cannot be taken (a date that is not one, a
// number outside the column's range) or what the dataset refuses is kept as refusal(), naming
// the column by its title, for the view to report.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetModel(Dataset& dataset, QList<GridColumn> columns, QObject* parent = nullptr);

    Dataset& dataset() const { return m_dataset; }
    const GridColumn& column(int column) const { return m_columns.at(column); }
    const FieldDef& fieldOf(int column) const;
    void setPickList(int column, const QStringList& values);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    // Why the last setData() failed (empty when it did not), and forgets it.
    QString takeRefusal() { return std::exchange(m_refusal, QString()); }

    // Text of a value of `field` as a cell shows it: empty for null, dates in the short format.
    static QString displayText(const FieldDef& field, const QVariant& value);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    int fieldIndex(int column) const;
    void datasetAboutToReset();
    void datasetReset();
    void rowIndicatorChanged();

    Dataset& m_dataset;
    QList<GridColumn> m_columns;
    QString m_refusal;
    bool m_readOnly = false;
    bool m_resetting = false;
};

} // namespace hirasa
