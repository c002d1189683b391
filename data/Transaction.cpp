// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Transaction.h"

#include "data/Connection.h"

#include <atomic>

namespace hirasa {

namespace {
std::atomic<int> savepointCounter{0};
}

// The outermost guard takes the write lock at once (BEGIN IMMEDIATE): a transaction that read
// first and asked for the write lock later would be refused at once when another program
// writes, where this one waits for it like any statement. Inner guards are savepoints, so that
// a guard inside another guard nests instead of failing.
Transaction::Transaction(Connection& connection)
    : m_connection(connection)
    , m_outermost(!connection.inTransaction())
    , m_name(QStringLiteral("hirasa_tx_%1").arg(++savepointCounter)) {
    m_connection.exec(m_outermost ? QStringLiteral("BEGIN IMMEDIATE")
                                  : QStringLiteral("SAVEPOINT %1").arg(m_name));
}

Transaction::~Transaction() {
    if (m_done)
        return;
    try {
        if (m_outermost) {
            // The engine has already rolled back when the connection itself failed.
            if (m_connection.inTransaction())
                m_connection.exec(QStringLiteral("ROLLBACK"));
        } else {
            m_connection.exec(QStringLiteral("ROLLBACK TO %1").arg(m_name));
            m_connection.exec(QStringLiteral("RELEASE %1").arg(m_name));
        }
    } catch (...) {
        // Nothing sensible is left to do while unwinding.
    }
}

void Transaction::commit() {
    m_connection.exec(m_outermost ? QStringLiteral("COMMIT")
                                  : QStringLiteral("RELEASE %1").arg(m_name));
    m_done = true;
}

} // namespace hirasa
