// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduling/DutyOverview.h"
#include "windows/DutyChoiceDialog.h"

namespace hirasa {

// Chooses the teacher who takes over one duty: every other teacher with their duties so far
// and the rule the duty would break for them.
class ChangeDutyDialog : public DutyChoiceDialog {
    Q_OBJECT
public:
    ChangeDutyDialog(const DutyOverview& overview, const Duty& duty, QWidget* owner = nullptr);

    // Shows the dialog modally; the chosen teacher's identity, or none after cancel.
    static std::optional<int> chooseTeacher(const DutyOverview& overview, const Duty& duty,
                                            QWidget* owner);
};

} // namespace hirasa
