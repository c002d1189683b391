#include "windows/RowDeletion.h"

#include "data/Interaction.h"

namespace hirasa {

bool deleteAfterQuestion(Interaction& interaction, const QString& question,
                         const std::function<void()>& deletion) {
    if (!interaction.confirm(QStringLiteral("تنبيه للحذف"), question))
        return false;
    try {
        deletion();
        return true;
    } catch (...) {
        interaction.inform(QStringLiteral("لم تتم العملية"));
        return false;
    }
}

} // namespace hirasa
