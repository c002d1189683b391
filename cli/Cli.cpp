// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Cli.h"

#include "cli/CliCommand.h"
#include "cli/DutyChangeCommands.h"
#include "cli/ExchangeCommands.h"
#include "cli/MaintenanceCommands.h"
#include "cli/ReportCommand.h"
#include "cli/SchedulingCommands.h"
#include "data/DatabaseError.h"
#include "data/SchoolData.h"

#include <QFileInfo>

namespace hirasa::cli {

namespace {

// Every command of the tool, in the order the usage lists them. A new command adds its
// factory here.
QList<CliCommand> allCommands() {
    // Each factory builds one command's name, synopsis, summary and run function. runCli finds a
    // command by a linear search over this list, so the first entry with a given name wins.
    return {initCommand(),   populateCommand(), distributeCommand(), dutiesCommand(),
            absentCommand(), absencesCommand(), presentCommand(),    changeCommand(),
            swapCommand(),   fillCommand(),     undoCommand(),       reportCommand(),
            importCommand(), exportCommand(),   clearCommand(),      backupsCommand(),
            restoreCommand(), rekeyCommand()};
}

// Every synopsis is padded to 28 columns so the summaries line up. A synopsis of exactly 28
// characters also moves its summary to the next line, because leftJustified adds no space after
// it.
void printUsage(QTextStream& stream, const QList<CliCommand>& commands) {
    stream << "usage: hirasa-cli [--database FILE] COMMAND [OPTIONS]\n\ncommands:\n";
    const int column = 28;
    for (const CliCommand& command : commands) {
        stream << "  " << command.synopsis.leftJustified(column);
        // A long synopsis has the summary on a line of its own, under the others' summaries.
        if (command.synopsis.size() >= column)
            stream << "\n  " << QString(column, u' ');
        stream << command.summary << '\n';
    }
    stream << "\nWithout --database the database file and its key come from hirasa.ini beside the\n"
              "program, else from /etc/hirasa/hirasa.ini, overridden by HIRASA_DATABASE and\n"
              "HIRASA_DB_KEY.\n";
}

} // namespace

// The resolved path is checked before the data module is built. A mistyped --database name
// therefore ends as a DatabaseError, which gives exit status 1, and no file is made.
std::unique_ptr<SchoolData> CliContext::openDatabase() const {
    const QString path = settings.resolvedPath();
    if (!QFileInfo::exists(path))
        throw DatabaseError(
            QStringLiteral("no database file at %1 (create one with init)").arg(path));
    return std::make_unique<SchoolData>(settings);
}

// Only --help, -h, --version and --database are read in front of the command name. --help works
// even with words after it, but --version only when it stands alone. For example, "--version x"
// falls through to "unknown command: --version" and exit status 2.
int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const QList<CliCommand> commands = allCommands();
    CliContext context{DatabaseSettings::load(), out, err};
    try {
        QStringList rest = arguments;
        if (!rest.isEmpty() && (rest.first() == u"--help" || rest.first() == u"-h")) {
            printUsage(out, commands);
            return 0;
        }
        if (rest == QStringList{QStringLiteral("--version")}) {
            out << "hirasa-cli " << HIRASA_VERSION << Qt::endl;
            return 0;
        }
        // --database must be the very first argument. In "--database a init --database b", the
        // second --database comes after the command name, so it goes to the command's own option
        // parsing.
        if (!rest.isEmpty() && rest.first() == u"--database") {
            if (rest.size() < 2 || rest.at(1).isEmpty())
                throw UsageError(QStringLiteral("--database needs a file name"));
            context.settings.file = rest.at(1);
            rest = rest.mid(2);
            if (!rest.isEmpty() && rest.first() == u"--database")
                throw UsageError(QStringLiteral("--database given more than once"));
        }
        if (rest.isEmpty())
            throw UsageError(QStringLiteral("no command given"));
        // takeFirst leaves only the command's own arguments in rest, and these are what run
        // receives.
        const QString name = rest.takeFirst();
        for (const CliCommand& command : commands) {
            if (command.name == name)
                return command.run(context, rest);
        }
        throw UsageError(QStringLiteral("unknown command: %1").arg(name));
    } catch (const UsageError& e) {
        err << "hirasa-cli: " << QString::fromUtf8(e.what()) << "\n\n";
        printUsage(err, commands);
        return 2;
    } catch (const std::exception& e) {
        err << "hirasa-cli: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
}

} // namespace hirasa::cli
