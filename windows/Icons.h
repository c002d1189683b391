// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

namespace hirasa {

// The program's pictures, drawn for it as SVG and compiled into its resources. A name is the
// file name without ".svg": "app", "add", "remove", "send", "repair", "wait", and the main
// window's "settings", "timetable", "rooms", "teachers", "distribute", "general-schedule",
// "signatures", "teacher-schedule", "class-schedules", and the exam-day changes' "absence",
// "change-duty", "swap", "undo".
QString iconPath(const QString& name); // ":/icons/<name>.svg"
QIcon icon(const QString& name);

} // namespace hirasa
