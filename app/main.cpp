// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Settings.h"
#include "widgets/ActionGuard.h"
#include "windows/Icons.h"
#include "windows/MessageBoxInteraction.h"
#include "windows/RestoreCopyWindow.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <optional>

#include <cstdio>

namespace {

// Not even the repair window could open the database: says which file and why.
int reportUnopenable(const hirasa::DatabaseSettings& settings, const std::exception& failure,
                     hirasa::Interaction& messages) {
    const QString path = QDir::toNativeSeparators(settings.resolvedPath());
    const QString reason = hirasa::ActionGuard::describe(failure);
    messages.inform(
        reason.contains(path)
            ? reason
            : QStringLiteral("تعذر فتح ملف قاعدة البيانات:\n%1\n\n%2").arg(path, reason));
    return 1;
}

// Offers the newest readable copy in place of a file that cannot be read; true when it was put
// back, so that start-up can begin again on it.
bool putBackNewestCopy(const hirasa::DatabaseSettings& settings, hirasa::Interaction& messages) {
    bool putBack = false;
    hirasa::ActionGuard(messages).run([&] {
        putBack = hirasa::offerNewestCopy(settings.resolvedPath(), settings.key, messages);
    });
    return putBack;
}

} // namespace

int main(int argc, char* argv[]) {
    // Answered before anything needs a display.
    if (argc == 2 && qstrcmp(argv[1], "--version") == 0) {
        std::printf("hirasa %s\n", HIRASA_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setWindowIcon(hirasa::icon(QStringLiteral("app")));
    // Qt's own texts (the Yes, No and OK of message boxes) in Arabic, where installed.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ar"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    hirasa::DatabaseSettings settings = hirasa::DatabaseSettings::load();
    hirasa::MessageBoxInteraction messages;
    bool copyOffered = false;
    std::optional<hirasa::DatabaseSettings> school; // the school's own file, while on the demo
    for (;;) {
        try {
            const std::optional<hirasa::DatabaseSettings> settled = hirasa::settleDatabaseFile(
                settings, hirasa::MissingDatabaseQuestion::ask, messages);
            if (!settled)
                return 0;
            settings = *settled;
            hirasa::StartedProgram program = hirasa::startProgram(settings);
            if (program.isFallback()) {
                // A repair restarts the program; either way this copy ends with the window.
                program.repairWindow->exec();
                return 0;
            }
            // The demo school and the way back: the window closes (storing what is pending) and
            // the program starts again on the other file.
            std::optional<hirasa::DatabaseSettings> next;
            hirasa::MainWindow& window = *program.mainWindow;
            QObject::connect(&window, &hirasa::MainWindow::demoRequested, [&] {
                hirasa::ActionGuard(messages).run(
                    [&] { next = hirasa::demoSchoolBeside(school.value_or(settings)); });
                if (next && !window.close())
                    next.reset();
            });
            QObject::connect(&window, &hirasa::MainWindow::schoolRequested, [&] {
                next = school;
                if (next && !window.close())
                    next.reset();
            });
            window.show();
            if (school)
                window.setDemo(school->resolvedPath());
            const int status = app.exec();
            if (!next)
                return status;
            const bool toDemo = !school;
            school = toDemo ? std::optional(settings) : std::nullopt;
            settings = *next;
            if (toDemo)
                messages.inform(
                    QStringLiteral("تفتح الآن المدرسة التجريبية من ملف خاص بها:\n%1\n\nملف "
                                   "مدرستك لم يمس. للعودة إليه: «العودة إلى مدرستي» أعلى النافذة، "
                                   "أو أغلق البرنامج وافتحه من جديد.")
                        .arg(QDir::toNativeSeparators(settings.file)));
            continue;
        } catch (const hirasa::DatabaseError& e) {
            // A file that cannot be read at all (damaged): a kept copy may take its place.
            if (!copyOffered && hirasa::Connection::isUnreadableFile(e)) {
                copyOffered = true;
                if (putBackNewestCopy(settings, messages))
                    continue;
            }
            return reportUnopenable(settings, e, messages);
        } catch (const std::exception& e) {
            return reportUnopenable(settings, e, messages);
        }
    }
}
