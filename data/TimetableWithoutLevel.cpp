// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TimetableWithoutLevel.h"

#include "data/SqlCatalogue.h"
#include "data/Statement.h"

namespace hirasa {

QList<TimetableRowWithoutLevel> timetableRowsWithoutLevel(Connection& connection) {
    Statement rows(connection, QString::fromLatin1(sql::selectTimetableWithoutLevel));
    QList<TimetableRowWithoutLevel> found;
    while (rows.next()) {
        // A NULL ExamDate becomes an invalid QDate instead of whatever dateValue would read, so
        // the struct's date is invalid exactly when the row has none.
        found.append({rows.textValue(QStringLiteral("ClassName")),
                      rows.textValue(QStringLiteral("SubjectName")),
                      rows.isNull(QStringLiteral("ExamDate"))
                          ? QDate()
                          : rows.dateValue(QStringLiteral("ExamDate"))});
    }
    return found;
}

void deleteTimetableRowsWithoutLevel(Connection& connection) {
    // Removes all such rows with one statement. The temporary Statement runs and is destroyed
    // within this expression.
    Statement(connection, QString::fromLatin1(sql::deleteTimetableWithoutLevel)).execute();
}

} // namespace hirasa
