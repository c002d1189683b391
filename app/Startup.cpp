// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"

#include "data/DatabaseBackup.h"
#include "data/DatabaseError.h"
#include "data/Interaction.h"
#include "data/Settings.h"
#include "scheduling/DemoSchool.h"

#include <QDir>
#include <QFileInfo>

namespace hirasa {

std::optional<DatabaseSettings>
settleDatabaseFile(DatabaseSettings settings,
                   const std::function<MissingDatabaseAnswer(const QString& path)>& ask,
                   Interaction& messages) {
    const auto createNew = [&] {
        SchoolData::createDatabase(settings);
        messages.inform(QStringLiteral("تم إنشاء قاعدة بيانات جديدة فارغة في الملف:\n%1")
                            .arg(QDir::toNativeSeparators(settings.resolvedPath())));
        return settings;
    };
    backup::removeLeftovers(settings.resolvedPath());
    // A file in the user's own data folder (the installed program's setting) is where a first
    // start belongs: it is made without a question, and said once.
    if (settings.inDataFolder() && !QFileInfo::exists(settings.resolvedPath()))
        return createNew();
    while (!QFileInfo::exists(settings.resolvedPath())) {
        const MissingDatabaseAnswer answer = ask(settings.resolvedPath());
        switch (answer.choice) {
        case MissingDatabaseAnswer::Choice::CreateNew:
            return createNew();
        case MissingDatabaseAnswer::Choice::OpenExisting: {
            DatabaseSettings chosen = settings;
            chosen.file = QFileInfo(answer.file).absoluteFilePath();
            try {
                Connection probe; // a file that is no database of ours is not remembered
                probe.open(chosen.file, chosen.key);
            } catch (const DatabaseError& e) {
                messages.inform(e.message());
                break;
            }
            DatabaseSettings::rememberFile(chosen.file);
            return chosen;
        }
        case MissingDatabaseAnswer::Choice::Quit:
            return std::nullopt;
        }
    }
    return settings;
}

QString demoFileBeside(const QString& schoolFile) {
    return QFileInfo(schoolFile).absoluteDir().filePath(QStringLiteral("hirasa-demo.db"));
}

DatabaseSettings demoSchoolBeside(const DatabaseSettings& school) {
    DatabaseSettings demo = school;
    demo.file = demoFileBeside(school.resolvedPath());
    if (!QFileInfo::exists(demo.file))
        SchoolData::createDatabase(
            demo, [](SchoolData& data) { fillDemoSchool(data, DemoSchoolPlan::small()); });
    return demo;
}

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
