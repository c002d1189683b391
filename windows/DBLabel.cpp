/*
 * A QLabel whose text is refreshed from the bound dataset field whenever FieldLink reports a
 * change.
 */
#include "windows/DBLabel.h"

namespace hirasa {

DBLabel::DBLabel(QWidget* parent)
    : QLabel(parent) {}

void DBLabel::bind(Dataset& dataset, const QString& field) {
    m_link.bind(dataset, field, this, [this](FieldLink::Change) { setText(m_link.text()); });
}

} // namespace hirasa
