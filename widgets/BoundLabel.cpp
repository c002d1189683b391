// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/BoundLabel.h"

namespace hirasa {

BoundLabel::BoundLabel(QWidget* parent)
    : QLabel(parent) {}

void BoundLabel::bind(Dataset& dataset, const QString& field) {
    // Every change, of row or field, rewrites the whole text from the link's current value.
    m_link.bind(dataset, field, this, [this](FieldLink::Change) { setText(m_link.text()); });
}

} // namespace hirasa
