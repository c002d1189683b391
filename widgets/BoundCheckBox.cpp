// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/BoundCheckBox.h"

#include "data/Dataset.h"
#include "data/Values.h"
#include "widgets/ActionGuard.h"

namespace hirasa {

BoundCheckBox::BoundCheckBox(QWidget* parent)
    : QCheckBox(parent) {
    // Qt has already flipped the box when clicked arrives, so a refused write calls showField to
    // put it back to what the field really holds.
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        // Before bind, or while the field cannot be written, a click changes only the box and
        // writes nothing.
        if (!m_interaction || !m_link.canWrite())
            return;
        Dataset* dataset = m_link.dataset();
        if (!ActionGuard(*m_interaction).run([&] {
                dataset->setFieldValue(m_link.fieldName(), checked);
            }))
            showField();
    });
}

void BoundCheckBox::bind(Dataset& dataset, const QString& field, Interaction& interaction) {
    m_interaction = &interaction;
    m_link.bind(dataset, field, this, [this](FieldLink::Change) { showField(); });
}

// Shown at once, so a field that is still null takes the new default without waiting for a change.
void BoundCheckBox::setDefaultChecked(bool checked) {
    m_defaultChecked = checked;
    showField();
}

void BoundCheckBox::showField() {
    setEnabled(m_link.canWrite());
    const QVariant value = m_link.value();
    // A null value shows m_defaultChecked rather than being converted, which keeps a new row's box
    // in step with what the table would store.
    setChecked(value.isNull() ? m_defaultChecked : values::toBool(value));
}

} // namespace hirasa
