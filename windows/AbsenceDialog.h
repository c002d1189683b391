// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduling/DutyOverview.h"
#include "windows/DutyChoiceDialog.h"

class QComboBox;

namespace hirasa {

// Chooses the absent teacher, the exam day and either the whole day or one time slot. The
// teachers are listed with their duties so far and those the absence would hand over.
class AbsenceDialog : public DutyChoiceDialog {
    Q_OBJECT
public:
    struct Absence {
        int teacherId = 0;
        QDate date;
        QString timeSlot; // empty: the whole day
    };

    // Starts on this teacher and day when given (for instance those of the grid's current row).
    AbsenceDialog(const DutyOverview& overview, std::optional<int> teacherId, const QDate& day,
                  QWidget* owner = nullptr);

    std::optional<Absence> chosenAbsence() const;
    static std::optional<Absence> chooseAbsence(const DutyOverview& overview,
                                                std::optional<int> teacherId, const QDate& day,
                                                QWidget* owner);

private:
    QDate chosenDay() const;
    QString chosenSlot() const;
    void fillSlots();
    void fillTeachers();

    const DutyOverview& m_overview;
    QComboBox* dayBox = nullptr;
    QComboBox* slotBox = nullptr;
};

} // namespace hirasa
