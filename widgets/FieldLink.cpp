// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/FieldLink.h"

#include "data/Dataset.h"
#include "widgets/DatasetModel.h"

namespace hirasa {

void FieldLink::bind(Dataset& dataset, const QString& field, QObject* context,
                     std::function<void(Change)> changed) {
    m_dataset = &dataset;
    m_field = field;
    auto other = [changed] { changed(Change::Other); };
    QObject::connect(&dataset, &Dataset::reset, context, other);
    QObject::connect(&dataset, &Dataset::currentChanged, context, other);
    // Starting to edit the current row shows the same values, so it is a change of the row,
    // which leaves alone what a control holds typed and not yet written.
    QObject::connect(&dataset, &Dataset::stateChanged, context, [changed](Dataset::State state) {
        changed(state == Dataset::State::Edit ? Change::Row : Change::Other);
    });
    QObject::connect(&dataset, &Dataset::rowChanged, context, [this, changed](int row) {
        if (m_dataset && row == m_dataset->currentRow())
            changed(Change::Row);
    });
    changed(Change::Other);
}

const FieldDef* FieldLink::field() const {
    if (!m_dataset)
        return nullptr;
    const int i = m_dataset->fieldIndex(m_field);
    return i < 0 ? nullptr : &m_dataset->fields().at(i);
}

QVariant FieldLink::value() const {
    if (!m_dataset || !m_dataset->isOpen() || m_dataset->currentRow() < 0)
        return QVariant();
    return m_dataset->value(m_dataset->currentRow(), m_dataset->fieldIndex(m_field));
}

QString FieldLink::text() const {
    const FieldDef* f = field();
    return f ? DatasetModel::displayText(*f, value()) : QString();
}

bool FieldLink::canWrite() const {
    return m_dataset && m_dataset->isOpen() && !m_dataset->isReadOnly() && field();
}

} // namespace hirasa
