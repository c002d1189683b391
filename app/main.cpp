#include "app/Startup.h"
#include "data/Settings.h"
#include "widgets/ActionGuard.h"
#include "windows/Icons.h"
#include "windows/MessageBoxInteraction.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setWindowIcon(hirasa::icon(QStringLiteral("app")));
    // Qt's own texts (the Yes, No and OK of message boxes) in Arabic, where installed.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ar"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    hirasa::DatabaseSettings settings = hirasa::DatabaseSettings::load();
    try {
        hirasa::MessageBoxInteraction messages;
        const std::optional<hirasa::DatabaseSettings> settled =
            hirasa::settleDatabaseFile(settings, hirasa::MissingDatabaseQuestion::ask, messages);
        if (!settled)
            return 0;
        settings = *settled;
        hirasa::StartedProgram program = hirasa::startProgram(settings);
        if (program.isFallback()) {
            // A repair restarts the program; either way this copy ends with the window.
            program.repairWindow->exec();
            return 0;
        }
        program.mainWindow->show();
        return app.exec();
    } catch (const std::exception& e) {
        // Not even the repair window could open the database: say which file and why, and end.
        const QString path = QDir::toNativeSeparators(settings.resolvedPath());
        const QString reason = hirasa::ActionGuard::describe(e);
        hirasa::MessageBoxInteraction().inform(
            reason.contains(path)
                ? reason
                : QStringLiteral("تعذر فتح ملف قاعدة البيانات:\n%1\n\n%2").arg(path, reason));
        return 1;
    }
}
