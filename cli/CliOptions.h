// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>
#include <optional>

namespace hirasa::cli {

// The arguments of one command after its name: "--name VALUE" options, "--name" flags and the
// plain words in between, in their order. Anything else is a usage error: an option or flag the
// command does not take, an option without its value, or one given twice.
struct CliOptions {
    QStringList words;
    QHash<QString, QString> values;
    QSet<QString> flags;

    static CliOptions parse(const QStringList& arguments, const QStringList& valued,
                            const QStringList& flagNames = {});

    bool has(const QString& name) const { return values.contains(name) || flags.contains(name); }
    QString value(const QString& name) const { return values.value(name); }
    // The value of `name` as a whole number from 0 to 4294967295, written with digits only;
    // nothing when the option is absent, a usage error when it is not such a number.
    std::optional<quint32> wholeNumber(const QString& name) const;
    // A usage error unless exactly `count` words were given.
    void requireWords(qsizetype count, const QString& what) const;
};

} // namespace hirasa::cli
