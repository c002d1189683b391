// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/RowDeletion.h"

#include "data/Dataset.h"
#include "data/Interaction.h"

namespace hirasa {

bool deleteAfterQuestion(Interaction& interaction, const QString& question,
                         const std::function<void()>& deletion) {
    // Only a null text means "nothing selected": an empty but non-null question still asks.
    if (question.isNull()) { // nothing is selected: nothing to ask about
        interaction.inform(QStringLiteral("لم تتم العملية"));
        return false;
    }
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

QString currentText(const Dataset& dataset, const char* field) {
    // A negative current row means no row, giving an empty text; otherwise the value is trimmed of
    // surrounding spaces.
    return dataset.currentRow() < 0 ? QString()
                                    : dataset.textValue(QString::fromLatin1(field)).trimmed();
}

QString questionAbout(const Dataset& dataset, const QString& question) {
    // The null result makes deleteAfterQuestion report instead of asking.
    return dataset.currentRow() < 0 ? QString() : question;
}

} // namespace hirasa
