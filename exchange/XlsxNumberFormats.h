// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>

namespace hirasa::exchange {

// What a number cell stands for, by its number format: spreadsheets store dates and times as
// numbers (days since an epoch) and tell them apart only by the cell's format.
enum class NumberKind { Number, Date, Time, DateTime };

// The kind of a built-in format number, or of a workbook's own format code.
NumberKind builtInNumberKind(int numFmtId);
NumberKind formatCodeKind(const QString& formatCode);

// A number cell's value as its kind reads: a QDate, QTime or QDateTime from the day serial, or
// the number itself (also when the serial is out of any calendar's range).
QVariant numberCellValue(double serial, NumberKind kind, bool date1904);

} // namespace hirasa::exchange
