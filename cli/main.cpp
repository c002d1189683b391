// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Cli.h"

#include <QGuiApplication>
#include <memory>

int main(int argc, char* argv[]) {
    // Reports are drawn with fonts, which need a GUI application (offscreen: no display is
    // needed); the other commands make do with a core application and stay quiet about it.
    bool drawsReports = false;
    for (int i = 1; i < argc; ++i)
        drawsReports = drawsReports || qstrcmp(argv[i], "report") == 0;
    std::unique_ptr<QCoreApplication> app;
    if (drawsReports) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    return hirasa::cli::runCli(app->arguments().mid(1), out, err);
}
