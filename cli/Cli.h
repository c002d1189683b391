// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTextStream>

namespace hirasa::cli {

// Runs the tool with `arguments` (without the program name). Exit status: 0 on success, 1 on
// a failure (its message on `err`), 2 on a usage error (the usage on `err`).
int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace hirasa::cli
