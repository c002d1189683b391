// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/BoundEdit.h"

#include "data/Dataset.h"
#include "data/FieldEntry.h"
#include "widgets/ActionGuard.h"

#include <QScopedValueRollback>

namespace hirasa {

BoundEdit::BoundEdit(QWidget* parent)
    : QLineEdit(parent) {
    // editingFinished comes on Enter and when the edit loses focus; the window may also call
    // commit() itself before posting.
    connect(this, &QLineEdit::editingFinished, this, [this] { commit(); });
}

void BoundEdit::bind(Dataset& dataset, const QString& field, Interaction& interaction) {
    m_interaction = &interaction;
    m_link.bind(dataset, field, this, [this](FieldLink::Change change) { showField(change); });
}

void BoundEdit::showField(FieldLink::Change change) {
    // A write to another field of the row leaves what is being typed here alone.
    if (m_committing || (change == FieldLink::Change::Row && isModified()))
        return;
    const FieldDef* f = m_link.field();
    // Only a text field with a positive size gets a cap; every other field falls back to
    // QLineEdit's default of 32767.
    setMaxLength(f && f->type == FieldType::Text && f->size > 0 ? f->size : 32767);
    setReadOnly(!m_link.canWrite());
    setText(m_link.text());
    setModified(false);
}

bool BoundEdit::commit() {
    if (!isModified() || m_committing || !m_interaction || !m_link.canWrite())
        return true;
    // Set for the whole write, and restored on every return, so a second editingFinished raised
    // when the message box takes the focus returns early instead of reporting twice.
    QScopedValueRollback<bool> committing(m_committing, true);
    Dataset* dataset = m_link.dataset();
    const QString typed = text();
    const bool written = ActionGuard(*m_interaction).run([&] {
        const QString title = fieldTitle(dataset->tableName(), m_link.fieldName());
        dataset->setFieldValue(m_link.fieldName(),
                               valueFromEntry(*m_link.field(), title, typed, m_range));
    });
    // On refusal the typed text and the modified flag stay, so leaving the edit again retries the
    // write.
    if (!written) {
        setFocus();
        return false;
    }
    setText(m_link.text()); // as stored: "  7" reads back as "7"
    setModified(false);
    return true;
}

} // namespace hirasa
