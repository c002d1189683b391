// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/ActionGuard.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace hirasa {

class DataGrid;
class BoundLookupComboBox;
class Interaction;
class SchoolData;

// The teachers window: an entry strip (name, specialty from the timetable's subjects, day off,
// add and delete, the teacher count), the grid of all teachers and a hint line.
class TeachersWindow : public QDialog {
    Q_OBJECT
public:
    // Creating the window runs the subject query afresh and fills the subject lists and the
    // teacher count from it.
    TeachersWindow(SchoolData& school, Interaction& interaction, QWidget* owner = nullptr);

    // The opening sequence of the main window's button: create, show modally, destroy, and
    // close the subject query.
    static void showModal(SchoolData& school, Interaction& interaction, QWidget* owner);

    // Closing stores the grid's pending edit (or, refused, asks whether to drop it).
    void reject() override;

protected:
    // Return in the entry strip adds the teacher typed there.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLayout* buildEntryStrip();
    void buildGrid();
    void showTeacherCount();
    void addTeacher();
    void deleteTeacher();

    SchoolData& m_school;
    Interaction& m_interaction;
    ActionGuard m_guard;

    QLabel* specialtyLabel;
    QLabel* nameLabel;
    QLabel* dayOffLabel;
    QLabel* teacherCount;
    QLineEdit* nameEdit;
    BoundLookupComboBox* specialtyBox;
    QComboBox* dayOffBox;
    QToolButton* addButton;
    QToolButton* deleteButton;
    DataGrid* teachersGrid;
    QLabel* specialtyHint;
};

} // namespace hirasa
