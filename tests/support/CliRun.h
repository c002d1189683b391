// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Cli.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace hirasa::test {

// What one run of the command-line tool gave: its exit status and what it printed.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the command-line tool in this process, as `hirasa-cli arguments...` would.
inline CliRun runCli(const QStringList& arguments) {
    CliRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = cli::runCli(arguments, out, err);
    out.flush();
    err.flush();
    return run;
}

} // namespace hirasa::test
