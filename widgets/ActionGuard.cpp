// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ActionGuard.h"

#include "data/DatabaseError.h"
#include "data/Interaction.h"

namespace hirasa {

QString ActionGuard::describe(const std::exception& failure) {
    if (const auto* databaseError = dynamic_cast<const DatabaseError*>(&failure))
        return databaseError->message();
    return QString::fromUtf8(failure.what());
}

bool ActionGuard::run(const std::function<void()>& action) const noexcept {
    QString failure;
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        failure = describe(e);
    } catch (...) {
        failure = QStringLiteral("لم تتم العملية"); // a failure without a text of its own
    }
    try {
        m_interaction.inform(failure);
    } catch (...) {
        // Nothing sensible is left to do when even the report fails; the program goes on.
    }
    return false;
}

} // namespace hirasa
