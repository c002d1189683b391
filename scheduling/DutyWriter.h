// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Statement.h"
#include "scheduling/DutyHistory.h"

#include <QSet>

namespace hirasa {

class Connection;

// Writes the steps of hand changes into Schedule and sets the counters of every teacher they
// touched to that teacher's duties of each role, as the distribution counts them.
class DutyWriter {
public:
    explicit DutyWriter(Connection& connection);

    // False, with nothing written, when the row the step changes or removes is not there.
    bool apply(const DutyStep& step);
    // Call once the steps are written, before the transaction commits.
    void recountTouchedTeachers();

private:
    Statement m_reassign;
    Statement m_insert;
    Statement m_delete;
    Statement m_recount;
    Connection& m_connection;
    QSet<int> m_touched;
};

} // namespace hirasa
