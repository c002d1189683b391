// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduling/Weekdays.h"

namespace hirasa {

const QStringList& weekdayNames() {
    static const QStringList names{QStringLiteral("الأحد"),    QStringLiteral("الاثنين"),
                                   QStringLiteral("الثلاثاء"), QStringLiteral("الأربعاء"),
                                   QStringLiteral("الخميس"),   QStringLiteral("الجمعة"),
                                   QStringLiteral("السبت")};
    return names;
}

QString weekdayName(const QDate& date) {
    // QDate counts Monday = 1 .. Sunday = 7; the table starts with Sunday.
    return weekdayNames().at(date.dayOfWeek() % 7);
}

} // namespace hirasa
