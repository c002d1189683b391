// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/BoundLookupComboBox.h"

#include "data/Dataset.h"
#include "data/Values.h"

namespace hirasa {

BoundLookupComboBox::BoundLookupComboBox(QWidget* parent)
    : QComboBox(parent) {
    setEditable(false);
    setMaxVisibleItems(20);
}

void BoundLookupComboBox::bind(Dataset& list, const QString& listField) {
    m_list = &list;
    m_listField = listField;
    // Each reset of the list refills the items, so reading the dataset again shows its new rows.
    connect(&list, &Dataset::reset, this, &BoundLookupComboBox::fill);
    fill();
}

void BoundLookupComboBox::fill() {
    // Taken before clear() empties the box; if the refilled list no longer holds it, findText
    // gives -1 and nothing is chosen.
    const QString chosen = currentText();
    QStringList items;
    // With no list, an unknown field or a closed dataset, the box is left empty.
    const int field = m_list ? m_list->fieldIndex(m_listField) : -1;
    if (field >= 0 && m_list->isOpen()) {
        for (int row = 0; row < m_list->recordCount(); ++row)
            items << values::toText(m_list->value(row, field));
    }
    clear();
    addItems(items);
    setCurrentIndex(chosen.isEmpty() ? -1 : findText(chosen));
}

} // namespace hirasa
