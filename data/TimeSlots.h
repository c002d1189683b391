// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace hirasa {

// An exam's hours: a start and an optional end, in minutes after midnight. The one reading of
// a time slot, wherever one comes in (typed, imported, stored), so that two spellings of one
// hour are one period.
struct TimeSlot {
    int start = 0;
    std::optional<int> end;

    // The one stored form: "HH:MM-HH:MM", or "HH:MM" for a start alone.
    QString text() const;
    // Whether the two share a moment: two ranges overlap when each starts before the other
    // ends (08:00-10:00 and 10:00-12:00 do not); a start alone overlaps a range that contains
    // it and another start alone at the same minute.
    bool overlaps(const TimeSlot& other) const;

    bool operator==(const TimeSlot&) const = default;
};

namespace timeslots {

enum class Problem { None, Unreadable, HourOutOfRange, EndNotAfterStart };

struct Reading {
    std::optional<TimeSlot> slot;
    Problem problem = Problem::None;
};

// Reads "08:00-10:00", "8:00 - 10:00", "08h00-10h00", "8h-10h", "08سا00", "08.00–10.00",
// "من 08:00 إلى 10:00", with hyphens, en or em dashes or "إلى"/"الى" between the two,
// Arabic-Indic digits, seconds (dropped), direction marks, and a start alone ("08:00").
// An hour past 23:59 or an end that does not come after its start is refused.
Reading read(const QString& text);

// The stored form of a typed or stored slot, or nothing when it cannot be read.
std::optional<QString> normalised(const QString& text);

// Whether two stored slots of one date are busy at the same time: the same text always is;
// two readable slots are when their hours overlap; an unreadable slot shares only its text.
bool slotsOverlap(const QString& first, const QString& second);

// Whether a stored field of that name holds a time slot (the timetable's and the exam rows'
// TimeSlot), so that entry reads it and the screens show it left to right.
bool isSlotField(const QString& fieldName);

// An example of the stored form, for refusals.
QString example();

// Why `problem` refuses a slot, in Arabic, ending with the example.
QString problemText(Problem problem);

// A slot as it is shown inside Arabic text, reading left to right: in the one form when it
// reads, for "08:00-10:00" has nothing between its numbers that a right-to-left line could
// turn round, while "08:00 - 10:00" shows as "10:00 - 08:00". (Direction marks and isolates do
// not help: Qt's layout drops them with the grids' and the reports' fonts.) A text that does
// not read is shown as it is.
QString leftToRight(const QString& text);

} // namespace timeslots
} // namespace hirasa
