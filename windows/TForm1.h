#pragma once

#include "windows/ActionGuard.h"

#include <QDialog>
#include <functional>

class QToolButton;

namespace hirasa {

class DataGrid;
class Interaction;
class Tconn;

// The levels window: the levels with their numbers of sections on the right, the exam
// timetable of the current level on the left, and the confirm button that stores what was
// typed and rebuilds the exam rows through the function the main window hands in.
class TForm1 : public QDialog {
    Q_OBJECT
public:
    using Rebuild = std::function<void()>;

    TForm1(Tconn& conn, Interaction& interaction, Rebuild populatePapersTable,
           QWidget* owner = nullptr);

    // Creates the window for one showing, shows it modally and destroys it when it closes.
    static void showModal(Tconn& conn, Interaction& interaction, Rebuild populatePapersTable,
                          QWidget* owner);

private:
    void buildGrids();
    bool commitGrids();
    void addLevel();
    void deleteLevel();
    void addTimetableRow();
    void deleteTimetableRow();
    void confirm();

    Tconn& m_conn;
    Interaction& m_interaction;
    ActionGuard m_guard;
    Rebuild m_populatePapersTable;

    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    DataGrid* SMDBGrid1;
    DataGrid* SMDBGrid2;
};

} // namespace hirasa
