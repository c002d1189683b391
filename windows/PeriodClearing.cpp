// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/PeriodClearing.h"

#include "data/Interaction.h"
#include "data/TableClearing.h"

#include <QDir>

namespace hirasa {

namespace {

// Shared by both actions' questions and by the levels question asked during clearPeriod.
const QString deletionTitle = QStringLiteral("تنبيه للحذف");
// The same message serves the check made before asking and the empty copy path returned by the
// clearing.
const QString nothingToRemove =
    QStringLiteral("لا توجد بيانات لتفريغها: لم يُحذف شيء ولم تُحفظ نسخة.");

} // namespace

PeriodClearing::PeriodClearing(SchoolData& school, Interaction& interaction)
    : m_school(school)
    , m_interaction(interaction) {}

void PeriodClearing::clearTeachers() {
    // Checked before asking, so the user is never asked to confirm removing nothing.
    if (!clearing::teachersHoldRows(m_school)) {
        m_interaction.inform(nothingToRemove);
        return;
    }
    if (!confirm(QStringLiteral("سيتم تفريغ جدول الاساتذة و الحراسة المنجزة")))
        return;
    reportCopy(clearing::clearTeachers(m_school));
}

void PeriodClearing::clearSubjects() {
    if (!clearing::periodHoldsRows(m_school)) {
        m_interaction.inform(nothingToRemove);
        return;
    }
    if (!confirm(QStringLiteral("سيتم تفريغ جدول المواد المسجلة")))
        return;
    // The levels question is passed to clearPeriod and asked from within it; its answer decides
    // whether the levels are emptied too.
    reportCopy(clearing::clearPeriod(m_school, [this] {
        return m_interaction.confirm(deletionTitle,
                                     QStringLiteral("هل تريد مسح جدول الاقسام ايضا"));
    }));
}

// A No also tells the user that the deletion was cancelled, so every refusal ends with a message.
bool PeriodClearing::confirm(const QString& question) {
    if (m_interaction.confirm(deletionTitle, question))
        return true;
    m_interaction.inform(QStringLiteral("تم الغاء عملية الحذف"));
    return false;
}

void PeriodClearing::reportCopy(const QString& copy) {
    // An empty path is read as nothing removed and no copy kept.
    if (copy.isEmpty()) {
        m_interaction.inform(nothingToRemove);
        return;
    }
    m_interaction.inform(QStringLiteral("تم حفظ نسخة من قاعدة البيانات قبل التفريغ في:\n%1")
                             .arg(QDir::toNativeSeparators(copy)));
}

} // namespace hirasa
