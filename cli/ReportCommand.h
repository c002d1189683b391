// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace hirasa::cli {

// report teachers|classes|general|signatures --pdf FILE | --xlsx FILE
CliCommand reportCommand();

} // namespace hirasa::cli
