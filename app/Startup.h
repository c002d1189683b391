// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/MainWindow.h"
#include "data/SchoolData.h"
#include "windows/MissingDatabaseQuestion.h"
#include "windows/RepairWindow.h"

#include <functional>
#include <memory>
#include <optional>

namespace hirasa {

class Interaction;
struct DatabaseSettings;

// Settles the database file the program starts on. When the file of `settings` is missing,
// `ask` decides: a new empty database is made there (all or nothing) and `messages` says so with
// its full path, or an existing file is taken and remembered for the next starts (a file that
// cannot be opened is reported and the question comes again). Nothing when the user quits.
std::optional<DatabaseSettings>
settleDatabaseFile(DatabaseSettings settings,
                   const std::function<MissingDatabaseAnswer(const QString& path)>& ask,
                   Interaction& messages);

// What start-up made. Normally the main window, the data module and the hidden repair window;
// after a failure (fallback) only a repair window of its own, to be shown modally.
struct StartedProgram {
    std::unique_ptr<SchoolData> school;         // data module
    std::unique_ptr<RepairWindow> repairWindow; // repair window
    std::unique_ptr<MainWindow> mainWindow;     // main window; none in a fallback

    bool isFallback() const { return !mainWindow; }
};

// The demo school's file, in the folder of the school's file `schoolFile`.
QString demoFileBeside(const QString& schoolFile);
// The settings that open the demo school: the small demo, made in its own file beside the
// school's (once; a demo file already there is opened as it is), with the same password. The
// school's own file is never written.
DatabaseSettings demoSchoolBeside(const DatabaseSettings& school);

// Creates the program's windows and data module. Any failure on the way leads, without a
// message, to the fallback; when even the fallback's repair window cannot open the database,
// that error is thrown to the caller.
StartedProgram startProgram(const DatabaseSettings& settings);

} // namespace hirasa
