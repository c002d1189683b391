// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduling/DutyLookup.h"

#include "data/SqlCatalogue.h"
#include "data/TimeSlots.h"
#include "data/Values.h"
#include "scheduling/FairDistributor.h"

namespace hirasa {

namespace {

// Runs a statement whose parameters are bound and gives its first row read by `read`.
template <typename Read>
auto firstRow(Statement& statement, Read read) -> std::optional<decltype(read(statement))> {
    // The row stays empty when the statement yields nothing, so callers can tell a missing record
    // from a present one.
    std::optional<decltype(read(statement))> row;
    if (statement.next())
        row = read(statement);
    // Reset runs whether or not a row came back, so the prepared statement can be bound and
    // stepped again by the next call. Only the first row is read; any later rows are ignored.
    statement.reset();
    return row;
}

} // namespace

// Each query is prepared once here on the shared connection. Every look-up then reuses it by
// binding fresh parameters and resetting it after reading.
DutyLookup::DutyLookup(Connection& connection)
    : m_exam(connection, QString::fromLatin1(sql::selectExamById))
    , m_teacher(connection, QString::fromLatin1(sql::selectTeacherById))
    , m_teacherNamed(connection, QString::fromLatin1(sql::selectTeacherByName))
    , m_countDuty(connection, QString::fromLatin1(sql::countDuty))
    , m_periods(connection, QString::fromLatin1(sql::selectExamPeriods))
    , m_dutiesOnDay(connection, QString::fromLatin1(sql::selectTeacherDutiesOnDay))
    , m_dutyShownAs(connection, QString::fromLatin1(sql::selectDutyByShownFields)) {}

std::optional<ExamInfo> DutyLookup::exam(int examId) {
    m_exam.bindInt(QStringLiteral(":EID"), examId);
    return firstRow(m_exam, ExamInfo::from);
}

std::optional<TeacherInfo> DutyLookup::teacher(int teacherId) {
    m_teacher.bindInt(QStringLiteral(":TID"), teacherId);
    return firstRow(m_teacher, TeacherInfo::from);
}

std::optional<TeacherInfo> DutyLookup::teacherNamed(const QString& fullName) {
    m_teacherNamed.bindText(QStringLiteral(":Name"), fullName);
    return firstRow(m_teacherNamed, TeacherInfo::from);
}

// A found row is returned as is. A missing id becomes a DutyChangeRefused whose text carries the
// id, so a change in progress can stop with that message.
ExamInfo DutyLookup::requireExam(int examId) {
    if (const std::optional<ExamInfo> found = exam(examId))
        return *found;
    throw DutyChangeRefused(QStringLiteral("لا يوجد امتحان رقمه %1").arg(examId));
}

TeacherInfo DutyLookup::requireTeacher(int teacherId) {
    if (const std::optional<TeacherInfo> found = teacher(teacherId))
        return *found;
    throw DutyChangeRefused(QStringLiteral("لا يوجد أستاذ رقمه %1").arg(teacherId));
}

TeacherInfo DutyLookup::requireTeacherNamed(const QString& fullName) {
    if (const std::optional<TeacherInfo> found = teacherNamed(fullName))
        return *found;
    throw DutyChangeRefused(QStringLiteral("لا يوجد أستاذ باسم %1").arg(fullName));
}

// The statement counts rows that match exam, teacher and role together. No result row counts as
// zero, so the duty exists only when the count is at least one.
bool DutyLookup::exists(const Duty& duty) {
    m_countDuty.bindInt(QStringLiteral(":EID"), duty.examId);
    m_countDuty.bindInt(QStringLiteral(":TID"), duty.teacherId);
    m_countDuty.bindText(QStringLiteral(":Role"), duty.role);
    return firstRow(m_countDuty, [](const Statement& row) {
               return values::toInt(row.value(0));
           }).value_or(0) > 0;
}

// m_periods binds no parameters. Every period row is stepped through and only those whose date
// equals `date` are kept, in query order. The statement is then reset for reuse.
QStringList DutyLookup::timeSlotsOn(const QDate& date) {
    QStringList timeSlots;
    while (m_periods.next()) {
        if (m_periods.dateValue(QStringLiteral("ExamDate")) == date)
            timeSlots << m_periods.textValue(QStringLiteral("TimeSlot"));
    }
    m_periods.reset();
    return timeSlots;
}

QList<Duty> DutyLookup::dutiesOn(int teacherId, const QDate& date, const QString& timeSlot) {
    m_dutiesOnDay.bindInt(QStringLiteral(":TID"), teacherId);
    m_dutiesOnDay.bindDate(QStringLiteral(":EDate"), date);
    QList<Duty> duties;
    while (m_dutiesOnDay.next()) {
        // With an empty slot every duty of the day is kept. Otherwise a duty is kept only when
        // timeslots::slotsOverlap reports that its stored slot overlaps the given one.
        if (timeSlot.isEmpty() ||
            timeslots::slotsOverlap(m_dutiesOnDay.textValue(QStringLiteral("TimeSlot")), timeSlot))
            duties.append({m_dutiesOnDay.intValue(QStringLiteral("ExamID")), teacherId,
                           m_dutiesOnDay.textValue(QStringLiteral("Role"))});
    }
    m_dutiesOnDay.reset();
    return duties;
}

std::optional<Duty> DutyLookup::dutyOf(int teacherId, int examId) {
    // The primary role is tried before the reserve one. If the teacher held both roles on the same
    // exam row, the primary duty is returned.
    for (const QString& role : {primaryRole, reserveRole}) {
        const Duty duty{examId, teacherId, role};
        if (exists(duty))
            return duty;
    }
    return std::nullopt;
}

std::optional<Duty> DutyLookup::dutyShownAs(const QString& fullName, const QDate& date,
                                            const QString& timeSlot, const QString& className,
                                            const QString& subject, const QString& role) {
    m_dutyShownAs.bindText(QStringLiteral(":Name"), fullName);
    m_dutyShownAs.bindDate(QStringLiteral(":EDate"), date);
    m_dutyShownAs.bindText(QStringLiteral(":ETime"), timeSlot);
    m_dutyShownAs.bindText(QStringLiteral(":Class"), className);
    m_dutyShownAs.bindText(QStringLiteral(":Subj"), subject);
    m_dutyShownAs.bindText(QStringLiteral(":Role"), role);
    // Only the first matching row is taken. If the shown fields match several duties, the others
    // are not reported.
    return firstRow(m_dutyShownAs, [](const Statement& row) {
        return Duty{row.intValue(QStringLiteral("ExamID")),
                    row.intValue(QStringLiteral("TeacherID")),
                    row.textValue(QStringLiteral("Role"))};
    });
}

} // namespace hirasa
