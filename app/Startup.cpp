#include "app/Startup.h"

#include "data/Settings.h"

namespace hirasa {

StartedProgram startProgram(const DatabaseSettings& settings) {
    try {
        StartedProgram program;
        program.MainForm = std::make_unique<TMainForm>();
        // The data module comes before the repair window's own connection, so that on a first
        // run the data module has made the database file that connection opens.
        program.conn = std::make_unique<Tconn>(settings);
        program.Form5 = std::make_unique<TForm5>(settings);
        program.MainForm->bindData(*program.conn);
        return program;
    } catch (...) {
        // The fallback below is the answer to any failure here; it shows no message.
    }
    StartedProgram fallback;
    fallback.Form5 = std::make_unique<TForm5>(settings);
    return fallback;
}

} // namespace hirasa
