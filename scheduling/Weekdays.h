// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QStringList>

namespace hirasa {

// The one table of weekday names, Sunday first. It names the weekday of an exam date and
// gives the teachers' day-off choices; the day-off test compares these texts exactly.
const QStringList& weekdayNames();

// The name of the weekday of `date`.
QString weekdayName(const QDate& date);

} // namespace hirasa
