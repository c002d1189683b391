// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Interaction.h"
#include "reports/Reports.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QToolButton;

namespace hirasa {

class ColumnWidths;
class DataGrid;
class DutyChangeActions;
class MessageBoxInteraction;
class SchoolData;

// The main window: the school's header, the column of the nine commands, the wait picture and
// the grid of all invigilation assignments. It is the hub from which every other window, the
// distribution and the reports are reached, and it carries the scheduling operations that the
// other windows call back into.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Binds the header and the grid to the data module's datasets; the commands work on it.
    void bindData(SchoolData& school);
    // Who shows messages and questions (message boxes by default).
    void setInteraction(Interaction& interaction);

    // Scheduling operations, run on the bound data module.
    void rebuildExamTable();
    void distributeFairly();
    bool isTeacherBusy(int teacherId, const QString& timeSlot, const QDate& examDate);
    static QString dayName(const QDate& date);

    // Says above the grid when the exam rows no longer match the levels and the timetable, and
    // shows the first steps while the school is empty.
    void showSchoolState();
    bool examRowsMatchTimetable();
    // The program runs on a demo school beside the school's own file (`schoolFile`).
    void setDemo(const QString& schoolFile);

    // The commands of the button column, top to bottom.
    void openSettings();
    void openLevels();
    void openRooms();
    void openTeachers();
    void distribute();
    void showGeneralSchedule();
    void showSignatureSheet();
    void showTeachersSchedules();
    void showClassSchedules();

signals:
    // The user asked for the demo school, or (from the demo) to go back to the school.
    void demoRequested();
    void schoolRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Forwards to the chosen interaction and shows the window's busy state while work runs.
    class WindowInteraction : public Interaction {
    public:
        explicit WindowInteraction(MainWindow& form)
            : m_form(form) {}
        void inform(const QString& text) override;
        bool confirm(const QString& title, const QString& text) override;
        void report(const PlacedMessage& message) override;
        void processEvents() override;
        void setBusy(bool busy) override;
        // Runs `run`, gathering its reports, and shows them in one list when it ends normally.
        void gatherReports(const QString& title, const std::function<void()>& run);

    private:
        MainWindow& m_form;
        std::optional<QList<PlacedMessage>> m_gathered;
    };

    QFrame* buildHeader();
    QFrame* buildFooter();
    QFrame* buildButtonColumn();
    void buildGrid();
    QLabel* buildNotices();
    void followLink(const QString& link);
    bool storePendingEdits();
    void fitGridColumns();
    QToolButton* addCommand(const char* name, const QString& caption, const QString& iconName,
                            void (MainWindow::*handler)());
    void runCommand(void (MainWindow::*handler)());
    void showBusy(bool busy);
    void showProfile();
    void showReport(reports::ReportKind kind);
    SchoolData& data() const;

    SchoolData* m_school = nullptr;
    std::unique_ptr<MessageBoxInteraction> m_messageBoxes;
    Interaction* m_messages = nullptr;
    WindowInteraction m_interaction{*this};
    bool m_busy = false;

    QFrame* header = nullptr;
    QLabel* schoolName = nullptr;
    QLabel* headerSeparator = nullptr;
    QLabel* placeName = nullptr;
    QLabel* versionLabel = nullptr;
    QFrame* commandColumn = nullptr;
    QList<QToolButton*> m_commands;
    QLabel* busyPicture = nullptr;
    QFrame* footer = nullptr;
    DataGrid* assignmentsGrid = nullptr;
    QLabel* demoNotice = nullptr;     // on the demo school: how to go back
    QLabel* examRowsNotice = nullptr; // the exam rows no longer match the timetable
    QLabel* firstSteps = nullptr;     // an empty school: where to begin
    ColumnWidths* m_columnWidths = nullptr;
    DutyChangeActions* m_dutyChanges = nullptr; // exam-day changes over the grid
};

} // namespace hirasa
