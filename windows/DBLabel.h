#pragma once

#include "windows/FieldLink.h"

#include <QLabel>

namespace hirasa {

// A label showing one field of a dataset's current row, following the cursor and every change.
class DBLabel : public QLabel {
    Q_OBJECT
public:
    explicit DBLabel(QWidget* parent = nullptr);
    void bind(Dataset& dataset, const QString& field);

private:
    FieldLink m_link;
};

} // namespace hirasa
