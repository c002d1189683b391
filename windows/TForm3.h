#pragma once

#include "windows/ActionGuard.h"

#include <QDialog>

class QToolButton;

namespace hirasa {

class DataGrid;
class Interaction;
class Tconn;

// The room window: the room of every class section, typed in the grid; saving copies the rooms
// into the exam rows and closes the window.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    // Creating the window reads the room mapping afresh, so the grid shows the sections of the
    // latest rebuild.
    TForm3(Tconn& conn, Interaction& interaction, QWidget* owner = nullptr);

    // Creates the window for one showing, shows it modally and destroys it when it closes.
    static void showModal(Tconn& conn, Interaction& interaction, QWidget* owner);

private:
    void save();

    Tconn& m_conn;
    ActionGuard m_guard;

    QToolButton* SpeedButton5;
    DataGrid* SMDBGrid1;
};

} // namespace hirasa
