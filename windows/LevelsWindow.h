// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/ActionGuard.h"

#include <QDialog>
#include <functional>

class QToolButton;

namespace hirasa {

class DataGrid;
class Interaction;
class SchoolData;

// The levels window: the levels with their numbers of sections on the right, the exam
// timetable of the current level on the left, and the confirm button that stores what was
// typed and rebuilds the exam rows through the function the main window hands in. Before the
// rebuild it offers to delete timetable rows whose level is gone and to rewrite the timetable's
// slots into the one stored form. Closing it without confirming stores what is pending and
// offers the rebuild when the exam rows no longer match.
class LevelsWindow : public QDialog {
    Q_OBJECT
public:
    using Rebuild = std::function<void()>;

    LevelsWindow(SchoolData& school, Interaction& interaction, Rebuild populatePapersTable,
                 QWidget* owner = nullptr);

    // Creates the window for one showing, shows it modally and destroys it when it closes.
    static void showModal(SchoolData& school, Interaction& interaction, Rebuild populatePapersTable,
                          QWidget* owner);

    // Closing stores what is pending; when the exam rows no longer match the levels and the
    // timetable, it asks whether to rebuild them now.
    void reject() override;

private:
    void buildGrids();
    bool commitGrids();
    bool storeGrids();
    void offerRebuild();
    void addLevel();
    void deleteLevel();
    void addTimetableRow();
    void deleteTimetableRow();
    void confirm();
    bool levelStoredForTimetable();
    void offerToDeleteRowsWithoutLevel();
    void offerToRewriteSlots();

    SchoolData& m_school;
    Interaction& m_interaction;
    ActionGuard m_guard;
    Rebuild m_populatePapersTable;

    QToolButton* addLevelButton;
    QToolButton* deleteLevelButton;
    QToolButton* addTimetableRowButton;
    QToolButton* deleteTimetableRowButton;
    QToolButton* confirmButton;
    DataGrid* levelsGrid;
    DataGrid* timetableGrid;
};

} // namespace hirasa
