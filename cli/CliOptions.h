#pragma once

#include <QHash>
#include <QStringList>

namespace hirasa::cli {

// Reads "--name VALUE" pairs, and the `switches` that stand alone ("--force"), refusing anything
// not in `allowed` or `switches` with a UsageError. A switch given maps to an empty value.
QHash<QString, QString> parseOptions(const QStringList& arguments, const QStringList& allowed,
                                     const QStringList& switches = {});

// The value of a required option; its absence is a UsageError.
QString requiredOption(const QHash<QString, QString>& options, const QString& name);

} // namespace hirasa::cli
