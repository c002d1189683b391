#pragma once

#include <QDate>
#include <QVariant>

#include <optional>

namespace hirasa::exchange {

// A cell as a person reads it: text as it stands, whole numbers without a decimal point,
// dates as yyyy-MM-dd and times as HH:mm.
QString cellText(const QVariant& cell);

// A whole number from a number cell or from text (Arabic-Indic digits too); none otherwise.
std::optional<int> cellInteger(const QVariant& cell);

// A date from a date cell or from text written dd/MM/yyyy, yyyy-MM-dd or yyyy/MM/dd (one-digit
// day and month too); none otherwise. dd/MM is never read as MM/dd.
std::optional<QDate> cellDate(const QVariant& cell);

} // namespace hirasa::exchange
