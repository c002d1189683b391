// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

namespace hirasa {

// The cell editor of a column with a pick list: an editable drop-down that still takes any
// typed text. Its value changes only when the user picks an entry from the open list or types:
// Up, Down, Page Up, Page Down and the mouse wheel on the closed editor go to the grid (which
// moves between rows), and Alt+Down or F4 opens the list on the entry the cell holds.
class PickListEditor : public QComboBox {
    Q_OBJECT
public:
    PickListEditor(const QStringList& entries, QWidget* parent = nullptr);

    // Shows `text`, with the list's matching entry (if any) as the one the list opens on.
    void setValue(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace hirasa
