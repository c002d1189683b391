#include "windows/PeriodClearing.h"

#include "data/Dataset.h"
#include "data/Interaction.h"
#include "data/SchoolData.h"
#include "data/SqlCatalogue.h"
#include "data/Transaction.h"
#include "windows/DatabaseBackup.h"

#include <QDir>

namespace hirasa {

PeriodClearing::PeriodClearing(SchoolData& school, Interaction& interaction)
    : m_school(school)
    , m_interaction(interaction) {}

void PeriodClearing::clearTeachers() {
    if (!confirm(QStringLiteral("سيتم تفريغ جدول الاساتذة و الحراسة المنجزة")))
        return;
    const QString copy = keepCopy();
    Transaction transaction(m_school.database());
    execute(sql::clearTeachers);
    execute(sql::clearAssignments);
    execute(sql::clearDutyChanges); // the hand changes went with the assignments
    transaction.commit();
    m_school.teachers->refresh();
    m_school.assignments->refresh();
    m_interaction.inform(
        QStringLiteral("تم حفظ نسخة من قاعدة البيانات قبل التفريغ في:\n%1").arg(copy));
}

void PeriodClearing::clearSubjects() {
    if (!confirm(QStringLiteral("سيتم تفريغ جدول المواد المسجلة")))
        return;
    const QString copy = keepCopy();
    Transaction transaction(m_school.database());
    execute(sql::clearTimetable);
    execute(sql::clearExams);
    execute(sql::clearRoomMapping);
    if (m_interaction.confirm(QStringLiteral("تنبيه للحذف"),
                              QStringLiteral("هل تريد مسح جدول الاقسام ايضا")))
        execute(sql::clearLevels);
    transaction.commit();
    m_school.levelTimetable->refresh();
    m_school.roomMapping->refresh();
    m_school.levels->refresh();
    m_school.assignments->refresh();
    m_interaction.inform(
        QStringLiteral("تم حفظ نسخة من قاعدة البيانات قبل التفريغ في:\n%1").arg(copy));
}

bool PeriodClearing::confirm(const QString& question) {
    if (m_interaction.confirm(QStringLiteral("تنبيه للحذف"), question))
        return true;
    m_interaction.inform(QStringLiteral("تم الغاء عملية الحذف"));
    return false;
}

QString PeriodClearing::keepCopy() {
    return QDir::toNativeSeparators(backup::keepCopy(m_school.database()));
}

void PeriodClearing::execute(const char* statement) {
    UpdateQuery& query = m_school.updateQuery;
    query.close();
    query.clear();
    query.setSql(QString::fromUtf8(statement));
    query.execute();
    query.close();
}

} // namespace hirasa
