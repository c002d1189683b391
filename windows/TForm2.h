#pragma once

#include "windows/ActionGuard.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace hirasa {

class DataGrid;
class DBLookupComboBox;
class Interaction;
class Tconn;

// The teachers window: an entry strip (name, specialty from the timetable's subjects, day off,
// add and delete, the teacher count), the grid of all teachers and a hint line.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    // Creating the window runs the subject query afresh and fills the subject lists and the
    // teacher count from it.
    TForm2(Tconn& conn, Interaction& interaction, QWidget* owner = nullptr);

    // The opening sequence of the main window's button: create, show modally, destroy, and
    // close the subject query.
    static void showModal(Tconn& conn, Interaction& interaction, QWidget* owner);

private:
    QLayout* buildEntryStrip();
    void buildGrid();
    void showTeacherCount();
    void addTeacher();
    void deleteTeacher();

    Tconn& m_conn;
    Interaction& m_interaction;
    ActionGuard m_guard;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* Edit1;
    DBLookupComboBox* DBLookupComboBox1;
    QComboBox* ComboBox1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    DataGrid* SMDBGrid1;
    QLabel* Panel1;
};

} // namespace hirasa
