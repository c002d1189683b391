#include "windows/ActionGuard.h"

#include "data/DatabaseError.h"
#include "data/Interaction.h"

#include <QString>
#include <exception>

namespace hirasa {

bool ActionGuard::run(const std::function<void()>& action) const noexcept {
    QString failure;
    try {
        action();
        return true;
    } catch (const DatabaseError& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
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
