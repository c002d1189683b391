#pragma once

#include "widgets/FieldLink.h"

#include <QCheckBox>

namespace hirasa {

class Interaction;

// A check box over one boolean field of a dataset's current row; a click writes the field.
class BoundCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit BoundCheckBox(QWidget* parent = nullptr);
    void bind(Dataset& dataset, const QString& field, Interaction& interaction);

private:
    void showField();

    FieldLink m_link;
    Interaction* m_interaction = nullptr;
};

} // namespace hirasa
