// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ranges a school's numbers must keep. Entry, import and the rebuild refuse a value
// outside them, so no stored number can make the rebuild or the distribution run away.
namespace hirasa::bounds {

struct Range {
    int min;
    int max;
    constexpr bool contains(long long value) const { return value >= min && value <= max; }
};

inline constexpr Range sectionsPerLevel{1, 99};    // Classes.NumberOfSections
inline constexpr Range invigilatorsPerExam{0, 20}; // RequiredProctors of a timetable or exam row
inline constexpr Range reservesPerPeriod{0, 50};   // profil.resrv

} // namespace hirasa::bounds
