// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduling/DutyOverview.h"

#include "data/SchoolData.h"
#include "data/SqlCatalogue.h"
#include "data/Statement.h"
#include "scheduling/FairDistributor.h"

#include <algorithm>

namespace hirasa {

namespace {

// 0: may take it, 1: needs a confirmation, 2: refused.
int standing(const QList<DutyRule>& rules) {
    // Refusal outranks the rest: any refusing rule gives 2 even when confirmable rules are also
    // present. A list holding only confirmable rules gives 1.
    return isRefused(rules) ? 2 : rules.isEmpty() ? 0 : 1;
}

} // namespace

// Teachers, duties and periods are copied into lists once, here. Later calls work on these copies,
// so rows written afterwards are not seen until a new overview is built.
DutyOverview::DutyOverview(SchoolData& school)
    : m_busy(std::make_unique<BusyTimes>(school.database())) {
    Connection& db = school.database();
    Statement teachers(db, QString::fromLatin1(sql::selectAllTeachers));
    while (teachers.next())
        m_teachers.append(TeacherInfo::from(teachers));

    Statement duties(db, QString::fromLatin1(sql::selectDutyListing));
    while (duties.next()) {
        // One query row fills the whole listing: the duty's key fields, the exam columns read by
        // ExamInfo::from, and the teacher's name.
        const DutyListing listing{{duties.intValue(QStringLiteral("ExamID")),
                                   duties.intValue(QStringLiteral("TeacherID")),
                                   duties.textValue(QStringLiteral("Role"))},
                                  ExamInfo::from(duties),
                                  duties.textValue(QStringLiteral("FullName"))};
        m_duties.append(listing);
    }

    Statement periods(db, QString::fromLatin1(sql::selectExamPeriods));
    while (periods.next())
        m_periods.append({periods.dateValue(QStringLiteral("ExamDate")),
                          periods.textValue(QStringLiteral("TimeSlot"))});
}

// A linear scan over every cached duty, keeping their cached order.
QList<DutyListing> DutyOverview::dutiesOf(int teacherId) const {
    QList<DutyListing> found;
    for (const DutyListing& listing : m_duties) {
        if (listing.duty.teacherId == teacherId)
            found.append(listing);
    }
    return found;
}

std::optional<DutyListing> DutyOverview::listing(const Duty& duty) const {
    for (const DutyListing& listing : m_duties) {
        if (listing.duty == duty)
            return listing;
    }
    return std::nullopt;
}

DutyOverview::~DutyOverview() = default;

// A duty missing from the cached listing yields an empty list rather than an error.
QList<TeacherStanding> DutyOverview::takersOf(const Duty& duty) const {
    const std::optional<DutyListing> given = listing(duty);
    if (!given)
        return {};
    QList<TeacherStanding> takers;
    for (const TeacherInfo& teacher : m_teachers) {
        // The duty's current teacher is left out. Every other teacher is checked against the
        // duty's exam, using their busy standing at its hours.
        if (teacher.teacherId != duty.teacherId)
            takers.append({teacher, dutiesOf(teacher.teacherId),
                           rulesBroken(teacher, given->exam,
                                       m_busy->standing(teacher.teacherId, given->exam))});
    }
    // Primary duties rank candidates by usageCount and reserve duties by reserveCount. For
    // example, two teachers with no broken rules and usage counts 3 and 5 sort as 3 then 5 for a
    // primary duty; equal counts fall back to the lower teacherId.
    const bool primary = duty.role == primaryRole;
    std::stable_sort(takers.begin(), takers.end(),
                     [primary](const TeacherStanding& a, const TeacherStanding& b) {
                         const auto rank = [primary](const TeacherStanding& t) {
                             return std::tuple(standing(t.rules),
                                               primary ? t.teacher.usageCount
                                                       : t.teacher.reserveCount,
                                               t.teacher.teacherId);
                         };
                         return rank(a) < rank(b);
                     });
    return takers;
}

QList<SwapOption> DutyOverview::swapOptions(const Duty& duty) const {
    const std::optional<DutyListing> first = listing(duty);
    if (!first)
        return {};
    // An id missing from the cached teachers still yields a TeacherInfo with that id and default
    // fields. With an empty specialty and day off, neither of those two rules can break.
    const auto teacherOf = [this](int teacherId) {
        const auto found =
            std::find_if(m_teachers.cbegin(), m_teachers.cend(),
                         [teacherId](const TeacherInfo& t) { return t.teacherId == teacherId; });
        TeacherInfo teacher = found != m_teachers.cend() ? *found : TeacherInfo();
        teacher.teacherId = teacherId;
        return teacher;
    };
    const TeacherInfo firstTeacher = teacherOf(duty.teacherId);
    QList<SwapOption> options;
    for (const DutyListing& other : m_duties) {
        // This skips the teacher's own duties and any duty with the same exam row and role, so a
        // swap never pairs two duties of one teacher.
        if (other.duty.teacherId == duty.teacherId ||
            (other.duty.examId == duty.examId && other.duty.role == duty.role))
            continue;
        // Each side's standing is taken at the other exam's hours, with the duty that side gives
        // up passed in to leave it out. A teacher is therefore not counted as clashing with the
        // duty they hand over.
        options.append(
            {other, swapRules(firstTeacher, first->exam,
                              m_busy->standing(duty.teacherId, other.exam, duty),
                              teacherOf(other.duty.teacherId), other.exam,
                              m_busy->standing(other.duty.teacherId, first->exam, other.duty))});
    }
    return options;
}

// Only adjacent repeats are collapsed, so each day appears once only when the periods come grouped
// by date.
QList<QDate> DutyOverview::examDays() const {
    QList<QDate> days;
    for (const auto& [day, slot] : m_periods) {
        if (days.isEmpty() || days.last() != day)
            days.append(day);
    }
    return days;
}

QStringList DutyOverview::timeSlotsOn(const QDate& day) const {
    QStringList timeSlots;
    for (const auto& [date, slot] : m_periods) {
        if (date == day)
            timeSlots.append(slot);
    }
    return timeSlots;
}

} // namespace hirasa
