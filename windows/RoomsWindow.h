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

private:
    void save();

    SchoolData& m_school;
    ActionGuard m_guard;

    QToolButton* saveButton;
    DataGrid* roomsGrid;
};

} // namespace hirasa
