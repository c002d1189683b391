// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace hirasa {

class Connection;

// A stored timetable row whose level is gone (deleted alone, or the row was stored without its
// level's identity): no window shows it, and a rebuild would turn it into exams.
struct TimetableRowWithoutLevel {
    QString level; // the level name the row carries
    QString subject;
    QDate date; // invalid when the row has none
};

QList<TimetableRowWithoutLevel> timetableRowsWithoutLevel(Connection& connection);
void deleteTimetableRowsWithoutLevel(Connection& connection);

} // namespace hirasa
