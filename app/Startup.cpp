#include "app/Startup.h"

#include "data/Settings.h"

namespace hirasa {

StartedProgram startProgram(const DatabaseSettings& settings) {
    try {
        StartedProgram program;
        program.mainWindow = std::make_unique<MainWindow>();
        // The data module comes before the repair window's own connection, so that on a first
        // run the data module has made the database file that connection opens.
        program.school = std::make_unique<SchoolData>(settings);
        program.repairWindow = std::make_unique<RepairWindow>(settings);
        program.mainWindow->bindData(*program.school);
        return program;
    } catch (...) {
        // The fallback below is the answer to any failure here; it shows no message.
    }
    StartedProgram fallback;
    fallback.repairWindow = std::make_unique<RepairWindow>(settings);
    return fallback;
}

} // namespace hirasa
