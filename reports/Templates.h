// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/Template.h"

namespace hirasa::reports {

// The four printed schedules.
Template teachersScheduleTemplate(); // TeachersSchedules: a block per teacher
Template classSchedulesTemplate();   // ClassSchedules: a block per class section
Template generalScheduleTemplate();  // GeneralSchedule: pages per exam date
Template signatureSheetTemplate();   // SignatureSheet: pages per exam date, ruled per time slot

} // namespace hirasa::reports
