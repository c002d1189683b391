// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/FieldLink.h"

#include <QLabel>

namespace hirasa {

// A label showing one field of a dataset's current row, following the cursor and every change.
class BoundLabel : public QLabel {
    Q_OBJECT
public:
    explicit BoundLabel(QWidget* parent = nullptr);
    void bind(Dataset& dataset, const QString& field);

private:
    FieldLink m_link;
};

} // namespace hirasa
