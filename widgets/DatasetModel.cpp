// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/DatasetModel.h"

#include "data/Dataset.h"
#include "data/FieldEntry.h"
#include "data/TimeSlots.h"
#include "data/Values.h"
#include "widgets/ActionGuard.h"

namespace hirasa {

// The dataset is held by reference, so it must outlive the model. The connections below turn each
// dataset signal into the model signal a view needs.
DatasetModel::DatasetModel(Dataset& dataset, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_dataset(dataset)
    , m_columns(std::move(columns)) {
    // The two reset signals are paired through m_resetting, so beginResetModel() and
    // endResetModel() stay balanced even when one of them arrives alone.
    connect(&m_dataset, &Dataset::aboutToReset, this, &DatasetModel::datasetAboutToReset);
    connect(&m_dataset, &Dataset::reset, this, &DatasetModel::datasetReset);
    connect(&m_dataset, &Dataset::rowChanged, this, [this](int row) {
        // A row outside 0..rowCount()-1 emits no dataChanged, since index() there would be
        // invalid; for a closed dataset rowCount() is 0, so every row is skipped.
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        // This runs even for a skipped row, so the header still picks up a change of editing
        // state.
        rowIndicatorChanged();
    });
    connect(&m_dataset, &Dataset::currentChanged, this, &DatasetModel::rowIndicatorChanged);
    connect(&m_dataset, &Dataset::stateChanged, this, &DatasetModel::rowIndicatorChanged);
}

// The dataset's index of the column's field name, which is negative when the dataset has no such
// field. data() then shows an empty cell and setData() refuses the write. at() requires a column
// in range.
int DatasetModel::fieldIndex(int column) const {
    return m_dataset.fieldIndex(m_columns.at(column).field);
}

const FieldDef& DatasetModel::fieldOf(int column) const {
    return m_dataset.field(m_columns.at(column).field);
}

// No signal is sent, so only editors created after this call offer the new list.
void DatasetModel::setPickList(int column, const QStringList& values) {
    m_columns[column].pickList = values;
}

void DatasetModel::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
}

// Both flags() and setData() go through this, so either the model's own flag or the dataset's
// makes every cell read-only.
bool DatasetModel::isReadOnly() const {
    return m_readOnly || m_dataset.isReadOnly();
}

// Invalid and null values both give empty text. So in setData() an empty entry in a null cell
// counts as unchanged.
QString DatasetModel::displayText(const FieldDef& field, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QString();
    if (field.type == FieldType::Date)
        return values::formatShortDate(values::toDate(value));
    return values::toText(value);
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: any valid parent has no children. A closed dataset shows no rows.
    return parent.isValid() || !m_dataset.isOpen() ? 0 : m_dataset.rowCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const int field = fieldIndex(index.column());
        if (field < 0)
            return QVariant();
        const FieldDef& def = m_dataset.fields().at(field);
        const QString text = displayText(def, m_dataset.value(index.row(), field));
        // A range in a right-to-left cell reads left to right; the editor gets it bare.
        if (role == Qt::DisplayRole && timeslots::isSlotField(def.name))
            return timeslots::leftToRight(text);
        return text;
    }
    case Qt::TextAlignmentRole:
        // Columns set only the horizontal alignment; every cell is centred vertically.
        return QVariant::fromValue(m_columns.at(index.column()).alignment | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Cleared first, so takeRefusal() never reports a reason left over from an earlier edit.
    m_refusal.clear();
    if (role != Qt::EditRole || isReadOnly() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const int field = fieldIndex(index.column());
    if (field < 0)
        return false;
    const FieldDef& def = m_dataset.fields().at(field);
    const GridColumn& column = m_columns.at(index.column());
    const QString typed = value.toString();
    // The comparison is done in the cell's text form. A date typed exactly as the cell shows it
    // counts as unchanged, even though the dataset stores a date and not text.
    if (displayText(def, m_dataset.value(index.row(), field)) == typed)
        return true; // nothing changed: the row is not put into edit
    // Called from inside Qt's editing machinery, so nothing may be thrown from here.
    QVariant entry;
    try {
        // Parses the typed text by field type and checks it against the column's range. The title
        // is passed so that any error names the column.
        entry = valueFromEntry(def, column.title, typed, column.range);
    } catch (const std::exception& e) {
        m_refusal = ActionGuard::describe(e); // names the column already
        return false;
    }
    try {
        m_dataset.setValue(index.row(), field, entry);
        return true;
    } catch (const std::exception& e) {
        // Reasons from the dataset carry no column name, so it is added here: "<title>: <reason>".
        m_refusal = QStringLiteral("%1: %2").arg(column.title, ActionGuard::describe(e));
    }
    return false;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
            return m_columns.at(section).title;
        return QVariant();
    }
    // Only the current row's section gets an indicator; every other row header is blank.
    if (role != Qt::DisplayRole || section != m_dataset.currentRow())
        return QVariant();
    // The row indicator: the current row, and whether it is being edited or inserted.
    switch (m_dataset.state()) {
    case Dataset::State::Insert:
        return QStringLiteral("*");
    case Dataset::State::Edit:
        return QStringLiteral("I");
    default:
        return QStringLiteral(">");
    }
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && !isReadOnly())
        f |= Qt::ItemIsEditable;
    return f;
}

void DatasetModel::datasetAboutToReset() {
    if (m_resetting)
        return; // a reset whose end never came (the dataset failed part way): keep one open
    m_resetting = true;
    beginResetModel();
}

void DatasetModel::datasetReset() {
    // A reset with no announcement still needs a matching begin before endResetModel().
    if (!m_resetting)
        beginResetModel();
    // The flag is cleared before endResetModel(), so indicator updates raised while views re-read
    // the model are no longer held back.
    m_resetting = false;
    endResetModel();
}

void DatasetModel::rowIndicatorChanged() {
    // Held back during a reset, when the row count may be stale. The whole range is emitted
    // because the old current row must lose its glyph too: a move from row 3 to row 5 redraws
    // both.
    if (!m_resetting && rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

} // namespace hirasa
