// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Settings.h"

#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>
#include <stdexcept>

namespace hirasa {
class SchoolData;
}

namespace hirasa::cli {

// A command line that does not follow the usage: the tool prints the usage and exits with 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

// What every command works with: the database location and the two output streams.
struct CliContext {
    DatabaseSettings settings;
    QTextStream& out;
    QTextStream& err;

    // The data module on the existing database file; a missing file is an error, not a new
    // empty database.
    std::unique_ptr<SchoolData> openDatabase() const;
};

struct CliCommand {
    QString name;
    QString synopsis; // the command and its options, as the usage text shows them
    QString summary;  // one line on what it does
    // Runs with the arguments after the command's name; returns the exit status.
    std::function<int(CliContext&, const QStringList&)> run;
};

} // namespace hirasa::cli
