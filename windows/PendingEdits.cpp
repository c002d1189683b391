// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/PendingEdits.h"

#include "data/Interaction.h"

namespace hirasa {

// store always runs first, and only its refusal leads to the question.
bool storeBeforeClosing(Interaction& interaction, const QString& window,
                        const std::function<bool()>& store, const std::function<void()>& discard) {
    if (store())
        return true;
    // No keeps the window open without running discard, so the refused value can still be
    // corrected.
    if (!interaction.confirm(
            QStringLiteral("تعديل لم يحفظ"),
            QStringLiteral("لم تحفظ القيمة المرفوضة. التخلي عن التعديلات غير المحفوظة في نافذة "
                           "«%1» وإغلاقها؟")
                .arg(window)))
        return false;
    discard();
    return true;
}

} // namespace hirasa
