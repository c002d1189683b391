// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hirasa {

class Connection;

// Timetable rows whose slot reads as hours but is written otherwise than in the one stored
// form ("8:00 - 10:00" for "08:00-10:00"). Unreadable and blank slots are not counted.
int timetableSlotsToRewrite(Connection& connection);

// Writes every such slot in the one form, in one transaction; returns the rows changed.
int rewriteTimetableSlots(Connection& connection);

} // namespace hirasa
