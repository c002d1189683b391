// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <utility>

namespace hirasa {

// A message of a run together with the place it concerns: the section of an exam row, its date
// and its time slot, each empty where the message has none (a period's reserves belong to no
// section).
struct PlacedMessage {
    PlacedMessage(QString text, QString section = {}, QDate date = {}, QString timeSlot = {})
        : text(std::move(text))
        , section(std::move(section))
        , date(date)
        , timeSlot(std::move(timeSlot)) {}

    QString text;
    QString section;
    QDate date;
    QString timeSlot;

    bool hasPlace() const { return !section.isEmpty() || date.isValid() || !timeSlot.isEmpty(); }
    // The date as the officer's dates are shown, or "" for none.
    QString dateText() const;
    // The time slot made to read left to right inside Arabic text.
    QString timeText() const;
    // The message followed by its place, on one line.
    QString oneLine() const;

    bool operator==(const PlacedMessage&) const = default;
};

} // namespace hirasa
