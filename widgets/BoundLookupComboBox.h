// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Dataset.h"

#include <QComboBox>
#include <QPointer>

namespace hirasa {

// A choice list filled from one field of every row of a (query) dataset, refilled whenever the
// dataset is read again. It is bound to no field: its text is the value chosen, empty until
// the user chooses one.
class BoundLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit BoundLookupComboBox(QWidget* parent = nullptr);
    void bind(Dataset& list, const QString& listField);
    QString text() const { return currentText(); }

private:
    void fill();

    QPointer<Dataset> m_list;
    QString m_listField;
};

} // namespace hirasa
