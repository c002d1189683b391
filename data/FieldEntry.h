// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Bounds.h"
#include "data/Schema.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace hirasa {

// The Arabic title under which the windows show a stored field, so that a message names the
// field as the user knows it; the field's own name where it has none.
QString fieldTitle(const QString& table, const QString& field);

// What a person typed, as a value of `field`: a number in decimal (Arabic-Indic digits too),
// a date as values::parseShortDate() reads it, a time slot in the one form timeslots::read()
// gives, any other text as typed without its invisible formatting characters
// (stored::withoutInvisibleFormatting); blank gives null for a
// number or a date. What the field cannot hold, or a number outside `range`, is refused with
// a DatabaseError whose message starts with `title`; a date refusal shows an example date in
// the format dates are shown in, a time slot refusal says why and shows an example slot.
QVariant valueFromEntry(const FieldDef& field, const QString& title, const QString& typed,
                        std::optional<bounds::Range> range = std::nullopt);

} // namespace hirasa
