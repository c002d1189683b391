// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliOptions.h"

#include "cli/CliCommand.h"

#include <QRegularExpression>

namespace hirasa::cli {

// Any argument not starting with "--" is a word, even "-x". The argument after a valued option is
// always taken as its value, even when it starts with "--". For example, "--to --x" gives "--to"
// the value "--x".
CliOptions CliOptions::parse(const QStringList& arguments, const QStringList& valued,
                             const QStringList& flagNames) {
    CliOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!argument.startsWith(u"--")) {
            options.words << argument;
            continue;
        }
        // This check covers flags and values together. A name can only reach either set by being
        // accepted, so an unknown name fails below on its first appearance.
        if (options.has(argument))
            throw UsageError(QStringLiteral("%1 given more than once").arg(argument));
        if (flagNames.contains(argument)) {
            options.flags.insert(argument);
        } else if (valued.contains(argument)) {
            if (i + 1 >= arguments.size())
                throw UsageError(QStringLiteral("%1 needs a value").arg(argument));
            options.values.insert(argument, arguments.at(++i));
        } else {
            throw UsageError(QStringLiteral("unexpected argument: %1").arg(argument));
        }
    }
    return options;
}

std::optional<quint32> CliOptions::wholeNumber(const QString& name) const {
    if (!values.contains(name))
        return std::nullopt;
    // The pattern allows digits only, with no sign or spaces. The ok flag then catches numbers
    // past the range: 4294967296 matches the pattern but fails toUInt.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString text = values.value(name);
    bool ok = false;
    const quint32 number = text.toUInt(&ok);
    if (!digits.match(text).hasMatch() || !ok)
        throw UsageError(QStringLiteral("%1 takes a whole number from 0 to 4294967295, written "
                                        "with digits only, not \"%2\"")
                             .arg(name, text));
    return number;
}

// The count must match exactly, so both too few and too many words throw `what` as the usage
// message.
void CliOptions::requireWords(qsizetype count, const QString& what) const {
    if (words.size() != count)
        throw UsageError(what);
}

} // namespace hirasa::cli
