// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/FieldLink.h"

#include <QCheckBox>

namespace hirasa {

class Interaction;

// A check box over one boolean field of a dataset's current row; a click writes the field.
// While the field holds no value (no row yet, or a new row) the box shows its default.
class BoundCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit BoundCheckBox(QWidget* parent = nullptr);
    void bind(Dataset& dataset, const QString& field, Interaction& interaction);
    const QString& fieldName() const { return m_link.fieldName(); }
    // What the box shows for a field without a value, as the table's default would store it.
    void setDefaultChecked(bool checked);

private:
    void showField();

    FieldLink m_link;
    Interaction* m_interaction = nullptr;
    bool m_defaultChecked = false;
};

} // namespace hirasa
