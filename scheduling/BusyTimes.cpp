// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduling/BusyTimes.h"

#include "data/SqlCatalogue.h"
#include "data/TimeSlots.h"
#include "scheduling/FairDistributor.h"

namespace hirasa {

// Both statements are prepared once and rebound for each new date; day() resets them after reading
// so the next bind starts fresh.
BusyTimes::BusyTimes(Connection& connection)
    : m_dutiesOnDate(connection, QString::fromLatin1(sql::selectDutiesOnDate))
    , m_absencesOnDate(connection, QString::fromLatin1(sql::selectAbsencesOnDate)) {}

BusyTimes::Day& BusyTimes::day(const QDate& date) {
    // Repeated questions about one date skip the map lookup.
    if (m_lastDay && date == m_lastDate)
        return *m_lastDay;
    // try_emplace inserts an empty Day only for a date not yet seen, and only then is the file
    // read; later changes reach the day through add, remove and addAbsence.
    auto [place, isNew] = m_days.try_emplace(date);
    Day& found = place->second;
    if (isNew) {
        m_dutiesOnDate.bindDate(QStringLiteral(":EDate"), date);
        while (m_dutiesOnDate.next()) {
            const Duty duty{m_dutiesOnDate.intValue(QStringLiteral("ExamID")),
                            m_dutiesOnDate.intValue(QStringLiteral("TeacherID")),
                            m_dutiesOnDate.textValue(QStringLiteral("Role"))};
            const int slot = slotOf(found, m_dutiesOnDate.textValue(QStringLiteral("TimeSlot")));
            found.duties[duty.teacherId].append({duty, slot});
        }
        m_dutiesOnDate.reset();
        m_absencesOnDate.bindDate(QStringLiteral(":ADate"), date);
        while (m_absencesOnDate.next()) {
            const QString slot = m_absencesOnDate.textValue(QStringLiteral("TimeSlot"));
            found.absences[m_absencesOnDate.intValue(QStringLiteral("TeacherID"))].append(
                slot.isEmpty() ? -1 : slotOf(found, slot));
        }
        m_absencesOnDate.reset();
    }
    m_lastDate = date;
    m_lastDay = &found;
    return found;
}

// The slot's index in the day, its overlaps with the day's other slots worked out once.
int BusyTimes::slotOf(Day& day, const QString& timeSlot) {
    const auto known = day.slotIndex.constFind(timeSlot);
    if (known != day.slotIndex.cend())
        return *known;
    // The new slot takes the next index. row is first sized to the known slots because the hash is
    // walked in no index order and row[*other] writes by index; each known row gains the new
    // slot's overlap at its end, keeping the table square and symmetric. With A at 0 and B at 1,
    // adding C gives row [C∩A, C∩B, true] and appends C∩A to row 0 and C∩B to row 1.
    const int index = int(day.slotIndex.size());
    QList<bool> row;
    for (auto other = day.slotIndex.cbegin(); other != day.slotIndex.cend(); ++other)
        row.append(false);
    for (auto other = day.slotIndex.cbegin(); other != day.slotIndex.cend(); ++other) {
        const bool overlap = timeslots::slotsOverlap(timeSlot, other.key());
        row[*other] = overlap;
        day.overlaps[*other].append(overlap);
    }
    // A slot always overlaps itself, so two duties in the same slot clash.
    row.append(true);
    day.overlaps.append(row);
    day.slotIndex.insert(timeSlot, index);
    return index;
}

int BusyTimes::clashingDuties(int teacherId, const QDate& date, const QString& timeSlot,
                              const Duty& except) {
    Day& found = day(date);
    const auto duties = found.duties.constFind(teacherId);
    // A teacher with no duty that date gives 0 without adding the slot to the day.
    if (duties == found.duties.cend())
        return 0;
    const QList<bool>& overlaps = found.overlaps.at(slotOf(found, timeSlot));
    int clashes = 0;
    for (const DayDuty& held : *duties) {
        // Duties compare with ==, so every held duty equal to `except` is left out, and only
        // those.
        if (overlaps.at(held.slot) && !(held.duty == except))
            ++clashes;
    }
    return clashes;
}

bool BusyTimes::isAbsent(int teacherId, const QDate& date, const QString& timeSlot) {
    Day& found = day(date);
    const auto absences = found.absences.constFind(teacherId);
    if (absences == found.absences.cend())
        return false;
    const QList<bool>& overlaps = found.overlaps.at(slotOf(found, timeSlot));
    // -1, a whole-day absence, covers any slot.
    return std::any_of(absences->cbegin(), absences->cend(),
                       [&](int slot) { return slot < 0 || overlaps.at(slot); });
}

QList<Duty> BusyTimes::reservesOf(const QDate& date, const QString& timeSlot) {
    Day& found = day(date);
    const int slot = slotOf(found, timeSlot);
    QList<Duty> reserves;
    for (const QList<DayDuty>& duties : std::as_const(found.duties)) {
        for (const DayDuty& held : duties) {
            // The slot index must be equal, not merely overlapping, and the role must be
            // reserveRole.
            if (held.slot == slot && held.duty.role == reserveRole)
                reserves.append(held.duty);
        }
    }
    return reserves;
}

void BusyTimes::add(const Duty& duty, const QDate& date, const QString& timeSlot) {
    // day() loads the date from the file first, so an added duty joins what the file held.
    Day& found = day(date);
    found.duties[duty.teacherId].append({duty, slotOf(found, timeSlot)});
}

void BusyTimes::remove(const Duty& duty, const QDate& date, const QString& timeSlot) {
    Day& found = day(date);
    // operator[] makes an empty list for a teacher with none; only the first duty equal in value
    // and slot is erased, and a missing one changes nothing.
    QList<DayDuty>& duties = found.duties[duty.teacherId];
    const int slot = slotOf(found, timeSlot);
    const auto held = std::find_if(duties.begin(), duties.end(), [&](const DayDuty& d) {
        return d.duty == duty && d.slot == slot;
    });
    if (held != duties.end())
        duties.erase(held);
}

void BusyTimes::addAbsence(int teacherId, const QDate& date, const QString& timeSlot) {
    Day& found = day(date);
    // Same encoding as when loading: an empty slot becomes -1.
    found.absences[teacherId].append(timeSlot.isEmpty() ? -1 : slotOf(found, timeSlot));
}

} // namespace hirasa
