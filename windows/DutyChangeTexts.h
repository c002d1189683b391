// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduling/DutyChanges.h"
#include "scheduling/DutyOverview.h"

#include <QString>

namespace hirasa {

// The Arabic texts of the exam-day changes, shared by their dialogs and the main window.
namespace dutytexts {

// "section، subject، day slot (role)".
QString dutyPlace(const ExamInfo& exam, const QString& role);
// A dialog's opening line on the duty at hand (`listing`): `pattern` takes its dutyPlace (%1)
// and its teacher (%2). Empty when the duty is not listed.
QString dutyAtHand(const std::optional<DutyListing>& listing, const QString& pattern);
// A teacher's duties, short: "day/month slot" each, a reserve duty marked.
QString dutiesSoFar(const QList<DutyListing>& duties);
// The rules a choice would break, or that it breaks none.
QString rulesOrFree(const QList<DutyRule>& rules);
// The summary shown once a change (or its undoing) is made: what changed and the gaps left.
QString summary(const ChangeSummary& summary);
// The sentence added to the distribution's question when hand changes exist.
QString handChangesNote(int handChanges);

} // namespace dutytexts
} // namespace hirasa
