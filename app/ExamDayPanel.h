// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace hirasa {

class Interaction;
class SchoolData;

// Under the main grid, what exam day needs at a glance: the gaps of the schedule (exam rows with
// fewer invigilators than they need, none included, and periods short of reserves) with their
// level and section, date and time, a click putting the grid on the row; and the absences
// recorded for the day of the grid's current row (who, when, what was covered), one of which
// can be removed, which moves no duty.
class ExamDayPanel : public QWidget {
    Q_OBJECT
public:
    ExamDayPanel(Interaction& interaction, QWidget* parent);

    void bind(SchoolData& school);
    // Reads the gaps and the day's absences again.
    void refresh();
    QDate shownDay() const { return m_day; }

private:
    void refreshGaps();
    void refreshAbsences();
    void followCurrentDay(); // the absences shown are those of the grid's current row's day
    void goToGap(QTreeWidgetItem* item);
    void removeAbsence();

    Interaction& m_interaction;
    SchoolData* m_school = nullptr;
    QDate m_day;
    QLabel* m_gapsTitle = nullptr;
    QTreeWidget* m_gaps = nullptr;
    QLabel* m_absencesTitle = nullptr;
    QTreeWidget* m_absences = nullptr;
    QPushButton* m_removeAbsence = nullptr;
};

} // namespace hirasa
