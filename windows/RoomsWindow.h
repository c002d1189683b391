// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/ActionGuard.h"

#include <QDialog>

class QToolButton;

namespace hirasa {

class DataGrid;
class Interaction;
class SchoolData;

// The room window: the room of every class section, typed in the grid; saving copies the rooms
// into the exam rows and closes the window.
class RoomsWindow : public QDialog {
    Q_OBJECT
public:
    // Creating the window reads the room mapping afresh, so the grid shows the sections of the
    // latest rebuild.
    RoomsWindow(SchoolData& school, Interaction& interaction, QWidget* owner = nullptr);

    // Creates the window for one showing, shows it modally and destroys it when it closes.
    static void showModal(SchoolData& school, Interaction& interaction, QWidget* owner);

    // Closing by the frame stores the rooms typed, as saving does.
    void reject() override;

private:
    void save();
    bool storeRooms();

    SchoolData& m_school;
    Interaction& m_interaction;
    ActionGuard m_guard;

    QToolButton* saveButton;
    DataGrid* roomsGrid;
};

} // namespace hirasa
