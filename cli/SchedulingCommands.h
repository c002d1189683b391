// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace hirasa::cli {

CliCommand initCommand();       // init [--demo small|large]: a new database
CliCommand populateCommand();   // populate: rebuild the exam rows and the room mapping
CliCommand distributeCommand(); // distribute [--seed N]: the fair distribution

} // namespace hirasa::cli
