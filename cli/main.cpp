#include "cli/Cli.h"

#include <QGuiApplication>

int main(int argc, char* argv[]) {
    // Reports are drawn with fonts, which need a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return hirasa::cli::runCli(app.arguments().mid(1), out, err);
}
