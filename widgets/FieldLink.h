// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Dataset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace hirasa {

// What a data-aware control shares: the dataset and field it shows, and a call whenever the
// value it shows may have changed (the cursor moved, the rows were read again, a row was
// written, editing started or ended).
class FieldLink {
public:
    enum class Change { Row, Other };

    void bind(Dataset& dataset, const QString& field, QObject* context,
              std::function<void(Change)> changed);

    Dataset* dataset() const { return m_dataset; }
    const QString& fieldName() const { return m_field; }
    const FieldDef* field() const; // nullptr when unbound or the field is missing
    // The field of the current row; invalid when there is no current row.
    QVariant value() const;
    // The value as a control shows it: empty for null, dates in the short date format.
    QString text() const;
    // True when the field can take a value now (an open, writable dataset).
    bool canWrite() const;

private:
    QPointer<Dataset> m_dataset;
    QString m_field;
};

} // namespace hirasa
