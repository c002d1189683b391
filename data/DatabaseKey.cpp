// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DatabaseKey.h"

#include "data/Connection.h"
#include "data/DatabaseBackup.h"
#include "data/DatabaseError.h"
#include "data/Settings.h"
#include "data/StoredValues.h"

#include <memory>
#include <vector>

namespace hirasa::databasekey {

namespace {

constexpr int shortestKey = 4;

} // namespace

QString problemWith(const QString& key) {
    if (key.size() < shortestKey)
        return QStringLiteral("كلمة السر قصيرة: %1 أحرف على الأقل").arg(shortestKey);
    if (stored::hasControlCharacter(key) || stored::withoutInvisibleFormatting(key) != key)
        return QStringLiteral("كلمة السر تحوي حرفاً غير مرئي أو حرف تحكم");
    return QString();
}

void change(Connection& database, const QString& newKey) {
    const QString problem = problemWith(newKey);
    if (!problem.isEmpty())
        throw DatabaseError(problem);
    backup::keepCopy(database);
    // The copies are opened while they still share the database's password.
    std::vector<std::unique_ptr<Connection>> copies;
    for (const backup::Copy& copy : backup::listCopies(database)) {
        if (!copy.problem.isEmpty())
            continue; // a copy that does not open with the password now is left as it is
        copies.push_back(std::make_unique<Connection>());
        database.openWithSameKey(*copies.back(), copy.path);
    }
    const QString oldKey = database.changeKey(newKey);
    try {
        DatabaseSettings::rememberKey(newKey);
    } catch (...) {
        database.changeKey(oldKey);
        throw;
    }
    for (const std::unique_ptr<Connection>& copy : copies)
        copy->changeKey(newKey);
}

} // namespace hirasa::databasekey
