// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DutyChangeActions.h"

#include "app/ExamDayPanel.h"
#include "app/GapMarks.h"
#include "data/Dataset.h"
#include "data/Interaction.h"
#include "data/SchoolData.h"
#include "scheduling/DutyOverview.h"
#include "widgets/ActionGuard.h"
#include "widgets/DataGrid.h"
#include "widgets/Fonts.h"
#include "windows/AbsenceDialog.h"
#include "windows/ChangeDutyDialog.h"
#include "windows/DutyChangeTexts.h"
#include "windows/Icons.h"
#include "windows/SwapDutyDialog.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace hirasa {

namespace {

// The row of the assignments that shows the duty as the change left it, or -1.
int rowShowing(const Dataset& shown, const ChangedDuty& duty) {
    // Scans every row in order and returns the first whose six shown fields all match; a duty with
    // no matching row gives -1.
    for (int row = 0; row < shown.recordCount(); ++row) {
        const auto field = [&](const char* name) {
            return shown.value(row, shown.fieldIndex(QLatin1String(name)));
        };
        // Matching uses teacherAfter, the teacher the change left on the duty, so the grid lands
        // on the new holder's row rather than the old one's.
        if (field("FullName").toString() == duty.teacherAfter &&
            field("Role").toString() == duty.role &&
            field("ClassName").toString() == duty.exam.className &&
            field("Subject").toString() == duty.exam.subject &&
            field("TimeSlot").toString() == duty.exam.timeSlot &&
            field("ExamDate").toDate() == duty.exam.date)
            return row;
    }
    return -1;
}

} // namespace

DutyChangeActions::DutyChangeActions(QWidget& window, DataGrid& grid, Interaction& interaction)
    : QObject(&window)
    , m_window(window)
    , m_grid(grid)
    , m_interaction(interaction) {
    // The tool bar is parented to the window, which owns it; the caller places it through
    // toolBar().
    m_toolBar = new QToolBar(&window);
    m_toolBar->setObjectName(QStringLiteral("dutyChangesBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setFont(fonts::tahoma(16));
    // The order of these calls is the order of the buttons on the tool bar and of the entries in
    // the context menu, since both are filled from m_actions.
    addAction("absenceAction", QStringLiteral("أستاذ غائب"), QStringLiteral("absence"),
              QKeySequence(Qt::Key_F4), &DutyChangeActions::coverAbsence);
    addAction("changeDutyAction", QStringLiteral("تغيير الحارس"), QStringLiteral("change-duty"),
              QKeySequence(Qt::Key_F2), &DutyChangeActions::changeDuty);
    addAction("swapDutiesAction", QStringLiteral("تبادل حراستين"), QStringLiteral("swap"),
              QKeySequence(Qt::Key_F3), &DutyChangeActions::swapDuties);
    addAction("fillGapsAction", QStringLiteral("إكمال النقص"), QStringLiteral("fill-gaps"),
              QKeySequence(Qt::Key_F6), &DutyChangeActions::fillGaps);
    // Undo is kept apart so scheduleChanged can switch it on and off by itself after setEnabled
    // has set all the actions.
    m_undo = addAction("undoAction", QStringLiteral("تراجع عن آخر تغيير"), QStringLiteral("undo"),
                       QKeySequence::Undo, &DutyChangeActions::undoLastChange);

    // The panel exists from here on, but it shows nothing of the schedule until bind hands it the
    // school data.
    m_panel = new ExamDayPanel(interaction, &window);
    // A right-click on the grid raises customContextMenuRequested, and showContextMenu answers it
    // with the same actions as the tool bar.
    m_grid.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_grid, &QWidget::customContextMenuRequested, this,
            &DutyChangeActions::showContextMenu);
    // Must come after m_undo is created, because setEnabled calls scheduleChanged, which sets
    // m_undo's state; with no school yet, nothing else is read.
    setEnabled(false); // until there is data to change
}

DutyChangeActions::~DutyChangeActions() = default;

QWidget* DutyChangeActions::examDayPanel() const {
    return m_panel;
}

QAction* DutyChangeActions::addAction(const char* name, const QString& text,
                                      const QString& iconName, const QKeySequence& shortcut,
                                      void (DutyChangeActions::*handler)()) {
    auto* action = new QAction(icon(iconName), text, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    // WindowShortcut lets F2, F3, F4, F6 and Undo work anywhere in the window, not only while the
    // grid has focus.
    action->setShortcutContext(Qt::WindowShortcut);
    // The tip shows the shortcut in the platform's own notation, e.g. "أستاذ غائب (F4)".
    action->setToolTip(
        QStringLiteral("%1 (%2)").arg(text, shortcut.toString(QKeySequence::NativeText)));
    // Every trigger, whether from the tool bar, the menu or a shortcut, goes through run, so
    // disabled actions also ignore their shortcuts.
    connect(action, &QAction::triggered, this, [this, handler] { run(handler); });
    m_toolBar->addAction(action);
    m_actions << action;
    return action;
}

void DutyChangeActions::bind(SchoolData& school) {
    m_school = &school;
    // Takes over the grid's delegate to tint the rows that have gaps.
    new GapMarks(m_grid, school); // owned by the grid
    m_panel->bind(school);
    // Each rereading of the assignments rechecks the undo history and refreshes the panel.
    connect(school.assignments, &Dataset::reset, this, &DutyChangeActions::scheduleChanged);
    // Only now can m_enabled become true, because setEnabled also requires m_school.
    setEnabled(true);
}

void DutyChangeActions::setEnabled(bool enabled) {
    // Passing true before bind still leaves everything off: setEnabled(true) with m_school null
    // gives m_enabled false.
    m_enabled = enabled && m_school;
    for (QAction* action : std::as_const(m_actions))
        action->setEnabled(m_enabled);
    m_toolBar->setEnabled(m_enabled);
    scheduleChanged();
}

// Undo is offered while the history holds a change.
void DutyChangeActions::scheduleChanged() {
    bool canUndo = false;
    if (m_enabled) {
        try {
            // The history is opened afresh on each call, so the count includes changes made since
            // the last call.
            canUndo = DutyHistory(m_school->database()).changeCount() > 0;
        } catch (const std::exception&) {
            // A history that cannot be read offers nothing to undo.
        }
    }
    m_undo->setEnabled(canUndo);
    // The panel refreshes even while the actions are off, as long as school data is bound, and its
    // work runs through an ActionGuard as the commands do.
    if (m_school)
        ActionGuard(m_interaction).run([this] { m_panel->refresh(); });
}

bool DutyChangeActions::confirmDistribution() {
    // Read from the stored history on each call; an error while reading it is not caught here and
    // reaches the caller.
    const int handChanges = m_school ? DutyHistory(m_school->database()).changeCount() : 0;
    // With no data bound or zero hand changes the distribution goes on without asking; with, say,
    // 3 changes the user sees the note for 3 and their answer decides.
    return handChanges == 0 ||
           m_interaction.confirm(QStringLiteral("تنبيه"),
                                 dutytexts::handChangesNote(handChanges) +
                                     QStringLiteral("\nهل تريد متابعة التوزيع الآلي؟"));
}

void DutyChangeActions::run(void (DutyChangeActions::*handler)()) {
    // While disabled the call is dropped silently, which keeps a shortcut from starting a change
    // in the middle of other work.
    if (m_enabled)
        ActionGuard(m_interaction).run([this, handler] { (this->*handler)(); });
}

void DutyChangeActions::coverAbsence() {
    // Built per command from the current school data; each handler below builds its own.
    DutyChanges changes(*m_school, m_interaction);
    const Dataset& shown = *m_school->assignments;
    std::optional<int> teacher;
    QDate day;
    // When there is a current row, it preselects its day and, if its name matches a known teacher,
    // that teacher; without a row the dialog starts with neither.
    if (shown.isOpen() && shown.currentRow() >= 0) {
        if (const auto found =
                changes.lookup().teacherNamed(shown.textValue(QStringLiteral("FullName"))))
            teacher = found->teacherId;
        day = shown.dateValue(QStringLiteral("ExamDate"));
    }
    const DutyOverview overview(*m_school);
    // A cancelled dialog returns nothing, and no change is made.
    if (const auto absence = AbsenceDialog::chooseAbsence(overview, teacher, day, &m_window))
        showChange(changes.coverAbsence(absence->teacherId, absence->date, absence->timeSlot));
}

void DutyChangeActions::changeDuty() {
    DutyChanges changes(*m_school, m_interaction);
    // Empty after the user has been told to pick a row; a row that no longer maps to a stored duty
    // throws instead.
    const std::optional<Duty> duty = currentDuty(changes);
    if (!duty)
        return;
    const DutyOverview overview(*m_school);
    if (const auto teacher = ChangeDutyDialog::chooseTeacher(overview, *duty, &m_window))
        showChange(changes.changeDuty(*duty, *teacher));
}

void DutyChangeActions::swapDuties() {
    DutyChanges changes(*m_school, m_interaction);
    const std::optional<Duty> duty = currentDuty(changes);
    if (!duty)
        return;
    const DutyOverview overview(*m_school);
    if (const auto other = SwapDutyDialog::chooseDuty(overview, *duty, &m_window))
        showChange(changes.swapDuties(*duty, *other));
}

void DutyChangeActions::fillGaps() {
    DutyChanges changes(*m_school, m_interaction);
    // Filling gaps and undoing need no chosen row; their summaries are shown like the others.
    showChange(changes.fillGaps());
}

void DutyChangeActions::undoLastChange() {
    DutyChanges changes(*m_school, m_interaction);
    showChange(changes.undoLast());
}

// The duty of the grid's current row; without one the user is told to pick one.
std::optional<Duty> DutyChangeActions::currentDuty(DutyChanges& changes) {
    const Dataset& shown = *m_school->assignments;
    if (!shown.isOpen() || shown.currentRow() < 0) {
        // Having no row chosen is an ordinary case, answered with a message rather than an error.
        m_interaction.inform(QStringLiteral("اختر حراسة من الجدول أولا."));
        return std::nullopt;
    }
    // The stored duty is found again from the six values the row shows.
    const std::optional<Duty> duty = changes.lookup().dutyShownAs(
        shown.textValue(QStringLiteral("FullName")), shown.dateValue(QStringLiteral("ExamDate")),
        shown.textValue(QStringLiteral("TimeSlot")), shown.textValue(QStringLiteral("ClassName")),
        shown.textValue(QStringLiteral("Subject")), shown.textValue(QStringLiteral("Role")));
    if (!duty)
        throw DutyChangeRefused(QStringLiteral("هذه الحراسة لم تعد موجودة في الجدول."));
    return duty;
}

// Puts the grid on the first duty the change gave to a teacher and shows the summary.
void DutyChangeActions::showChange(const ChangeSummary& summary) {
    // A declined change shows nothing: the grid does not move and no summary appears.
    if (summary.declined)
        return;
    // Duties left vacant have an empty teacherAfter and are skipped; when a change gives duties to
    // two teachers, as a swap does, the grid lands on the first one listed.
    const auto given = std::find_if(summary.duties.cbegin(), summary.duties.cend(),
                                    [](const ChangedDuty& d) { return !d.teacherAfter.isEmpty(); });
    if (given != summary.duties.cend()) {
        const int row = rowShowing(*m_school->assignments, *given);
        // If the row is not found, the grid stays where it is and the summary still appears.
        if (row >= 0)
            m_school->assignments->moveTo(row);
    }
    m_interaction.inform(dutytexts::summary(summary));
}

void DutyChangeActions::showContextMenu(const QPoint& position) {
    QMenu menu(&m_grid);
    menu.setObjectName(QStringLiteral("dutyChangesMenu"));
    // The menu reuses the tool bar's own QAction objects, so their enabled state and shortcuts
    // carry over.
    menu.addActions(m_actions);
    // The signal's position is in viewport coordinates, so it is mapped from the viewport; exec
    // blocks until the menu closes, and then the menu on the stack is destroyed.
    menu.exec(m_grid.viewport()->mapToGlobal(position));
}

} // namespace hirasa
