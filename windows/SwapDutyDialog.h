// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduling/DutyOverview.h"
#include "windows/DutyChoiceDialog.h"

namespace hirasa {

// Chooses the duty to swap a given duty with: the other teachers' duties, each with the rules
// the swap would break for either teacher.
class SwapDutyDialog : public DutyChoiceDialog {
    Q_OBJECT
public:
    SwapDutyDialog(const DutyOverview& overview, const Duty& duty, QWidget* owner = nullptr);

    std::optional<Duty> chosenDuty() const;
    // Shows the dialog modally; the chosen duty, or none after cancel.
    static std::optional<Duty> chooseDuty(const DutyOverview& overview, const Duty& duty,
                                          QWidget* owner);

private:
    // `first`: the listing of `duty`, looked up once for the opening line and the notes.
    SwapDutyDialog(const DutyOverview& overview, const Duty& duty,
                   const std::optional<DutyListing>& first, QWidget* owner);

    QList<SwapOption> m_options;
};

} // namespace hirasa
