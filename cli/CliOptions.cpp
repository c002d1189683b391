#include "cli/CliOptions.h"

#include "cli/CliCommand.h"

namespace hirasa::cli {

QHash<QString, QString> parseOptions(const QStringList& arguments, const QStringList& allowed,
                                     const QStringList& switches) {
    QHash<QString, QString> options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& name = arguments.at(i);
        if (switches.contains(name)) {
            options.insert(name, QString());
            continue;
        }
        if (!allowed.contains(name))
            throw UsageError(QStringLiteral("unexpected argument: %1").arg(name));
        if (++i >= arguments.size())
            throw UsageError(QStringLiteral("%1 needs a value").arg(name));
        options.insert(name, arguments.at(i));
    }
    return options;
}

QString requiredOption(const QHash<QString, QString>& options, const QString& name) {
    if (!options.contains(name))
        throw UsageError(QStringLiteral("%1 is required").arg(name));
    return options.value(name);
}

} // namespace hirasa::cli
