// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

namespace hirasa {

class SchoolData;

// The two maintenance actions that empty tables for a new examination period, without any
// question: the settings window asks before calling them, the command-line tool takes its
// answers from its options. Each keeps a copy of the database first (backup::keepCopy), empties
// its tables in one transaction, re-reads the datasets that show them and returns the copy's
// path. An action that would remove nothing makes no copy and returns an empty path.
namespace clearing {

// The teachers and their assignments.
QString clearTeachers(SchoolData& school);

// The timetable, the exam rows and the room mapping, and the levels when `alsoLevels` says so.
// `alsoLevels` is asked after the first three are emptied, inside the same transaction; when
// only levels are left to remove, it is asked first and a No removes nothing.
QString clearPeriod(SchoolData& school, const std::function<bool()>& alsoLevels);

// Whether either action would remove a row now (the levels counted as the period's).
bool teachersHoldRows(SchoolData& school);
bool periodHoldsRows(SchoolData& school);

} // namespace clearing
} // namespace hirasa
