#pragma once

#include "reports/Template.h"

namespace hirasa::reports {

// The four printed schedules.
Template teachersScheduleTemplate(); // frxReport3: a block per teacher
Template classSchedulesTemplate();   // frxReport2: a block per class section
Template generalScheduleTemplate();  // frxReport4: pages per exam date
Template signatureSheetTemplate();   // frxReport1: pages per exam date, ruled per time slot

} // namespace hirasa::reports
