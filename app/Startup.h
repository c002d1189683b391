#pragma once

#include "app/MainWindow.h"
#include "data/SchoolData.h"
#include "windows/RepairWindow.h"

#include <memory>

namespace hirasa {

struct DatabaseSettings;

// What start-up made. Normally the main window, the data module and the hidden repair window;
// after a failure (fallback) only a repair window of its own, to be shown modally.
struct StartedProgram {
    std::unique_ptr<SchoolData> school;         // data module
    std::unique_ptr<RepairWindow> repairWindow; // repair window
    std::unique_ptr<MainWindow> mainWindow;     // main window; none in a fallback

    bool isFallback() const { return !mainWindow; }
};

// Creates the program's windows and data module. Any failure on the way leads, without a
// message, to the fallback; when even the fallback's repair window cannot open the database,
// that error is thrown to the caller.
StartedProgram startProgram(const DatabaseSettings& settings);

} // namespace hirasa
