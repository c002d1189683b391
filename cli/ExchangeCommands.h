// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace hirasa::cli {

// import teachers|levels|timetable FILE [--update] [--dry-run]
CliCommand importCommand();
// export teachers|levels|timetable --xlsx FILE
CliCommand exportCommand();

} // namespace hirasa::cli
