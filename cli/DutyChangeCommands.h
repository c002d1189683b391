// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace hirasa::cli {

// Exam-day changes to the schedule by hand; each prints a summary of what changed and of the
// gaps left, and is kept for undo until the next distribution.
CliCommand absentCommand(); // absent --teacher NAME --date yyyy-MM-dd [--slot TEXT]
CliCommand changeCommand(); // change --exam ID --teacher NAME --to NAME [--force]
CliCommand swapCommand();   // swap --exam ID --teacher NAME --with-exam ID --with-teacher NAME
CliCommand absencesCommand();
CliCommand presentCommand();
CliCommand fillCommand();
CliCommand undoCommand(); // undo: the last hand change
// Lists the duties with the exam identities the changes take: duties [--date D] [--teacher N]
CliCommand dutiesCommand();

} // namespace hirasa::cli
