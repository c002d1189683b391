// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TimetableSlots.h"

#include "data/SqlCatalogue.h"
#include "data/Statement.h"
#include "data/TimeSlots.h"
#include "data/Transaction.h"

#include <QList>
#include <QPair>

namespace hirasa {

namespace {

// The timetable rows to rewrite: their TemplateID with the slot in the one form.
QList<QPair<int, QString>> slotRewrites(Connection& connection) {
    // Reads every timetable row and keeps only those whose slot normalises to a text different
    // from the one stored. Rows already in the one form, and rows normalised() gives nothing for
    // (unreadable or blank), are left out.
    Statement rows(connection, QString::fromLatin1(sql::selectTimetableSlots));
    QList<QPair<int, QString>> rewrites;
    while (rows.next()) {
        const QString stored = rows.textValue(QStringLiteral("TimeSlot"));
        const std::optional<QString> normal = timeslots::normalised(stored);
        // Comparing with the stored text keeps rows already in the one form out of both the count
        // and the rewrite.
        if (normal && *normal != stored)
            rewrites.append({rows.intValue(QStringLiteral("TemplateID")), *normal});
    }
    return rewrites;
}

} // namespace

int timetableSlotsToRewrite(Connection& connection) {
    // Counts by building the same list that rewriteTimetableSlots() writes, so the reported number
    // and the rows changed agree.
    return int(slotRewrites(connection).size());
}

int rewriteTimetableSlots(Connection& connection) {
    // The list is collected first, and its reading statement is destroyed when slotRewrites
    // returns, before the transaction opens and the updates run.
    const QList<QPair<int, QString>> rewrites = slotRewrites(connection);
    // If any update throws, the guard's destructor rolls every update back, so either all slots
    // change or none do.
    Transaction transaction(connection);
    Statement update(connection, QString::fromLatin1(sql::updateTimetableSlot));
    for (const auto& [templateId, slot] : rewrites) {
        update.bindInt(QStringLiteral(":TID"), templateId);
        update.bindText(QStringLiteral(":ETime"), slot);
        update.execute();
    }
    transaction.commit();
    // Equals the number of rows queued, which is the number of update statements run.
    return int(rewrites.size());
}

} // namespace hirasa
