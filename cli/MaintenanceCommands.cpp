// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/MaintenanceCommands.h"

#include "cli/CliOptions.h"
#include "data/Connection.h"
#include "data/DatabaseBackup.h"
#include "data/DatabaseError.h"
#include "data/DatabaseKey.h"
#include "data/SchoolData.h"
#include "data/TableClearing.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace hirasa::cli {

namespace {

// The confirmation flag shared by clear, restore and rekey.
const QString yes = QStringLiteral("--yes");

// These commands never prompt. Without --yes they stop with a usage error before opening anything.
void requireYes(const CliOptions& options, const QString& action) {
    if (!options.has(yes))
        throw UsageError(QStringLiteral("%1 asks nothing: add --yes to go ahead").arg(action));
}

// An empty copy path from the clearing call is taken to mean nothing was removed and no copy made.
void reportClearing(CliContext& context, const QString& copy, const QString& cleared) {
    if (copy.isEmpty()) {
        context.out << "nothing to clear: no rows to remove, no copy made" << Qt::endl;
        return;
    }
    context.out << "kept a copy in " << QDir::toNativeSeparators(copy) << '\n'
                << "cleared " << cleared << Qt::endl;
}

int clear(CliContext& context, const QStringList& arguments) {
    const CliOptions options = CliOptions::parse(arguments, {}, {yes, QStringLiteral("--levels")});
    // Exactly one word names what to clear.
    options.requireWords(1, QStringLiteral("clear needs what to clear: teachers or period"));
    const QString what = options.words.first();
    const bool levels = options.has(QStringLiteral("--levels"));
    // "teachers" with --levels skips this branch and reaches the usage error at the end, since
    // --levels belongs to period only.
    if (what == u"teachers" && !levels) {
        requireYes(options, QStringLiteral("clear teachers"));
        const std::unique_ptr<SchoolData> school = context.openDatabase();
        reportClearing(context, clearing::clearTeachers(*school),
                       QStringLiteral("the teachers "
                                      "and the duties"));
        return 0;
    }
    if (what == u"period") {
        requireYes(options, QStringLiteral("clear period"));
        const std::unique_ptr<SchoolData> school = context.openDatabase();
        // The levels choice is passed to clearPeriod as a callable that returns the flag.
        const QString copy = clearing::clearPeriod(*school, [levels] { return levels; });
        reportClearing(context, copy,
                       levels ? QStringLiteral("the timetable, the exam rows, the room mapping "
                                               "and the levels")
                              : QStringLiteral("the timetable, the exam rows and the room "
                                               "mapping"));
        return 0;
    }
    throw UsageError(QStringLiteral("clear takes teachers, or period [--levels]"));
}

// A connection to the database (the copies need no more of it), or nothing when its file is
// missing or cannot be read at all (damaged, no database): the case in which a kept copy is
// put in its place.
std::unique_ptr<Connection> openUnlessUnreadable(const CliContext& context) {
    // Leftovers are removed before the existence check. A missing file returns nothing without
    // trying to open it.
    const QString path = context.settings.resolvedPath();
    backup::removeLeftovers(path);
    if (!QFileInfo::exists(path))
        return nullptr;
    auto connection = std::make_unique<Connection>();
    try {
        connection->open(path, context.settings.key);
    } catch (const DatabaseError& e) {
        // Only an unreadable file counts as "nothing". Every other database error reaches the
        // caller.
        if (Connection::isUnreadableFile(e))
            return nullptr;
        throw;
    }
    return connection;
}

int listBackups(CliContext& context, const QStringList& arguments) {
    CliOptions::parse(arguments, {}).requireWords(0, QStringLiteral("backups takes no arguments"));
    const QString path = context.settings.resolvedPath();
    // The connection serves only as a readability test and is dropped at once. The copies are
    // listed even when the database itself cannot be read.
    if (!openUnlessUnreadable(context))
        context.out << "the database file " << QDir::toNativeSeparators(path)
                    << " is missing or cannot be read; restore FILE --yes puts a copy in its "
                       "place\n";
    const QList<backup::Copy> copies = backup::listCopies(path, context.settings.key);
    const QString folder = QDir::toNativeSeparators(backup::folderFor(path));
    if (copies.isEmpty()) {
        context.out << "no copies in " << folder << Qt::endl;
        return 0;
    }
    context.out << copies.size() << (copies.size() == 1 ? " copy" : " copies") << " in " << folder
                << ", newest first:\n";
    for (const backup::Copy& copy : copies) {
        context.out << copy.made.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << "  ";
        if (copy.problem.isEmpty())
            context.out << "levels " << copy.contents.levels << ", exam rows "
                        << copy.contents.examRows << ", teachers " << copy.contents.teachers
                        << ", duties " << copy.contents.duties;
        else
            context.out << "cannot be read: " << QString(copy.problem).replace(u'\n', u' ');
        context.out << "  " << QFileInfo(copy.path).fileName() << '\n';
    }
    context.out.flush();
    return 0;
}

// A copy named as the list shows it, or any path.
QString copyPath(const QString& databasePath, const QString& given) {
    const QString inFolder = QDir(backup::folderFor(databasePath)).filePath(given);
    if (!QFileInfo::exists(given) && !given.contains(u'/') && QFileInfo::exists(inFolder))
        return inFolder;
    return QFileInfo(given).absoluteFilePath();
}

int restore(CliContext& context, const QStringList& arguments) {
    const CliOptions options = CliOptions::parse(arguments, {}, {yes});
    options.requireWords(1, QStringLiteral("restore needs the copy to restore"));
    requireYes(options, QStringLiteral("restore"));
    const QString path = context.settings.resolvedPath();
    const QString copy = copyPath(path, options.words.first());
    const std::unique_ptr<Connection> database = openUnlessUnreadable(context);
    // With no readable database the copy replaces the file directly. Otherwise restore goes
    // through the open connection and reports a copy of the data kept before.
    if (!database) {
        const QString movedTo = backup::replaceUnreadable(path, context.settings.key, copy);
        // The set-aside line prints only when replaceUnreadable returned a path.
        if (!movedTo.isEmpty())
            context.out << "the database file could not be read; it is kept as "
                        << QDir::toNativeSeparators(movedTo) << '\n';
        context.out << "restored " << QDir::toNativeSeparators(copy) << Qt::endl;
        return 0;
    }
    const QString before = backup::restore(*database, copy);
    context.out << "kept a copy of the data before in " << QDir::toNativeSeparators(before) << '\n'
                << "restored " << QDir::toNativeSeparators(copy) << Qt::endl;
    return 0;
}

// One line of standard input, not echoed when it comes from a terminal.
QString readSecretLine(CliContext& context, const char* prompt) {
    QTextStream in(stdin);
#ifdef Q_OS_UNIX
    const bool terminal = ::isatty(STDIN_FILENO);
    termios before{};
    if (terminal) {
        // The prompt goes to the error stream, so standard output holds only results.
        context.err << prompt << Qt::flush;
        ::tcgetattr(STDIN_FILENO, &before);
        termios quiet = before;
        // Only ECHO is cleared, so line editing and Enter still work as usual.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    const QString line = in.readLine();
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &before);
        context.err << Qt::endl;
    }
    return line;
#else
    context.err << prompt << Qt::flush;
    return in.readLine();
#endif
}

int rekey(CliContext& context, const QStringList& arguments) {
    const CliOptions options = CliOptions::parse(arguments, {}, {yes});
    options.requireWords(0, QStringLiteral("rekey takes no words: the new password is read from "
                                           "standard input"));
    requireYes(options, QStringLiteral("rekey"));
    const QString newKey = readSecretLine(context, "new password: ");
    // The new password is checked before the database is opened. A rejected one changes nothing.
    const QString problem = databasekey::problemWith(newKey);
    if (!problem.isEmpty())
        throw DatabaseError(problem);
    const QString path = context.settings.resolvedPath();
    Connection database;
    // The database is opened with the current key from the settings, and the key is then changed
    // through that connection.
    database.open(path, context.settings.key);
    databasekey::change(database, newKey);
    context.out << "the password of " << QDir::toNativeSeparators(path)
                << " is changed; it is kept in your own settings" << Qt::endl;
    // When that environment variable is set, the user is warned that it still gives the old
    // password.
    if (qEnvironmentVariableIsSet("HIRASA_DB_KEY"))
        context.out << "HIRASA_DB_KEY still gives the old password: change or unset it" << Qt::endl;
    return 0;
}

} // namespace

// Pairs clear's name, usage line and help text with its handler. The other command builders below
// follow the same pattern.
CliCommand clearCommand() {
    return {QStringLiteral("clear"), QStringLiteral("clear teachers|period [--levels] --yes"),
            QStringLiteral("empty the teachers and duties, or the timetable, exam rows and room "
                           "mapping (with --levels the levels too), after keeping a copy"),
            clear};
}

CliCommand backupsCommand() {
    return {QStringLiteral("backups"), QStringLiteral("backups"),
            QStringLiteral("list the kept copies, newest first, with what each holds"),
            listBackups};
}

CliCommand restoreCommand() {
    return {QStringLiteral("restore"), QStringLiteral("restore FILE --yes"),
            QStringLiteral("put a kept copy back, after keeping a copy of the current data"),
            restore};
}

CliCommand rekeyCommand() {
    return {QStringLiteral("rekey"), QStringLiteral("rekey --yes"),
            QStringLiteral("change the database's password to one read from standard input, "
                           "after keeping a copy"),
            rekey};
}

} // namespace hirasa::cli
