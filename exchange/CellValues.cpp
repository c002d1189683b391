#include "exchange/CellValues.h"

#include "data/Values.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace hirasa::exchange {

QString cellText(const QVariant& cell) {
    switch (cell.typeId()) {
    case QMetaType::Double: {
        const double number = cell.toDouble();
        if (std::trunc(number) == number && std::abs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 15);
    }
    case QMetaType::Bool:
        return cell.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::QDate:
        return cell.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return cell.toTime().toString(cell.toTime().second() ? QStringLiteral("HH:mm:ss")
                                                             : QStringLiteral("HH:mm"));
    case QMetaType::QDateTime:
        return cell.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    default:
        return cell.toString();
    }
}

std::optional<int> cellInteger(const QVariant& cell) {
    if (cell.typeId() == QMetaType::Double) {
        const double number = cell.toDouble();
        if (std::trunc(number) != number || number < std::numeric_limits<int>::min() ||
            number > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(number);
    }
    if (cell.typeId() != QMetaType::QString)
        return std::nullopt;
    bool ok = false;
    const int number = values::plainDigits(cell.toString().trimmed()).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

std::optional<QDate> cellDate(const QVariant& cell) {
    if (cell.typeId() == QMetaType::QDate)
        return cell.toDate();
    if (cell.typeId() == QMetaType::QDateTime)
        return cell.toDateTime().date();
    if (cell.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = values::plainDigits(cell.toString().trimmed());
    for (const QString& format :
         {QStringLiteral("d/M/yyyy"), QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

} // namespace hirasa::exchange
