// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Statement.h"

#include <QList>
#include <QString>
#include <optional>

namespace hirasa {

class Connection;

// One schedule row that a hand change touched: its exam row and role, the teacher before and
// the teacher after (0: none). Both set, the duty passed from one teacher to the other; only
// `before`, it was removed; only `after`, it was added.
struct DutyStep {
    int examId = 0;
    QString role;
    int teacherBefore = 0;
    int teacherAfter = 0;

    DutyStep reversed() const { return {examId, role, teacherAfter, teacherBefore}; }
    bool operator==(const DutyStep&) const = default;
};

// The hand changes made since the last distribution, kept in the database (DutyChanges) so
// that they outlive the program: each with its number, its kind and its steps, which undoing
// plays backwards (the moment each was made is stored too).
class DutyHistory {
public:
    struct Change {
        int number = 0;
        QString kind;
        QList<DutyStep> steps;
    };

    explicit DutyHistory(Connection& connection);

    int changeCount();
    // Keeps a change made of `steps` under the next number, which it gives.
    int record(const QString& kind, const QList<DutyStep>& steps);
    std::optional<Change> last();
    std::optional<Change> change(int number);
    void drop(int number);
    // Once the exam rows are rebuilt, the duties of the rows that are gone are dropped (the
    // counters follow) and the history ends: its changes name exam rows that no longer exist.
    // Run inside the rebuild's transaction.
    void endAfterRebuild();

private:
    static std::optional<Change> read(Statement& rows);

    Connection& m_connection;
};

} // namespace hirasa
