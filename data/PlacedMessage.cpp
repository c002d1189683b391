// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/PlacedMessage.h"

#include "data/TimeSlots.h"
#include "data/Values.h"

#include <QStringList>

namespace hirasa {

QString PlacedMessage::dateText() const {
    return date.isValid() ? values::formatShortDate(date) : QString();
}

QString PlacedMessage::timeText() const {
    return timeslots::leftToRight(timeSlot);
}

// Place parts join in the fixed order section, date, time slot, each only when present. A message
// with none comes back as its bare text; with a section and a valid date it becomes the text, a
// dash, then both parts separated by a comma.
QString PlacedMessage::oneLine() const {
    QStringList place;
    if (!section.isEmpty())
        place << QStringLiteral("القسم «%1»").arg(section);
    if (date.isValid())
        place << dateText();
    if (!timeSlot.isEmpty())
        place << timeText();
    if (place.isEmpty())
        return text;
    return text + QStringLiteral(" — ") + place.join(QStringLiteral("، "));
}

} // namespace hirasa
