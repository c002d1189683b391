// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduling/DutyChanges.h"

#include <QObject>
#include <optional>

class QAction;
class QKeySequence;
class QToolBar;
class QWidget;

namespace hirasa {

class DataGrid;
class ExamDayPanel;
class Interaction;
class SchoolData;

// The exam-day changes in the main window: a tool bar over the grid and the grid's context
// menu with an absent teacher's cover, changing and swapping duties, filling the gaps and undo,
// each with its keyboard shortcut; the marks on rows with gaps and the panel of gaps and
// absences under the grid; and the distribution's question when hand changes exist.
class DutyChangeActions : public QObject {
    Q_OBJECT
public:
    DutyChangeActions(QWidget& window, DataGrid& grid, Interaction& interaction);
    ~DutyChangeActions() override;

    QToolBar* toolBar() const { return m_toolBar; }
    QWidget* examDayPanel() const;
    void bind(SchoolData& school);
    // Off while other work runs, so that no shortcut starts a change in the middle of it.
    void setEnabled(bool enabled);

    // Before a distribution: when hand changes exist, says that the distribution drops them
    // and asks. True when the run may go on.
    bool confirmDistribution();

    void coverAbsence();
    void changeDuty();
    void swapDuties();
    void fillGaps();
    void undoLastChange();

private:
    QAction* addAction(const char* name, const QString& text, const QString& iconName,
                       const QKeySequence& shortcut, void (DutyChangeActions::*handler)());
    void run(void (DutyChangeActions::*handler)());
    std::optional<Duty> currentDuty(DutyChanges& changes);
    void showChange(const ChangeSummary& summary);
    void showContextMenu(const QPoint& position);
    void scheduleChanged();

    QWidget& m_window;
    DataGrid& m_grid;
    Interaction& m_interaction;
    SchoolData* m_school = nullptr;
    QToolBar* m_toolBar = nullptr;
    ExamDayPanel* m_panel = nullptr;
    QList<QAction*> m_actions;
    QAction* m_undo = nullptr;
    bool m_enabled = true;
};

} // namespace hirasa
