// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Bounds.h"
#include "widgets/FieldLink.h"

#include <QLineEdit>
#include <optional>

namespace hirasa {

class Interaction;

// A text edit over one field of a dataset's current row, capped at the field's size. What is
// typed is written into the field when editing finishes (Enter, leaving the edit) or when the
// window calls commit() before posting; a value the field cannot hold, or a number outside the
// edit's range, is refused with a message that names the field by its title, and the edit keeps
// the focus and the text for correction.
class BoundEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit BoundEdit(QWidget* parent = nullptr);
    void bind(Dataset& dataset, const QString& field, Interaction& interaction);
    // The range a typed number must keep.
    void setRange(bounds::Range range) { m_range = range; }

    // Writes the typed text into the field; false when it was refused (and reported).
    bool commit();

private:
    void showField(FieldLink::Change change);

    FieldLink m_link;
    Interaction* m_interaction = nullptr;
    std::optional<bounds::Range> m_range;
    bool m_committing = false;
};

} // namespace hirasa
