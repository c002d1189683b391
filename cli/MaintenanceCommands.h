// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace hirasa::cli {

CliCommand clearCommand();   // clear teachers|period [--levels] --yes: the clearing actions
CliCommand backupsCommand(); // backups: the kept copies, with what each holds
CliCommand restoreCommand(); // restore FILE --yes: put a kept copy back
CliCommand rekeyCommand();   // rekey --yes: change the database's password

} // namespace hirasa::cli
